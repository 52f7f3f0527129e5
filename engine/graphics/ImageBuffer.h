#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nf::misc::imagelib
{

constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 8192 * 8192;

/// Whether a size read from a file is one that memory may be set aside for.
constexpr bool IsImageSizeAcceptable(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           uint64_t{width} * height <= kMaxImagePixels;
}

/// An image in main memory: rows from the top, each pixel 0xAARRGGBB (the bytes B, G, R, A).
struct ImageBuffer
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint32_t> Pixels;

    ImageBuffer() = default;
    ImageBuffer(uint32_t width, uint32_t height, uint32_t argb = 0)
        : Width(width), Height(height), Pixels(size_t{width} * height, argb)
    {
    }

    uint32_t& At(uint32_t x, uint32_t y) { return Pixels[size_t{y} * Width + x]; }
    const uint32_t& At(uint32_t x, uint32_t y) const { return Pixels[size_t{y} * Width + x]; }
};

} // namespace nf::misc::imagelib
