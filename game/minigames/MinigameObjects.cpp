#include "game/minigames/MinigameObjects.h"

#include "engine/core/Log.h"
#include "quest/Level.h"
#include "quest/Minigame.h"
#include "quest/Scene.h"

#include <cmath>
#include <string>

namespace game
{

qe::CSceneObject* GetStandIn(const qe::CMinigameBase& minigame, StandIn kind)
{
    const qe::CScene* scene = minigame.GetScene();
    const qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    if (!level)
        return nullptr;
    const qe::CFallbackObjects& fallbacks = level->GetFallbackObjects();
    switch (kind)
    {
    case StandIn::Area:
        return fallbacks.GetArea();
    case StandIn::Group:
        return fallbacks.GetGroup();
    case StandIn::Clip:
        return fallbacks.GetClip();
    case StandIn::Image:
    default:
        return fallbacks.GetImage();
    }
}

qe::CSceneObject* FindMinigameObject(const qe::CMinigameBase& minigame, std::string_view name, StandIn kind)
{
    const qe::CScene* scene = minigame.GetScene();
    if (qe::CSceneObject* object = scene ? scene->FindObject(nf::Name(name)) : nullptr)
        return object;
    nf::core::LogError("minigame", "Minigame '%s': its scene '%s' has no object '%s'.",
                       std::string(minigame.GetName()).c_str(),
                       scene ? std::string(scene->GetName().GetView()).c_str() : "", std::string(name).c_str());
    return GetStandIn(minigame, kind);
}

void CheckDuration(const char* owner, float& duration, bool given, float fallback, const char* name)
{
    if (given && std::isfinite(duration) && duration > 0)
        return;
    nf::core::LogWarning("minigame", "%s \"%s\" is %s: %g ms it is.", owner, name,
                         given ? "not a positive duration" : "missing", static_cast<double>(fallback));
    duration = fallback;
}

float CheckPositive(const qe::CMinigameBase& minigame, std::string_view what, float value, float fallback)
{
    if (value > 0)
        return value;
    nf::core::LogError("minigame", "Minigame '%s': %s %g is not above 0; %g is used.",
                       std::string(minigame.GetName()).c_str(), std::string(what).c_str(), value, fallback);
    return fallback;
}

} // namespace game
