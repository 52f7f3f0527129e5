#pragma once

#include "engine/core/FixedString.h"

#include <string_view>

namespace qe
{
class CMinigameBase;
class CSceneObject;
} // namespace qe

namespace game
{

/// A duration or speed read from an argument: a value of 0 or less keeps the default, with a log line.
float CheckPositive(const qe::CMinigameBase& minigame, std::string_view what, float value, float fallback);

/// A duration that has no default of its own in its argument: missing (`given` false), not finite or 0 or less, it
/// becomes `fallback`, with a log line naming the game (`owner`, as "The safe's") and the argument.
void CheckDuration(const char* owner, float& duration, bool given, float fallback, const char* name);

/// Clears or sets the object's hidden flag; nothing for an object that the scene lacks (null).
void ShowSceneObject(qe::CSceneObject* object, bool shown);

/// Plays a sound that a block argument named; nothing for an empty name.
void PlayNamedSound(const nf::Name& sound);

} // namespace game
