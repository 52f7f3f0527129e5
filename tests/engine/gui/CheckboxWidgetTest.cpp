/*
 * Checks the checkbox: how clicks and SetChecked change it, where box, mark and text stand, and
 * which images it draws as it fades, is disabled or is grayed. Tests build it from a template, act
 * on it and then look at what a draw call produces. The mark's alpha, read after a measured time,
 * shows how far a fade has come. Image and glyph sizes are fixed, so positions and sizes can be
 * worked out by hand.
 */
#include "engine/gui/CheckboxWidget.h"

#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

constexpr Point kOn(5, 5);
constexpr char kGrayImages[] = "gray_box_image='gray_box' gray_check_image='gray_check'";

class CheckboxWidgetTest : public test::CGuiTest
{
protected:
    // With two glyphs of 10 by 20, a box of 30 by 30 and no indent, the checkbox covers 50 by 30.
    CheckboxWidgetTest()
    {
        test::DeclareImage("box", 30, 30);
        test::DeclareImage("check", 20, 10);
        test::DeclareImage("gray_box", 30, 30);
        test::DeclareImage("gray_check", 20, 10);
    }

    CCheckboxWidget& ShowCheckbox(const std::string& look = {}, const std::string& attributes = {})
    {
        ShowWidgets("<checkbox_widget id='c' checkbox_template='t' text='ab' " + attributes + "/>",
                    "<checkbox_template id='t' box_image='box' check_image='check' font='fixed' " + look + "/>");
        return Find<CCheckboxWidget>("c");
    }

    // Names come in the order of this list, not in drawing order. Each image is looked up with its
    // own draw, which works because drawing does not move a fade.
    Names DrawImages()
    {
        Names drawn;
        for (const char* image : {"box", "check", "gray_box", "gray_check"})
        {
            if (!Draw(image).empty())
                drawn.push_back(image);
        }
        return drawn;
    }

    int MarkAlphaAfter(int milliseconds)
    {
        Advance(milliseconds);
        const std::vector<test::DrawnQuad> marks = Draw("check");
        // A mark that is not drawn at all counts as alpha 0.
        return marks.empty() ? 0 : marks.front().Tint.A;
    }
};

TEST_F(CheckboxWidgetTest, AClickTogglesWithItsEventsAndSoundsInOrder)
{
    const CCheckboxWidget& checkbox =
        ShowCheckbox("sound_on_check='click' sound_on_check_true='on' sound_on_check_false='off'");
    Click(kOn);
    EXPECT_TRUE(checkbox.IsChecked());
    EXPECT_THAT(TakeEvents(), ElementsAre("overed c", "check_changed c"));
    EXPECT_THAT(TakeSounds(), ElementsAre("click", "on"));

    // This is the last pixel inside, and any mouse button toggles. The click at x = 50 below
    // misses, so it only takes the pointer off the checkbox.
    Click({49, 29}, MouseButton::Right);
    EXPECT_FALSE(checkbox.IsChecked());
    EXPECT_THAT(TakeEvents(), ElementsAre("check_changed c"));
    EXPECT_THAT(TakeSounds(), ElementsAre("click", "off"));

    Click({50, 29});
    MoveTo({60, 60});
    EXPECT_THAT(TakeEvents(), ElementsAre("lost_over c"));
}

TEST_F(CheckboxWidgetTest, SetCheckedNotifiesOnRequestEvenWithoutAChange)
{
    CCheckboxWidget& checkbox = ShowCheckbox("sound_on_check='click'", "checked='true'");
    EXPECT_TRUE(checkbox.IsChecked());
    // The second argument asks for the event, which comes even though the value stays the same.
    // The next call changes the value silently. Sounds belong to clicks, so neither call plays
    // one.
    checkbox.SetChecked(true, true);
    checkbox.SetChecked(false, false);
    EXPECT_THAT(TakeEvents(), ElementsAre("check_changed c"));
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(CheckboxWidgetTest, TheTextStandsOnEitherSideOfTheBox)
{
    const struct
    {
        const char* Look;
        float BoxX;
        float TextX;
    } cases[] = {{"", 0, 34}, {"text_loc='left'", 24, 0}, {"text_loc='above'", 0, 34}};
    // Box 30, indent 4 and text 20 make 54, with the text at 34 or, on the left, the box at 24.
    // The mark is centred in the box, (30 - 20) / 2 = 5 and (30 - 10) / 2 = 10. The value 'above'
    // gives the same layout as the default.
    for (const auto& [look, boxX, textX] : cases)
    {
        SCOPED_TRACE(look);
        EXPECT_EQ(ShowCheckbox(std::string("indent='4' ") + look, "checked='true'").GetSize(), Vector2(54, 30));
        EXPECT_THAT(DrawRects("box"), ElementsAre(RectF(boxX, 0, 30, 30)));
        EXPECT_THAT(DrawRects("check"), ElementsAre(RectF(boxX + 5, 10, 20, 10)));
        EXPECT_THAT(DrawGlyphs(), ElementsAre(RectF(textX, 5, 10, 20), RectF(textX + 10, 5, 10, 20)));
    }

    CCheckboxWidget& checkbox = Find<CCheckboxWidget>("c");
    checkbox.SetTextLocation(CCheckboxWidget::TextLocation::Left);
    checkbox.SetIndent(10);
    checkbox.SetText(u"abcd");
    // Four glyphs take 40, then come the indent of 10 and the box of 30, which makes 80 with the
    // box at 50.
    EXPECT_EQ(checkbox.GetSize(), Vector2(80, 30));
    EXPECT_THAT(DrawRects("box"), ElementsAre(RectF(50, 0, 30, 30)));
}

TEST_F(CheckboxWidgetTest, TheMarkFadesFromWhereItStands)
{
    // The time is cut to 200 whole milliseconds: 100 of them give 127, where 200.9 would give 126.
    // Unchecking takes a quarter off, down to 63, and the last 150 ms fill the remaining three
    // quarters exactly.
    ShowCheckbox("check_time='200.9'");
    EXPECT_EQ(MarkAlphaAfter(1000), 0);
    Click(kOn);
    EXPECT_EQ(MarkAlphaAfter(100), 127);
    Click(kOn);
    EXPECT_EQ(MarkAlphaAfter(50), 63);
    Click(kOn);
    EXPECT_EQ(MarkAlphaAfter(150), 255);
}

TEST_F(CheckboxWidgetTest, TheImagesFollowEveryChangeOfStateWhileEnabledOrDisabled)
{
    const struct
    {
        bool Disabled;
        bool Checked;
        Names Images;
    } steps[] = {
        {false, false, {"box"}},         {true, false, {"gray_box"}},         {true, true, {"box", "gray_check"}},
        {false, true, {"box", "check"}}, {true, true, {"box", "gray_check"}}, {true, false, {"gray_box"}},
        {false, false, {"box"}},
    };
    // Runs the same steps without and with a fade. A disabled box that is checked keeps its normal
    // box image and grays only the mark; an unchecked one grays the box.
    for (const char* fade : {"", " check_time='200'"})
    {
        CCheckboxWidget& checkbox = ShowCheckbox(std::string(kGrayImages) + fade);
        for (const auto& step : steps)
        {
            SCOPED_TRACE(testing::Message() << "step " << &step - steps << fade);
            checkbox.SwitchFlags(kWidgetDisabled, step.Disabled);
            // Skipping the call when the value is right leaves some steps to the disabled flag
            // alone, so the images must follow that flag without help from SetChecked.
            if (checkbox.IsChecked() != step.Checked)
                checkbox.SetChecked(step.Checked, false);
            // As long as the fade, so that a running one is over before the images are compared.
            Advance(200);
            EXPECT_EQ(DrawImages(), step.Images);
        }
    }
}

TEST_F(CheckboxWidgetTest, ItPrefersTheSizeOfBoxAndTextAndNothingWithoutABox)
{
    // The preferred width is 30 + 20 = 50; the indent is not counted in it.
    EXPECT_EQ(ShowCheckbox("indent='4'").GetPreferredSize(), Vector2(50, 30));

    ShowWidgets("<checkbox_widget id='c' checkbox_template='t' text='ab'/>",
                "<checkbox_template id='t' check_image='check' font='fixed'/>");
    EXPECT_EQ(Find<CCheckboxWidget>("c").GetPreferredSize(), Vector2(0, 0));
    EXPECT_EQ(CCheckboxWidget().GetPreferredSize(), Vector2(0, 0));
}

TEST_F(CheckboxWidgetTest, TheMarkStandsStillWhileTheBoxIsDisabled)
{
    CCheckboxWidget& checkbox = ShowCheckbox("check_time='200'");
    Click(kOn);
    EXPECT_EQ(MarkAlphaAfter(100), 127);
    checkbox.AddFlags(kWidgetDisabled);
    EXPECT_EQ(MarkAlphaAfter(50), 127);
    EXPECT_EQ(MarkAlphaAfter(0), 127) << "drawing does not move the fade";

    // A change while disabled shows at once, since no fade runs then.
    checkbox.SetChecked(false, false);
    EXPECT_EQ(MarkAlphaAfter(0), 0);
    checkbox.SetChecked(true, false);
    EXPECT_EQ(MarkAlphaAfter(10), 255);

    checkbox.RemoveFlags(kWidgetDisabled);
    Click(kOn);
    // The click unchecks the mark from full alpha, and 50 of 200 ms take a quarter away: 255 * 3 /
    // 4 gives 191.
    EXPECT_EQ(MarkAlphaAfter(50), 191);
}

TEST_F(CheckboxWidgetTest, WithoutGrayImagesADisabledBoxKeepsItsOwnAndTakesNoClicks)
{
    ShowCheckbox("", "checked='true'").AddFlags(kWidgetDisabled);
    Click(kOn);
    EXPECT_THAT(DrawImages(), ElementsAre("box", "check"));
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(CheckboxWidgetTest, TheGrayedStateLastsUntilAClickChecksTheBoxAtOnce)
{
    CCheckboxWidget& checkbox = ShowCheckbox(std::string(kGrayImages) + " check_time='200'", "checked='true'");
    // Graying also clears the checked state, which is why the click below checks the box instead
    // of unchecking it.
    checkbox.SetGrayed();
    Advance(50);
    EXPECT_FALSE(checkbox.IsChecked());
    EXPECT_THAT(DrawImages(), ElementsAre("gray_box", "gray_check"));

    Click(kOn);
    EXPECT_THAT(DrawImages(), ElementsAre("box", "check"));
    // No time has passed since the click, so the mark skipped its fade of 200 ms.
    EXPECT_EQ(MarkAlphaAfter(0), 255);
}

TEST_F(CheckboxWidgetTest, ABoxBuiltInCodeShowsItsMarkAndCanBeGivenAFade)
{
    using graphics::CSprite;
    CBaseWindow& window = ShowWidgets("");
    // No font and no text are needed. Without a check time the mark appears and disappears at
    // once.
    const auto checkbox =
        MakeRef<CCheckboxWidget>(CSprite::CreateByName("box"), CSprite::CreateByName("check"), nullptr, u"");
    window.AddChild(checkbox);
    EXPECT_EQ(MarkAlphaAfter(16), 0);
    Click(kOn);
    EXPECT_EQ(MarkAlphaAfter(16), 255);

    // The new time applies from the next click: 50 of 100 ms leave the mark half faded at 127.
    checkbox->SetCheckTime(100);
    Click(kOn);
    EXPECT_EQ(MarkAlphaAfter(50), 127);
}

} // namespace
} // namespace nf::gui
