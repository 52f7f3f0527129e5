#pragma once

#include "engine/video/Video.h"
#include "tests/support/graphics/TestRenderer.h"

#include <cstdint>
#include <vector>

namespace nf::graphics::test_video
{

/// The video's texture, drawn as it is at (8, 8) over blue without blending: the picture's pixels, a row of
/// `width` + 2 pixels above and below and a column to each side included, 0xAARRGGBB from the top left.
struct ShownPicture
{
    static constexpr uint32_t kBackdrop = 0xFF0000FF;

    ShownPicture(nf::test::COffscreenRenderer& renderer, CVideo& video, int width, int height);

    /// -1 .. width and -1 .. height.
    uint32_t At(int x, int y) const { return Pixels[size_t(y + 1) * size_t(Width + 2) + size_t(x + 1)]; }
    /// The frame index drawn by `tools::PaintIndexPattern` over the whole picture.
    int ReadIndex() const;

    int Width;
    int Height;
    std::vector<uint32_t> Pixels;
};

/// A white border two pixels wide on the picture's edge, grey inside it, shown on all four sides, with nothing of
/// the texture around it.
void ExpectBorderOnTheEdges(const ShownPicture& picture);

} // namespace nf::graphics::test_video
