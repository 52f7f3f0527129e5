/*
 * Draws text through the renderer and checks the vertices, rectangles and colours that come out,
 * then the ink of an offscreen frame. `TextDrawTest` declares a small sheet with one glyph and two
 * fonts over it, so positions can be worked out by hand. Its tests issue calls through
 * `m_Renderer->` and collect the recorded output with the `Take` methods. The last test uses a
 * readable font and keeps its frame as a picture.
 */
#include "engine/graphics/Renderer.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Passed for a part that is not wanted: with it as background and selection colour, a draw yields
// glyph vertices alone.
constexpr Color kNone(0);
constexpr Color kWhite;
constexpr Color kRed(255, 0, 0);
constexpr Color kGreen(0, 255, 0);
constexpr Color kBlue(0, 0, 255);

/// The glyph 'a' is 8 by 4, 3 below the top and 1 left of the pen; pens are 10 apart, lines 20 apart and 18 high.
constexpr char kProperties[] = R"(<?xml version="1.0"?>
    <Font Version="2" Padding="1 0 0 2" PixHeight="18" Baseline="9" LineGap="4" SymbolGap="1" Space="9">
    <Char Code="a" Rect="8 4 16 8" Width="9" TopOffset="3"/></Font>)";

class TextDrawTest : public testing::Test
{
protected:
    TextDrawTest()
    {
        // Declarations come first, then the textures, then the fonts that draw from them. Both
        // fonts share one sheet and differ in the colour given to the second.
        test::DeclareImage("glyphs", 32, 16);
        test::DeclareFont("plain", "glyphs", kProperties);
        test::DeclareFont("yellow", "glyphs", kProperties, Color(255, 255, 0));
        test::BuildTextures();
        test::BuildFonts();
    }

    /// The colour of every six vertices.
    std::vector<uint32_t> TakeColors()
    {
        // Samples the first vertex of each six, the two triangles of a quad. This suits draws made
        // of quads only: the two vertices of an underline would shift each step after it.
        const VertexList vertices = m_Renderer.TakeVertices();
        std::vector<uint32_t> colors;
        for (size_t i = 0; i < vertices.size(); i += 6)
            colors.push_back(vertices[i].Diffuse);
        return colors;
    }

    test::CRecordingRenderer m_Renderer;
    const Rect m_Box{100, 200, 300, 300};
};

TEST_F(TextDrawTest, DrawsGlyphsAsOneBatchOfTintedQuads)
{
    // Three colours multiply here: yellow from the font, cyan from the call and white with alpha
    // 128 from the renderer leave green, 0x8000FF00. The font has no `?`, so that character takes
    // neither a quad nor a pen step, and the second glyph has its pen at 110.
    m_Renderer->SetColor(Color(128, 255, 255, 255));
    m_Renderer->SetBlendMode(BlendAdditive);
    EXPECT_TRUE(m_Renderer->DrawText(&test::GetFont("yellow"), u"a?a", m_Box, 0, 0, Color(0, 255, 255), kNone, kNone,
                                     kNone, -1, -1));

    const auto draws = m_Renderer.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].Vertices.size(), 12u);
    EXPECT_NE(draws[0].Texture, nullptr);
    EXPECT_EQ(draws[0].DestinationBlend, platform::BlendFactor::One);
    // Corners lie half a pixel up and left of whole positions. The second glyph starts at x = 110
    // - 1 and y = 200 + 3. Its texture area runs from 8 to 16 of 32 and from 4 to 8 of 16, which
    // is 0.25 to 0.5 both ways.
    const auto corner = [](float x, float y, float u, float v) {
        return RenderVertex{.X = x - 0.5f, .Y = y - 0.5f, .Diffuse = 0x8000FF00, .U = u, .V = v};
    };
    EXPECT_THAT(std::span(draws[0].Vertices).last(6),
                ElementsAre(corner(109, 203, .25f, .25f), corner(117, 203, .5f, .25f), corner(109, 207, .25f, .5f),
                            corner(109, 207, .25f, .5f), corner(117, 203, .5f, .25f), corner(117, 207, .5f, .5f)));
}

TEST_F(TextDrawTest, SelectedGlyphsTakeTheirColourAndLieAboveTheSelection)
{
    // Quads come in the order background, selection, glyphs, so the later ones cover the earlier.
    // The arguments 1 and 2 select the second and third glyph.
    m_Renderer->DrawText(&test::GetFont("plain"), u"aaaa", m_Box, 0, 0, kWhite, kRed, kGreen, kBlue, 1, 2);

    EXPECT_THAT(TakeColors(), ElementsAre(kRed.ToArgb(), kBlue.ToArgb(), kWhite.ToArgb(), kGreen.ToArgb(),
                                          kGreen.ToArgb(), kWhite.ToArgb()));
}

TEST_F(TextDrawTest, AFontWithoutTextureStillGetsBackgroundAndOneSelectionPerLine)
{
    const CFont font("bare", *test::GetFont("plain").GetData(), nullptr);
    // The box ends at 400, so the lines start at 370 and 380. The first line's selection runs on
    // to its newline, a cell of no width at 400, and is 20 wide. The second stops at the last
    // character, whose gap of 1 is left out, and is 19 wide.
    m_Renderer->DrawTextStr(&font, u"aaa\naa", m_Box, TextAlignRight, 0, kWhite, kRed, kGreen, kBlue, 1, 5);

    EXPECT_THAT(m_Renderer.TakeRects(), ElementsAre(RectF(370, 200, 30, 18), RectF(380, 200, 20, 18),
                                                    RectF(380, 220, 20, 18), RectF(380, 220, 19, 18)));
}

TEST_F(TextDrawTest, PlacesUnderlineAndStrikethroughByTheBaseline)
{
    m_Renderer->DrawText(&test::GetFont("plain"), u"aa", m_Box, TextUnderline | TextStrikethrough, 0, kRed, kNone,
                         kNone, kNone, -1, -1);

    const VertexList vertices = m_Renderer.TakeVertices();
    // The two lines take two vertices each and come ahead of the six for each glyph, which is why
    // indices 0 to 3 belong to them.
    ASSERT_EQ(vertices.size(), 4u + 12u);
    const auto at = [&](size_t i) { return Vector2(vertices[i].X, vertices[i].Y); };
    EXPECT_THAT((std::array{at(0), at(1), at(2), at(3)}),
                ElementsAre(Vector2(100, 215), Vector2(120, 215), Vector2(100, 209), Vector2(150, 209)));
    EXPECT_EQ(vertices[0].Diffuse, kRed.ToArgb());
}

TEST_F(TextDrawTest, GlyphsAreTransformedAndClipped)
{
    m_Renderer->MultiplyTransform(Matrix3::MakeScale(2, 2));
    // The clip is set under the scale and so is measured in the text's own units. Glyphs start at
    // 99, 109 and 119 there; the range from 108 to 118 holds only the second, which lands doubled
    // at (218, 406).
    m_Renderer->ClipToRect(Quad(108, 0, 10, 300));
    m_Renderer->DrawText(&test::GetFont("plain"), u"aaa", m_Box, 0, 0, kWhite, kNone, kNone, kNone, -1, -1);

    EXPECT_THAT(m_Renderer.TakeRects(), ElementsAre(RectF(218, 406, 16, 8)));
}

TEST_F(TextDrawTest, AnchorsTextAtAPoint)
{
    // An anchor of -1 leaves the pen at the point, 0 moves it back by half the text and 1 by all
    // of it. The height counted is the line step of 20, not the 18 that is drawn: 700 - 20 = 680
    // and 700 - 10 = 690.
    const struct
    {
        int Horizontal;
        int Vertical;
        Point Pen;
    } cases[] = {{-1, -1, {600, 700}}, {0, 1, {595, 680}}, {1, 0, {590, 690}}};
    for (const auto& row : cases)
    {
        m_Renderer->DrawTextAlignedStr(&test::GetFont("plain"), u"a", 600, 700, row.Horizontal, row.Vertical, 1, kWhite,
                                       kNone);
        EXPECT_THAT(m_Renderer.TakeRects(), ElementsAre(RectF(row.Pen.X - 1, row.Pen.Y + 3, 8, 4)));
    }

    // Without a font or without characters not even the red background may be drawn.
    m_Renderer->DrawTextAligned(nullptr, u"a", 0, 0, 0, 0, 1, kWhite, kRed);
    m_Renderer->DrawTextAligned(&test::GetFont("plain"), u"", 0, 0, 0, 0, 1, kWhite, kRed);
    EXPECT_THAT(m_Renderer.TakeDraws(), IsEmpty());
}

TEST(TextPicture, BakedTextStaysInItsBox)
{
    test::COffscreenRenderer renderer(720, 420);
    test::DeclareReadableFont();
    test::DeclareReadableFont("title", 32, Color(255, 220, 120));
    test::BuildTextures();
    test::BuildFonts();
    const CFont* font = &test::GetFont(test::kReadableFont);
    const std::u16string text = u"The quick brown fox jumps over the lazy dog, while AVAST & \"Tom\" pack my box with "
                                u"five dozen <liquor> jugs.\nA second paragraph.";

    const Rect justified(20, 70, 320, 150);
    renderer->DrawTextStr(font, text, justified, TextWordWrap | TextJustify, 0, kWhite, kNone, kNone, kNone, -1, -1);
    // The frame is read before the other texts are drawn, because the bounds take in whatever is
    // on it. Ink may stick out of the box by one pixel on the left and nowhere else, and a width
    // above 310 shows that lines were stretched.
    const Rect ink = renderer.ReadFrame().GetDrawnBounds();
    EXPECT_EQ(ink.Intersect(Rect(justified.X - 1, justified.Y, justified.Width + 1, justified.Height)), ink);
    EXPECT_GT(ink.Width, justified.Width - 10);

    const Rect underlined(380, 70, 320, 150);
    const Rect selected(20, 250, 320, 150);
    const Rect struck(380, 250, 320, 150);
    renderer->DrawTextAligned(&test::GetFont("title"), u"Text layout", 360, 35, 0, 0, 1, kWhite, kNone);
    renderer->DrawTextStr(font, text, underlined, TextWordWrap | TextAlignCenter | TextAlignVCenter | TextUnderline, 0,
                          kWhite, kNone, kNone, kNone, -1, -1);
    renderer->DrawTextStr(font, text, selected, TextWordWrap, 0, kWhite, kNone, Color(0, 0, 0), Color(140, 190, 255),
                          16, 60);
    renderer->DrawTextStr(font, text, struck, TextWordWrap | TextAlignRight | TextAlignBottom | TextStrikethrough, 0,
                          kWhite, Color(90, 30, 30), kNone, kNone, -1, -1);
    for (const Rect& box : {justified, underlined, selected, struck})
        renderer->DrawRectOutline(RectF(box), Color(90, 90, 90));
    // The other three paragraphs have no assertions of their own and appear only in the kept
    // picture.
    renderer.ReadFrame().Keep("text");
}

} // namespace
} // namespace nf::graphics
