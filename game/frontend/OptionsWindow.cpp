/*
 * Applies every change of a control at once through the profile manager, while the members keep
 * the values that OnShow found, so Cancel writes those back and Confirm only has to save. OnEvent
 * sorts events into presses, value changes and check changes; buttons are told apart by name,
 * sliders and boxes by pointer. OnShow must run before Cancel, which would otherwise write the
 * members' initial values. The global open flag rises in the constructor and falls in Cancel,
 * Confirm and ReturnToMainMenu, so a new way of closing the window has to clear it too.
 */
#include "game/frontend/OptionsWindow.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/SystemIntegration.h"
#include "engine/gui/GuiEvents.h"
#include "game/frontend/DialogSupport.h"
#include "game/frontend/FrontendAudio.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/MainMenuHook.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/SmallDialogs.h"

namespace game
{

using namespace nf;
using namespace nf::gui;

bool g_OptionsWindowOpen = false;

namespace
{

/// The slider clicks again once the sound volume has moved further than this from where it last clicked.
constexpr float kClickStep = 10;

uint16_t ToVolume(float sliderValue)
{
    // The cast drops the fraction: 0.5 gives 50 and 0.557 gives 55.
    return static_cast<uint16_t>(sliderValue * 100);
}

float ToSliderValue(uint16_t volume)
{
    // Converted before dividing, since whole division would turn 70 into 0 instead of 0.7.
    return static_cast<float>(volume) / 100;
}

int32_t ToScreenMode(bool fullScreen)
{
    return fullScreen ? kScreenModeFull : kScreenModeWindow;
}

} // namespace

bool IsDesktop4By3(Point desktop)
{
    // 1024x768 passes, as 1024 / 4 * 3 is 768; 1920x1080 does not, as it gives 1440. The whole
    // division forgives a few pixels of width: 1025x768 passes too.
    return desktop.X / 4 * 3 == desktop.Y;
}

bool IsDesktop4By3()
{
    const core::CSystemIntegration* system = core::CApplicationServices::FindSystemIntegration();
    return system && IsDesktop4By3(system->GetDesktopResolution());
}

COptionsWindow::COptionsWindow(bool fromGame) : m_FromGame(fromGame)
{
    g_OptionsWindowOpen = true;
    LoadWindow(*this, "options_window");
    m_MusicSlider = FindControl<CSliderWidget>(*this, "music_volume_slider");
    m_SoundSlider = FindControl<CSliderWidget>(*this, "sound_volume_slider");
    m_FullScreenBox = FindControl<CCheckboxWidget>(*this, "full_screen_checkbox");
    m_CustomCursorBox = FindControl<CCheckboxWidget>(*this, "custom_cursor_checkbox");
    m_PreserveAspectBox = FindControl<CCheckboxWidget>(*this, "preserve_aspect_ratio_checkbox");
    m_MainMenuButton = FindControl<CButtonWidget>(*this, "main_menu_button");
    // On such a desktop the box stays hidden: OnShow and OnCheckChanged leave it alone, and Update
    // only hides it again.
    if (m_PreserveAspectBox && IsDesktop4By3())
        HideExactly(*m_PreserveAspectBox);
    UpdateLayout();
}

COptionsWindow::~COptionsWindow() = default;

// Must be called after OnShow, which sets both flags again each time it runs.
void COptionsWindow::EnableMainMenuButton()
{
    if (m_MainMenuButton)
        m_MainMenuButton->RemoveFlags(kWidgetHidden | kWidgetDisabled);
}

// Each run takes a new copy of the settings, so Cancel goes back to the latest showing and not to
// the window's creation.
void COptionsWindow::OnShow()
{
    CWindow::OnShow();
    CenterOnScreen(*this);

    if (CProfileManager* profiles = CProfileManager::Instance())
    {
        m_FullScreen = profiles->GetScreenMode() == kScreenModeFull;
        m_CustomCursors = profiles->GetCustomCursors();
        m_PreserveAspect = profiles->GetPreserveAspectRatio();
        m_SoundVolume = profiles->GetSoundVolume();
        m_MusicVolume = profiles->GetMusicVolume();
    }
    // Clicks are measured from the volume found here, so the first small move of the slider is
    // silent.
    m_LastClickVolume = m_SoundVolume;

    if (m_FullScreenBox)
        m_FullScreenBox->SetChecked(m_FullScreen, false);
    if (m_CustomCursorBox)
        m_CustomCursorBox->SetChecked(m_CustomCursors, false);
    if (m_PreserveAspectBox)
        m_PreserveAspectBox->SetChecked(m_PreserveAspect, false);
    if (m_SoundSlider)
        m_SoundSlider->SetValue(ToSliderValue(m_SoundVolume), false);
    if (m_MusicSlider)
        m_MusicSlider->SetValue(ToSliderValue(m_MusicVolume), false);

    // The aspect ratio matters only in full screen, so the box follows the full screen box; if
    // that one was not found, the box is hidden.
    if (m_PreserveAspectBox && !IsDesktop4By3())
        ShowAspectBox(m_FullScreenBox && m_FullScreenBox->IsChecked());
    if (m_MainMenuButton)
        m_MainMenuButton->AddFlags(kWidgetHidden | kWidgetDisabled);
}

void COptionsWindow::Update()
{
    CWindow::Update();
    // Repeated in every update, so that the box follows a desktop whose shape changes while the
    // window is open.
    if (m_FullScreenBox && m_FullScreenBox->IsChecked() && m_PreserveAspectBox)
    {
        if (IsDesktop4By3())
            HideExactly(*m_PreserveAspectBox);
        else
            ShowAspectBox(true);
    }
}

// The callers check that m_PreserveAspectBox is not null; this method does not.
void COptionsWindow::ShowAspectBox(bool shown)
{
    if (shown)
        m_PreserveAspectBox->RemoveFlags(kWidgetHidden | kWidgetDisabled);
    else
        HideExactly(*m_PreserveAspectBox);
}

void COptionsWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    // The handlers take the sender by reference, so an event without one is dropped here.
    if (IsNamed(name, kEventPressed) && sender)
        OnPressed(*sender);
    else if (IsNamed(name, kEventValueChanged) && sender)
        OnValueChanged(*sender);
    else if (IsNamed(name, kEventCheckChanged) && sender)
        OnCheckChanged(*sender);
}

void COptionsWindow::OnPressed(const CBaseWidget& sender)
{
    if (IsSender(&sender, "cancel_button"))
        Cancel();
    else if (IsSender(&sender, "ok_button"))
        Confirm();
    else if (IsSender(&sender, "show_credits_button"))
    {
        PlayClick();
        ShowModal(MakeRef<CCreditsWindow>(m_FromGame));
        // Hidden and not closed: the values kept for Cancel and the open flag both outlast the
        // dialog.
        HideExactly(*this);
    }
    else if (IsSender(&sender, "difficulty_button"))
    {
        PlayClick();
        ShowModal(MakeRef<CDifficultyWindow>());
        HideExactly(*this);
    }
    else if (IsSender(&sender, "main_menu_button"))
        ReturnToMainMenu();
}

void COptionsWindow::Cancel()
{
    PlayClick();
    GetFrontendAudio().PauseAll(false);
    if (CProfileManager* profiles = CProfileManager::Instance())
    {
        // Each setter applies its value as well as storing it, so screen, cursor and sound go back
        // at once. All are written, changed or not, and no file is touched.
        profiles->SetScreenMode(ToScreenMode(m_FullScreen));
        profiles->SetCustomCursors(m_CustomCursors);
        profiles->SetPreserveAspectRatio(m_PreserveAspect);
        profiles->SetSoundVolume(m_SoundVolume);
        profiles->SetMusicVolume(m_MusicVolume);
    }
    g_OptionsWindowOpen = false;
    CloseDialog(*this);
}

void COptionsWindow::Confirm()
{
    PlayClick();
    g_OptionsWindowOpen = false;
    // The controls have already put their values into the current profile, so saving is all that
    // is left to do.
    if (CProfileManager* profiles = CProfileManager::Instance())
        profiles->SaveAll();
    GetFrontendAudio().PauseAll(false);
    CloseDialog(*this);
}

/// The game is saved as it stands, without its start flag, so that the menu's play loads it again.
void COptionsWindow::ReturnToMainMenu()
{
    CProfileManager* profiles = CProfileManager::Instance();
    IGameSession* session = FindGameSession("save on the way to the menu");
    // The flags are cleared before anything is written, so that the saved profile has neither the
    // start flag nor the map flag set. Profiles and session are tested separately, so either is
    // still handled when the other is absent.
    if (profiles)
        profiles->SetStartFlag(false);
    if (session)
        session->ClearTutorialNotepadFlag();
    if (profiles)
        profiles->SetMapFlag(false);
    if (session)
        session->SaveState();
    // Follows SaveState, so that a change it makes to the profile is written as well.
    if (profiles)
        profiles->SaveAll();
    PlayClick();
    if (profiles)
        profiles->SaveAll();
    // From here on no member is used, so the rest works even if closing releases the window.
    CloseDialog(*this);
    g_OptionsWindowOpen = false;
    // Without a registered creator there is no menu, and the application window stays as it is.
    if (const WindowPtr menu = CreateMainMenuWindow(/*playBackground=*/true))
        SetApplicationWindow(menu);
}

void COptionsWindow::OnValueChanged(const CBaseWidget& sender)
{
    if (m_SoundSlider)
    {
        const float volume = m_SoundSlider->GetValue() * 100;
        // After a click at 70 the slider is silent from 60 to 80; 81 clicks and becomes the new
        // reference, so the next click comes below 71 or above 91. Only the sound slider is
        // measured, even when the music slider sent the event.
        if (volume < m_LastClickVolume - kClickStep || volume > m_LastClickVolume + kClickStep)
        {
            PlayClick();
            m_LastClickVolume = static_cast<uint16_t>(volume);
        }
    }
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles)
        return;
    if (&sender == m_MusicSlider.get())
        profiles->SetMusicVolume(ToVolume(m_MusicSlider->GetValue()));
    else if (&sender == m_SoundSlider.get())
        profiles->SetSoundVolume(ToVolume(m_SoundSlider->GetValue()));
}

void COptionsWindow::OnCheckChanged(const CBaseWidget& sender)
{
    PlayClick();
    CProfileManager* profiles = CProfileManager::Instance();
    // The sender is a reference and so has an address: a box that was not found is null, matches
    // nothing and is not dereferenced.
    if (&sender == m_FullScreenBox.get())
    {
        const bool fullScreen = m_FullScreenBox->IsChecked();
        if (profiles)
            profiles->SetScreenMode(ToScreenMode(fullScreen));
        // The aspect box appears or goes together with full screen; the 4:3 test keeps it hidden
        // where the constructor hid it.
        if (m_PreserveAspectBox && !IsDesktop4By3())
            ShowAspectBox(fullScreen);
    }
    else if (&sender == m_CustomCursorBox.get())
    {
        if (profiles)
            profiles->SetCustomCursors(m_CustomCursorBox->IsChecked());
    }
    else if (&sender == m_PreserveAspectBox.get())
    {
        if (profiles)
            profiles->SetPreserveAspectRatio(m_PreserveAspectBox->IsChecked());
    }
}

} // namespace game
