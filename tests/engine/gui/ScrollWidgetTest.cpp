/*
 * Runs the scroll bar tests once upright and once lying, with positions given along and across the
 * bar so that one set of numbers serves both. At and Span turn these into screen points and
 * rectangles, and ShowBar loads a fresh bar with the matching orientation. Tests then press, drag
 * or turn the wheel and compare the value, the place of the parts, the events and the sounds.
 */
#include "engine/gui/ScrollWidget.h"

#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Runs for both orientations. The bar is 16 thick and 232 long, with a track of 200 between buttons of 16; at the
// value 40 of range 100 and page 20 its thumb reaches from 96 to 136.
class ScrollWidgetTest : public test::CGuiTest, public testing::WithParamInterface<bool>
{
protected:
    // The order is that of the bar's children, as GetPart uses these values as indexes.
    enum Part
    {
        Increase,
        Decrease,
        Thumb,
        Track,
    };

    ScrollWidgetTest()
    {
        test::DeclareImage("track", 16, 16);
        // A quarter of the width gives a thumb 12 thick, thinner than the bar.
        test::DeclareImage("thumb", 4 * 12, 12);
        test::DeclareImage("arrow", 4 * 16, 16);
    }

    static bool IsVertical() { return GetParam(); }
    static Point At(int along, int across = 8) { return IsVertical() ? Point(across, along) : Point(along, across); }
    static RectF Span(int start, int length, int thickness = 16)
    {
        // Thinner parts are centred across the bar, so the thumb of 12 has a margin of 2. The
        // rectangle is built from two opposite corners, which lets At swap the axes.
        const int margin = (16 - thickness) / 2;
        return {Vector2(At(start, margin)), Vector2(At(start + length, margin + thickness))};
    }

    CScrollWidget& ShowBar(const std::string& attributes = "max_value='100' page_size='20' value='40'")
    {
        const std::string length = IsVertical() ? "height='232' " : "width='232' ";
        // Upright is the default, so the attribute is written just for the lying bar.
        const std::string orientation = IsVertical() ? "" : "vertical='false' ";
        ShowWidgets("<scroll_widget id='s' scroll_template='t' " + length + attributes + "/>",
                    "<scroll_template id='t' " + orientation +
                        "back_image='track' thumb_image='thumb' top_image='arrow' bottom_image='arrow' "
                        "sound_on_drag_and_drop='drag' sound_on_button_press='step' sound_on_set_value='page'/>");
        return Find<CScrollWidget>("s");
    }

    RectF GetPart(Part part) { return test::GetRect(*Find("s").GetChildren().at(part)); }

    /// Leaves out what the bar passes on from its buttons.
    size_t TakeValueChanges()
    {
        const std::vector<std::string> events = TakeEvents();
        return std::count(events.begin(), events.end(), "value_changed s");
    }
};

INSTANTIATE_TEST_SUITE_P(, ScrollWidgetTest, testing::Bool(),
                         [](const auto& run) { return run.param ? "Vertical" : "Horizontal"; });

TEST_P(ScrollWidgetTest, ThePartsFollowTheLengthAndTheThicknessStays)
{
    CScrollWidget& bar = ShowBar();
    EXPECT_EQ(bar.GetPreferredSize(), Vector2(At(48, 16)));

    // A thickness of 0 is asked for on purpose; the bar has to keep its 16.
    const Vector2 longer(At(332, 0));
    bar.SetSize(longer.X, longer.Y);
    EXPECT_EQ(test::GetRect(bar), Span(0, 332));
    EXPECT_EQ(bar.GetChildren().size(), 4u);
    EXPECT_EQ(GetPart(Decrease), Span(0, 16));
    EXPECT_EQ(GetPart(Track), Span(16, 300));
    // The track is 332 - 32 = 300 long. The thumb takes 300 * 20 / 100 = 60 of it and starts at 16
    // + 300 * 40 / 100 = 136.
    EXPECT_EQ(GetPart(Thumb), Span(136, 60, 12));
    EXPECT_EQ(GetPart(Increase), Span(316, 16));
}

TEST_P(ScrollWidgetTest, RangePageAndValueAreLimited)
{
    const struct
    {
        const char* Attributes;
        float Value;
        int ThumbStart;
        int ThumbLength;
    } cases[] = {
        {"max_value='100' page_size='20' value='95'", 80, 176, 40},
        {"max_value='100' page_size='30' value='-5'", 0, 16, 60},
        {"max_value='100' page_size='500' value='5'", 0, 16, 200},
        {"max_value='3' page_size='0'", 0, 16, 67},
        {"max_value='-3' value='1'", 0, 16, 200},
        {"max_value='nan' page_size='nan' value='nan'", 0, 16, 200},
    };
    // The value ends at range minus page, so 95 becomes 100 - 20 = 80. A page of 500 is cut to the
    // range and fills the track, and a page of 0 in a range of 3 still gives a thumb of a third,
    // 67. A negative or NaN range acts as an empty one.
    for (const auto& [attributes, value, thumbStart, thumbLength] : cases)
    {
        SCOPED_TRACE(attributes);
        EXPECT_EQ(ShowBar(attributes).GetValue(), value);
        EXPECT_EQ(GetPart(Thumb), Span(thumbStart, thumbLength, 12));
    }
}

TEST_P(ScrollWidgetTest, ANewRangeScalesTheValueSilentlyWhileNewContentKeepsAndAnnouncesIt)
{
    CScrollWidget& bar = ShowBar();
    bar.SetRange(200);
    EXPECT_EQ(bar.GetValue(), 80);
    bar.SetRange(10);
    // The value is scaled, 80 * 10 / 200 = 4, but not limited anew: the page now takes the whole
    // range, and 4 stays.
    EXPECT_EQ(bar.GetValue(), 4);
    EXPECT_EQ(bar.GetPage(), 10);
    EXPECT_THAT(TakeEvents(), IsEmpty());

    bar.SetContent(50, 5);
    EXPECT_EQ(bar.GetValue(), 4);
    bar.SetContent(8, 5);
    // SetContent does limit it, to 8 - 5 = 3.
    EXPECT_EQ(bar.GetValue(), 3);
    // Both calls announce, including the first, which left the value at 4.
    EXPECT_EQ(TakeValueChanges(), 2u);
}

TEST_P(ScrollWidgetTest, AClickPagesOnTheTrackAndStepsOnTheButtons)
{
    const struct
    {
        const char* Case;
        int From;
        int To;
        float Value;
        std::vector<std::string> Sounds;
    } cases[] = {
        {"start of the track", 16, 16, 20, {"page"}},
        {"before the thumb", 95, 95, 20, {"page"}},
        {"after the thumb", 136, 136, 60, {"page"}},
        {"decrease", 8, 8, 37, {"step"}},
        {"increase", 224, 224, 43, {"step"}},
        {"released outside", 224, 400, 40, {}},
        {"released on the other button", 224, 8, 40, {}},
    };
    // The thumb covers 96 to 135, so 95 and 136 are the nearest points that page, by 20 each way.
    // A button steps by 3, and only if it is released on the button that was pressed.
    for (const auto& [name, from, to, value, sounds] : cases)
    {
        SCOPED_TRACE(name);
        const CScrollWidget& bar = ShowBar("max_value='100' page_size='20' value='40' button_value='3'");
        Drag(At(from), At(to));
        EXPECT_EQ(bar.GetValue(), value);
        // The number of sounds doubles as the number of expected changes.
        EXPECT_EQ(TakeValueChanges(), sounds.size());
        EXPECT_EQ(TakeSounds(), sounds);
    }
}

TEST_P(ScrollWidgetTest, TheThumbStaysUnderThePointerEvenOutsideTheBar)
{
    const CScrollWidget& bar = ShowBar();
    // The thumb is held 4 from its start, and this distance is kept: with the pointer at 120 it
    // starts at 116. Moving by 20 on a track of 200 changes the value by 10.
    Press(At(100));
    EXPECT_THAT(TakeSounds(), ElementsAre("drag"));

    MoveTo(At(700, 300));
    EXPECT_EQ(bar.GetValue(), 80);
    MoveTo(At(120, 300));
    EXPECT_EQ(bar.GetValue(), 50);
    EXPECT_EQ(GetPart(Thumb), Span(116, 40, 12));

    Release(At(120));
    MoveTo(At(50));
    EXPECT_EQ(bar.GetValue(), 50);
    // This is a second sound, as the first was already taken; the moves do not add one each.
    EXPECT_THAT(TakeSounds(), ElementsAre("drag"));
}

TEST_P(ScrollWidgetTest, ADoubleClickGrabsTheThumbWhereItIsAndALostCaptureLetsGo)
{
    const CScrollWidget& bar = ShowBar();
    // The click pages to 60 and brings the thumb to 136, so 170 now lies on it. The double click
    // stands for the second press, and 2 further along makes 61.
    Click(At(170));
    m_WindowManager.OnMouseDoubleClick(At(170), 0);
    MoveTo(At(172));
    EXPECT_EQ(bar.GetValue(), 61);

    m_WindowManager.OnCaptureLost();
    MoveTo(At(50));
    EXPECT_EQ(bar.GetValue(), 61);
}

TEST_P(ScrollWidgetTest, AThumbThatFillsTheTrackCannotBeDragged)
{
    ShowBar("max_value='10' page_size='10'");
    // Page and range are equal, which leaves the thumb no way to go.
    Drag(At(100), At(150));
    EXPECT_EQ(TakeValueChanges(), 0u);
}

TEST_P(ScrollWidgetTest, TheWheelScrollsBackWhenTurnedAway)
{
    const CScrollWidget& bar = ShowBar("max_value='100' page_size='20' value='40' mouse_wheel_k='5'");
    TurnWheel(At(100), 1);
    EXPECT_EQ(bar.GetValue(), 35);
    TurnWheel(At(30), -2);
    // This point is beyond the bar, so of the two turns just the one at 30 counts: 35 + 2 * 5 =
    // 45.
    TurnWheel(At(400), -2);
    EXPECT_EQ(bar.GetValue(), 45);
}

} // namespace
} // namespace nf::gui
