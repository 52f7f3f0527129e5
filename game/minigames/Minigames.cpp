/*
 * Connects nine block names to functions that create the matching minigame, through one template
 * whose instantiations build the classes and return them as quest engine base pointers.
 */
#include "game/minigames/Minigames.h"

#include "game/minigames/BookMinigame.h"
#include "game/minigames/ClockMinigame.h"
#include "game/minigames/MusicBoxGame.h"
#include "game/minigames/PierParcelGame.h"
#include "game/minigames/PortraitGame.h"
#include "game/minigames/SafeGame.h"
#include "game/minigames/StonesGame.h"
#include "game/minigames/SwitchboardMinigame.h"
#include "game/minigames/TumbaMinigame.h"
#include "game/play/GameMinigames.h"

namespace game
{

namespace
{

// An instantiation needs a class that is default constructible and converts to
// `qe::CMinigameBase*`; taking its address below creates no minigame yet.
template <typename Minigame>
qe::CMinigameBase* Make()
{
    // Nothing here keeps the pointer, so deleting the object falls to the caller.
    return new Minigame;
}

} // namespace

void RegisterMinigameClasses()
{
    SetGameMinigameFactory("minigame_pier_parcel", &Make<CPierParcelGame>);
    SetGameMinigameFactory("minigame_musicbox", &Make<CMusicBoxGame>);
    SetGameMinigameFactory("minigame_stones", &Make<CStonesGame>);
    SetGameMinigameFactory("minigame_safe", &Make<CSafeGame>);
    SetGameMinigameFactory("minigame_portrait", &Make<CPortraitGame>);
    SetGameMinigameFactory("minigame_clock", &Make<CClockMinigame>);
    SetGameMinigameFactory("minigame_book", &Make<CBookMinigame>);
    SetGameMinigameFactory("minigame_tumba", &Make<CTumbaMinigame>);
    SetGameMinigameFactory("minigame_switchboard", &Make<CSwitchboardMinigame>);
}

} // namespace game
