/*
 * Runs the windows in which the player picks, creates, renames and deletes profiles. A button
 * press reaches a window's OnEvent, which tells the controls apart by name and changes the profile
 * manager directly. The list window hides behind each dialog it opens; a dialog that changed
 * something sends "profiles_modified" to its parent, and the list refills itself from the manager.
 * Creating and renaming touch memory only until "ok" in the list saves, whereas a deletion removes
 * files at once. The windows hold plain pointers to profiles that the manager owns.
 */
#include "game/frontend/ProfileWindows.h"

#include "engine/graphics/StringTable.h"
#include "engine/gui/GuiEvents.h"
#include "game/frontend/DialogSupport.h"
#include "game/frontend/FrontendAudio.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/ProfileManager.h"

#include <algorithm>

namespace game
{

using namespace nf;
using namespace nf::gui;

namespace
{

constexpr int32_t kNewProfileNameString = 11;
constexpr int32_t kNameInUseString = 15;
// Cuts the proposed name, the typed text and the accepted text alike, so that no longer name is
// handed to a profile from here.
constexpr size_t kMaxNameLength = ProfileName::kMaxLength;
const Color kEnabledColor(255, 255, 255, 255);
const Color kDisabledColor(150, 150, 150, 255);

// Sent to a window's parent through OnEvent with a null sender, because they come from a window
// and not from one of its controls.
constexpr char kProfilesModified[] = "profiles_modified";
constexpr char kCurrentProfileChanged[] = "current_profile_changed";

// Instance is null before CProfileManager::Create, and the result is dereferenced unchecked, so
// the manager has to exist before any of these windows is built.
CProfileManager& GetProfiles()
{
    return *CProfileManager::Instance();
}

std::u16string GetString(int32_t id)
{
    return graphics::CStringTable::Instance().GetString(id);
}

// Changes the colour alone and leaves the button enabled.
void SetButtonGreyed(const ButtonWidgetPtr& button, bool greyed)
{
    if (button)
        button->SetColor(greyed ? kDisabledColor : kEnabledColor);
}

} // namespace

// The list.

CProfilesWindow::CProfilesWindow()
{
    // The template comes first: the lookups below search the controls that it creates. A control
    // that is not found leaves its pointer null, which the methods check before use.
    LoadWindow(*this, "user_profiles");
    m_List = FindControl<CListWidget>(*this, "profiles_list");
    m_New = FindControl<CButtonWidget>(*this, "new");
    m_Rename = FindControl<CButtonWidget>(*this, "rename");
    m_Delete = FindControl<CButtonWidget>(*this, "delete");
    m_Ok = FindControl<CButtonWidget>(*this, "ok");
    // This can already delete profiles with a repeated name, so merely opening the list may change
    // the saves folder.
    RefreshList();
    UpdateLayout();
}

void CProfilesWindow::OnShow()
{
    CWindow::OnShow();
    CenterOnScreen(*this);
}

// Adds one line for each profile in the manager's order, so a line's number is also its profile's
// index. GetSelectedProfile depends on that, and the list has to be refilled whenever a profile is
// added or removed.
void CProfilesWindow::RefreshList()
{
    if (m_List)
        m_List->Clear();

    CProfileManager& profiles = GetProfiles();
    // Only files written by other means can hold a name twice: the later profiles go, with their saved games.
    std::vector<Profile*> repeated;
    // Collects first and deletes afterwards, because a deletion would shift the indices that these
    // loops walk. With the names A, B, A, A, the profiles 2 and 3 both match profile 0 and are
    // collected. With no profile or one, the loop does not run.
    for (uint32_t later = 1; later < profiles.GetProfileCount(); ++later)
    {
        Profile* profile = profiles.GetProfile(later);
        for (uint32_t earlier = 0; earlier < later; ++earlier)
        {
            if (profiles.GetProfile(earlier)->Name == profile->Name)
            {
                repeated.push_back(profile);
                // One match is enough; going on could collect the same profile twice and delete it
                // twice.
                break;
            }
        }
    }
    for (Profile* profile : repeated)
        profiles.DeleteProfile(profile);

    if (m_List)
    {
        // Stays -1, no selected line, when no profile is current. The current profile is read
        // after the deletions, since deleting it passes its place to another.
        int32_t current = -1;
        for (uint32_t index = 0; index < profiles.GetProfileCount(); ++index)
        {
            const Profile* profile = profiles.GetProfile(index);
            m_List->AddLine(profile->Name.GetView());
            if (profile == profiles.GetCurrentProfile())
                current = static_cast<int32_t>(index);
        }
        m_List->SetSelected(current, false);
    }
    // Has to follow the selection, which decides whether "rename" is greyed.
    UpdateButtons();
}

void CProfilesWindow::UpdateButtons()
{
    // With ten profiles "new" is greyed and "delete" is not; with one it is the other way round.
    const uint32_t count = GetProfiles().GetProfileCount();
    SetButtonGreyed(m_New, count == CProfileManager::kMaxProfiles);
    SetButtonGreyed(m_Delete, count < 2);
    SetButtonGreyed(m_Rename, !GetSelectedProfile());
}

Profile* CProfilesWindow::GetSelectedProfile() const
{
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!m_List || m_List->GetSelected() < 0)
        return nullptr;
    return GetProfiles().GetProfile(static_cast<uint32_t>(m_List->GetSelected()));
}

void CProfilesWindow::DeleteSelectedProfile()
{
    if (Profile* profile = GetSelectedProfile())
    {
        GetProfiles().DeleteProfile(profile);
        // Every profile after the deleted one moves down by one index, so the old lines would
        // point at the wrong profiles.
        RefreshList();
    }
}

void CProfilesWindow::OpenDialog(WindowPtr dialog)
{
    // The list is hidden only after the dialog has been shown over it. The dialogs opened from
    // here bring it back with ShowOpener when one of their buttons is pressed.
    ShowModal(std::move(dialog));
    HideExactly(*this);
}

void CProfilesWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    CProfileManager& profiles = GetProfiles();
    if (IsNamed(name, kEventPressed))
    {
        // The greyed buttons still click, so each checks what it needs itself.
        if (IsSender(sender, "new"))
        {
            PlayClick();
            // The count is checked before the dialog is built, because its constructor already
            // creates the profile and needs a free slot.
            if (profiles.GetProfileCount() < CProfileManager::kMaxProfiles)
                OpenDialog(CreateNewProfileDialog());
        }
        else if (IsSender(sender, "rename"))
        {
            PlayClick();
            if (Profile* profile = GetSelectedProfile())
                OpenDialog(CreateRenameProfileDialog(profile));
        }
        else if (IsSender(sender, "delete"))
        {
            PlayClick();
            // The last profile stays: a game without one is never saved.
            Profile* profile = GetSelectedProfile();
            if (profile && profiles.GetProfileCount() >= 2)
                OpenDialog(CreateDeleteProfileWindow(profile));
        }
        else if (IsSender(sender, "ok"))
        {
            PlayClick();
            // Without a selected line the current profile stays.
            if (Profile* profile = GetSelectedProfile())
                profiles.SetCurrentProfile(profile);
            // Saving follows the choice, so that what is written includes the new current profile,
            // together with the names made or changed in the dialogs.
            profiles.SaveAll();
            if (CBaseWidget* parent = GetParent())
                parent->OnEvent(kCurrentProfileChanged, nullptr);
            // SetCurrentProfile leaves the screen mode alone, so it is applied here. GetScreenMode
            // adopts the mode of the profile just made current, which is why this comes after the
            // choice. Any stored mode other than kScreenModeWindow is switched to as
            // kScreenModeFull.
            profiles.SetScreenMode(profiles.GetScreenMode() != kScreenModeWindow ? kScreenModeFull : kScreenModeWindow);
            CloseDialog(*this);
        }
    }
    else if (IsNamed(name, kEventLineSelected) && sender && sender == m_List.get())
    {
        UpdateButtons();
    }
    else if (IsNamed(name, kProfilesModified))
    {
        // The refill also moves the selection to the current profile, which may be the one just
        // created.
        RefreshList();
    }
}

// The name dialogs.

CProfileNameWindow::CProfileNameWindow(std::string_view templateId, Mode mode, Profile* profile)
    : m_Mode(mode), m_Profile(profile)
{
    LoadWindow(*this, templateId);
    m_Edit = FindControl<CEditWidget>(*this, "edit");
    m_OkButton = FindControl<CButtonWidget>(*this, "ok");
    m_SecondButton = FindControl<CButtonWidget>(*this, "cancel");
    // In New mode the profile argument is ignored and a real profile exists as soon as the dialog
    // opens, so cancelling has to delete it again. The temporary string lives until CreateProfile
    // returns, which keeps the view into it valid. If no profile could be created, the edit box
    // starts empty and AcceptName refuses.
    if (m_Mode == Mode::New)
        m_Profile = GetProfiles().CreateProfile(
            std::u16string_view(GetString(kNewProfileNameString)).substr(0, kMaxNameLength));
    if (m_Edit)
    {
        m_Edit->SetMaxChars(kMaxNameLength);
        const std::u16string_view name = m_Profile ? m_Profile->Name.GetView() : u"";
        m_Edit->SetText(name);
        SetFocus(m_Edit.get());
        // Selects the whole name, so that typing replaces it: a name of six characters is selected
        // from 0 to 6.
        m_Edit->SetSelection(0, static_cast<int32_t>(name.size()));
    }
    // Covers the text the dialog starts with; later changes arrive as kEventTextChanged.
    UpdateOkButton();
    UpdateLayout();
}

bool CProfileNameWindow::OnChar(char16_t character, KeyModifiers modifiers, int32_t extra, bool broadcast)
{
    // Returning here without calling the base class keeps the space from reaching the edit box.
    if (character == u' ')
        return true;
    return CWindow::OnChar(character, modifiers, extra, broadcast);
}

void CProfileNameWindow::OnShow()
{
    CWindow::OnShow();
    CenterOnScreen(*this);
}

void CProfileNameWindow::DisableSecondButton()
{
    if (m_SecondButton)
        m_SecondButton->SetDisabled(true);
}

void CProfileNameWindow::UpdateOkButton()
{
    // A missing edit box counts as an empty name, as it does in AcceptName.
    if (m_OkButton)
        m_OkButton->SetDisabled(!m_Edit || m_Edit->GetText().empty());
}

// Cleans the text, compares it with the other names and only then stores it. The '$' is replaced
// before the comparison, so "A$" becomes "AS" and is refused if another profile is already called
// "AS".
bool CProfileNameWindow::AcceptName()
{
    if (!m_Edit || !m_Profile || m_Edit->GetText().empty())
        return false;
    std::u16string name = m_Edit->GetText().substr(0, kMaxNameLength);
    // A label would take "$" and a number for an entry of the string table.
    std::replace(name.begin(), name.end(), u'$', u'S');

    CProfileManager& profiles = GetProfiles();
    for (uint32_t index = 0; index < profiles.GetProfileCount(); ++index)
    {
        const Profile* other = profiles.GetProfile(index);
        // The profile being edited is skipped, since it is in the manager's list in both modes and
        // would otherwise clash with its own unchanged name. The comparison is exact: "Red" and
        // "red" are two names.
        if (other != m_Profile && other->Name.GetView() == name)
        {
            if (const auto message = FindControl<CLabelWidget>(*this, "Message"))
                message->SetExpandedText(GetString(kNameInUseString));
            return false;
        }
    }
    // Changes the profile in memory only; its file follows with the next SaveAll.
    m_Profile->SetName(name);
    return true;
}

void CProfileNameWindow::NotifyParent(const char* event)
{
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent(event, nullptr);
}

CEditProfileWindow::CEditProfileWindow(Mode mode, Profile* profile) : CProfileNameWindow("edit_profile", mode, profile)
{
}

void CEditProfileWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (IsNamed(name, kEventTextChanged))
        return UpdateOkButton();
    if (!IsNamed(name, kEventPressed))
        return;

    PlayClick();
    ShowOpener(*this);
    if (IsSender(sender, "ok"))
    {
        if (!AcceptName())
            return;
        // A renamed profile does not become current, but a new one does. This precedes the
        // notification, so that the refilled list selects the new profile.
        if (m_Mode == Mode::New)
            GetProfiles().SetCurrentProfile(m_Profile);
        NotifyParent(kProfilesModified);
        CloseDialog(*this);
    }
    else if (IsSender(sender, "cancel"))
    {
        // Removes the profile that the constructor created. The exchange clears m_Profile before
        // the deletion, so GetProfile cannot return a dead pointer afterwards. The list was filled
        // before this profile existed and needs no refill.
        if (m_Mode == Mode::New)
            GetProfiles().DeleteProfile(std::exchange(m_Profile, nullptr));
        CloseDialog(*this);
    }
}

CNewProfileWindow::CNewProfileWindow(CMainMenuWindow* mainMenu, Mode mode, Profile* profile)
    : CProfileNameWindow("new_profile", mode, profile), m_MainMenu(mainMenu)
{
    PlayClick();
}

// Only "ok" with an accepted name closes this dialog; any other press, and a refused name, leave
// it open.
void CNewProfileWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (IsNamed(name, kEventTextChanged))
        return UpdateOkButton();
    if (!IsNamed(name, kEventPressed))
        return;

    // The click was heard when the dialog opened.
    if (!IsSender(sender, "ok") || !AcceptName())
        return;
    // Done in both modes, unlike in CEditProfileWindow, where a rename leaves the current profile
    // as it was.
    GetProfiles().SetCurrentProfile(m_Profile);
    NotifyParent(kProfilesModified);
    if (m_MainMenu)
        m_MainMenu->SelectFirstProfile();
    CloseDialog(*this);
    // Set on this path alone, so a refused name does not count as a choice.
    g_ProfileChosen = true;
}

// The delete confirmation.

CDeleteProfileWindow::CDeleteProfileWindow(Profile* profile) : m_Profile(profile)
{
    LoadWindow(*this, "delete_profile");
    m_Yes = FindControl<CButtonWidget>(*this, "yes");
    m_No = FindControl<CButtonWidget>(*this, "no");
    m_NameLabel = FindControl<CLabelWidget>(*this, "Profile_name");
    // The label expands '$' references, which is one reason why AcceptName keeps that character
    // out of names.
    if (m_NameLabel && m_Profile)
        m_NameLabel->SetExpandedText(m_Profile->Name.GetView());
    UpdateLayout();
}

void CDeleteProfileWindow::OnShow()
{
    CWindow::OnShow();
    CenterOnScreen(*this);
}

void CDeleteProfileWindow::DisableSecondButton()
{
    if (m_No)
        m_No->SetDisabled(true);
}

void CDeleteProfileWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    if (!IsNamed(name, kEventPressed))
        return;
    ShowOpener(*this);
    if (IsSender(sender, "yes"))
    {
        // The deletion comes before the notification, so that the parent refills from the
        // remaining profiles. From here on m_Profile points to a deleted profile and must not be
        // used.
        GetProfiles().DeleteProfile(m_Profile);
        if (CBaseWidget* parent = GetParent())
            parent->OnEvent(kProfilesModified, nullptr);
        CloseDialog(*this);
    }
    else if (IsSender(sender, "no"))
    {
        CloseDialog(*this);
    }
}

// The factories.

boost::intrusive_ptr<CEditProfileWindow> CreateNewProfileDialog()
{
    // The null is never used, as New mode sets m_Profile itself. Calling this already takes up a
    // profile slot.
    return MakeRef<CEditProfileWindow>(CProfileNameWindow::Mode::New, nullptr);
}

boost::intrusive_ptr<CEditProfileWindow> CreateRenameProfileDialog(Profile* profile)
{
    // The dialog keeps the pointer, so the profile must not be deleted while the dialog is open.
    return MakeRef<CEditProfileWindow>(CProfileNameWindow::Mode::Rename, profile);
}

boost::intrusive_ptr<CNewProfileWindow> CreateFirstProfileWindow(CMainMenuWindow* mainMenu)
{
    return MakeRef<CNewProfileWindow>(mainMenu, CProfileNameWindow::Mode::New, nullptr);
}

boost::intrusive_ptr<CNewProfileWindow> CreateFirstProfileRenameWindow(CMainMenuWindow* mainMenu, Profile* profile)
{
    return MakeRef<CNewProfileWindow>(mainMenu, CProfileNameWindow::Mode::Rename, profile);
}

boost::intrusive_ptr<CDeleteProfileWindow> CreateDeleteProfileWindow(Profile* profile)
{
    return MakeRef<CDeleteProfileWindow>(profile);
}

} // namespace game
