#pragma once

#include <functional>

namespace game
{

/// Makes the game window and the game's commands and minigames known to the front end (`SetGameServices`). The
/// program calls it once, before the application starts.
void RegisterGamePlay();

/// What the minigame library does just before the game's minigames are registered: it gives their classes to the
/// table (`SetGameMinigameFactory`). Nothing until set.
void SetMinigameRegistration(std::function<void()> registration);

} // namespace game
