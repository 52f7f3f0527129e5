#pragma once

#include <algorithm>
#include <cstdint>

namespace nf::sound
{

/// Names a playing sound; the first is 1.
using SoundHandle = int32_t;
constexpr SoundHandle kNoSound = 0;

/// As a pan, volume, priority, repeat count or speed: keep the value that the sound has from its declaration.
constexpr int32_t kKeepValue = -2;

constexpr float kFullVolume = 100;
constexpr int32_t kRepeatForever = -1;
/// As a type's maximum of concurrent plays or minimum delay between starts; any negative value means the same.
constexpr int32_t kNoLimit = -1;
constexpr double kUnknownDuration = -1;

/// Limits a volume to 0..100; what is not a number is silence.
constexpr float ClampVolume(float volume)
{
    return volume > 0 ? std::min(volume, kFullVolume) : 0;
}

} // namespace nf::sound
