#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string_view>

namespace nf::graphics
{
class CTextureHandle;
}

namespace nf::misc
{
class CParticleEmitter;
}

namespace game::hog
{

/// The text flags of a text centred in its box.
constexpr uint32_t kCentredText = 72;

/// The game time.
int32_t Now();
nf::graphics::CTextureHandle* FindTexture(std::string_view name);
void LogNoScreen(const char* what);
void StopEffect(nf::misc::CParticleEmitter& effect);
/// Starts the effect afresh at the point.
void StartEffect(nf::misc::CParticleEmitter& effect, const nf::Point& point);
bool IsRunning(const nf::misc::CParticleEmitter& effect);
nf::Vector2 ToVector(const nf::Point& point);

} // namespace game::hog
