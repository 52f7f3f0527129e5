/*
 * Checks when a tooltip appears and goes, where it is put and how it is drawn. The fixture shows
 * two label widgets without a text of their own, moves a simulated pointer and lets time pass, so
 * glyphs that are drawn belong to a tooltip. Pointer positions are screen coordinates, while label
 * rectangles are relative to the window. Some tests skip the wait and call ShowToolTip directly
 * with a point in the window.
 */
#include "engine/gui/ToolTip.h"

#include "engine/graphics/TextFlags.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using test::GetRect;
using testing::ElementsAre;

// A window of 400 by 300 at (100, 100), with two widgets of 100 by 50 side by side from its point (50, 60).
class ToolTipTest : public test::CGuiTest
{
protected:
    static constexpr Point kOverFirst{160, 170};
    static constexpr Point kOverSecond{260, 170};
    static constexpr Point kElsewhere{400, 350};

    ToolTipTest() { test::DeclareImage("bubble", 9, 9); }

    void Show(const std::string& templateAttributes = "label_template='fixed'", const std::string& sections = {})
    {
        ShowWindow("<window window_template='t' x='100' y='100' width='400' height='300' align='start'>"
                   "<insets left='50' top='60'/>"
                   "<label_widget id='first' width='100' height='50' tool_tip_text='abcd'/>"
                   "<label_widget width='100' height='50' tool_tip_text='xy'/></window>",
                   "<window_template id='t' " + templateAttributes + ">" + sections + "</window_template>");
    }

    void ShowWithBackground(const std::string& attributes = {})
    {
        Show("label_template='fixed' tool_tip_background='bubble' " + attributes,
             "<insets left='30'/><tool_tip_background_insets left='-3.9' top='-4' right='-5' bottom='-6'/>");
    }

    // The tooltip is still missing after 500 ms, so 501 is the shortest rest that shows it.
    void RestAt(Point point)
    {
        MoveTo(point);
        Advance(501);
    }

    const CLabelWidget& Label() const { return *m_Window->GetToolTip().GetLabel(); }
    /// Empty while no tooltip is drawn.
    std::u16string ShownText() { return DrawGlyphs().empty() ? u"" : Label().GetText(); }
};

TEST_F(ToolTipTest, ItShowsBelowThePointerHalfASecondAfterItsArrival)
{
    Show();
    MoveTo(kOverFirst);
    Advance(300);
    // Moving within the widget does not start the wait again: 300 + 200 ms is still one short.
    MoveTo(kOverFirst + Point(20, 5));
    Advance(200);
    EXPECT_EQ(ShownText(), u"");

    Advance(1);
    EXPECT_EQ(ShownText(), u"abcd");
    // The pointer is at (80, 75) of the window. The label of 4 x 10 is centred on it, at 80 - 20 =
    // 60, and lies 30 below, at 105.
    EXPECT_EQ(GetRect(Label()), RectF(60, 105, 40, 20));

    RestAt(kOverFirst);
    EXPECT_EQ(GetRect(Label()), RectF(60, 105, 40, 20)) << "it stays where it is";
    EXPECT_EQ(ShownText(), u"abcd");
}

TEST_F(ToolTipTest, LeavingEndsTheWaitOrTheToolTip)
{
    Show();
    MoveTo(kOverFirst);
    Advance(400);
    RestAt(kElsewhere);
    EXPECT_EQ(ShownText(), u"");

    RestAt(kOverFirst);
    MoveTo(kOverSecond);
    // The wait starts anew at the second widget, although a tooltip was showing just before.
    Advance(400);
    EXPECT_EQ(ShownText(), u"");
    Advance(101);
    MoveTo(kOverSecond);
    EXPECT_EQ(ShownText(), u"xy");
}

TEST_F(ToolTipTest, ItGoesWithAWidgetThatCanNoLongerSeeThePointerLeave)
{
    for (const WidgetFlags flag : {kWidgetDisabled, kWidgetClosed})
    {
        // 400 ms falls into the wait and 600 ms after it, with the tooltip showing.
        for (const int restedMs : {400, 600})
        {
            Show();
            MoveTo(kOverFirst);
            Advance(restedMs);
            Find("first").AddFlags(flag);
            RestAt(kElsewhere);
            EXPECT_EQ(ShownText(), u"") << "flag " << flag << " after " << restedMs << " ms";
        }
    }
}

TEST_F(ToolTipTest, TheHelperKeepsCoveringAWidgetThatGrows)
{
    Show();
    Find("first").SetSize(100, 150);
    // This is 130 below the widget's top, outside its first height of 50.
    RestAt(kOverFirst + Point(0, 120));
    EXPECT_EQ(ShownText(), u"abcd");
}

TEST_F(ToolTipTest, NoToolTipLiesOverADialog)
{
    Show();
    RestAt(kOverFirst);
    m_Window->ShowModal(MakeRef<CWindow>());
    EXPECT_EQ(ShownText(), u"");
    // A request made while the dialog is open is dropped and not kept for later.
    m_Window->ShowToolTip({}, u"stale");
    m_Window->CloseModal();
    EXPECT_EQ(ShownText(), u"");

    // The wait that a dialog interrupts is not taken up again until the pointer comes back.
    MoveTo(kOverSecond);
    m_Window->ShowModal(MakeRef<CWindow>());
    Advance(501);
    EXPECT_EQ(ShownText(), u"");
    m_Window->CloseModal();
    // The pointer has not left the widget, so resting there again is no arrival.
    RestAt(kOverSecond);
    EXPECT_EQ(ShownText(), u"");
    MoveTo(kElsewhere);
    RestAt(kOverSecond);
    EXPECT_EQ(ShownText(), u"xy");
}

TEST_F(ToolTipTest, ADialogShowsItsOwnToolTips)
{
    Show();
    // The window with the tooltips becomes the dialog of a new, empty window.
    const auto dialog = std::exchange(m_Window, nullptr);
    ShowWidgets("").ShowModal(dialog);

    RestAt(kOverFirst);
    EXPECT_EQ(DrawGlyphs().size(), 4u);
    EXPECT_EQ(GetRect(*dialog->GetToolTip().GetLabel()), RectF(40, 100, 40, 20));
    MoveTo(kElsewhere);
    EXPECT_FALSE(dialog->GetToolTip().IsShown());
}

TEST_F(ToolTipTest, WithoutALabelTemplateThereIsNone)
{
    Show("tool_tip_background='bubble'");
    RestAt(kOverFirst);
    EXPECT_THAT(Draw(), testing::IsEmpty());
    MoveTo(kElsewhere);
}

TEST_F(ToolTipTest, ItIsKeptInsideTheWindowWithItsBackground)
{
    // The text is 100 x 20. At (10, -5) centring would put it at -40, so it moves to the edge, or
    // to (3, 4) with room for the background. On the far side the limits are 400 - 100 and 300 -
    // 20, less 5 and 6 for the background.
    const struct
    {
        Point At;
        Vector2 Plain;
        Vector2 WithBackground;
    } cases[] = {
        {{200, 100}, {150, 100}, {150, 100}},
        {{10, -5}, {0, 0}, {3, 4}},
        {{390, 295}, {300, 280}, {295, 274}},
    };
    for (const auto& [at, plain, withBackground] : cases)
    {
        Show();
        m_Window->ShowToolTip(at, u"0123456789");
        EXPECT_EQ(Label().GetPosition(), plain);

        ShowWithBackground();
        m_Window->ShowToolTip(at, u"0123456789");
        Advance();
        EXPECT_EQ(Label().GetPosition(), withBackground);
        // The fraction of the left inset is cut off: -3.9 adds 3, so the width is 3 + 100 + 5 =
        // 108.
        EXPECT_EQ(GetRect(*m_Window->GetToolTip().GetBackground()),
                  RectF(withBackground.X - 3, withBackground.Y - 4, 108, 30));
    }
}

TEST_F(ToolTipTest, JustificationNeedsABackgroundAndDefaultsToCentred)
{
    using namespace graphics;
    const std::pair<std::string, uint32_t> cases[] = {{"bottom right", TextAlignRight | TextAlignBottom},
                                                      {"left", TextAlignLeft | TextAlignVCenter},
                                                      {"none", TextAlignCenter | TextAlignVCenter}};
    for (const auto& [words, flags] : cases)
    {
        ShowWithBackground("label_justification='" + words + "'");
        EXPECT_EQ(Label().GetAlignmentFlags(), flags) << words;
    }

    // Without a background the same justification is ignored.
    Show("label_template='fixed' label_justification='bottom right'");
    EXPECT_EQ(Label().GetAlignmentFlags(), TextAlignCenter | TextAlignTop);
}

TEST_F(ToolTipTest, AMultiLineToolTipWrapsAtTheTemplatesWidthInItsColours)
{
    ShowWithBackground("multi_string_flag='true' label_width='50' tool_tip_color='#255 255 0 255' "
                       "tool_tip_bkcolor='#255 10 20 30'");
    m_Window->ShowToolTip({200, 100}, u"aaa bbb ccc");
    Advance();
    // Two words and their space need 70, more than 50, so the text takes three lines of 20.
    EXPECT_EQ(GetRect(Label()), RectF(175, 100, 50, 60));

    std::vector<Color> tints;
    for (const test::DrawnQuad& quad : Draw())
        tints.push_back(quad.Tint);
    // This drops neighbours of equal tint and no others, so the order of drawing stays visible.
    tints.erase(std::unique(tints.begin(), tints.end()), tints.end());
    EXPECT_THAT(tints, ElementsAre(Color(), Color(10, 0, 30), Color(255, 0, 255))) << "image, fill, glyphs";
}

} // namespace
} // namespace nf::gui
