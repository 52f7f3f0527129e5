/*
 * Presses, drags and resizes a horizontal slider and checks its value, the place of its thumb, its
 * events and its sounds. ShowSlider loads it from a template with insets, and one test builds it
 * in code without them. The value runs from 0 to 1 over the way the thumb can travel, so most
 * expected numbers follow from the width, the insets and the thumb of 20.
 */
#include "engine/gui/SliderWidget.h"

#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// The slider is 140 by 30, its thumb lies at y 5 to 25, and the middle of the thumb runs from x 15 to 115.
class SliderWidgetTest : public test::CGuiTest
{
protected:
    SliderWidgetTest()
    {
        test::DeclareImage("track", 60, 30);
        test::DeclareImage("thin_track", 60, 10);
        test::DeclareImage("thumb", 20, 20);
    }

    // With a width of 140 the thumb's left edge runs from 5 to 140 - 15 - 20 = 105, a way of 100,
    // so one pixel is worth 0.01.
    CSliderWidget& ShowSlider(const std::string& attributes = "width='140' value='0.5'",
                              const std::string& track = "track")
    {
        ShowWidgets("<slider_widget id='s' slider_template='t' " + attributes + "/>",
                    "<slider_template id='t' thumb_image='thumb' sound='tick' slider_image='" + track +
                        "'><insets left='5' right='15'/></slider_template>");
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
    // A value of 0.25 puts the thumb at 5 + 0.25 * 100 = 30. NaN is stored as 0.
    for (const auto& [given, stored, thumbX] : cases)
    {
        SCOPED_TRACE(given);
        slider.SetValue(given, false);
        EXPECT_EQ(slider.GetValue(), stored);
        EXPECT_THAT(DrawRects("thumb"), ElementsAre(RectF(thumbX, 5, 20, 20)));
    }
    EXPECT_THAT(TakeEvents(), IsEmpty());

    // The value is 0 already from the last case, so an unchanged value is announced too when asked
    // for.
    slider.SetValue(0, true);
    EXPECT_THAT(TakeEvents(), ElementsAre("value_changed s"));
}

TEST_F(SliderWidgetTest, ResizingStretchesTheTrackAndKeepsTheHeight)
{
    CSliderWidget& slider = ShowSlider();
    slider.SetSize(240, 99);
    EXPECT_EQ(slider.GetSize(), Vector2(240, 30));
    ASSERT_EQ(slider.GetChildren().size(), 2u);
    // The way is now 240 - 5 - 15 - 20 = 200, and the value 0.5 puts the thumb at 105. The thumb
    // is the first child, the track the second.
    EXPECT_EQ(test::GetRect(*slider.GetChildren()[0]), RectF(105, 5, 20, 20));
    EXPECT_EQ(test::GetRect(*slider.GetChildren()[1]), RectF(0, 0, 240, 30));
}

TEST_F(SliderWidgetTest, ALoadedThumbIsCentredOnTheTracksOwnHeight)
{
    const CSliderWidget& slider = ShowSlider("width='140'", "thin_track");
    EXPECT_EQ(slider.GetSize(), Vector2(140, 20));
    // The thumb's y comes from the image's height of 10, (10 - 20) / 2 = -5, although the slider
    // and its track are 20 high.
    EXPECT_EQ(test::GetRect(*slider.GetChildren().front()), RectF(5, -5, 20, 20));
    EXPECT_EQ(test::GetRect(*slider.GetChildren().back()), RectF(0, 0, 140, 20));
}

TEST_F(SliderWidgetTest, BuiltInCodeAThinTrackIsCentredAndTakesPressesOnlyOnItself)
{
    using graphics::CSprite;
    CBaseWindow& window = ShowWidgets("");
    const auto slider = MakeRef<CSliderWidget>(CSprite::CreateByName("thin_track"), CSprite::CreateByName("thumb"));
    window.AddChild(slider);
    EXPECT_THAT(DrawRects("thumb"), ElementsAre(RectF(0, 0, 20, 20)));
    EXPECT_THAT(DrawRects("thin_track"), ElementsAre(RectF(0, 5, 60, 10)));

    // The track covers y 5 to 14, so these two clicks pass just above and just below it.
    Click({40, 4});
    Click({40, 15});
    EXPECT_EQ(slider->GetValue(), 0);
    Click({40, 5});
    // Without insets the middle of the thumb runs from 10 to 50, and (40 - 10) / 40 = 0.75.
    EXPECT_EQ(slider->GetValue(), 0.75f);
}

TEST_F(SliderWidgetTest, APressOnTheTrackBringsTheThumbThereWithoutADrag)
{
    const struct
    {
        Point At;
        float Value;
    } cases[] = {{{0, 0}, 0}, {{15, 15}, 0}, {{40, 29}, 0.25f}, {{60, 4}, 0.45f}, {{115, 15}, 1}, {{139, 15}, 1}};
    // Values follow from (x - 15) / 100, limited at both ends. The point {60, 4} is within the
    // thumb's columns but one pixel above it, and so still counts as the track. The drag on to 90
    // must not change what the press has set.
    for (const auto& [at, value] : cases)
    {
        SCOPED_TRACE(testing::PrintToString(at));
        const CSliderWidget& slider = ShowSlider();
        Drag(at, {90, 15});
        EXPECT_EQ(slider.GetValue(), value);
        EXPECT_THAT(TakeEvents(), ElementsAre("value_changed s"));
        EXPECT_THAT(TakeSounds(), ElementsAre("tick"));
    }
}

TEST_F(SliderWidgetTest, TheThumbIsDraggedUntilAReleaseAnywhere)
{
    const CSliderWidget& slider = ShowSlider();
    // The press is near the thumb's left edge and moves nothing yet. On the first move the middle
    // jumps to the pointer, (90 - 15) / 100 = 0.75, so the grip is not kept.
    Press({57, 5});
    EXPECT_EQ(slider.GetValue(), 0.5f);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(TakeSounds(), ElementsAre("tick"));

    MoveTo({90, 400});
    EXPECT_EQ(slider.GetValue(), 0.75f);
    // The release sets the value once more, to 0.25, and gives the second event; the move after it
    // is ignored.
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
    // 40 - 5 - 15 - 20 leaves a way of 0, so a position cannot be turned into a fraction and the
    // value is 0.
    slider.SetSize(40, 30);
    Click({35, 15});
    EXPECT_EQ(slider.GetValue(), 0);
}

} // namespace
} // namespace nf::gui
