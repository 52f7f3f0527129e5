#pragma once

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/Window.h"

#include <functional>
#include <optional>

// The small dialogs of the front end. Each is a modal child that closes itself; a dialog opened from another shows
// its opener again when one of its buttons is pressed.
namespace game
{

/// Comfort or challenge, exactly one of them checked. In the new-game form ok also starts a new game.
class CDifficultyWindow : public nf::gui::CWindow
{
public:
    CDifficultyWindow();
    ~CDifficultyWindow() override;

    /// The main menu's play sets it before the window is shown.
    void SetNewGameForm(bool newGame) { m_NewGameForm = newGame; }

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void OnShow() override;

private:
    void Confirm();

    bool m_NewGameForm = false;
    nf::gui::CheckboxWidgetPtr m_ComfortBox;
    nf::gui::CheckboxWidgetPtr m_ChallengeBox;
    bool m_ComfortChosen = false;
    bool m_ChallengeChosen = false;
};

/// "Do you want to quit?": yes ends the program after the application's quit work.
class CQuitWindow : public nf::gui::CWindow
{
public:
    CQuitWindow();
    ~CQuitWindow() override;

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void OnShow() override;

private:
    nf::gui::ButtonWidgetPtr m_Yes;
    nf::gui::ButtonWidgetPtr m_No;
};

/// Offers the tutorial; yes turns it on for the current profile.
class CTutorialModeWindow : public nf::gui::CWindow
{
public:
    CTutorialModeWindow();
    ~CTutorialModeWindow() override;

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;

private:
    nf::gui::ButtonWidgetPtr m_Yes;
    nf::gui::ButtonWidgetPtr m_No;
};

/// The story's choice: yes leads to the bad end, no to the workshop, which the map then shows.
class CTeaWindow : public nf::gui::CWindow
{
public:
    CTeaWindow();
    ~CTeaWindow() override;

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;

private:
    nf::gui::ButtonWidgetPtr m_Yes;
    nf::gui::ButtonWidgetPtr m_No;
};

/// Reports a damaged profile; its "ok_button" tells the opener with "corrupt_dlg_ok".
class CCCorruptProfileDlg : public nf::gui::CWindow
{
public:
    CCCorruptProfileDlg();
    ~CCCorruptProfileDlg() override;

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
};

/// A message with a title or without, and one or two buttons, each answered by a callback.
class CGenericDialog : public nf::gui::CWindow
{
public:
    enum class Kind : int32_t
    {
        Ok = 0,
        OkCancel = 1,
        YesNo = 2,
    };
    /// Gets the dialog and the user value given at construction.
    using Callback = std::function<void(CGenericDialog& dialog, void* userValue)>;

    /// The texts are string-table entries; without a title the template without one is used. The positive callback
    /// answers "ok_button" and "yes_button", the negative one "cancel_button" and "no_button"; either may be empty.
    CGenericDialog(Kind kind, std::optional<int32_t> titleString, int32_t messageString, Callback positive,
                   Callback negative, void* userValue);
    ~CGenericDialog() override;

    Kind GetKind() const { return m_Kind; }

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;

private:
    /// The buttons of the kind stay, the others are put away; one is centred, two stand symmetrically.
    void ArrangeButtons();
    void Answer(const Callback& callback);

    Kind m_Kind;
    nf::gui::ButtonWidgetPtr m_Ok;
    nf::gui::ButtonWidgetPtr m_Cancel;
    nf::gui::ButtonWidgetPtr m_Yes;
    nf::gui::ButtonWidgetPtr m_No;
    nf::gui::LabelWidgetPtr m_Title;
    nf::gui::LabelWidgetPtr m_Message;
    Callback m_Positive;
    Callback m_Negative;
    void* m_UserValue = nullptr;
};

/// Shows the credits: it puts a new game window in the application's place and has it play them.
class CCreditsWindow : public nf::gui::CWindow
{
public:
    /// From the game, the saved game is loaded again when the credits end; otherwise the menu comes back.
    explicit CCreditsWindow(bool fromGame);
    ~CCreditsWindow() override;

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void OnShow() override;
};

} // namespace game
