/*
 * Checks the measuring, placing, tinting and expanding of label text. ShowLabel() builds a label
 * together with the template it refers to, and the tests compare its size with the glyph quads
 * drawn. With a font of fixed character size, every expected number follows from counting
 * characters and lines and adding the insets.
 */
#include "engine/gui/LabelWidget.h"

#include "engine/graphics/StringTable.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// The font's characters are 10 by 20.
class LabelWidgetTest : public test::CGuiTest
{
protected:
    // Passing template attributes replaces the default, so callers must name the font again or the
    // label has none.
    CLabelWidget& ShowLabel(const std::string& attributes, const std::string& templateAttributes = "font='fixed'",
                            const std::string& children = {})
    {
        ShowWidgets("<label_widget id='label' label_template='t' " + attributes + ">" + children + "</label_widget>",
                    "<label_template id='t' " + templateAttributes + "/>");
        return Find<CLabelWidget>("label");
    }
};

TEST_F(LabelWidgetTest, ALabelGrowsToItsTextAndShrinksOnlyOnRequest)
{
    CLabelWidget& label =
        ShowLabel("text='abc' width='100'", "font='fixed'", "<insets left='1' top='2' right='4' bottom='8'/>");
    // The text needs 30 + 1 + 4 = 35, less than the given 100, so the width stays. The height is 2
    // + 20 + 8 = 30.
    EXPECT_EQ(label.GetSize(), Vector2(100, 30));
    EXPECT_EQ(label.GetTextRect(), Rect(1, 2, 95, 20));

    label.SetText(u"a\nbc");
    label.FitToText(false);
    EXPECT_EQ(label.GetSize(), Vector2(100, 50));
    label.FitToText(true);
    // Two lines make 40 + 10 = 50. The longer one, "bc", makes 20 + 5 = 25, which is taken only
    // when shrinking is allowed.
    EXPECT_EQ(label.GetSize(), Vector2(25, 50));
}

TEST_F(LabelWidgetTest, JustificationWordsPlaceTheText)
{
    // The free space is 100 - 10 = 90 by 60 - 20 = 40, and centring takes half of each. Words are
    // found even when run together, as in "centerleft", but only in lower case. A side overrides
    // the centre on its own axis, and left wins over right.
    const std::pair<std::string, Vector2> cases[] = {
        {"", {0, 0}},
        {"center", {45, 20}},
        {"right bottom", {90, 40}},
        {"top|center", {45, 0}},
        {"centerleft", {0, 20}},
        {"right left", {0, 0}},
        {"bottom", {0, 40}},
        {"RIGHT", {0, 0}},
    };
    for (const auto& [words, corner] : cases)
    {
        ShowLabel("text='a' width='100' height='60' justification='" + words + "'");
        EXPECT_THAT(DrawGlyphs(), ElementsAre(RectF(corner.X, corner.Y, 10, 20))) << words;
    }
}

TEST_F(LabelWidgetTest, AMultiLineLabelKeepsItsWidthAndGrowsDownwards)
{
    CLabelWidget& label = ShowLabel("text='aaa bbb cc d' width='55' multi_string_flag='true'");
    // Five characters fit into 55, so the lines are "aaa", "bbb" and "cc d". The last glyph is the
    // fourth on the third line, at (30, 40).
    EXPECT_EQ(label.GetSize(), Vector2(55, 60));
    EXPECT_EQ(DrawGlyphs().back(), RectF(30, 40, 10, 20));

    // The measured bottom of the text includes the top inset once more.
    label.SetText(u"");
    label.SetInsets({0, 3, 0, 1});
    // 3 + 3 + 1 = 7, with no line of text counted.
    EXPECT_EQ(label.GetPreferredSize(), Vector2(55, 7));
}

TEST_F(LabelWidgetTest, TheElementsFontScaleOverridesTheTemplatesWithinLimits)
{
    // An empty or zero scale falls back to the template's 2; others are held between 0.1 and 100.
    const std::pair<std::string, float> cases[] = {{"", 2}, {"0", 2}, {"3", 3}, {"0.01", 0.1f}, {"500", 100}};
    for (const auto& [scale, expected] : cases)
    {
        const CLabelWidget& label = ShowLabel("label_font_scale='" + scale + "'", "font='fixed' label_font_scale='2'");
        EXPECT_EQ(label.GetFontScale(), expected) << scale;
    }
}

TEST_F(LabelWidgetTest, AScaledTextIsAlignedInTheLabelsOwnSize)
{
    const CLabelWidget& label = ShowLabel("text='a' width='100' justification='right' label_font_scale='2'");
    EXPECT_EQ(label.GetSize(), Vector2(100, 40));
    // The glyph doubles to 20 by 40 but the given width does not, so the text starts at 100 - 20 =
    // 80.
    EXPECT_THAT(DrawGlyphs(), ElementsAre(RectF(80, 0, 20, 40)));
}

TEST_F(LabelWidgetTest, TheTextIsTintedOnceAndLiesOnItsBackground)
{
    CLabelWidget& label = ShowLabel("text='a' color='#255 128 64 255'");
    ASSERT_EQ(Draw().size(), 1u);

    label.SetBackgroundColor(Color(255, 255, 0));
    const std::vector<test::DrawnQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    // The label's colour, written with alpha first, also multiplies the yellow background, whose
    // blue of 0 stays 0. Tinting the text twice would turn its red of 128 into about 64.
    EXPECT_EQ(quads[0].Tint, Color(128, 64, 0));
    EXPECT_EQ(quads[1].Tint, Color(128, 64, 255));
}

TEST_F(LabelWidgetTest, UnderlineAndOutlineAddTheirLines)
{
    const auto countVertices = [this] {
        m_WindowManager.Render(*m_Renderer);
        // Takes the vertices out, so every count covers one rendering only.
        return m_Renderer.TakeVertices().size();
    };
    CLabelWidget& label = ShowLabel("text='a'");
    const size_t plain = countVertices();
    label.SetOutline(true);
    EXPECT_EQ(countVertices(), plain + 8);

    ShowLabel("text='a'", "font='fixed' label_underline='true'");
    EXPECT_GT(countVertices(), plain);
}

TEST_F(LabelWidgetTest, ReferencesToTheStringTableAreExpanded)
{
    // Must be loaded before the label is built, because references are replaced when the text is
    // set, not when it is read.
    graphics::CStringTable::Instance().LoadXml("<?xml version='1.0'?><strings><string id='7'>Play</string></strings>");
    CLabelWidget& label = ShowLabel("text='$7 \xD0\x96'");
    EXPECT_EQ(label.GetText(), u"Play \u0416");
    // The two escaped bytes are one character in UTF-8, so "Play", the space and it make 6 * 10 =
    // 60.
    EXPECT_EQ(label.GetSize().X, 60);

    label.SetExpandedText(u"$7");
    EXPECT_EQ(label.GetText(), u"$7");
}

TEST_F(LabelWidgetTest, WithoutAFontThereIsNothingToMeasureOrDraw)
{
    // Without a font even the inset adds nothing to the size.
    EXPECT_EQ(ShowLabel("text='abc'", "font='unknown'", "<insets left='5'/>").GetSize(), Vector2());
    EXPECT_THAT(Draw(), IsEmpty());
}

} // namespace
} // namespace nf::gui
