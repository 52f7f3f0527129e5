#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Conversion of decoded YUV 4:2:0 frames to the 32-bit frames that video textures take.
namespace nf::graphics
{

/// One decoded 4:2:0 frame: a luma plane and two chroma planes of half the size, rounded up. Strides may be negative
/// for planes stored bottom-up.
struct YuvFrame
{
    int Width = 0;
    int Height = 0;
    const uint8_t* Y = nullptr;
    const uint8_t* U = nullptr;
    const uint8_t* V = nullptr;
    std::ptrdiff_t YStride = 0;
    std::ptrdiff_t UStride = 0;
    std::ptrdiff_t VStride = 0;
    /// 1 when the frame starts on the second pixel of its chroma samples, as a picture at an odd offset within a
    /// larger frame does: pixel (x, y) takes chroma sample ((x + ChromaX) / 2, (y + ChromaY) / 2).
    int ChromaX = 0;
    int ChromaY = 0;
};

/// The fixed-point tables of the studio-range conversion, with 13 fraction bits.
struct YuvTables
{
    static constexpr int kFractionBits = 13;
    static constexpr int kClampOffset = 320;

    std::array<int32_t, 256> Y;
    std::array<int32_t, 256> Vr;
    std::array<int32_t, 256> Ug;
    std::array<int32_t, 256> Vg;
    std::array<int32_t, 256> Ub;
    /// Index value + 320: 0 below 0, 255 above 255.
    std::array<uint8_t, 1024> Clamp;
    /// Opacity from an alpha video's luma.
    std::array<uint8_t, 256> Alpha;

    /// Built on first use.
    static const YuvTables& Get();
};

/// Writes B, G and R of width x height pixels, rows without padding, and leaves every fourth byte as it is.
void ConvertYuvToBgra(uint8_t* destination, const YuvFrame& frame);

/// Writes B, G, R and A: the colour from one frame and the opacity from the other's luma. Both have the colour
/// frame's size.
void ConvertYuvAlphaToBgra(uint8_t* destination, const YuvFrame& colour, const YuvFrame& alpha);

} // namespace nf::graphics
