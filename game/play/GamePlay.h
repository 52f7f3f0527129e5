#pragma once

namespace game
{

/// Makes the game window and the game's commands and minigames known to the front end (`SetGameServices`). The
/// program calls it once, before the application starts.
void RegisterGamePlay();

} // namespace game
