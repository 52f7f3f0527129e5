/*
 * Checks the vertices, colours and blend states that drawing calls hand to a recording device,
 * without looking at pixels. The tests draw through the recording renderer and then collect the
 * result as vertices, rectangles or whole draws. Collecting also empties the record, so each check
 * sees just what was drawn since the one before. Textured rectangles arrive as six vertices that
 * begin at the top left and end at the bottom right corner, and several tests rely on that order.
 */
#include "engine/graphics/ShortRect.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

const UVBox kWholeTexture{0, 0, 1, 1};

// Positions may differ by less than 1e-3 and texture coordinates by less than 1e-5. The colour is
// not compared, so tests that care about it check Diffuse themselves.
MATCHER_P4(IsVertex, x, y, u, v, "")
{
    *result_listener << arg.X << ", " << arg.Y << " uv " << arg.U << ", " << arg.V;
    return (Vector2(arg.X, arg.Y) - Vector2(x, y)).Length() < 1e-3f &&
           (Vector2(arg.U, arg.V) - Vector2(u, v)).Length() < 1e-5f;
}

// The renderer is declared first, so it exists before the image is made and outlives it. The 30 x
// 60 size gives thirds in whole texels, which keeps the nine-slice numbers below simple.
class RendererShapes : public testing::Test
{
protected:
    test::CRecordingRenderer m_Renderer;
    const CTextureHandle m_Image = test::MakeTexture(30, 60);
};

TEST_F(RendererShapes, TexturedShapesHaveTheirVertexLayouts)
{
    // Texels become fractions of 30 x 60: u runs from 15 / 30 = 0.5 to 30 / 30 = 1, and v from 15
    // / 60 = 0.25 to 45 / 60 = 0.75.
    m_Renderer->DrawTexturePixelsAt(&m_Image, 10, 20, {15, 15, 15, 30}, Color());
    EXPECT_THAT(m_Renderer.TakeVertices(),
                ElementsAre(IsVertex(10, 20, 0.5, 0.25), IsVertex(25, 20, 1, 0.25), IsVertex(10, 50, 0.5, 0.75),
                            IsVertex(10, 50, 0.5, 0.75), IsVertex(25, 20, 1, 0.25), IsVertex(25, 50, 1, 0.75)));

    // The empty source stands for the whole first frame.
    m_Renderer->DrawTexturePixelsQuad(&m_Image, Quad({20, 0}, {60, 0}, {80, 40}, {0, 40}), {}, Color());
    // A free quad is drawn as four triangles around the average of its corners: x is (20 + 60 + 80
    // + 0) / 4 = 40 and y is (0 + 0 + 40 + 40) / 4 = 20.
    const auto centre = IsVertex(40, 20, 0.5, 0.5);
    const auto c0 = IsVertex(20, 0, 0, 0);
    const auto c1 = IsVertex(60, 0, 1, 0);
    const auto c2 = IsVertex(80, 40, 1, 1);
    const auto c3 = IsVertex(0, 40, 0, 1);
    EXPECT_THAT(m_Renderer.TakeVertices(), ElementsAre(centre, c0, c3, centre, c1, c0, centre, c2, c1, centre, c3, c2));

    m_Renderer->DrawTextureTriangle(&m_Image, {20, 0}, {60, 0}, {0, 40}, {0, 0}, {1, 0}, {0, 1}, Color());
    EXPECT_THAT(m_Renderer.TakeVertices(), ElementsAre(c0, c1, c3));
}

TEST_F(RendererShapes, StateAppliesInsideItsGuardAndEndsWithTheFrame)
{
    {
        RendererStateGuard guard(*m_Renderer);
        m_Renderer->SetColor(Color(0x80808080));
        m_Renderer->SetBlendMode(BlendAdditive);
        m_Renderer->DrawFrameAt(&m_Image, 0, 0, 0, Color(0xFFFF8000));
    }
    m_Renderer->DrawQuad(Quad(0, 0, 5, 5), Color(0xFFFF8000));
    // Either of these two settings alone would hide the line below, so its arrival as the third
    // draw shows that NextFrame drops both.
    m_Renderer->SetColor(Color(0u));
    m_Renderer->ClipToRect(RectF());
    m_Renderer.NextFrame();
    m_Renderer->DrawLine({0, 0}, {5, 5}, Color());

    const auto draws = m_Renderer.TakeDraws();
    ASSERT_THAT(draws, SizeIs(3));
    // The draw colour is multiplied by the renderer's colour per channel: FF * 80 gives 80 for
    // alpha and red, 80 * 80 gives 40 for green, and blue stays 0.
    EXPECT_THAT(draws[0].Vertices, Each(Field(&RenderVertex::Diffuse, 0x80804000)));
    EXPECT_EQ(draws[0].DestinationBlend, platform::BlendFactor::One);
    EXPECT_THAT(draws[1].Vertices, Each(Field(&RenderVertex::Diffuse, 0xFFFF8000)));
    EXPECT_EQ(draws[1].DestinationBlend, platform::BlendFactor::InverseSourceAlpha);
    EXPECT_EQ(draws[1].Texture, nullptr);
}

TEST_F(RendererShapes, NothingReachesTheDeviceWithoutAlphaOrTexture)
{
    const auto drawImages = [this](const CTextureHandle* image, const Color& color) {
        const RectF rect(0, 0, 100, 100);
        m_Renderer->DrawFrameAt(image, 0, 0, 0, color);
        m_Renderer->DrawFrameQuad(image, Quad(rect), 0, color);
        m_Renderer->DrawFrameNineSlice(image, rect, 0, color);
        m_Renderer->DrawTexturePixels(image, rect, {0, 0, 5, 5}, color);
        m_Renderer->DrawTexturePixelsQuad(image, Quad(rect), {0, 0, 5, 5}, color);
        m_Renderer->DrawTextureNineSliceTexels(image, rect, {0, 0, 5, 5}, color);
        m_Renderer->DrawTextureTriangle(image, {0, 0}, {9, 0}, {0, 9}, {}, {}, {}, color);
    };
    // Plain shapes take no image, so they belong only in the cases where the alpha is zero, not in
    // those where the image is absent.
    const auto drawAll = [&](const Color& color) {
        drawImages(&m_Image, color);
        m_Renderer->DrawQuad(Quad(0, 0, 5, 5), color);
        m_Renderer->DrawRectOutline({0, 0, 5, 5}, color);
    };

    const CTextureHandle empty;
    drawImages(nullptr, Color());
    drawImages(&empty, Color());
    drawAll(Color(0x00FFFFFF));
    m_Renderer->PushColor();
    m_Renderer->SetColor(Color(0x00FFFFFF));
    drawAll(Color());
    // The colour must be back to normal before the last case, or zero alpha would hide the draws
    // whatever became of the texture.
    m_Renderer->PopColor();

    // Unloading forces the next draw to create the texture again, which the injected error then
    // refuses.
    m_Image.Unload();
    m_Renderer.GetRecording().Faults.CreateTexture = RenderResult::OutOfVideoMemory;
    drawImages(&m_Image, Color());
    EXPECT_THAT(m_Renderer.TakeDraws(), IsEmpty());
}

TEST_F(RendererShapes, FilledQuadIsClampedToTheBackBuffer)
{
    // Unclamped, the quad would run from -100 to 4900. It is cut to the 1024 x 768 back buffer,
    // and the recorded corner lies at 0.5, 0.5.
    m_Renderer->DrawQuad(Quad(-100, -100, 5000, 5000), Color());
    EXPECT_THAT(m_Renderer.TakeRects(), ElementsAre(RectF(0.5f, 0.5f, 1024, 768)));
}

TEST_F(RendererShapes, ClippedLineLeavesTheNextLineWhole)
{
    m_Renderer->ClipToRect(RectF(0, 0, 100, 100));
    m_Renderer->DrawLine({50, 10}, {200, 10}, Color());
    // This line lies wholly inside the clip and must keep both ends, although the line before it
    // was shortened from x 200 to x 100.
    m_Renderer->DrawLine({10, 20}, {30, 40}, Color());
    EXPECT_THAT(m_Renderer.TakeVertices(), ElementsAre(IsVertex(50, 10, 0, 0), IsVertex(100, 10, 0, 0),
                                                       IsVertex(10, 20, 0, 0), IsVertex(30, 40, 0, 0)));
}

TEST_F(RendererShapes, NineSliceTilesTheMiddleAndCutsItsLastPiece)
{
    // The image's thirds are 10 x 20.
    m_Renderer->DrawTextureNineSlice(&m_Image, {100, 200, 55, 65}, kWholeTexture, Color());
    struct Span
    {
        float Start;
        float End;
        float FirstThird;
        float LastThird;
    };
    // Thirds are counted from 0 to 3 across the image. The outer columns take 20 of the 55 pixels,
    // and the 35 between them hold three full tiles of 10 and one of 5, which therefore stops at
    // 1.5.
    const Span columns[] = {{100, 110, 0, 1}, {110, 120, 1, 2},    {120, 130, 1, 2},
                            {130, 140, 1, 2}, {140, 145, 1, 1.5f}, {145, 155, 2, 3}};
    // Of the 65 rows the outer pieces take 40. The remaining 25 hold one full tile of 20 and one
    // of 5, a quarter of a third, hence 1.25.
    const Span rows[] = {{200, 220, 0, 1}, {220, 240, 1, 2}, {240, 245, 1, 1.25f}, {245, 265, 2, 3}};

    const VertexList vertices = m_Renderer.TakeVertices();
    ASSERT_THAT(vertices, SizeIs(6 * std::size(columns) * std::size(rows)));
    const RenderVertex* piece = vertices.data();
    for (const Span& row : rows)
    {
        for (const Span& column : columns)
        {
            EXPECT_THAT(piece[0], IsVertex(column.Start, row.Start, column.FirstThird / 3, row.FirstThird / 3));
            EXPECT_THAT(piece[5], IsVertex(column.End, row.End, column.LastThird / 3, row.LastThird / 3));
            piece += 6;
        }
    }
}

TEST_F(RendererShapes, NineSliceFallsBackToOnePlainImageOrNothing)
{
    struct Case
    {
        const char* Name;
        RectF Destination;
        UVBox UV;
        size_t Pieces;
    };
    // Tiling needs an unmirrored destination at least as large as the source in both directions
    // and larger in one. For 40.5 x 60 the middle is 20.5 wide, giving two tiles and dropping the
    // half pixel, so 4 x 3 pieces. Half of the image has thirds of 5, so a width of 30 takes 6
    // columns. A height of 1e6 would need 50000 rows of 6 pieces and is drawn as one image
    // instead.
    const Case cases[] = {
        {"same size", {0, 0, 30, 60}, kWholeTexture, 1},
        {"narrower", {0, 0, 29, 500}, kWholeTexture, 1},
        {"lower", {0, 0, 500, 59}, kWholeTexture, 1},
        {"mirrored destination", {0, 0, -100, 100}, kWholeTexture, 1},
        {"mirrored source", {0, 0, 100, 100}, {1, 0, 0, 1}, 1},
        {"same width only", {0, 0, 30, 80}, kWholeTexture, 3 * 4},
        {"less than a pixel left over", {0, 0, 40.5f, 60}, kWholeTexture, 4 * 3},
        {"half of the image", {0, 0, 30, 60}, {0, 0, 0.5f, 1}, 6 * 3},
        {"empty source", {0, 0, 100, 100}, {0.5f, 0, 0.5f, 1}, 0},
        {"source below a pixel", {0, 0, 30, 60}, {0, 0, 0.01f, 1}, 1},
        {"a million pixels high", {0, 0, 60, 1e6f}, kWholeTexture, 1},
        {"endless pieces", {0, 0, 1e9f, 1e9f}, kWholeTexture, 1},
    };
    for (const Case& test : cases)
    {
        m_Renderer->DrawTextureNineSlice(&m_Image, test.Destination, test.UV, Color());
        EXPECT_THAT(m_Renderer.TakeRects(), SizeIs(test.Pieces)) << test.Name;
    }
}

TEST(RendererFrames, AreLoadedOnlyWhenVisibleAndFallBackToTheFirst)
{
    test::CRecordingRenderer renderer;
    test::DeclareAnimation("spark", 16, 8, {0xFFFF0000, 0xFF00FF00}, 100);
    test::BuildTextures();
    const CTextureHandle* spark = test::GetImage("spark");
    {
        RendererStateGuard guard(*renderer);
        renderer->ClipToRect(RectF(500, 500, 10, 10));
        renderer->DrawFrameAt(spark, 5, 5, 1, Color());
        // The image at (5, 5) lies outside the clip, so the draw must be dropped before its
        // texture is loaded onto the device.
        EXPECT_FALSE(spark->GetTexture()->HasDeviceTexture());
    }

    // The two frames sit side by side, so frame 1 starts at u 0.5. Frames 2 and -1 do not exist
    // and show frame 0, which starts at 0.
    for (const auto& [frame, left] : {std::pair{1, 0.5f}, {2, 0.0f}, {-1, 0.0f}})
    {
        renderer->DrawFrameAt(spark, 5, 5, frame, Color());
        const VertexList vertices = renderer.TakeVertices();
        EXPECT_THAT(vertices.front(), IsVertex(5, 5, left, 0));
        EXPECT_THAT(vertices.back(), IsVertex(21, 13, left + 0.5f, 1));
    }
}

} // namespace
} // namespace nf::graphics
