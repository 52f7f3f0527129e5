/*
 * Small helpers shared by the hidden-object code: they wrap the engine's clock, texture lookup and
 * error log, and use one bit of an emitter's flags as its stopped mark, which StopEffect sets,
 * StartEffect clears and IsRunning tests.
 */
#include "game/play/HogHelpers.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/TextureManager.h"

namespace game::hog
{

namespace
{

constexpr int kEffectStopped = 0x8000;

} // namespace

int32_t Now()
{
    return nf::core::CTimeManager::Instance().GetTime();
}

nf::graphics::CTextureHandle* FindTexture(std::string_view name)
{
    return nf::graphics::CTextureManager::Instance().FindTexture(name);
}

// The text completes "no game screen to", so pass a verb phrase such as "leave".
void LogNoScreen(const char* what)
{
    nf::core::LogError("game", "Hidden-object scene: no game screen to %s.", what);
}

void StopEffect(nf::misc::CParticleEmitter& effect)
{
    effect.SetFlags(effect.GetFlags() | kEffectStopped);
}

void StartEffect(nf::misc::CParticleEmitter& effect, const nf::Point& point)
{
    // Clears the stopped bit alone and keeps the emitter's other flags.
    effect.SetFlags(effect.GetFlags() & ~kEffectStopped);
    effect.Restart();
    // Jumps there rather than trailing from where it last was.
    effect.ResetMovement();
    effect.MoveTo(nf::Vector2(static_cast<float>(point.X), static_cast<float>(point.Y)));
}

bool IsRunning(const nf::misc::CParticleEmitter& effect)
{
    return (effect.GetFlags() & kEffectStopped) == 0;
}

nf::Vector2 ToVector(const nf::Point& point)
{
    return {static_cast<float>(point.X), static_cast<float>(point.Y)};
}

} // namespace game::hog
