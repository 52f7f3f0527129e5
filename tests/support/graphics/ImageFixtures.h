#pragma once

#include "engine/core/Bytes.h"
#include "engine/graphics/ImageBuffer.h"

// Image files of every kind that the engine reads, made in memory.
namespace nf::test
{

using misc::imagelib::ImageBuffer;

/// A PNG file as libpng's writer takes it.
struct PngFixture
{
    enum ColorType
    {
        Grey = 0,
        Rgb = 2,
        Palette = 3,
        GreyAlpha = 4,
        Rgba = 6,
    };

    uint32_t Width = 0;
    uint32_t Height = 0;
    ColorType Type = Rgb;
    int BitDepth = 8;
    std::vector<uint8_t> Samples;              ///< Packed rows, 16-bit samples with the high byte first.
    std::vector<uint32_t> PaletteColors = {};  ///< 0xAARRGGBB; the alphas make the transparency chunk.
    std::vector<uint16_t> TransparentRgb = {}; ///< The one transparent colour of an RGB image.
    bool IsInterlaced = false;
};

std::vector<uint8_t> MakePng(const PngFixture& fixture);

enum class JpegKind
{
    Rgb,
    Progressive,
    Grey, ///< Takes the blue channel.
    Cmyk, ///< Takes the four bytes of each pixel as they are.
};

std::vector<uint8_t> MakeJpeg(const ImageBuffer& image, JpegKind kind = JpegKind::Rgb);

/// The pixel types of a PVR header.
enum class PvrType : uint8_t
{
    Argb4444 = 0,
    Argb1555 = 1,
    Rgb565 = 2,
    Argb8888 = 5,
    Pvrtc4 = 25,
    Dxt1 = 32,
    Dxt3 = 34,
    Dxt5 = 36,
};

/// A PVR file around texels that are given as they are stored.
std::vector<uint8_t> MakePvr(uint32_t width, uint32_t height, PvrType type, ByteSpan texels);
/// A PVR file of the image converted to a type that can be drawn.
std::vector<uint8_t> MakePvr(const ImageBuffer& image, PvrType type);
/// The ".pvrlzo" form of a file.
std::vector<uint8_t> MakePvrLzo(ByteSpan file);

/// Four plain quarters: red and green above blue and `lowerRight`.
ImageBuffer MakeQuartersImage(uint32_t width, uint32_t height, uint32_t lowerRight = 0xFFFFFFFF);

} // namespace nf::test
