#pragma once

#include "engine/core/Geometry.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/SliderWidget.h"
#include "engine/gui/Window.h"

namespace game
{

/// Set while the options window is open; the game stands still behind it. The credits' end clears it too.
extern bool g_OptionsWindowOpen;

/// Whether the desktop is 4:3, so that the aspect ratio needs no keeping: width / 4 (whole) * 3 equals the height.
bool IsDesktop4By3(nf::Point desktop);
/// Of the primary screen; false without a system integration.
bool IsDesktop4By3();

/// The player's volumes, cursor kind and screen settings, applied while the controls move. Cancel puts back what was
/// there when the window was shown; ok writes the profiles. It also leads to the credits, the difficulty and, from the
/// game, to the main menu.
class COptionsWindow : public nf::gui::CWindow
{
public:
    /// The main menu opens it with `fromGame` false, the game window with true.
    explicit COptionsWindow(bool fromGame);
    ~COptionsWindow() override;

    /// The game window's way back to the menu, which the window hides when it is shown.
    void EnableMainMenuButton();

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void Update() override;
    void OnShow() override;

private:
    void OnPressed(const nf::gui::CBaseWidget& sender);
    void OnValueChanged(const nf::gui::CBaseWidget& sender);
    void OnCheckChanged(const nf::gui::CBaseWidget& sender);
    void Cancel();
    void Confirm();
    void ReturnToMainMenu();
    /// Shows and enables the aspect box while full screen is on, on a desktop that is not 4:3.
    void ShowAspectBox(bool shown);

    nf::gui::SliderWidgetPtr m_MusicSlider;
    nf::gui::SliderWidgetPtr m_SoundSlider;
    nf::gui::CheckboxWidgetPtr m_FullScreenBox;
    nf::gui::CheckboxWidgetPtr m_CustomCursorBox;
    nf::gui::CheckboxWidgetPtr m_PreserveAspectBox;
    nf::gui::ButtonWidgetPtr m_MainMenuButton;
    // What `OnShow` found, for cancel.
    bool m_FullScreen = false;
    uint16_t m_SoundVolume = 0;
    uint16_t m_MusicVolume = 0;
    bool m_CustomCursors = false;
    bool m_PreserveAspect = false;
    bool m_FromGame = false;
    uint16_t m_LastClickVolume = 0; ///< The sound volume at which the slider last clicked.
};

} // namespace game
