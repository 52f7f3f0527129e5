#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace nf::tools
{

/// One picture in 4:2:0 planes without padding: the chroma planes have half the width and height, rounded up.
struct YuvPicture
{
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Y;
    std::vector<uint8_t> U;
    std::vector<uint8_t> V;

    YuvPicture(int width, int height);

    int GetChromaWidth() const { return (Width + 1) / 2; }
    int GetChromaHeight() const { return (Height + 1) / 2; }
    uint8_t& LumaAt(int x, int y) { return Y[size_t(y) * size_t(Width) + size_t(x)]; }
    /// The chroma sample that covers the pixel.
    uint8_t& UAt(int x, int y) { return U[size_t(y / 2) * size_t(GetChromaWidth()) + size_t(x / 2)]; }
    uint8_t& VAt(int x, int y) { return V[size_t(y / 2) * size_t(GetChromaWidth()) + size_t(x / 2)]; }
};

/// Draws a frame, given its index, into a picture that starts out black and grey.
using FramePainter = std::function<void(int frame, YuvPicture& picture)>;

struct TheoraOptions
{
    int Width = 64;  ///< A multiple of 16.
    int Height = 64; ///< A multiple of 16.
    int FrameCount = 10;
    int FpsNumerator = 25;
    int FpsDenominator = 1;
    int Quality = 48; ///< From 0 to 63.
    int Serial = 1;   ///< Tells the stream from others in the same file.
    int KeyframeInterval = 64;
    /// Ends a page after every frame, so that the last page holds only the last frame.
    bool PagePerFrame = false;
    /// Adds noise of up to that much to every luma sample, different in each frame: it makes frames large.
    int Noise = 0;
    /// The picture shown, within the coded frame of `Width` x `Height` at (`PictureX`, `PictureY`) from the top left;
    /// the whole frame when the width or height is 0. The painter paints the picture, the encoder pads the rest.
    int PictureWidth = 0;
    int PictureHeight = 0;
    int PictureX = 0;
    int PictureY = 0;
};

/// The frame's index as 16 cells of a 4 x 4 grid, bright for a set bit, with the lowest bit top left. Coarse enough to
/// survive compression at any quality.
void PaintIndexPattern(int frame, YuvPicture& picture);

/// The index that `PaintIndexPattern` drew into a frame of pixels 0xAARRGGBB, read from the colour channels.
int ReadIndexPattern(std::span<const uint32_t> pixels, int width, int height);

/// The bytes of an Ogg Theora file; none when the encoder does not take the options. The painter defaults to
/// `PaintIndexPattern`.
std::vector<uint8_t> EncodeTheora(const TheoraOptions& options, const FramePainter& painter = {});

/// Two Ogg files as one with both logical streams: the beginning pages of the first, then of the second, then the
/// other pages of both in turn.
std::vector<uint8_t> InterleaveOgg(std::span<const uint8_t> first, std::span<const uint8_t> second);

/// The file grown to exactly `size` bytes by pages of an unrelated stream, placed after the first page that does not
/// begin a stream. None when that cannot be done (the growth must be 0 or at least 28 bytes).
std::vector<uint8_t> PadOgg(std::span<const uint8_t> file, size_t size, int serial = 0x7FFF);

/// The file's pages, each as its bytes.
std::vector<std::vector<uint8_t>> SplitOggPages(std::span<const uint8_t> file);

} // namespace nf::tools
