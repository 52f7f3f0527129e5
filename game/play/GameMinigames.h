#pragma once

#include "quest/Minigame.h"

#include <array>
#include <string_view>

namespace game
{

/// Makes a minigame of one registered class with its default constructor.
using GameMinigameFactory = qe::CMinigameBase* (*)();

/// The block names of the game's minigames, in registration order.
constexpr std::array<std::string_view, 10> kGameMinigameNames{
    "hog",
    "minigame_pier_parcel",
    "minigame_musicbox",
    "minigame_stones",
    "minigame_safe",
    "minigame_portrait",
    "minigame_tumba",
    "minigame_switchboard",
    "minigame_clock",
    "minigame_book",
};

/// Gives a name of the table its class; the library that holds the class calls it before `RegisterGameMinigames`.
/// False, with a log line, for a name the table lacks.
bool SetGameMinigameFactory(std::string_view name, GameMinigameFactory factory);

/// Registers every name of the table whose class is known, in the table's order, with the quest engine's registry.
/// Returns how many it registered.
int RegisterGameMinigames();

} // namespace game
