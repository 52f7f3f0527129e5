/*
 * Joins the front end to the game in play. RegisterGamePlay installs the services through which
 * the front end makes game windows, finds the current session and registers commands and
 * minigames. The parts of a window come from MakeGameParts, which uses the factory set last or
 * builds the game's own set. That factory and the services live in function-local statics, shared
 * by the whole process.
 */
#include "game/play/GamePlay.h"

#include "engine/core/ApplicationServices.h"
#include "game/frontend/GameApplication.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/MainMenuHook.h"
#include "game/frontend/OptionsWindow.h"
#include "game/frontend/SmallDialogs.h"
#include "game/play/BackgroundSounds.h"
#include "game/play/CursorKinds.h"
#include "game/play/CutscenePlayer.h"
#include "game/play/GameCommands.h"
#include "game/play/GameMinigames.h"
#include "game/play/GameScreen.h"
#include "game/play/GameWindow.h"
#include "game/play/Hog.h"
#include "game/play/Minigame.h"

#include <memory>
#include <utility>

namespace game
{

namespace
{

GamePartsFactory& Factory()
{
    static GamePartsFactory factory;
    return factory;
}

/// The front end's own windows.
class CFrontEndDialogs final : public IGameDialogs
{
public:
    nf::gui::WindowPtr CreateOptionsWindow() override { return nf::MakeRef<COptionsWindow>(/*fromGame=*/true); }
    void EnableMainMenuButton(nf::gui::CBaseWindow& options) override
    {
        if (auto* window = dynamic_cast<COptionsWindow*>(&options))
            window->EnableMainMenuButton();
    }
    nf::gui::WindowPtr CreateTutorialModeWindow() override { return nf::MakeRef<CTutorialModeWindow>(); }
    nf::gui::WindowPtr CreateTeaWindow() override { return nf::MakeRef<CTeaWindow>(); }
    nf::gui::WindowPtr CreateMainMenuWindow() override { return game::CreateMainMenuWindow(false); }
    bool IsOptionsWindowOpen() const override { return g_OptionsWindowOpen; }
    void ClearOptionsWindowOpen() override { g_OptionsWindowOpen = false; }
};

/// The game's own parts, each given what it uses as it is made.
GameParts MakeOwnParts(CGameWindow& window)
{
    GameParts parts;
    IScreenAudio& audio = GetAudioManagerScreenAudio();
    // Kept in a local of the concrete type because the parts below need GetTutorialPart and
    // GetBubbleHelpPart, which are called on CGameScreen itself.
    auto screen = std::make_unique<CGameScreen>(&window, window.GetSceneStack(), audio);
    parts.MinigameManager =
        std::make_unique<CMinigameManager>(MinigameLinks{*screen, screen->GetTutorialPart(), audio});
    // A cutscene closes the character's bubble; the screen outlives the player, both being the window's.
    parts.CutscenePlayer = std::make_unique<CCutscenePlayer>(screen->GetBubbleHelpPart());
    // Dereferences the manager, so this must come after the manager is made.
    parts.CursorKinds = std::make_unique<CCursorKinds>(*parts.MinigameManager);
    // Moving the pointer does not move the screen, so the references already given to other parts
    // stay valid.
    parts.GameScreen = std::move(screen);
    parts.BackgroundSounds = std::make_unique<CBackgroundSounds>();
    parts.Dialogs = std::make_unique<CFrontEndDialogs>();
    return parts;
}

// Null when there is no application or it is of another class; the game window is then made with a
// null quest.
const qe::CQuestDescription* FindQuest()
{
    const auto* application = dynamic_cast<const CGameApplication*>(nf::core::CApplicationServices::Get());
    return application ? application->GetQuestDescription() : nullptr;
}

class CGameServices final : public IGameServices
{
public:
    explicit CGameServices(std::function<void()> registerMinigames) : m_RegisterMinigames(std::move(registerMinigames))
    {
    }

    nf::gui::WindowPtr CreateGameWindow() override { return nf::MakeRef<CGameWindow>(FindQuest()); }
    IGameSession* GetGameSession() override { return GetGameWindow(); }
    IGameSession* AsGameSession(nf::gui::CBaseWindow* window) override { return dynamic_cast<CGameWindow*>(window); }
    void RegisterCommandsAndMinigames() override
    {
        RegisterGameCommands();
        // Runs before RegisterGameMinigames, so factories that the callback sets are picked up
        // below. An empty callback is skipped, since calling it would throw.
        if (m_RegisterMinigames)
            m_RegisterMinigames();
        RegisterHog();
        RegisterGameMinigames();
    }

private:
    std::function<void()> m_RegisterMinigames;
};

} // namespace

void SetGamePartsFactory(GamePartsFactory factory)
{
    Factory() = std::move(factory);
}

GameParts MakeGameParts(CGameWindow& window)
{
    // An empty factory tests false, which is how setting one brings back the game's own parts.
    return Factory() ? Factory()(window) : MakeOwnParts(window);
}

void RegisterGamePlay(std::function<void()> registerMinigames)
{
    // A later call (a test's next game) replaces the services and what they register.
    static std::unique_ptr<CGameServices> services;
    auto made = std::make_unique<CGameServices>(std::move(registerMinigames));
    // The new services are installed before the old ones are freed by the move below, so the
    // pointer handed over here never outlives its object during the exchange.
    SetGameServices(made.get());
    services = std::move(made);
}

} // namespace game
