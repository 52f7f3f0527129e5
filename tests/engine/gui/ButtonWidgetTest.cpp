/*
 * Checks the button: the looks cut from its image strip, its reaction to the pointer, its fades,
 * its size and its hit area. Tests build a button from a template and a widget description, drive
 * it through pointer calls, let time pass, and then compare visible looks, events and sounds. The
 * strip is 400 by 50, so with four looks the start of a look's source rectangle tells which one is
 * shown. Taking events or sounds empties the record, so each check covers only what came since the
 * last one.
 */
#include "engine/gui/ButtonWidget.h"

#include "engine/graphics/TextureAlphaMasks.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/LabelWidget.h"
#include "tests/support/graphics/TextureBindumps.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using State = CButtonWidget::State;

// The button is 100 by 50 in most tests, so this point lies inside it and the next far outside.
constexpr Point kOn(10, 10);
constexpr Point kOff(500, 500);

// Where each look starts in the strip.
constexpr int kNormal = 0;
constexpr int kOver = 100;
constexpr int kPressed = 200;
constexpr int kDisabled = 300;

constexpr char kSounds[] = "image='strip' sound_on_over='over' sound_on_press='press' sound_on_disabled_press='no'";

class ButtonWidgetTest : public test::CGuiTest
{
protected:
    ButtonWidgetTest() { test::DeclareImage("strip", 400, 50); }

    CButtonWidget& ShowButton(const std::string& look = "image='strip'", const std::string& attributes = {})
    {
        ShowWidgets("<button_widget id='b' button_template='t' " + attributes + "/>",
                    "<button_template id='t' " + look + "/>");
        return Find<CButtonWidget>("b");
    }

    /// The looks that can be seen after that much more time, front first: where each starts, and its alpha.
    std::vector<std::pair<int, int>> LooksAfter(int milliseconds)
    {
        // Time has to pass before looking, since a look changes with the clock rather than at the
        // moment of the input.
        Advance(milliseconds);
        std::vector<std::pair<int, int>> looks;
        for (const WidgetPtr& child : Find("b").GetChildren())
        {
            // The label is a child too, and the cast leaves it out. Hidden images and those with
            // zero alpha do not count as seen.
            const auto* image = dynamic_cast<const CImageWidget*>(child.get());
            if (image && !image->HasAnyFlag(kWidgetHidden) && image->GetColor().A > 0)
                looks.emplace_back(image->GetSprite().GetSourceRect().X, image->GetColor().A);
        }
        return looks;
    }

    // The label stands in front of the looks, so this holds only for a button whose template names
    // a label.
    Color GetLabelColor() { return Find("b").GetChildren().front()->GetColor(); }
};

TEST_F(ButtonWidgetTest, TheStatesMaskSaysWhichLooksTheStripHolds)
{
    const struct
    {
        const char* Mask;
        int Count;
        // Indexed by look: normal, over, pressed, disabled. A look the strip lacks starts at 0,
        // like the normal one.
        std::array<int, 4> Starts;
    } cases[] = {
        {"", 4, {0, 100, 200, 300}},
        {"states_mask='np'", 2, {0, 0, 200, 0}},
        {"states_mask='dddon'", 3, {0, 133, 0, 266}},
        {"states_mask='xyz'", 4, {0, 100, 200, 300}},
        {"states_mask=''", 4, {0, 100, 200, 300}},
    };
    // Neither the order nor the repetition of letters matters: 'dddon' holds three looks, each 400
    // / 3 = 133 wide, with normal at 0, over at 133 and disabled at 266. A mask without a known
    // letter, such as 'xyz', counts as all four.
    for (const auto& [mask, count, starts] : cases)
    {
        SCOPED_TRACE(mask);
        const CButtonWidget& button = ShowButton(std::string("image='strip' ") + mask);
        // The size stays a quarter of the strip even when fewer, wider looks are cut from it.
        EXPECT_EQ(button.GetSize(), Vector2(100, 50));
        EXPECT_EQ(button.GetStateCount(), count);
        // The normal look comes first in each of these strips, so an over look that exists cannot
        // start at 0.
        EXPECT_EQ(button.HasState(CButtonWidget::kLookOver), starts[CButtonWidget::kLookOver] != 0);

        ASSERT_EQ(button.GetChildren().size(), starts.size());
        for (size_t look = 0; look < starts.size(); ++look)
        {
            const auto& image = dynamic_cast<const CImageWidget&>(*button.GetChildren()[look]);
            EXPECT_EQ(image.GetSprite().GetSourceRect(),
                      graphics::ShortRect::FromRect({starts[look], 0, 400 / count, 50}));
            EXPECT_EQ(image.GetSize(), Vector2(100, 50));
        }
    }
}

TEST_F(ButtonWidgetTest, ThePointerDrivesStateLooksEventsAndSounds)
{
    enum Action
    {
        Move,
        Down,
        Up,
    };
    using Names = std::vector<std::string>;
    const struct
    {
        const char* Step;
        Action Input;
        Point At;
        State Expected;
        int Look;
        // Steps that leave these out demand that nothing was sent or played.
        Names Events{};
        Names Sounds{};
    } steps[] = {
        {"away", Move, kOff, State::Idle, kNormal},
        {"enter", Move, kOn, State::Hovered, kOver, {"overed b"}, {"over"}},
        {"stay", Move, {99, 49}, State::Hovered, kOver},
        {"release without a press", Up, kOn, State::Hovered, kOver},
        {"press", Down, kOn, State::Pressed, kPressed},
        {"drag out", Move, kOff, State::Pressed, kOver},
        {"drag back", Move, kOn, State::Pressed, kPressed},
        {"release", Up, kOn, State::Hovered, kOver, {"pressed b"}, {"press"}},
        {"leave", Move, {100, 49}, State::Idle, kNormal, {"lost_over b"}},
        {"enter again", Move, kOn, State::Hovered, kOver, {"overed b"}, {"over"}},
        {"press again", Down, kOn, State::Pressed, kPressed},
        {"drag out again", Move, kOff, State::Pressed, kOver},
        {"release outside", Up, kOff, State::Idle, kNormal},
    };

    const CButtonWidget& button = ShowButton(kSounds);
    // The steps build on each other, so their order matters. The click sound and event come with
    // the release, not the press. A button held down stays Pressed outside its area but shows the
    // over look, and letting go there ends in Idle without any event. The points (99, 49) and
    // (100, 49) are the last pixel inside and the first one outside.
    for (const auto& [step, input, at, state, look, events, sounds] : steps)
    {
        SCOPED_TRACE(step);
        input == Move ? MoveTo(at) : input == Down ? Press(at) : Release(at);
        EXPECT_EQ(button.GetState(), state);
        EXPECT_THAT(LooksAfter(16), ElementsAre(Pair(look, 255)));
        EXPECT_EQ(TakeEvents(), events);
        EXPECT_EQ(TakeSounds(), sounds);
    }
}

TEST_F(ButtonWidgetTest, AnyMouseButtonAndBothHalvesOfADoubleClickFire)
{
    ShowButton();
    Click(kOn, MouseButton::Right);
    EXPECT_THAT(TakeEvents(), ElementsAre("overed b", "pressed b"));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), kCursorHand);

    // The pointer is already over the button, so no second "overed b" comes before the two
    // presses.
    DoubleClick(kOn);
    EXPECT_THAT(TakeEvents(), ElementsAre("pressed b", "pressed b"));
}

TEST_F(ButtonWidgetTest, APressEndsWithoutFiringWhenTheCaptureIsLost)
{
    ShowButton();
    MoveTo(kOn);
    Press(kOn);
    // Losing the capture drops the press and returns the button to its normal look, although the
    // pointer has not moved. The release that follows finds no press to finish.
    m_WindowManager.OnCaptureLost();
    EXPECT_THAT(LooksAfter(16), ElementsAre(Pair(kNormal, 255)));

    Release(kOn);
    EXPECT_THAT(TakeEvents(), ElementsAre("overed b"));
}

TEST_F(ButtonWidgetTest, TheCrossFadeTurnsRoundWhereItStandsAndTakesTheLabelAlong)
{
    ShowButton("image='strip' image_fade_time='200' label_template='fixed' color_normal='#255 200 0 0' "
               "color_over='#55 0 100 0'");
    EXPECT_THAT(LooksAfter(5000), ElementsAre(Pair(kNormal, 255)));
    EXPECT_EQ(GetLabelColor(), Color(255, 200, 0, 0));

    MoveTo(kOn);
    // After 100 of 200 ms the old look in front is half faded, 127 of 255, over the new one at
    // full alpha. The label is halfway as well: 255 to 55 gives 155, 200 to 0 gives 100, and 0 to
    // 100 gives 50.
    EXPECT_THAT(LooksAfter(100), ElementsAre(Pair(kNormal, 127), Pair(kOver, 255)));
    EXPECT_EQ(GetLabelColor(), Color(155, 100, 50, 0));

    MoveTo(kOff);
    // Turning back starts from the alpha reached so far: 50 ms add a quarter, which makes 191, and
    // another 50 ms complete it. A restarted fade would need the full 200 ms.
    EXPECT_THAT(LooksAfter(50), ElementsAre(Pair(kNormal, 191), Pair(kOver, 255)));
    EXPECT_THAT(LooksAfter(50), ElementsAre(Pair(kNormal, 255)));

    MoveTo(kOn);
    EXPECT_THAT(LooksAfter(5000), ElementsAre(Pair(kOver, 255)));
    EXPECT_EQ(GetLabelColor(), Color(55, 0, 100, 0));
}

TEST_F(ButtonWidgetTest, ADisabledButtonOnlyAnswersAReleaseWithItsSound)
{
    CButtonWidget& button =
        ShowButton(std::string(kSounds) + " label_template='fixed' color_disabled='#255 9 9 9'", "disabled='true'");
    // The attribute has disabled the button already; saying so again changes nothing.
    button.SetDisabled(true);
    Click(kOn);
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), kCursorPointer);
    // A click outside the button adds no sound, so both entries below come from the one click on
    // it.
    Click(kOff);

    EXPECT_THAT(LooksAfter(16), ElementsAre(Pair(kDisabled, 255)));
    EXPECT_EQ(GetLabelColor(), Color(9, 9, 9));
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(TakeSounds(), ElementsAre("no", "no")) << "once in each phase";
}

TEST_F(ButtonWidgetTest, AReenabledButtonShowsItsOverLookOnlyAfterTheFirstClick)
{
    ShowButton(kSounds, "disabled='true'").SetDisabled(false);
    MoveTo(kOn);
    // The event for entering is sent at once, as the list at the end shows, but the look stays
    // normal until a click has gone through.
    EXPECT_THAT(LooksAfter(16), ElementsAre(Pair(kNormal, 255)));

    Click(kOn);
    EXPECT_THAT(LooksAfter(16), ElementsAre(Pair(kOver, 255)));
    EXPECT_THAT(TakeEvents(), ElementsAre("overed b", "pressed b"));
}

TEST_F(ButtonWidgetTest, TheSizeFollowsImageLabelAndTileSteps)
{
    test::DeclareImage("tiled", 96, 48);
    const struct
    {
        const char* Look;
        const char* Attributes;
        Vector2 Size;
    } cases[] = {
        {"image='strip' label_template='fixed'", "text='OK'", {100, 50}},
        {"image='strip' label_template='fixed'", "text='Start a new game'", {160, 50}},
        {"image='missing' label_template='fixed' tile_step_x='16'", "text='OK'", {20, 20}},
        // The borders are 32 by 16, however many looks the strip holds.
        {"image='tiled' tile_step_x='16'", "width='100'", {112, 48}},
        {"image='tiled' tile_step_x='16'", "width='112' height='51'", {112, 51}},
        {"image='tiled' tile_step_x='20' tile_step_y='16'", "width='130' height='51'", {144, 64}},
        {"image='tiled' tile_step_x='20' states_mask='np'", "width='130'", {144, 48}},
    };
    // A label wider than the image sets the width: 16 characters of 10 give 160. Tiled sizes grow
    // to both borders plus whole steps. With 32 on each side, 100 becomes 64 + 3 * 16 = 112 and
    // 130 becomes 64 + 4 * 20 = 144; the height 51 becomes 32 + 2 * 16 = 64. An axis without a
    // step keeps the size it was given, and a missing image leaves the label's size untouched by
    // steps.
    for (const auto& [look, attributes, size] : cases)
    {
        SCOPED_TRACE(testing::Message() << look << ' ' << attributes);
        const CButtonWidget& button = ShowButton(look, attributes);
        EXPECT_EQ(button.GetSize(), size);
        for (const WidgetPtr& part : button.GetChildren())
            EXPECT_EQ(part->GetSize(), size);
    }
}

TEST_F(ButtonWidgetTest, AButtonBuiltInCodeKeepsItsLabelInFrontOfANewImage)
{
    BuildContent();
    const auto strip = graphics::CSprite::CreateByName("strip");
    const auto label = MakeRef<CLabelWidget>(&test::GetFont(), u"Back");
    label->SetSize(120, 20);
    const auto button = MakeRef<CButtonWidget>(strip, label);
    // Each axis takes the larger part: the width from the label, the height from a look of 100 by
    // 50.
    EXPECT_EQ(button->GetSize(), Vector2(120, 50));

    // An empty sprite is refused. A valid one replaces the four looks rather than adding to them,
    // so with the label there are five children.
    EXPECT_FALSE(button->SetImage(graphics::CSprite()));
    EXPECT_TRUE(button->SetImage(strip));
    EXPECT_EQ(button->GetChildren().size(), 5u);
    EXPECT_EQ(button->GetChildren().front(), label);

    button->SetText(u"Next");
    EXPECT_EQ(button->GetText(), u"Next");
    EXPECT_EQ(MakeRef<CButtonWidget>()->GetText(), u"");
}

TEST_F(ButtonWidgetTest, UseAlphaLetsThePointerThroughTransparentPixels)
{
    // Alpha 1 is enough to be hit; only the one pixel with alpha 0 is a hole.
    test::ImageBuffer pixels(400, 50, 0x01FFFFFF);
    pixels.At(kOn.X, kOn.Y) = 0x00FFFFFF;
    test::DeclareImage("holed", pixels);
    const struct
    {
        const char* Look;
        const char* Attributes;
        bool HoleIsHit;
    } cases[] = {
        {"image='holed'", "", true},
        {"image='holed' use_alpha='true'", "", false},
        {"image='holed'", "use_alpha='true'", false},
        {"image='holed' use_alpha='true'", "use_alpha='false'", true},
        {"image='missing' use_alpha='true'", "width='100' height='50'", true},
    };
    // The widget's own attribute overrides the template in both directions. An image that is
    // missing has no pixels to ask, so the whole rectangle is hit.
    for (const auto& [look, attributes, holeIsHit] : cases)
    {
        SCOPED_TRACE(testing::Message() << look << ' ' << attributes);
        ShowButton(look, attributes);
        Click(kOn);
        EXPECT_EQ(!TakeEvents().empty(), holeIsHit);
        Click(kOn + Point(1, 0));
        EXPECT_THAT(TakeEvents(), testing::Contains("pressed b"));
    }
}

TEST_F(ButtonWidgetTest, LoadedAlphaMasksAnswerInPlaceOfThePixels)
{
    const CButtonWidget& button = ShowButton("image='strip' use_alpha='true'");

    // The image is opaque, but its mask has a hole.
    test::ImageBuffer shape(400, 50, 0xFFFFFFFF);
    shape.At(5, 0) = 0;
    const std::vector<uint8_t> file = test::MakeAlphaMasksBindump({test::MakeAlphaMask("strip", shape)});
    auto& masks = graphics::CTextureAlphaMasks::Instance();
    // The masks are loaded after the button was built, so the hit test has to look them up when it
    // is asked.
    ASSERT_TRUE(masks.LoadFromMemory(file));

    EXPECT_FALSE(button.HitTest({5, 0}));
    EXPECT_TRUE(button.HitTest({15, 0}));
    // The strip is solid at this point, but it lies beyond the button's width of 100.
    EXPECT_FALSE(button.HitTest({150, 0}));
    // The masks are shared by the whole process and would otherwise still answer in later tests.
    masks.Release();
}

} // namespace
} // namespace nf::gui
