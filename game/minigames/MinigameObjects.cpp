/*
 * Small helpers for minigames: two replace unusable numeric arguments by a fallback and log it,
 * the others pass over a null object or an empty sound name, so that callers need no test of their
 * own.
 */
#include "game/minigames/MinigameObjects.h"

#include "engine/core/Log.h"
#include "quest/Minigame.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <cmath>
#include <string>

namespace game
{

void CheckDuration(const char* owner, float& duration, bool given, float fallback, const char* name)
{
    // A given 250 stays; -5, infinity or NaN is replaced in the caller's variable, as is a value
    // that was not given.
    if (given && std::isfinite(duration) && duration > 0)
        return;
    nf::core::LogWarning("minigame", "%s \"%s\" is %s: %g ms it is.", owner, name,
                         given ? "not a positive duration" : "missing", static_cast<double>(fallback));
    duration = fallback;
}

float CheckPositive(const qe::CMinigameBase& minigame, std::string_view what, float value, float fallback)
{
    // NaN fails this comparison too and gets the fallback; infinity passes, unlike in
    // CheckDuration.
    if (value > 0)
        return value;
    nf::core::LogError("minigame", "Minigame '%s': %s %g is not above 0; %g is used.",
                       std::string(minigame.GetName()).c_str(), std::string(what).c_str(), value, fallback);
    return fallback;
}

void ShowSceneObject(qe::CSceneObject* object, bool shown)
{
    if (!object)
        return;
    if (shown)
        object->ClearFlags(qe::ObjectHidden);
    else
        object->SetFlags(qe::ObjectHidden);
}

void PlayNamedSound(const nf::Name& sound)
{
    if (!sound.IsEmpty())
        nf::sound::CAudioManager::Instance().Play(sound);
}

} // namespace game
