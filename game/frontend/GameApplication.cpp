#include "game/frontend/GameApplication.h"

#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/app/StandaloneApplicationLinux.h"
#include "engine/core/DeclarationGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Path.h"
#include "engine/core/ThreadPool.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureManager.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GuiDescription.h"
#include "game/frontend/MainMenuHook.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/WindowPreviewer.h"
#include "platform/system/Folders.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScriptDescription.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"

namespace game
{

using namespace nf;

namespace
{
constexpr int32_t kFramesPerSecond = 60;

gui::WindowPtr MakeMainMenu(bool playBackground)
{
    const auto menu = MakeRef<CMainMenuWindow>();
    if (playBackground)
        menu->PlayBackground();
    return menu;
}
} // namespace

CGameApplication::CGameApplication(CCommandLine commandLine) : m_CommandLine(std::move(commandLine)) {}

CGameApplication::~CGameApplication() = default;

bool CGameApplication::Init()
{
    // Saves and log would land in the folder that every program shares.
    m_IsContentMissing = GetUserDataFolder().empty();
    if (m_IsContentMissing)
    {
        core::LogError("game", "No game content was found in \"%s\": no game.xml names company and product.",
                       platform::GetWorkingFolder().c_str());
        return false;
    }
    if (!GetSystemIntegration())
        SetSystemIntegration(std::make_unique<core::CStandaloneApplicationLinux>(/*resizable=*/false));
    GetRenderer()->SetKeepAspect(true);
    GetRenderer()->SetSourceSize(kScreenWidth, kScreenHeight);
    SetFrameRate(kFramesPerSecond);
    if (!CApplication::Init())
        return false;
    mt::CThreadPool::Instance()->Start();

    LoadGuiDescription();
    // The stored screen mode creates the window and the device, which the textures need.
    CProfileManager::Create(core::AppendPath(GetUserDataFolder(), u"saves")).Load();
    if (GetScreenMode().Width == 0)
        return false; // Nobody could see the game, or close it.
    LoadResourceDeclarations();
    // The windows that lead back to the menu make it through the hook; a test may have put its own there.
    if (!HasMainMenuCreator())
        SetMainMenuCreator(&MakeMainMenu);
    // A first menu waits as the pending window while the quest loads; the next one, made below, shows the splash.
    SetWindow(MakeRef<CMainMenuWindow>());
    g_ShowLogoSplash = true;
    LoadQuest();
    ShowFirstWindow();
    return true;
}

void CGameApplication::LoadResourceDeclarations()
{
    graphics::CTextureDeclarations& textures = graphics::CTextureDeclarations::Instance();
    textures.Load();
    GetDeclarations()->LoadFile("properties/fonts.xml");
    sound::CSoundDeclarations sounds;
    sounds.Load();

    GetTextureManager().CreateTextureInfo(&textures);
    GetAudioManager().LoadDeclarations(sounds.GetImage());
    GetFontManager().LoadGroup(GetDeclarations()->GetRoot());
    // Every window built from here on finds its clips and their particles.
    misc::CParticleDeclarations::Instance().Load();
    misc::CClipDeclarations::Instance().Load();
}

void CGameApplication::LoadQuest()
{
    // The game's commands must be known before the scripts that name them are read.
    if (IGameServices* services = GetGameServices())
        services->RegisterCommandsAndMinigames();
    m_QuestDescription = std::make_unique<qe::CQuestDescription>();
    m_QuestDescription->Load();
    qe::CQuestScriptDescription::Instance().Load();
}

void CGameApplication::ShowFirstWindow()
{
    if (m_CommandLine.IsPreviewerRequested())
        SetWindow(MakeRef<CWindowPreviewer>(m_CommandLine.GetPreviewerArguments().WidgetId));
    else
        SetWindow(MakeRef<CMainMenuWindow>());
}

void CGameApplication::OnQuitRequest()
{
    // Only a quit from the game itself, with or without a dialog over it, writes the saved game.
    IGameServices* game = GetGameServices();
    if (IGameSession* session = game ? game->AsGameSession(GetWindow().get()) : nullptr)
        session->WriteSaveFile();
    if (CProfileManager* profiles = CProfileManager::Instance())
    {
        const IGameSession* running = game ? game->GetGameSession() : nullptr;
        if (profiles->GetStartFlag() && running && !running->IsTutorialRunning())
            profiles->SetMapFlag(false);
        profiles->SetStartFlag(false);
        profiles->SaveAll();
    }
    CApplication::OnQuitRequest();
}

} // namespace game
