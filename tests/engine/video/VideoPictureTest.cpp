/*
 * Renders Theora and WebM videos into an offscreen target and checks the pixels that come out.
 * Painter functions supply the frames, the writers encode them, and the players open the resulting
 * files. Two tests blend an opaque and a translucent video over a checkerboard and compare chosen
 * pixels; the other two draw a bordered picture and use the shared border check to show that the
 * codec's padding is cropped away exactly.
 */
#include "engine/video/TheoraVideo.h"
#include "engine/video/WebMVideo.h"
#include "tests/engine/video/PictureChecks.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/theora/TheoraWriter.h"
#include "tools/webm/WebMWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf::graphics
{
namespace
{

using test_video::ExpectBorderOnTheEdges;
using test_video::ShownPicture;

/// The index pattern over a colour gradient: blue to red across, green towards the bottom.
void PaintColours(int frame, tools::YuvPicture& picture)
{
    tools::PaintIndexPattern(frame, picture);
    // Steps by two because one colour sample covers 2 x 2 pixels. The factors keep both values
    // within a byte: the first stays between 20 and 200, the second between 30 and 220. In the
    // middle of a 128 x 128 picture they are 200 - 70 - 20 = 110 and 70 + 75 - 20 = 125.
    for (int y = 0; y < picture.Height; y += 2)
    {
        for (int x = 0; x < picture.Width; x += 2)
        {
            picture.UAt(x, y) = static_cast<uint8_t>(200 - 140 * x / picture.Width - 40 * y / picture.Height);
            picture.VAt(x, y) = static_cast<uint8_t>(70 + 150 * x / picture.Width - 40 * y / picture.Height);
        }
    }
}

/// A disc, opaque inside, fading out over its edge.
void PaintDisc(int, tools::YuvPicture& picture)
{
    // At a width of 128 the radius is 51.2. The opacity is 0.5 there and fades over 12 pixels,
    // from 1 at 45.2 to 0 at 57.2 from the centre.
    const double radius = picture.Width * 0.4;
    for (int y = 0; y < picture.Height; ++y)
    {
        for (int x = 0; x < picture.Width; ++x)
        {
            const double distance = std::hypot(x + 0.5 - picture.Width / 2.0, y + 0.5 - picture.Height / 2.0);
            const double opacity = std::clamp((radius - distance) / 12 + 0.5, 0.0, 1.0);
            // Maps 0 to 1 onto video luma, 16 to 235.
            picture.LumaAt(x, y) = static_cast<uint8_t>(16 + opacity * 219);
        }
    }
}

// Rows from the top, `side` pixels each. The cell at the top left is the light one, and the shade
// changes with each cell across or down.
std::vector<uint32_t> MakeCheckerboard(uint32_t side, uint32_t cell)
{
    std::vector<uint32_t> pixels(size_t{side} * side);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            pixels[size_t{y} * side + x] = ((x / cell + y / cell) % 2) ? 0xFF909090 : 0xFFE0E0E0;
    return pixels;
}

TEST(VideoPicture, OpaqueAndTranslucentFramesOverACheckerboard)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(352, 192);
    tools::TheoraOptions options;
    options.Width = 128;
    options.Height = 128;
    options.FrameCount = 12;
    test::WriteFile("colour.ogv", tools::EncodeTheora(options, PaintColours));
    test::WriteFile("alpha.ogv", tools::EncodeTheora(options, PaintDisc));

    CTheoraOpaqueVideo opaque;
    CTheoraTranslucentVideo translucent;
    ASSERT_TRUE(opaque.Open("colour.ogv"));
    ASSERT_TRUE(translucent.Open("colour.ogv", "alpha.ogv"));
    // The board is square and taller than the 192 rows of the target. Drawn at (0, 0), it lets a
    // screen pixel (x, y) be looked up as y x 352 + x.
    const std::vector<uint32_t> checks = MakeCheckerboard(352, 16);
    const CTextureHandle board = test::MakeTexture(352, 352, checks);

    renderer->SetBlendMode(BlendNormal);
    renderer->DrawFrameAt(&board, 0, 0, 0, Color());
    opaque.RenderAt(*renderer, 32, 32);
    translucent.RenderAt(*renderer, 192, 32);
    const test::Frame frame = renderer.ReadFrame();
    frame.Keep("theora_opaque_and_translucent");

    // Frame 3 shows bits 0 and 1 bright in the top row of cells.
    EXPECT_GT(frame.At(32 + 16, 32 + 16) & 0xFF00, 0x8000u);
    EXPECT_LT(frame.At(32 + 16 + 64, 32 + 16) & 0xFF00, 0x8000u);
    // The translucent frame's corners show the board, its centre the video.
    EXPECT_EQ(frame.At(192 + 2, 32 + 2), checks[size_t(34) * 352 + 194]);
    // Picture pixel (125, 125) is about 87 pixels from the disc's centre, far beyond 57.2 where
    // the opacity ends, so the board must show through unchanged.
    EXPECT_EQ(frame.At(192 + 125, 32 + 125), checks[size_t(157) * 352 + 317]);
    // Pixel (70, 70) is close to the centre and fully opaque, so both players must give nearly the
    // same colour; the tolerance covers small losses in the coded opacity.
    EXPECT_TRUE(test::IsNearColor(frame.At(192 + 70, 32 + 70), frame.At(32 + 70, 32 + 70), 3));
}

TEST(VideoPicture, OpaqueAndTranslucentWebMFramesOverACheckerboard)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(352, 192);
    tools::Vp8Options options;
    options.Width = 128;
    options.Height = 128;
    options.FrameCount = 12;
    options.Bitrate = 1500;
    test::WriteFile("colour.webm", tools::EncodeWebM(options, {}, PaintColours));
    test::WriteFile("alpha.webm", tools::EncodeWebM(options, {}, PaintDisc));

    CWebMOpaqueVideo opaque;
    CWebMTranslucentVideo translucent;
    ASSERT_TRUE(opaque.Open("colour.webm"));
    ASSERT_TRUE(translucent.Open("colour.webm", "alpha.webm"));
    // The Theora test finds frame 3 on show right after opening; here both players seek to 120 ms
    // to reach it.
    opaque.Seek(120);
    translucent.Seek(120);
    const std::vector<uint32_t> checks = MakeCheckerboard(352, 16);
    const CTextureHandle board = test::MakeTexture(352, 352, checks);

    renderer->SetBlendMode(BlendNormal);
    renderer->DrawFrameAt(&board, 0, 0, 0, Color());
    opaque.RenderAt(*renderer, 32, 32);
    translucent.RenderAt(*renderer, 192, 32);
    const test::Frame frame = renderer.ReadFrame();
    frame.Keep("webm_opaque_and_translucent");

    // Frame 3 shows bits 0 and 1 bright in the top row of cells.
    EXPECT_GT(frame.At(32 + 16, 32 + 16) & 0xFF00, 0x8000u);
    EXPECT_LT(frame.At(32 + 16 + 64, 32 + 16) & 0xFF00, 0x8000u);
    // The same corners as in the Theora test, but with a tolerance of 2 where that one asks for
    // equality.
    EXPECT_TRUE(test::IsNearColor(frame.At(192 + 2, 32 + 2), checks[size_t(34) * 352 + 194], 2));
    EXPECT_TRUE(test::IsNearColor(frame.At(192 + 125, 32 + 125), checks[size_t(157) * 352 + 317], 2));
    EXPECT_TRUE(test::IsNearColor(frame.At(192 + 70, 32 + 70), frame.At(32 + 70, 32 + 70), 3));
}

/// A white frame two pixels wide on the picture's edge, grey inside.
void PaintBorder(int, tools::YuvPicture& picture)
{
    // The values suit the limits of the border check: luma 235 becomes 255, above 200, and 100
    // becomes about (100 - 16) x 255 / 219 = 98, below 140.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.LumaAt(x, y) =
                x < 2 || y < 2 || x >= picture.Width - 2 || y >= picture.Height - 2 ? uint8_t{235} : uint8_t{100};
}

// The frame is what Theora codes, with sides in multiples of 16. The picture is the part to be
// shown, placed at (X, Y) within the frame, so offset plus size must fit: 3 + 330 is within 336.
struct TheoraPicture
{
    const char* Name;
    int FrameWidth, FrameHeight;
    int Width, Height, X, Y;
};

TEST(VideoPicture, ATheoraPictureIsShownWithoutTheFramesPadding)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(352, 240);
    const TheoraPicture cases[] = {
        {"the whole frame", 64, 48, 64, 48, 0, 0},
        {"shorter than its frame", 336, 208, 336, 200, 0, 0},
        {"at an odd offset", 336, 208, 330, 198, 3, 1},
        {"of odd sides", 48, 32, 45, 29, 1, 2},
    };
    for (const TheoraPicture& c : cases)
    {
        SCOPED_TRACE(c.Name);
        tools::TheoraOptions options;
        options.Width = c.FrameWidth;
        options.Height = c.FrameHeight;
        options.PictureWidth = c.Width;
        options.PictureHeight = c.Height;
        options.PictureX = c.X;
        options.PictureY = c.Y;
        options.FrameCount = 8;
        test::WriteFile("a.ogv", tools::EncodeTheora(options, PaintBorder));
        CTheoraOpaqueVideo video;
        ASSERT_TRUE(video.Open("a.ogv"));
        // The buffer holds the picture alone, without the rest of the frame.
        EXPECT_EQ(video.GetFrameBuffer().size(), size_t(c.Width) * size_t(c.Height));
        ExpectBorderOnTheEdges(ShownPicture(renderer, video, c.Width, c.Height));
        video.Seek(200);
        ExpectBorderOnTheEdges(ShownPicture(renderer, video, c.Width, c.Height));
    }

    // A translucent pair whose pictures agree, in frames that do not.
    tools::TheoraOptions colour;
    colour.Width = 336;
    colour.Height = 208;
    colour.PictureWidth = 330;
    colour.PictureHeight = 198;
    colour.PictureX = 3;
    colour.PictureY = 1;
    // Both pictures stay 330 x 198, but the alpha's frame is taller and its offset differs (16 +
    // 198 = 214 fits into 224). Each stream must be cropped by its own offset, or the two would
    // not line up.
    tools::TheoraOptions alpha = colour;
    alpha.Height = 224;
    alpha.PictureX = 0;
    alpha.PictureY = 16;
    test::WriteFile("colour.ogv", tools::EncodeTheora(colour, PaintBorder));
    test::WriteFile("alpha.ogv", tools::EncodeTheora(alpha, PaintBorder));
    CTheoraTranslucentVideo pair;
    ASSERT_TRUE(pair.Open("colour.ogv", "alpha.ogv"));
    EXPECT_EQ(pair.GetFrameBuffer().size(), 330u * 198u);
    // Drawing without blending copies the colours whatever the opacity, so the check for opaque
    // pictures holds for the pair too.
    ExpectBorderOnTheEdges(ShownPicture(renderer, pair, 330, 198));
    EXPECT_GE(pair.GetFrameBuffer()[0] >> 24, 250u) << "the alpha picture's border";
}

TEST(VideoPicture, AWebMPictureFillsItsTextureToTheEdges)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(128, 96);
    // VP8 codes blocks of 16 x 16 pixels: 64 x 64 fills them exactly, 90 x 54 leaves padding to
    // crop, and 91 x 53 adds odd sides, where the half-size colour planes are rounded up to 46 x
    // 27.
    for (const auto& [width, height] : {std::pair{64, 64}, {90, 54}, {91, 53}})
    {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        tools::Vp8Options options;
        options.Width = width;
        options.Height = height;
        options.FrameCount = 8;
        options.Bitrate = 1500;
        test::WriteFile("a.webm", tools::EncodeWebM(options, {}, PaintBorder));
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open("a.webm"));
        ExpectBorderOnTheEdges(ShownPicture(renderer, video, width, height));
        video.Seek(200);
        ExpectBorderOnTheEdges(ShownPicture(renderer, video, width, height));
    }
}

} // namespace
} // namespace nf::graphics
