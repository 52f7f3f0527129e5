/*
 * Keeps one factory slot for each name of the minigame table and later hands the filled slots to
 * the quest engine's registry. Slots must be filled before RegisterGameMinigames runs, as it reads
 * them once.
 */
#include "game/play/GameMinigames.h"

#include "engine/core/Log.h"

#include <string>

namespace game
{
namespace
{

// Made on first use, with every slot null, so it is ready however early a caller fills one.
std::array<GameMinigameFactory, kGameMinigameNames.size()>& Factories()
{
    static std::array<GameMinigameFactory, kGameMinigameNames.size()> factories{};
    return factories;
}

} // namespace

bool SetGameMinigameFactory(std::string_view name, GameMinigameFactory factory)
{
    for (size_t index = 0; index < kGameMinigameNames.size(); ++index)
    {
        if (kGameMinigameNames[index] == name)
        {
            Factories()[index] = factory;
            return true;
        }
    }
    nf::core::LogError("game", "There is no game minigame named '%s'.", std::string(name).c_str());
    return false;
}

int RegisterGameMinigames()
{
    int registered = 0;
    for (size_t index = 0; index < kGameMinigameNames.size(); ++index)
    {
        const GameMinigameFactory factory = Factories()[index];
        if (!factory)
            continue;
        // The lambda copies the pointer: changing a slot afterwards has no effect until the names
        // are registered again.
        qe::CMinigameRegistry::Instance().Register(kGameMinigameNames[index],
                                                   [factory](std::string_view) { return factory(); });
        ++registered;
    }
    return registered;
}

} // namespace game
