/*
 * Checks how a text layer of a clip resolves its text, sizes itself to it and draws it. Most tests
 * describe a one-layer clip as XML, load it through the fixture and then look at the layer's
 * bounds, quad and keys, or at what the recording renderer received. The fixed font makes the
 * numbers predictable: a character takes a cell of 10 x 20 pixels, so widths and line breaks can
 * be worked out by counting letters.
 */
#include "engine/anim/TextObject.h"

#include "engine/anim/Clip.h"
#include "engine/anim/ClipDeclarations.h"
#include "engine/graphics/StringTable.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::misc
{
namespace
{

using platform::BlendFactor;
using test::XmlNode;
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// A clip "c" of 400 x 300 with one text layer on the fixed font, at (200, 100) on a quad of 100 x 20.
XmlNode TextClip(Attributes text, std::vector<XmlNode> keys = {})
{
    // The defaults go in front, so an attribute that the caller repeats comes after its default.
    // The test that passes "ft" as "unknown" relies on the later one counting. The corners in "py"
    // are relative to "p", which puts the quad at 150 to 250 across and 90 to 110 down.
    text.insert(text.begin(), {{"id", "t"}, {"vis", "true"}, {"ft", "fixed"}, {"p", "200 100"},
                               {"py", "-50 -10 50 -10 50 10 -50 10"}, {"c", "-1"}, {"bnd", "0 0 100 20"}});
    return XmlNode("Clip", {{"id", "c"}, {"w", "400"}, {"h", "300"}}, {XmlNode("text", text, std::move(keys))});
}

class TextObject : public testing::Test
{
protected:
    // Fonts and images are declared before the build calls that turn them into something drawable.
    // The members below already exist when this body runs.
    TextObject()
    {
        test::DeclareFixedFont();
        test::DeclareImage("panel", 30, 30, 0xFF336699);
        test::BuildTextures();
        test::BuildFonts();
        graphics::CStringTable::Instance().LoadXml(
            R"(<?xml version="1.0"?><strings><s id="12">Twelve</s><s id="3">abc</s></strings>)");
    }

    /// Loads the clip and gives its text layer.
    CTextObject& Load(const XmlNode& clip)
    {
        test::DeclareClips(clip);
        // A fatal ASSERT needs a function that returns void, so these checks only record a
        // failure, and at() throws if there is no layer. The count of one also holds on a second
        // load: the new layer takes the place of the old one, so use a reference only until the
        // next Load.
        EXPECT_TRUE(m_Clip.Load("c", true));
        EXPECT_EQ(m_Clip.GetLayers().size(), 1u);
        auto* layer = dynamic_cast<CTextObject*>(m_Clip.GetLayers().at(0));
        EXPECT_NE(layer, nullptr);
        return *layer;
    }

    // Members are destroyed in reverse order, so the clip goes before the renderer and the clock.
    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
    CClip m_Clip;
};

TEST_F(TextObject, ADollarAndANumberShowTheStringTableEntry)
{
    CTextObject& layer = Load(TextClip({{"tx", "$12"}, {"tx_fl", "18"}}));
    EXPECT_EQ(layer.GetSourceText(), "$12");
    EXPECT_EQ(layer.GetDisplayText(), u"Twelve");
    EXPECT_STREQ(layer.GetTypeName(), "text");
    EXPECT_EQ(layer.GetResourceName(), Name());

    // An entry is also replaced in the middle of a text: "x $3" becomes "x abc". Text set this way
    // has no source text, so the "$12" from the clip must be gone.
    layer.SetWideText(u"x $3");
    EXPECT_EQ(layer.GetDisplayText(), u"x abc");
    EXPECT_EQ(layer.GetSourceText(), "");
}

TEST_F(TextObject, ADeclaredLayerTakesTheRecordsFlagsAndInsets)
{
    const CTextObject fresh;
    EXPECT_EQ(fresh.GetTextFlags(), 0x1492);
    EXPECT_EQ(fresh.GetInsets(), MarginsF(5, 5, 5, 5));

    // Attributes left out of the clip mean zero, not the 0x1492 and the insets of 5 that a fresh
    // object starts with.
    CTextObject& layer = Load(TextClip({{"tx", "hi"}}));
    EXPECT_EQ(layer.GetTextFlags(), 0);
    EXPECT_EQ(layer.GetInsets(), MarginsF(0, 0, 0, 0));
    EXPECT_EQ(layer.GetBounds(), RectF(0, 0, 100, 20));

    // Colours are written as signed 32-bit numbers: -16776961 is 0xFF0000FF. A font name that is
    // not declared leaves the layer without a font, and the load still succeeds.
    CTextObject& full = Load(TextClip({{"tx", "hi"}, {"tx_fl", "4242"}, {"ins", "1 2 3 4"}, {"bk", "panel"},
                                       {"bk_c", "-16776961"}, {"ft", "unknown"}}));
    EXPECT_EQ(full.GetTextFlags(), 4242);
    EXPECT_EQ(full.GetInsets(), MarginsF(1, 2, 3, 4));
    EXPECT_NE(full.GetBackground(), nullptr);
    EXPECT_EQ(full.GetBackgroundColor(), Color(0xFF0000FF));
    EXPECT_EQ(full.GetFont(), nullptr);
}

/// A line of 150 pixels in bounds of 100: the quad grows by half about the edge or centre that the flags keep.
TEST_F(TextObject, AGrowingTextKeepsTheAnchoredEdge)
{
    struct Row
    {
        int Flags;
        RectF World; // left, top, width, height of the world quad
        Vector2 Position;
    };
    // The declared quad spans 150 to 250. With 0x100 the right edge stays at 250, so 150 pixels
    // start at 100 and the position, which follows the quad's centre, moves to 175. With 0x40 the
    // left edge stays, and it wins when both are set. With none of these flags the quad keeps its
    // size.
    const Row rows[] = {
        {0x40, {150, 90, 150, 20}, {225, 100}},
        {0x80, {125, 90, 150, 20}, {200, 100}},
        {0x100, {100, 90, 150, 20}, {175, 100}},
        {0x40 | 0x100, {150, 90, 150, 20}, {225, 100}},
        {0, {150, 90, 100, 20}, {200, 100}},
        // Wrapped into two lines of 100: the height doubles about the kept edge.
        {0x1000 | 0x200, {150, 90, 100, 40}, {200, 110}},
        {0x1000 | 0x400, {150, 80, 100, 40}, {200, 100}},
        {0x1000 | 0x800, {150, 70, 100, 40}, {200, 90}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Flags);
        // Fifteen letters make one line of 150 pixels. The wrapped text breaks after "aaaa bbbb",
        // which takes 90 of the 100 pixels, and so needs two lines.
        const char* text = (row.Flags & 0x1000) ? "aaaa bbbb cccc" : "abcdefghijklmno";
        CTextObject& layer = Load(TextClip({{"tx", text}, {"tx_fl", std::to_string(row.Flags)}}));
        const RectF world = layer.GetGeometry().GetWorldQuad().GetBounds();
        EXPECT_NEAR(world.X, row.World.X, 1e-3);
        EXPECT_NEAR(world.Y, row.World.Y, 1e-3);
        EXPECT_NEAR(world.Width, row.World.Width, 1e-3);
        EXPECT_NEAR(world.Height, row.World.Height, 1e-3);
        EXPECT_NEAR(layer.GetPosition().X, row.Position.X, 1e-3);
        EXPECT_NEAR(layer.GetPosition().Y, row.Position.Y, 1e-3);
    }
}

TEST_F(TextObject, AWrappedTextKeepsItsWidthAndTakesTheHeightOfItsLastLine)
{
    // 4096 is the wrapping flag 0x1000. Two words of four letters and a space fill 90 of the 100
    // pixels, so five words take three lines of 20. One short line, or no text, leaves the height
    // at 20.
    CTextObject& layer = Load(TextClip({{"tx", "aaaa bbbb cccc dddd eeee"}, {"tx_fl", "4096"}}));
    EXPECT_EQ(layer.GetBounds(), RectF(0, 0, 100, 60));
    CTextObject& shortText = Load(TextClip({{"tx", "ab"}, {"tx_fl", "4096"}}));
    EXPECT_EQ(shortText.GetBounds(), RectF(0, 0, 100, 20));
    CTextObject& empty = Load(TextClip({{"tx_fl", "4096"}}));
    EXPECT_EQ(empty.GetBounds(), RectF(0, 0, 100, 20));
}

TEST_F(TextObject, GrowingKeyPointsLeavesTheImageAlone)
{
    const auto key = [](const char* time, const char* position) {
        return XmlNode("kp", {{"t", time}, {"p", position}, {"c", "-1"}, {"py", "-50 -10 50 -10 50 10 -50 10"}});
    };
    test::DeclareClips(TextClip({{"tx", "abcdefghijklmno"}, {"tx_fl", "128"}}, {key("0", "200 100"), key("1000", "0 0")}));
    const ByteSpan image = CClipDeclarations::Instance().GetImage();
    // The span only views the image, so its bytes are copied; otherwise a change made in place
    // would be compared with itself.
    const std::vector<uint8_t> before(image.begin(), image.end());

    ASSERT_TRUE(m_Clip.Load("c", true));
    auto& layer = dynamic_cast<CTextObject&>(*m_Clip.GetLayers().at(0));
    // Flag 128 is 0x80, which grows about the centre: 150 pixels give 75 on either side. The
    // second key is widened like the layer's own quad, while its position and time stay as
    // declared.
    EXPECT_EQ(layer.GetKey(1).Shape, Quad(Vector2(-75, -10), Vector2(75, -10), Vector2(75, 10), Vector2(-75, 10)));
    EXPECT_EQ(layer.GetKey(1).Position, Vector2(0, 0));
    EXPECT_EQ(layer.GetKey(1).Time, 1000);
    const ByteSpan after = CClipDeclarations::Instance().GetImage();
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin(), before.end()));

    // The keys drive the grown quad.
    m_Clock.AdvanceFrame(1000);
    // At 1000 ms the second key applies; a key left at its declared width would give a corner at
    // 50.
    m_Clip.Update();
    EXPECT_EQ(layer.GetQuad().GetCorner(1), Vector2(75, -10));
}

TEST_F(TextObject, TheTextIsDrawnInTheBoundsScaledOntoTheQuad)
{
    CTextObject& layer = Load(TextClip({{"tx", "ab"}, {"tx_fl", "9"}}));
    layer.SetQuad(Quad(RectF(-100, -20, 200, 40))); // twice the bounds
    layer.Render(*m_Renderer);
    const std::vector<RectF> glyphs = m_Renderer.TakeRects();
    ASSERT_EQ(glyphs.size(), 2u);
    // The glyph block (0, 2, 8, 16) of each cell, doubled and moved to the quad's corner at (100, 80).
    EXPECT_EQ(glyphs[0], RectF(100, 84, 16, 32));
    EXPECT_EQ(glyphs[1], RectF(120, 84, 16, 32));

    layer.SetFlip(1);
    layer.Render(*m_Renderer);
    const std::vector<RectF> mirrored = m_Renderer.TakeRects();
    ASSERT_EQ(mirrored.size(), 2u);
    // Mirrored about the quad, which ends at 300: the first glyph starts at 300 - 16 = 284, the
    // second one cell of 20 further left at 264.
    EXPECT_EQ(mirrored[0], RectF(284, 84, 16, 32));
    EXPECT_EQ(mirrored[1], RectF(264, 84, 16, 32));

    // The glyph block lies in the middle of its cell, so mirroring top to bottom keeps its place but turns the
    // texture coordinates over.
    layer.SetFlip(2);
    layer.Render(*m_Renderer);
    const graphics::VertexList upsideDown = m_Renderer.TakeVertices();
    ASSERT_EQ(upsideDown.size(), 12u);
    // The first vertex now lies on the lower edge of the glyph, at 84 + 32.
    EXPECT_EQ(upsideDown[0].Y, 116);
}

TEST_F(TextObject, AnAdditiveLayerLeavesTheBlendModeAsItFoundIt)
{
    CTextObject& layer = Load(TextClip({{"tx", "ab"}, {"add_b", "true"}}));
    layer.Render(*m_Renderer);
    // A plain quad drawn afterwards shows which blend mode the layer left behind.
    m_Renderer->DrawQuad(Quad(RectF(0, 0, 10, 10)), Color());
    const auto draws = m_Renderer.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].DestinationBlend, BlendFactor::One);
    EXPECT_EQ(draws[1].DestinationBlend, BlendFactor::InverseSourceAlpha);
}

TEST_F(TextObject, TheBackgroundReachesBeyondTheBoundsByTheInsets)
{
    CTextObject& layer = Load(TextClip({{"bk", "panel"}, {"ins", "10 5 10 5"}, {"bk_c", "-16711936"}}));
    layer.SetQuad(Quad(RectF(-50, -10, 100, 20)));
    layer.Render(*m_Renderer);
    const std::vector<RectF> rects = m_Renderer.TakeRects();
    ASSERT_FALSE(rects.empty());
    // The background may arrive in several pieces, so their union is taken. It starts from the
    // first piece because an empty rectangle would pull in the origin. The quad at (150, 90) of
    // 100 x 20 grows by 10 on the left and right and by 5 above and below.
    RectF covered = rects[0];
    for (const RectF& rect : rects)
        covered = RectF(Min(Vector2(covered.X, covered.Y), Vector2(rect.X, rect.Y)),
                        Max(Vector2(covered.X + covered.Width, covered.Y + covered.Height),
                            Vector2(rect.X + rect.Width, rect.Y + rect.Height)));
    EXPECT_EQ(covered, RectF(140, 85, 120, 30));
}

TEST_F(TextObject, BoundsOrQuadsWithoutSizeDrawAndResizeNothing)
{
    CTextObject layer;
    layer.SetBounds(RectF(0, 0, 0, 20), false);
    layer.SetQuad(Quad(RectF(-5, -5, 10, 10)));
    layer.SetFont(test::kFixedFont);
    layer.SetTextFlags(0);
    // Given again after the font and the flags, so that Render meets a width of 0 whatever those
    // calls did to the bounds.
    layer.SetBounds(RectF(0, 0, 0, 20), false);
    layer.Render(*m_Renderer);
    EXPECT_TRUE(m_Renderer.TakeDraws().empty());

    layer.SetQuad(Quad(RectF(3, 4, 0, 10)));
    layer.SetBounds(RectF(0, 0, 50, 20), false);
    // Fitting the quad to the bounds needs a quad with a size to start from; one of width 0 is
    // left as it is.
    layer.ResetQuad();
    EXPECT_EQ(layer.GetQuad(), Quad(RectF(3, 4, 0, 10)));

    layer.SetQuad(Quad(RectF(-5, -5, 10, 10)));
    // Centred both ways: the quad's centre at (0, 0) stays, and bounds of 50 x 20 reach from (-25,
    // -10).
    layer.SetTextFlags(0x80 | 0x400);
    layer.ResetQuad();
    EXPECT_EQ(layer.GetQuad(), Quad(RectF(-25, -10, 50, 20)));
}

} // namespace
} // namespace nf::misc
