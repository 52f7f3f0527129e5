#pragma once

#include <cstdint>

namespace nf::graphics
{

/// The engine's texel formats; the codes are stored in the texture declarations. Only the ARGB formats, `Rgb565` and
/// the DXT formats can be drawn.
enum class PixelFormat : uint8_t
{
    None = 0,
    Argb8888 = 1,
    Rgba8888 = 2,
    Argb4444 = 3,
    Rgba4444 = 4,
    Rgb565 = 5,
    Argb1555 = 6,
    Rgba5551 = 7,
    Pvrtc4 = 8,
    Pvrtc2 = 9,
    Etc = 10,
    Dxt1 = 11,
    Dxt2 = 12,
    Dxt3 = 13,
    Dxt4 = 14,
    Dxt5 = 15,
};

constexpr uint32_t GetFormatBitsPerPixel(PixelFormat format)
{
    constexpr uint8_t kBits[] = {0, 32, 32, 16, 16, 16, 16, 16, 4, 2, 4, 4, 8, 8, 8, 8};
    return format <= PixelFormat::Dxt5 ? kBits[static_cast<uint8_t>(format)] : 0;
}

/// The video memory that a texture is counted with.
constexpr uint64_t GetTextureBytes(uint32_t width, uint32_t height, PixelFormat format)
{
    return uint64_t{width} * height * GetFormatBitsPerPixel(format) / 8;
}

} // namespace nf::graphics
