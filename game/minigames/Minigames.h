#pragma once

namespace game
{

/// Registers the minigames of this library with the quest engine, each under its block name.
void RegisterMinigameClasses();

} // namespace game
