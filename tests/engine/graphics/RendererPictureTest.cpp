/*
 * Draws small scenes into an offscreen renderer, reads the pixels back and compares them with
 * colours worked out by hand. Images come from MakeTexture with known texels, and results are read
 * as an area through ReadArea, as text through Sketch or as a whole Frame. Each test builds its
 * own renderer, so no back buffer is shared between tests. Textures go through the CTextureManager
 * singleton, which two tests also call directly to release textures or create a render target.
 */
#include "engine/graphics/ShortRect.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <numbers>

namespace nf::graphics
{
namespace
{

using test::COffscreenRenderer;
using test::Frame;
using test::IsNearColor;
using test::MakeTexture;
using testing::Each;
using testing::ElementsAre;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr std::array<uint32_t, 4> kRamp = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};

std::vector<uint32_t> ReadArea(CRenderer& renderer, const Rect& area)
{
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    // The failure has to be reported here, since callers see only the vector: an empty one would
    // satisfy a matcher such as Each(kGreen) and would run a pixel loop zero times.
    EXPECT_TRUE(renderer.ReadBackBuffer(pixels, width, height, area));
    return pixels;
}

/// One text line per pixel row, with '#' for every pixel that is not black.
std::string Sketch(const Frame& frame)
{
    std::string sketch;
    for (uint32_t y = 0; y < frame.Height; ++y)
    {
        for (uint32_t x = 0; x < frame.Width; ++x)
            sketch += frame.At(x, y) == kBlack ? '.' : '#';
        sketch += '\n';
    }
    return sketch;
}

TEST(RendererPicture, ABackBufferSwitchedOffIsLeftAloneWhileTexturesStillFill)
{
    // The test and the renderer hold the same object, so flipping On below affects the renderer
    // that is already running.
    const auto drawing = std::make_shared<test::BackBufferDrawing>();
    COffscreenRenderer renderer(16, 16, drawing);
    renderer->Clear(Color(kGreen));
    // The green clear is flushed while drawing is still on, so that it is in the buffer before the
    // switch.
    renderer->Flush();

    drawing->On = false;
    const CTextureHandle row = MakeTexture(4, 1, kRamp);
    renderer->Clear(Color(kRed));
    renderer->DrawFrameAt(&row, 3, 2, 0, Color());
    // The frame with the red clear has to end while On is still false, or its drawing could reach
    // the buffer after all.
    renderer.NextFrame();
    drawing->On = true;
    EXPECT_THAT(ReadArea(*renderer, {2, 2, 6, 1}), Each(kGreen));

    // The texture filled while nothing was drawn shows as it was given.
    renderer->DrawFrameAt(&row, 3, 2, 0, Color());
    EXPECT_THAT(ReadArea(*renderer, {2, 2, 6, 1}), ElementsAre(kGreen, kRamp[0], kRamp[1], kRamp[2], kRamp[3], kGreen));
}

TEST(RendererPicture, TexelsDrawnOneToOneLandExactlyOnPixels)
{
    COffscreenRenderer renderer(16, 16);
    const CTextureHandle row = MakeTexture(4, 1, kRamp);
    const CTextureHandle column = MakeTexture(1, 4, kRamp);
    renderer->Clear(Color(kRed));
    renderer->DrawFrameAt(&row, 3, 2, 0, Color());
    renderer->DrawFrameAt(&column, 9, 7, 0, Color());

    // Both areas start one pixel before the image and end one pixel after it, so a shift by one or
    // a blend with the red at either end shows up.
    EXPECT_THAT(ReadArea(*renderer, {2, 2, 6, 1}), ElementsAre(kRed, kRamp[0], kRamp[1], kRamp[2], kRamp[3], kRed));
    EXPECT_THAT(ReadArea(*renderer, {9, 6, 1, 6}), ElementsAre(kRed, kRamp[0], kRamp[1], kRamp[2], kRamp[3], kRed));
    // The row covers x 3 to 6 at y 2 and the column x 9 at y 7 to 10, so together they span 7 x 9
    // pixels from (3, 2).
    EXPECT_EQ(renderer.ReadFrame().GetDrawnBounds(kRed), Rect(3, 2, 7, 9));
}

TEST(RendererPicture, BlendModesCombineShapesAndImagesAlike)
{
    // Alpha 128 is about 0.502. For red, BlendNone stores 200 (C8), BlendNormal gives 200 * 0.502
    // + 40 * 0.498 = 120 (78), and BlendAdditive gives 100 + 40 = 140 (8C).
    const std::pair<BlendMode, uint32_t> cases[] = {
        {BlendNone, 0xFFC86400}, {BlendNormal, 0xFF78645A}, {BlendAdditive, 0xFF8C96B4}};
    const Color background(40, 100, 180);
    const Color translucent(128, 200, 100, 0);

    COffscreenRenderer renderer(8, 8);
    const CTextureHandle white = MakeTexture(2, 2);
    const CTextureHandle tinted = MakeTexture(2, 2, translucent.ToArgb());
    for (const auto& [mode, expected] : cases)
    {
        renderer->Clear(background);
        renderer->SetBlendMode(mode);
        renderer->DrawQuad(Quad(0, 0, 2, 2), translucent);
        renderer->DrawFrameAt(&white, 2, 0, 0, translucent);
        // The translucent colour comes from the texels here and from the draw colour in the two
        // shapes before it; all three must blend to the same result.
        renderer->DrawFrameAt(&tinted, 4, 0, 0, Color());
        for (const uint32_t pixel : ReadArea(*renderer, {0, 0, 6, 2}))
            EXPECT_PRED3(IsNearColor, pixel, expected, 1) << "mode " << mode;
    }
}

TEST(RendererPicture, GameAreaLiesBetweenTheBarsAndBarsCoverWhatOverhangs)
{
    COffscreenRenderer renderer(1280, 800);
    renderer->SetSourceSize(1024, 768);
    renderer->DrawQuad(Quad(0, 0, 1024, 768), Color());
    // 1024 * 800 / 768 is 1066.67, cut to 1066 columns. The remaining 214 columns leave 107 on
    // each side.
    EXPECT_EQ(renderer.ReadFrame().GetDrawnBounds(), Rect(107, 0, 1066, 800));

    // Turns the bar width from window pixels back into source units: 107 / 1.0410156 is about
    // 102.8, which drawing scales up to 107 again.
    const float bar = renderer->GetAspectOffset().X / renderer->GetAspectK().X;
    // On a white buffer, any pixel at the sides that the bars fail to cover counts as drawn and
    // widens the bounds.
    renderer->Clear(Color());
    renderer->DrawQuad(Quad(-bar, 0, bar, 768), Color(kBlack));
    renderer->DrawQuad(Quad(1024, 0, bar, 768), Color(kBlack));
    EXPECT_EQ(renderer.ReadFrame().GetDrawnBounds(), Rect(107, 0, 1066, 800));
}

TEST(RendererPicture, LinesAreOnePixelWideAndJointsAreDrawnOnce)
{
    COffscreenRenderer renderer(14, 6);
    const Color translucent(0x80FFFFFF);
    renderer->DrawRectOutline({0, 0, 4, 3}, translucent);
    renderer->DrawLine({6, 0}, {10, 4}, translucent);
    renderer->DrawLine({12, 5}, {12, 1}, translucent);
    // A line leaves out its end pixel, so one that starts where it ends draws nothing. The
    // diagonal likewise stops at (9, 3) and the vertical line at (12, 2).
    renderer->DrawLine({2, 5}, {2, 5}, translucent);

    const Frame frame = renderer.ReadFrame();
    EXPECT_EQ(Sketch(frame), "#####.#.......\n"
                             "#...#..#......\n"
                             "#...#...#...#.\n"
                             "#####....#..#.\n"
                             "............#.\n"
                             "............#.\n");
    // Half-transparent white drawn twice on one pixel would be brighter than drawn once, so a
    // single shade besides black proves that corners are not drawn twice.
    EXPECT_THAT(frame.Pixels, Each(testing::AnyOf(kBlack, frame.At(1, 0))));
}

TEST(RendererPicture, ClippingCutsAnImageWithoutStretchingIt)
{
    COffscreenRenderer renderer(8, 4);
    const CTextureHandle ramp = MakeTexture(4, 1, kRamp);
    renderer->Clear(Color(kRed));
    renderer->ClipToRect(RectF(1, 0, 2, 4));
    // Unclipped, each texel fills one column. The clip keeps columns 1 and 2, which must still
    // show texels 1 and 2 and not the whole ramp squeezed into two columns.
    renderer->DrawFrame(&ramp, {0, 0, 4, 4}, 0, Color());

    for (int y = 0; y < 4; ++y)
        EXPECT_THAT(ReadArea(*renderer, {0, y, 4, 1}), ElementsAre(kRed, kRamp[1], kRamp[2], kRed));
}

TEST(RendererPicture, SourceBeyondTheTextureRepeatsItsEdge)
{
    COffscreenRenderer renderer(8, 4);
    const CTextureHandle image = MakeTexture(4, 1, std::array{kRed, kGreen, kWhite, kBlue});
    // The source spans texel columns -2 to 5 and rows -1 to 2 of a 4 x 1 image, so two columns on
    // either side and three of the four rows lie outside it.
    renderer->DrawTexturePixelsAt(&image, 0, 0, {-2, -1, 8, 4}, Color());

    for (int y = 0; y < 4; ++y)
        EXPECT_THAT(ReadArea(*renderer, {0, y, 8, 1}),
                    ElementsAre(kRed, kRed, kRed, kGreen, kWhite, kBlue, kBlue, kBlue));
}

TEST(RendererPicture, TextureDestroyedUnderAPendingBatchIsStillDrawn)
{
    COffscreenRenderer renderer(4, 1);
    for (const auto& [x, color] : {std::pair{0, kRed}, {1, kGreen}, {2, kBlue}})
    {
        {
            const CTextureHandle image = MakeTexture(1, 1, color);
            renderer->DrawFrameAt(&image, x, 0, 0, Color());
        }
        // The only handle of the test is gone by now while the draw may still be pending, so the
        // batch itself has to keep the texture usable until the frame is read.
        CTextureManager::Instance().ReleaseUnused();
    }
    EXPECT_THAT(renderer.ReadFrame().Pixels, ElementsAre(kRed, kGreen, kBlue, kBlack));
}

TEST(RendererPicture, RenderTargetTakesTheDrawingAndCanBeDrawnItself)
{
    COffscreenRenderer renderer(4, 2);
    const auto target = CTextureHandle::FromTexture(CTextureManager::Instance().CreateRenderTarget(2, 2));
    const CTextureHandle ordinary = MakeTexture(2, 2);

    renderer->SetRenderTarget(target.GetTexture());
    // An ordinary texture cannot be drawn into: the call changes nothing, and the clear and the
    // quad below still go to the first target.
    renderer->SetRenderTarget(ordinary.GetTexture());
    renderer->Clear(Color(kBlue));
    renderer->DrawQuad(Quad(0, 0, 2, 1), Color(kGreen));
    renderer->SetRenderTarget(nullptr);
    renderer->DrawFrameAt(&target, 2, 0, 0, Color());

    EXPECT_THAT(renderer.ReadFrame().Pixels, ElementsAre(kBlack, kBlack, kGreen, kGreen, kBlack, kBlack, kBlue, kBlue));
    std::array<uint32_t, 4> texels;
    ASSERT_EQ(target.GetTexture()->GetDeviceTexture()->ReadPixels(texels), RenderResult::Ok);
    EXPECT_THAT(texels, ElementsAre(kGreen, kGreen, kBlue, kBlue));
}

TEST(RendererPicture, NineSliceLeavesNoSeamsUnderARotatedClip)
{
    constexpr uint32_t kSide = 32;
    std::vector<uint32_t> panel(kSide * kSide);
    for (uint32_t i = 0; i < panel.size(); ++i)
    {
        const uint32_t edgeDistance = std::min({i % kSide, i / kSide, kSide - 1 - i % kSide, kSide - 1 - i / kSide});
        panel[i] = edgeDistance < 4 ? 0xFFE0B040 : 0xFF304880;
    }

    COffscreenRenderer renderer(320, 240);
    const CTextureHandle image = MakeTexture(kSide, kSide, panel);
    const Quad window = Quad(70, 40, 180, 160) * Matrix3::MakeRotationAbout(std::numbers::pi_v<float> / 8, 160, 120);
    const RectF destination(60, 45, 203, 150);
    renderer->ClipToRect(window);
    renderer->DrawFrameNineSlice(&image, destination, 0, Color());

    const Frame frame = renderer.ReadFrame();
    frame.Keep("clipped_nine_slice");
    int wrongPixels = 0;
    for (uint32_t y = 0; y < frame.Height; ++y)
    {
        for (uint32_t x = 0; x < frame.Width; ++x)
        {
            // Pixels that an edge passes through may go either way.
            int cornersInside = 0;
            // The tested square reaches half a pixel beyond the pixel on every side. Four corners
            // inside mean the pixel must be drawn, none mean it must stay black, and one to three
            // are not judged.
            for (const Vector2 corner : Quad(x - 0.5f, y - 0.5f, 2, 2).Corners)
                cornersInside += window.Contains(corner.X, corner.Y) && destination.Contains(corner.X, corner.Y);
            // Neither panel colour is black, so black means not drawn. The count goes up for a
            // black pixel with four corners inside, which is a seam, and for a coloured one with
            // none, which is a spill.
            wrongPixels += cornersInside == (frame.At(x, y) == kBlack ? 4 : 0);
        }
    }
    EXPECT_EQ(wrongPixels, 0);
}

} // namespace
} // namespace nf::graphics
