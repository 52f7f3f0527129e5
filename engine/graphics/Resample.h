#pragma once

#include <cstdint>
#include <span>

namespace nf::misc::imagelib
{

/// Shrinks 32-bit pixels: each target pixel is the mean, channel by channel, of the block of whole source pixels that
/// it covers. Along an axis that grows instead, pixels are repeated.
void ResampleBox(std::span<const uint32_t> source, uint32_t sourceWidth, uint32_t sourceHeight,
                 std::span<uint32_t> target, uint32_t targetWidth, uint32_t targetHeight);

} // namespace nf::misc::imagelib
