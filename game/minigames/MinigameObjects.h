#pragma once

#include <string_view>

namespace qe
{
class CMinigameBase;
class CSceneObject;
} // namespace qe

namespace game
{

/// What kind of object stands in for one that a minigame's scene lacks.
enum class StandIn
{
    Image,
    Area,
    Group,
    Clip,
};

/// The object of that exact name in the minigame's scene. A missing one is logged, and the level's fallback object
/// of the kind stands in, so that the minigame never holds null; null only without a scene or a level.
qe::CSceneObject* FindMinigameObject(const qe::CMinigameBase& minigame, std::string_view name, StandIn kind);

/// The level's fallback object of that kind; null without a scene or a level.
qe::CSceneObject* GetStandIn(const qe::CMinigameBase& minigame, StandIn kind);

/// A duration or speed read from an argument: a value of 0 or less keeps the default, with a log line.
float CheckPositive(const qe::CMinigameBase& minigame, std::string_view what, float value, float fallback);

/// A duration that has no default of its own in its argument: missing (`given` false), not finite or 0 or less, it
/// becomes `fallback`, with a log line naming the game (`owner`, as "The safe's") and the argument.
void CheckDuration(const char* owner, float& duration, bool given, float fallback, const char* name);

} // namespace game
