#include "engine/gui/SliderWidget.h"

#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// The slider is 140 by 30, its track lies at y 10 to 20, and the middle of its thumb runs from x 15 to 115.
class SliderWidgetTest : public test::CGuiTest
{
protected:
    SliderWidgetTest()
    {
        test::DeclareImage("track", 60, 10);
        test::DeclareImage("thumb", 20, 30);
    }

    CSliderWidget& ShowSlider(const std::string& attributes = "width='140' value='0.5'")
    {
        ShowWidgets("<slider_widget id='s' slider_template='t' " + attributes + "/>",
                    "<slider_template id='t' slider_image='track' thumb_image='thumb' sound='tick'>"
                    "<insets left='5' right='15'/></slider_template>");
        return Find<CSliderWidget>("s");
    }
};

TEST_F(SliderWidgetTest, TheValueIsLimitedAndPlacesTheThumbBetweenTheInsets)
{
    CSliderWidget& slider = ShowSlider();
    const struct
    {
        float Given;
        float Stored;
        float ThumbX;
    } cases[] = {{0.25f, 0.25f, 30}, {1.5f, 1, 105}, {-1, 0, 5}, {NAN, 0, 5}};
    for (const auto& [given, stored, thumbX] : cases)
    {
        SCOPED_TRACE(given);
        slider.SetValue(given, false);
        EXPECT_EQ(slider.GetValue(), stored);
        EXPECT_THAT(DrawRects("thumb"), ElementsAre(RectF(thumbX, 0, 20, 30)));
    }
    EXPECT_THAT(TakeEvents(), IsEmpty());

    slider.SetValue(0, true);
    EXPECT_THAT(TakeEvents(), ElementsAre("value_changed s"));
}

TEST_F(SliderWidgetTest, ResizingStretchesTheTrackAndKeepsTheHeight)
{
    CSliderWidget& slider = ShowSlider();
    slider.SetSize(240, 99);
    EXPECT_EQ(slider.GetSize(), Vector2(240, 30));
    ASSERT_EQ(slider.GetChildren().size(), 2u);
    EXPECT_EQ(test::GetRect(*slider.GetChildren()[0]), RectF(105, 0, 20, 30));
    EXPECT_EQ(test::GetRect(*slider.GetChildren()[1]), RectF(0, 10, 240, 10));
}

TEST_F(SliderWidgetTest, APressOnTheTrackBringsTheThumbThereWithoutADrag)
{
    const struct
    {
        Point At;
        float Value;
        size_t Reactions;
    } cases[] = {
        {{0, 10}, 0, 1},   {{15, 15}, 0, 1},   {{40, 19}, 0.25f, 1}, {{115, 15}, 1, 1},
        {{139, 15}, 1, 1}, {{40, 9}, 0.5f, 0}, {{40, 20}, 0.5f, 0},
    };
    for (const auto& [at, value, reactions] : cases)
    {
        SCOPED_TRACE(testing::PrintToString(at));
        const CSliderWidget& slider = ShowSlider();
        Drag(at, {90, 15});
        EXPECT_EQ(slider.GetValue(), value);
        EXPECT_EQ(TakeEvents().size(), reactions);
        EXPECT_EQ(TakeSounds().size(), reactions);
    }
}

TEST_F(SliderWidgetTest, TheThumbIsDraggedUntilAReleaseAnywhere)
{
    const CSliderWidget& slider = ShowSlider();
    Press({57, 2});
    EXPECT_EQ(slider.GetValue(), 0.5f);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(TakeSounds(), ElementsAre("tick"));

    MoveTo({90, 400});
    EXPECT_EQ(slider.GetValue(), 0.75f);
    Release({40, 400});
    MoveTo({90, 15});
    EXPECT_EQ(slider.GetValue(), 0.25f);
    EXPECT_THAT(TakeEvents(), ElementsAre("value_changed s", "value_changed s"));
    EXPECT_THAT(TakeSounds(), ElementsAre("tick"));
}

TEST_F(SliderWidgetTest, ADragEndsWhenTheCaptureIsLost)
{
    const CSliderWidget& slider = ShowSlider();
    Press({65, 15});
    m_WindowManager.OnCaptureLost();
    MoveTo({90, 15});
    EXPECT_EQ(slider.GetValue(), 0.5f);
}

TEST_F(SliderWidgetTest, AThumbWithoutRoomGivesZeroEverywhere)
{
    CSliderWidget& slider = ShowSlider();
    slider.SetSize(40, 30);
    Click({35, 15});
    EXPECT_EQ(slider.GetValue(), 0);
}

} // namespace
} // namespace nf::gui
