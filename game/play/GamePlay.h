#pragma once

#include <functional>

namespace game
{

/// Makes the game window and the game's commands and minigames known to the front end (`SetGameServices`). The
/// program calls it once, before the application starts. `registerMinigames` is what the minigame library does just
/// before the game's minigames are registered: it gives their classes to the table (`SetGameMinigameFactory`); empty
/// does nothing there.
void RegisterGamePlay(std::function<void()> registerMinigames);

} // namespace game
