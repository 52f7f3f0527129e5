#pragma once

#include <functional>

namespace game
{

/// Makes the game window and the game's commands and minigames known to the front end (`SetGameServices`). The
/// program calls it once, before the application starts.
void RegisterGamePlay();

/// What registers the game's minigames after its commands (the minigame library sets it); none until set.
void SetMinigameRegistration(std::function<void()> registration);

} // namespace game
