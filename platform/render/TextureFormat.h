#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nf::platform
{

/// Texel layouts of device textures. Packed formats are little-endian words, named from the highest bits down.
enum class TextureFormat
{
    A8R8G8B8,
    A4R4G4B4,
    R5G6B5,
    A1R5G5B5,
    Dxt1,
    Dxt3,
    Dxt5
};

/// True for the formats stored as blocks of 4x4 texels.
bool IsBlockCompressed(TextureFormat format);

/// Bytes in one row of texels, or in one row of blocks.
size_t GetRowBytes(TextureFormat format, uint32_t width);

/// Number of rows of texels, or of rows of blocks.
size_t GetRowCount(TextureFormat format, uint32_t height);

/// Expands tightly packed rows to width x height pixels 0xAARRGGBB. Both spans must have exactly the image's size.
void DecodeTexels(TextureFormat format, uint32_t width, uint32_t height, std::span<const uint8_t> texels,
                  std::span<uint32_t> pixels);

} // namespace nf::platform
