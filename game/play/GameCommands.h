#pragma once

#include <string_view>

namespace qe
{
class CCommandRegistry;
}

namespace game
{

/// Enters the game's fourteen script commands, from "dialog" to "tea", replacing any of the same names.
void RegisterGameCommands(qe::CCommandRegistry& registry);
/// Into the process's registry.
void RegisterGameCommands();

/// The leading decimal digits of a command's argument, after an optional sign; 0 without any, and held inside the int
/// range.
int ParseCommandNumber(std::string_view text);

} // namespace game
