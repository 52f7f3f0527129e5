/*
 * Runs the main menu from Update: while the splash child exists the background clips stand still,
 * and once it has finished, FinishSplash asks for a first profile or applies an existing one and
 * then starts the clips. Presses arrive in OnEvent by button name and open modal dialogs or,
 * through StartGame, put a game window in the menu's place. The two globals outlive the window, so
 * a later menu knows whether to show a splash and whether a profile was chosen.
 */
#include "game/frontend/MainMenuWindow.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/gui/GuiEvents.h"
#include "game/frontend/Branch.h"
#include "game/frontend/DialogSupport.h"
#include "game/frontend/FrontendAudio.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/ProfileWindows.h"
#include "game/frontend/SmallDialogs.h"

namespace game
{

using namespace nf;
using namespace nf::gui;

bool g_ProfileChosen = false;
bool g_ShowLogoSplash = false;

namespace
{

/// Over every other child: layers sort as unsigned values.
constexpr uint32_t kSplashLayer = static_cast<uint32_t>(-1);
/// The easter egg compares this many bytes of the name.
constexpr size_t kEasterEggBytes = 8;
const Vector2 kScreenCentre(kScreenWidth / 2.0f, kScreenHeight / 2.0f);

void LoadBackground(misc::CClip& clip, const char* name)
{
    clip.Load(name, true);
    clip.SetPosition(kScreenCentre);
    clip.Stop();
}

} // namespace

CMainMenuWindow::CMainMenuWindow()
{
    LoadWindow(*this, "main_menu_window");
    // A child of another type gives null here, so RefreshWelcome tests the label before it writes
    // the greeting.
    m_WelcomeLabel = boost::dynamic_pointer_cast<CLabelWidget>(FindChild(Name("welcome_label"), true));
    m_ChangePlayerButton = boost::dynamic_pointer_cast<CButtonWidget>(FindChild(Name("change_player_button"), true));
    LoadBackground(m_EasterEggClip, "main_menu1");
    LoadBackground(m_NormalClip, "main_menu");
    GetFrontendAudio().StopAll(0);
    UpdateLayout();

    if (g_ShowLogoSplash)
    {
        m_Splash = MakeRef<CBranch>();
        m_Splash->SetLayer(kSplashLayer);
        AddChild(m_Splash);
        // Cleared as soon as it is used, so that a menu made later starts without a splash.
        g_ShowLogoSplash = false;
    }
}

// Defined here because the header only declares CBranch, and releasing m_Splash needs the complete
// type.
CMainMenuWindow::~CMainMenuWindow() = default;

void CMainMenuWindow::OnShow()
{
    RefreshWelcome();
}

void CMainMenuWindow::RefreshWelcome()
{
    if (m_WelcomeLabel)
        m_WelcomeLabel->SetExpandedText(CProfileManager::Instance()->GetCurrentProfileName());
}

void CMainMenuWindow::PlayBackground()
{
    // Both clips run, and Update advances both, whichever one is drawn, so that Render can change
    // over at any frame.
    m_EasterEggClip.Play();
    m_NormalClip.Play();
}

void CMainMenuWindow::SelectFirstProfile()
{
    CProfileManager& profiles = *CProfileManager::Instance();
    // Without profiles GetProfile gives null, and the manager is then left with no current
    // profile.
    profiles.SetCurrentProfile(profiles.GetProfile(0));
    RefreshWelcome();
}

bool CMainMenuWindow::GetSaveFilePath(char16_t* buffer, size_t capacity) const
{
    const CProfileManager& profiles = *CProfileManager::Instance();
    const Profile* profile = profiles.GetCurrentProfile();
    return profile && profiles.GetSaveFilePath(*profile, buffer, capacity);
}

void CMainMenuWindow::FinishSplash()
{
    CProfileManager& profiles = *CProfileManager::Instance();
    if (profiles.GetProfileCount() == 0)
    {
        // This path leaves g_ProfileChosen as it is, so Update does not look at the name yet.
        ShowModal(CreateFirstProfileWindow(this));
    }
    else
    {
        // The profile read at start-up was made current without its settings: they apply now.
        Profile* current = profiles.GetCurrentProfile();
        // The count above is not zero, so GetProfile(0) finds a profile when the stored uid
        // matched none.
        profiles.SetCurrentProfile(current ? current : profiles.GetProfile(0));
        g_ProfileChosen = true;
        // The greeting was written before a profile was current when the stored one matched none.
        RefreshWelcome();
    }
    RemoveChild(m_Splash);
    // Dropping the pointer ends the splash state: Update does not come here again and
    // IsSplashRunning turns false.
    m_Splash.reset();
    PlayBackground();
}

void CMainMenuWindow::Update()
{
    // Comes before the name test, so that a profile made current here decides the background in
    // the same frame.
    if (m_Splash && m_Splash->IsFinished())
        FinishSplash();
    if (g_ProfileChosen)
    {
        std::string name = core::WideToUtf8(CProfileManager::Instance()->GetCurrentProfileName());
        // The cut keeps one byte more than the hidden name has, so a longer name still differs:
        // "qiwex82ab" becomes "qiwex82a" and does not match.
        if (name.size() > kEasterEggBytes)
            name.resize(kEasterEggBytes);
        m_EasterEggOn = name == kEasterEggName;
    }
    m_EasterEggClip.Update();
    m_NormalClip.Update();
    CBaseWindow::Update();
}

void CMainMenuWindow::Render(graphics::CRenderer& renderer)
{
    (m_EasterEggOn ? m_EasterEggClip : m_NormalClip).Render(renderer);
    // Comes after the background, so that whatever the base class draws lies over it.
    CBaseWindow::Render(renderer);
}

void CMainMenuWindow::OnEvent(const char* name, CBaseWidget* sender)
{
    // Handled ahead of the press filter, which would drop it.
    if (IsNamed(name, "current_profile_changed"))
        return RefreshWelcome();
    if (!IsNamed(name, kEventPressed))
        return;

    if (IsSender(sender, "change_player_button"))
    {
        ShowModal(MakeRef<CProfilesWindow>());
    }
    else if (IsSender(sender, "play_button"))
    {
        // Set ahead of StartGame, so that the game window is created after it; the options
        // window's ReturnToMainMenu clears it.
        CProfileManager::Instance()->SetStartFlag(true);
        StartGame();
    }
    else if (IsSender(sender, "options_button"))
    {
        PlayClick();
        ShowModal(MakeRef<COptionsWindow>(/*fromGame=*/false));
    }
    else if (IsSender(sender, "quit_button"))
    {
        ShowModal(MakeRef<CQuitWindow>());
    }
}

void CMainMenuWindow::StartGame()
{
    IGameServices* services = GetGameServices();
    if (!services)
    {
        core::LogWarning("game", "There is no game to play: the program was built without it.");
        return;
    }
    const WindowPtr game = services->CreateGameWindow();
    IGameSession* session = services->AsGameSession(game.get());
    // The menu is replaced only after the saved game has loaded. Otherwise the local pointer gives
    // up the new window when the method returns, and the menu stays behind the difficulty dialog.
    if (session && session->LoadGame())
    {
        SetApplicationWindow(game);
        return;
    }

    // A saved game that cannot be loaded is as none: the difficulty's ok starts a new game in a fresh window.
    PlayClick();
    const auto difficulty = MakeRef<CDifficultyWindow>();
    difficulty->SetNewGameForm(true);
    ShowModal(difficulty);
}

} // namespace game
