#pragma once

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/EditWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/Window.h"
#include "game/frontend/Profile.h"

#include <string_view>

// The dialogs that choose, create, rename and delete the players' profiles. Every change goes through the profile
// manager; they tell their opener with "profiles_modified" and "current_profile_changed".
namespace game
{

class CMainMenuWindow;

/// The list of profiles: choose one, or open the dialogs that create, rename or delete one.
class CProfilesWindow : public nf::gui::CWindow
{
public:
    CProfilesWindow();

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void OnShow() override;

    /// Fills the list from the profile manager, after deleting the later profiles of a name that is used twice.
    void RefreshList();
    /// Greys "new" at the most profiles, "delete" at the last one, and "rename" while no line is selected.
    void UpdateButtons();
    /// Deletes the selected profile at once, without asking.
    void DeleteSelectedProfile();

private:
    /// Null while no line is selected.
    Profile* GetSelectedProfile() const;
    /// Opens a dialog over the list, which hides until the dialog is answered.
    void OpenDialog(nf::gui::WindowPtr dialog);

    nf::gui::ListWidgetPtr m_List;
    nf::gui::ButtonWidgetPtr m_New;
    nf::gui::ButtonWidgetPtr m_Rename;
    nf::gui::ButtonWidgetPtr m_Delete;
    nf::gui::ButtonWidgetPtr m_Ok;
};

/// What the two name dialogs share: the edit box and its rules, and the profile whose name it edits.
class CProfileNameWindow : public nf::gui::CWindow
{
public:
    enum class Mode
    {
        New,    ///< The profile is created with the dialog.
        Rename, ///< The profile exists.
    };

    /// Swallows a typed space; a pasted one is kept.
    bool OnChar(char16_t character, nf::gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override;
    void OnShow() override;

    Profile* GetProfile() const { return m_Profile; }
    /// Greys the second button, which nothing does.
    void DisableSecondButton();

protected:
    /// Builds the window and fills the edit box. New mode creates the profile, named by string 11.
    CProfileNameWindow(std::string_view templateId, Mode mode, Profile* profile);

    /// Keeps "ok" disabled while the text is empty.
    void UpdateOkButton();
    /// The edit box's name with every '$' made 'S', given to the profile. False, showing string 15, when another
    /// profile has that name; false too for an empty name.
    bool AcceptName();
    /// Tells the opener that the profiles have changed.
    void NotifyParent(const char* event);

    Mode m_Mode;
    nf::gui::EditWidgetPtr m_Edit;
    nf::gui::ButtonWidgetPtr m_OkButton;
    nf::gui::ButtonWidgetPtr m_SecondButton;
    Profile* m_Profile = nullptr;
};

/// Creates a profile or renames one, opened from the list.
class CEditProfileWindow : public CProfileNameWindow
{
public:
    CEditProfileWindow(Mode mode, Profile* profile);

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
};

/// Asks for the first profile when there is none; it cannot be cancelled.
class CNewProfileWindow : public CProfileNameWindow
{
public:
    CNewProfileWindow(CMainMenuWindow* mainMenu, Mode mode, Profile* profile);

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;

private:
    CMainMenuWindow* m_MainMenu;
};

/// Asks whether a profile is to be deleted, with its saved game.
class CDeleteProfileWindow : public nf::gui::CWindow
{
public:
    explicit CDeleteProfileWindow(Profile* profile);

    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    void OnShow() override;

    /// Greys "no", which nothing does.
    void DisableSecondButton();

private:
    nf::gui::LabelWidgetPtr m_NameLabel;
    nf::gui::ButtonWidgetPtr m_Yes;
    nf::gui::ButtonWidgetPtr m_No;
    Profile* m_Profile;
};

boost::intrusive_ptr<CEditProfileWindow> CreateNewProfileDialog();
boost::intrusive_ptr<CEditProfileWindow> CreateRenameProfileDialog(Profile* profile);
/// The dialog of the first profile; it makes the profile current through the main menu.
boost::intrusive_ptr<CNewProfileWindow> CreateFirstProfileWindow(CMainMenuWindow* mainMenu);
/// The same dialog renaming a profile, which nothing opens.
boost::intrusive_ptr<CNewProfileWindow> CreateFirstProfileRenameWindow(CMainMenuWindow* mainMenu, Profile* profile);
boost::intrusive_ptr<CDeleteProfileWindow> CreateDeleteProfileWindow(Profile* profile);

} // namespace game
