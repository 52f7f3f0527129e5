/*
 * Draws a video's current frame offscreen and checks it pixel by pixel. The picture is rendered
 * over a solid backdrop with a margin and read back into one array that reaches a pixel past each
 * edge. The checks then read that array alone, so a crop that is off by one shows up as a missing
 * border or as texture drawn over the backdrop.
 */
#include "tests/engine/video/PictureChecks.h"

#include "engine/graphics/Renderer.h"
#include "tools/theora/TheoraWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nf::graphics::test_video
{

namespace
{

constexpr int kMargin = 8;

// The darkest channel decides and alpha is ignored, so the blue backdrop is neither bright (lowest
// channel 0) nor grey (highest channel 255).
bool IsBright(uint32_t pixel)
{
    return std::min({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) > 200;
}

bool IsGrey(uint32_t pixel)
{
    return std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) < 140;
}

} // namespace

ShownPicture::ShownPicture(nf::test::COffscreenRenderer& renderer, CVideo& video, int width, int height)
    : Width(width), Height(height)
{
    renderer->Clear(Color(kBackdrop));
    renderer->SetBlendMode(BlendNone);
    video.RenderAt(*renderer, kMargin, kMargin);
    const nf::test::Frame frame = renderer.ReadFrame();
    // Rows from -1 to height, each from -1 to width: `At` relies on this order and on the stride
    // of width + 2.
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x)
            Pixels.push_back(frame.At(uint32_t(kMargin + x), uint32_t(kMargin + y)));
}

int ShownPicture::ReadIndex() const
{
    std::vector<uint32_t> inside;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            inside.push_back(At(x, y));
    return tools::ReadIndexPattern(inside, Width, Height);
}

void ExpectBorderOnTheEdges(const ShownPicture& picture)
{
    const int width = picture.Width;
    const int height = picture.Height;
    int misses = 0;
    auto expect = [&](bool ok, const char* what, int x, int y) {
        // Failures past the fourth are counted but not reported, which keeps a shifted picture
        // from flooding the log.
        if (!ok && ++misses <= 4)
            ADD_FAILURE() << what << " at " << x << ", " << y << " of " << width << " x " << height << ": " << std::hex
                          << picture.At(x, y);
    };
    // Starting at 4 keeps the corners out, where the side borders would fail the grey test.
    for (int x = 4; x < width - 4; ++x)
    {
        for (const int y : {0, 1, height - 2, height - 1})
            expect(IsBright(picture.At(x, y)), "no border", x, y);
        for (const int y : {4, height - 5})
            expect(IsGrey(picture.At(x, y)), "no picture", x, y);
        for (const int y : {-1, height})
            expect(picture.At(x, y) == ShownPicture::kBackdrop, "drawn outside", x, y);
    }
    for (int y = 4; y < height - 4; ++y)
    {
        for (const int x : {0, 1, width - 2, width - 1})
            expect(IsBright(picture.At(x, y)), "no border", x, y);
        for (const int x : {4, width - 5})
            expect(IsGrey(picture.At(x, y)), "no picture", x, y);
        for (const int x : {-1, width})
            expect(picture.At(x, y) == ShownPicture::kBackdrop, "drawn outside", x, y);
    }
}

} // namespace nf::graphics::test_video
