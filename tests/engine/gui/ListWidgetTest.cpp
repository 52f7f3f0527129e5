/*
 * Shows a list widget loaded from XML, drives it with the pointer, the wheel or direct calls, and
 * checks its lines, selection, scroll bar, events and sounds. ShowList builds the page and clears
 * the events of loading, so a test that then takes events sees what it caused itself. What is
 * drawn is read back as quads, whose tint tells the state of a line and whose bounds tell its
 * place. The geometry of most expectations follows from the insets and the bar thickness declared
 * at the top.
 */
#include "engine/gui/ListWidget.h"

#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The same values stand in the template that ShowList writes. They differ from each other so that
// a tint identifies the state a line was drawn in.
constexpr Color kText(1, 1, 1);
constexpr Color kSelected(2, 2, 2);
constexpr Color kHovered(3, 3, 3);
constexpr Color kSelection(4, 4, 4);

// A test that passes its own look has to repeat the font, because without one the list takes no
// lines.
constexpr char kWithBar[] = "font='fixed' scroll_template='bar'";
constexpr char kInsets[] = "<insets left='4' top='6' right='8' bottom='10'/>";

// The list is 200 wide with a bar of 16, and has room for five lines of 20 between insets of 6 and 10.
class ListWidgetTest : public test::CGuiTest
{
protected:
    ListWidgetTest()
    {
        test::DeclareImage("back", 30, 30);
        // Four cells of 16 lie side by side, and the bar comes out 16 thick, not 64.
        test::DeclareImage("strip", 4 * 16, 16);
    }

    /// The lines read "a", "b" and so on.
    CListWidget& ShowList(int lineCount, const std::string& attributes = "width='200'",
                          const std::string& look = kWithBar, const std::string& sections = kInsets)
    {
        // The note is no <string>, so line counts equal to lineCount also show that other tags are
        // passed over.
        std::string strings = "<note text='skipped'/>";
        for (char letter = 'a'; letter < 'a' + lineCount; ++letter)
            strings += std::string("<string text='") + letter + "'/>";

        ShowWidgets("<list_widget id='l' list_template='t' " + attributes + "><strings>" + strings +
                        "</strings></list_widget>",
                    "<scroll_template id='bar' thumb_image='strip' top_image='strip' bottom_image='strip'/>"
                    "<list_template id='t' background='back' sound_on_select='pick' color_text_normal='#255 1 1 1' "
                    "color_text_selected='#255 2 2 2' color_text_over='#255 3 3 3' color_selection='#255 4 4 4' " +
                        look + ">" + sections + "</list_template>");
        TakeEvents();
        return Find<CListWidget>("l");
    }

    /// The middle of a row on the screen.
    static Point Row(int row) { return {100, 16 + 20 * row}; }

    // The bar is the first child and the background the last, and both helpers depend on that
    // order. The cast throws if the first child is something else.
    CScrollWidget& GetBar() { return dynamic_cast<CScrollWidget&>(*Find("l").GetChildren().front()); }
    const CWidget& GetBackground() { return *Find("l").GetChildren().back(); }

    /// Of the lines that can be seen.
    std::vector<Color> DrawLineColors()
    {
        std::vector<Color> colors;
        for (const test::DrawnQuad& quad : Draw())
        {
            // Glyphs are told from other quads by the font's texture. The result holds one colour
            // per line because the lines are single letters; a longer text would add a colour for
            // each glyph.
            if (quad.Texture == test::GetFont().GetTexture()->GetTexture()->GetDeviceTexture())
                colors.push_back(quad.Tint);
        }
        return colors;
    }
};

TEST_F(ListWidgetTest, TheBarAppearsOnceTheLinesFillTheList)
{
    // Five lines of 20 fill the room of 100 exactly, and that already brings the bar. The height
    // stays 116 even for an empty list, and showing the bar takes its 16 from the background, 200
    // - 16 = 184.
    for (const auto& [lineCount, barIsShown] : {std::pair(0, false), {4, false}, {5, true}, {9, true}})
    {
        SCOPED_TRACE(lineCount);
        const CListWidget& list = ShowList(lineCount);
        EXPECT_EQ(list.GetLineCount(), lineCount);
        EXPECT_EQ(list.GetSelected(), lineCount > 0 ? 0 : CListWidget::kNoLine);
        EXPECT_EQ(list.GetSize(), Vector2(200, 116));
        EXPECT_EQ(GetBar().GetFlags(), barIsShown ? 0 : kWidgetStowed);
        EXPECT_EQ(test::GetRect(GetBar()), RectF(184, 0, 16, 116));
        EXPECT_EQ(test::GetRect(GetBackground()), RectF(0, 0, barIsShown ? 184 : 200, 116));
        if (barIsShown)
        {
            // The bar counts in lines, not pixels.
            EXPECT_EQ(Vector2(GetBar().GetRange(), GetBar().GetPage()), Vector2(lineCount, 5));
        }
    }
}

TEST_F(ListWidgetTest, LinesAreLaidOutByInsetsAndJustification)
{
    // The label insets enlarge a line to 2 + 20 + 8 = 30, so three lines and the list insets make
    // 3 * 30 + 6 + 10 = 106.
    const std::string sections = std::string(kInsets) + "<label_insets left='1' top='2' right='3' bottom='8'/>";
    const struct
    {
        const char* Justification;
        float X;
    } cases[] = {{"left", 5}, {"right top", 179}, {"", 92}};
    // Text may lie from 4 + 1 = 5 to 200 - 8 - 3 = 189, there being no bar. A glyph of 10
    // therefore starts at 5 on the left, at 179 on the right, and at 92 when centred, which is
    // what an empty justification gives.
    for (const auto& [justification, x] : cases)
    {
        SCOPED_TRACE(justification);
        CListWidget& list = ShowList(1, "width='200' list_height='3'",
                                     std::string("font='fixed' justification='") + justification + "'", sections);
        list.AddLine(u"b");
        EXPECT_EQ(list.GetSize(), Vector2(200, 106));
        EXPECT_THAT(DrawGlyphs(), ElementsAre(RectF(x, 8, 10, 20), RectF(x, 38, 10, 20)));
        EXPECT_THAT(DrawLineColors(), ElementsAre(kSelected, kText));
    }
}

TEST_F(ListWidgetTest, AClickSelectsTheLineThatIsDrawnUnderIt)
{
    // This equals the selected='3' given to ShowList, so an untouched selection still reads 3.
    constexpr int kUnchanged = 3;
    const struct
    {
        Point At;
        int Selected;
        bool Announced;
    } cases[] = {
        {{100, 6}, 2, true},
        {{4, 25}, 2, true},
        {{183, 26}, kUnchanged, true},
        {{100, 105}, 6, true},
        {{100, 5}, kUnchanged, false},
        {{100, 106}, kUnchanged, false},
        {{184, 50}, kUnchanged, false},
    };
    for (const auto& [at, selected, announced] : cases)
    {
        SCOPED_TRACE(testing::PrintToString(at));
        CListWidget& list = ShowList(9, "width='200' selected='3'");
        list.SetScrollPosition(2);
        Click(at);
        const std::vector<std::string> events = TakeEvents();
        EXPECT_EQ(list.GetSelected(), selected);
        EXPECT_EQ(std::count(events.begin(), events.end(), "line_selected l"), announced ? 1 : 0);
        EXPECT_EQ(TakeSounds(), std::vector<std::string>(announced ? 1 : 0, "pick"));
    }
}

TEST_F(ListWidgetTest, TheHoverColourWinsAndLeavesWithThePointer)
{
    CListWidget& list = ShowList(3);
    MoveTo(Row(1));
    EXPECT_THAT(DrawLineColors(), ElementsAre(kSelected, kHovered, kText));
    MoveTo(Row(0));
    EXPECT_THAT(DrawLineColors(), ElementsAre(kHovered, kText, kText));
    MoveTo({500, 16});
    EXPECT_THAT(DrawLineColors(), ElementsAre(kSelected, kText, kText));

    MoveTo(Row(2));
    // The pointer rests where c was. Once b is gone, c moves up a row and keeps the hover colour,
    // so hovering belongs to the line and not to the row.
    list.RemoveLine(1);
    EXPECT_THAT(DrawLineColors(), ElementsAre(kSelected, kHovered));
    // This removes the hovered line itself. The new line takes over its index but must not inherit
    // its hover.
    list.RemoveLine(1);
    list.AddLine(u"z");
    list.SetSelected(0, false);
    EXPECT_THAT(DrawLineColors(), ElementsAre(kSelected, kText));
}

TEST_F(ListWidgetTest, TheWheelAndTheBarScrollByLinesInsideTheClip)
{
    const CListWidget& list = ShowList(9, "width='200' selected='3'");
    TurnWheel(Row(0), -2);
    EXPECT_THAT(TakeEvents(), ElementsAre("value_changed t")) << "the bar is loaded from the template, and has its id";
    EXPECT_THAT(DrawLineColors(), ElementsAre(kText, kSelected, kText, kText, kText));

    std::vector<test::DrawnQuad> selection = Draw();
    std::erase_if(selection, [](const test::DrawnQuad& quad) { return quad.Tint != kSelection; });
    ASSERT_THAT(selection, Not(IsEmpty()));
    // The second row starts at 6 + 20 = 26, and 200 - 16 - 4 - 8 leaves a width of 172.
    EXPECT_EQ(selection.front().Bounds, RectF(4, 26, 172, 20));

    // The point lies on the button at the lower end of the bar, which steps by one line.
    Click({190, 110});
    EXPECT_EQ(list.GetScrollPosition(), 3);
    TurnWheel(Row(0), -9);
    // Nine lines with five in view allow 4 as the last position, however far the wheel is turned.
    EXPECT_EQ(list.GetScrollPosition(), 4);
    TurnWheel(Row(0), 9);
    EXPECT_EQ(list.GetScrollPosition(), 0);
}

TEST_F(ListWidgetTest, TheViewStaysInPlaceAndInRangeAsLinesComeAndGo)
{
    CListWidget& list = ShowList(9);
    list.SetScrollPosition(4);
    list.AddLine(u"j");
    // Adding a line does not scroll to it, even when the view was at the end.
    EXPECT_EQ(GetBar().GetValue(), 4);

    for (int i = 0; i < 3; ++i)
        list.RemoveLine(1);
    // Seven lines remain, so the old position 4 is cut to 7 - 5 = 2.
    EXPECT_EQ(GetBar().GetValue(), 2);

    // All seven lines fit: none may stay scrolled away under the hidden bar, or be scrolled away by the wheel.
    list.SetSize(200, 300);
    TurnWheel(Row(0), -1);
    EXPECT_EQ(GetBar().GetFlags(), kWidgetStowed);
    EXPECT_EQ(DrawGlyphs().size(), 7u);
    EXPECT_EQ(DrawGlyphs().front().Y, 6);
}

TEST_F(ListWidgetTest, RemovingALineMovesTheSelectionAlong)
{
    const struct
    {
        int Removed;
        int Selected;
        const char16_t* SelectedText;
        bool Announced;
    } cases[] = {
        {0, 0, u"b", true},   {1, CListWidget::kNoLine, u"", true}, {2, 1, u"b", false}, {3, 1, u"b", false},
        {-1, 1, u"b", false},
    };
    for (const auto& [removed, selected, text, announced] : cases)
    {
        SCOPED_TRACE(removed);
        CListWidget& list = ShowList(3, "selected='1'", "font='fixed'");
        list.RemoveLine(removed);
        EXPECT_EQ(list.GetLineCount(), removed >= 0 && removed < 3 ? 2 : 3);
        EXPECT_EQ(list.GetSelected(), selected);
        EXPECT_EQ(list.GetLineText(selected), text);
        EXPECT_EQ(TakeEvents(), std::vector<std::string>(announced ? 1 : 0, "line_selected l"));
    }
}

TEST_F(ListWidgetTest, TheSelectionAlwaysNamesALineOrNone)
{
    CListWidget& list = ShowList(3, "selected='2'");
    // An index past the end is ignored and stays silent in spite of the true, whereas a negative
    // one clears the selection.
    list.SetSelected(3, true);
    EXPECT_EQ(list.GetSelected(), 2);
    list.SetSelected(-7, false);
    EXPECT_EQ(list.GetSelected(), CListWidget::kNoLine);

    list.SetSelected(2, false);
    // Clearing drops the selection without announcing it.
    list.Clear();
    EXPECT_EQ(list.GetSelected(), CListWidget::kNoLine);
    EXPECT_THAT(TakeEvents(), Not(Contains("line_selected l")));
}

TEST_F(ListWidgetTest, LinesAreFoundAndRenamedAndWidenThePreferredSize)
{
    CListWidget& list = ShowList(3);
    const float narrow = list.GetPreferredSize().X;
    list.SetLineText(2, u"b");
    list.SetLineText(0, u"longer");
    list.SetLineText(3, u"nowhere");
    EXPECT_EQ(list.FindLine(u"b"), 1);
    EXPECT_EQ(list.FindLine(u"nowhere"), CListWidget::kNoLine);
    // The widest line counts: it grew from one glyph of 10 to six, 60 - 10 = 50.
    EXPECT_EQ(list.GetPreferredSize().X, narrow + 50);
}

TEST_F(ListWidgetTest, AMissingFontOrLinesWithoutHeightLeaveTheBarAway)
{
    EXPECT_EQ(ShowList(9, "", "scroll_template='bar'").GetLineCount(), 0);
    EXPECT_EQ(GetBar().GetFlags(), kWidgetStowed);

    // The bottom inset of -20 cancels the 20 of the font and gives lines of height 0. No row can
    // be hit then, so the click makes no sound, and the nine lines need no bar.
    const CListWidget& flat = ShowList(9, "", kWithBar, "<label_insets bottom='-20'/>");
    Click({10, 0});
    EXPECT_EQ(flat.GetLineCount(), 9);
    EXPECT_EQ(GetBar().GetFlags(), kWidgetStowed);
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(ListWidgetTest, AListBuiltInCodeHasItsBarBesideTheBackground)
{
    BuildContent();
    const auto strip = graphics::CSprite::CreateByName("strip");
    const auto bar = MakeRef<CScrollWidget>(graphics::CSprite(), strip, strip, strip, true);
    const auto list = MakeRef<CListWidget>(graphics::CSprite::CreateByName("back"), bar, &test::GetFont());
    // The width is the background's 30 plus the bar's 16, while the height comes from the bar,
    // which is taller than the background.
    EXPECT_EQ(list->GetSize(), Vector2(46, 48));

    for (const char16_t* text : {u"a", u"b", u"c"})
        list->AddLine(text);
    // Three lines of 20 need 60 and exceed the 48, so the bar is no longer stowed.
    EXPECT_EQ(bar->GetFlags(), 0u);
    EXPECT_EQ(test::GetRect(*bar), RectF(30, 0, 16, 48));
}

} // namespace
} // namespace nf::gui
