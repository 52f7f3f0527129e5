#pragma once

namespace game
{

/// Gives the game's table of minigames the classes of this library; `RegisterGameMinigames` then registers them
/// with the quest engine, each under its block name.
void RegisterMinigameClasses();

} // namespace game
