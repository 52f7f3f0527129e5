#include "game/play/GamePlay.h"

#include "engine/core/ApplicationServices.h"
#include "game/frontend/GameApplication.h"
#include "game/frontend/GameServices.h"
#include "game/play/GameCommands.h"
#include "game/play/GameWindow.h"

namespace game
{

namespace
{

std::function<void()>& MinigameRegistration()
{
    static std::function<void()> registration;
    return registration;
}

GamePartsFactory& Factory()
{
    static GamePartsFactory factory;
    return factory;
}

/// The parts whose classes exist so far; the window goes on without the others.
GameParts MakeOwnParts(CGameWindow& /*window*/)
{
    return {};
}

const qe::CQuestDescription* FindQuest()
{
    const auto* application = dynamic_cast<const CGameApplication*>(nf::core::CApplicationServices::Get());
    return application ? application->GetQuestDescription() : nullptr;
}

class CGameServices final : public IGameServices
{
public:
    nf::gui::WindowPtr CreateGameWindow() override { return nf::MakeRef<CGameWindow>(FindQuest()); }
    IGameSession* GetGameSession() override { return GetGameWindow(); }
    IGameSession* AsGameSession(nf::gui::CBaseWindow* window) override { return dynamic_cast<CGameWindow*>(window); }
    void RegisterCommandsAndMinigames() override
    {
        RegisterGameCommands();
        if (MinigameRegistration())
            MinigameRegistration()();
    }
};

} // namespace

void SetGamePartsFactory(GamePartsFactory factory)
{
    Factory() = std::move(factory);
}

GameParts MakeGameParts(CGameWindow& window)
{
    return Factory() ? Factory()(window) : MakeOwnParts(window);
}

void SetMinigameRegistration(std::function<void()> registration)
{
    MinigameRegistration() = std::move(registration);
}

void RegisterGamePlay()
{
    static CGameServices services;
    SetGameServices(&services);
}

} // namespace game
