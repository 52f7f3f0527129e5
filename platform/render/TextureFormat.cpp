/*
 * Computes how much memory texels take and expands them to 32-bit pixels. Formats of 16 bits share
 * one loop that takes the expander as a parameter, block formats go through squish, and A8R8G8B8
 * is copied as it is. The row functions count in blocks for the Dxt formats, and their product is
 * the size DecodeTexels expects.
 */
#include "platform/render/TextureFormat.h"

#include <squish.h>

#include <cassert>
#include <cstring>

namespace nf::platform
{
namespace
{

constexpr uint32_t kBlockSide = 4;

constexpr uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

/// A bit field of a texel, scaled so that all ones become 255.
constexpr uint32_t ExpandField(uint32_t texel, uint32_t shift, uint32_t bits)
{
    const uint32_t maximum = (1u << bits) - 1;
    // Adding half the maximum rounds to nearest: a 5-bit 16 gives (4080 + 15) / 31 = 132.
    return (((texel >> shift) & maximum) * 255 + maximum / 2) / maximum;
}

constexpr uint32_t ExpandA4R4G4B4(uint32_t t)
{
    return PackArgb(ExpandField(t, 12, 4), ExpandField(t, 8, 4), ExpandField(t, 4, 4), ExpandField(t, 0, 4));
}

constexpr uint32_t ExpandR5G6B5(uint32_t t)
{
    // The format has no alpha bits, so each pixel is opaque.
    return PackArgb(255, ExpandField(t, 11, 5), ExpandField(t, 5, 6), ExpandField(t, 0, 5));
}

constexpr uint32_t ExpandA1R5G5B5(uint32_t t)
{
    return PackArgb(ExpandField(t, 15, 1), ExpandField(t, 10, 5), ExpandField(t, 5, 5), ExpandField(t, 0, 5));
}

template <uint32_t (*Expand)(uint32_t)>
void DecodeWords(std::span<const uint8_t> texels, std::span<uint32_t> pixels)
{
    // The low byte comes first on any host: bytes 00 F8 form 0xF800, which as R5G6B5 becomes
    // 0xFFFF0000.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Expand(texels[2 * i] | texels[2 * i + 1] << 8);
}

void DecodeBlocks(int squishFormat, uint32_t width, uint32_t height, std::span<const uint8_t> blocks,
                  std::span<uint32_t> pixels)
{
    // squish writes bytes in the order R, G, B, A, so the output buffer holds them until the loop
    // below repacks each pixel in place.
    squish::DecompressImage(reinterpret_cast<squish::u8*>(pixels.data()), static_cast<int>(width),
                            static_cast<int>(height), blocks.data(), squishFormat);
    for (uint32_t& pixel : pixels)
    {
        const auto* rgba = reinterpret_cast<const uint8_t*>(&pixel);
        pixel = PackArgb(rgba[3], rgba[0], rgba[1], rgba[2]);
    }
}

size_t CountBlocks(uint32_t texels)
{
    // Rounds up, as a partly covered block is stored whole: 5 texels take 2 blocks.
    return (size_t{texels} + kBlockSide - 1) / kBlockSide;
}

} // namespace

bool IsBlockCompressed(TextureFormat format)
{
    return format == TextureFormat::Dxt1 || format == TextureFormat::Dxt3 || format == TextureFormat::Dxt5;
}

size_t GetRowBytes(TextureFormat format, uint32_t width)
{
    // A Dxt1 row 10 texels wide is 3 blocks of 8 bytes, 24 in all.
    if (IsBlockCompressed(format))
        return CountBlocks(width) * (format == TextureFormat::Dxt1 ? 8 : 16);
    return size_t{width} * (format == TextureFormat::A8R8G8B8 ? 4 : 2);
}

size_t GetRowCount(TextureFormat format, uint32_t height)
{
    return IsBlockCompressed(format) ? CountBlocks(height) : height;
}

void DecodeTexels(TextureFormat format, uint32_t width, uint32_t height, std::span<const uint8_t> texels,
                  std::span<uint32_t> pixels)
{
    assert(texels.size() == GetRowBytes(format, width) * GetRowCount(format, height));
    assert(pixels.size() == size_t{width} * height);

    switch (format)
    {
    case TextureFormat::A8R8G8B8:
        // A plain copy yields 0xAARRGGBB because the host is little-endian like the texels.
        std::memcpy(pixels.data(), texels.data(), texels.size());
        return;
    case TextureFormat::A4R4G4B4:
        return DecodeWords<ExpandA4R4G4B4>(texels, pixels);
    case TextureFormat::R5G6B5:
        return DecodeWords<ExpandR5G6B5>(texels, pixels);
    case TextureFormat::A1R5G5B5:
        return DecodeWords<ExpandA1R5G5B5>(texels, pixels);
    case TextureFormat::Dxt1:
        return DecodeBlocks(squish::kDxt1, width, height, texels, pixels);
    case TextureFormat::Dxt3:
        return DecodeBlocks(squish::kDxt3, width, height, texels, pixels);
    case TextureFormat::Dxt5:
        return DecodeBlocks(squish::kDxt5, width, height, texels, pixels);
    }
}

} // namespace nf::platform
