#include "engine/gui/ComboBoxWidget.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The face is 100 x 24 with a button of 24 x 24 beside it; lines are 20 high. The parts take the template's id.
constexpr char kTemplates[] = R"(
    <combobox_template id='part' back_image='face' button_template='drop' label_template='fixed' list_template='lines'
                       sound_on_open='open' sound_on_select='choose' justification='left top'>
        <label_insets left='4' top='2'/>
    </combobox_template>
    <button_template id='drop' image='drop'/>
    <list_template id='lines' font='fixed' color_text_normal='#255 10 20 30' scroll_template='bar'/>
    <scroll_template id='bar' back_image='track'/>)";

constexpr Point kOnFace(50, 12);
// The button spans x 100 to 124, right of the face, so 112 is its middle.
constexpr Point kOnButton(112, 12);
// The open list starts at y 24 under the face; its second line covers 44 to 64, with 54 in the
// middle.
constexpr Point kOnSecondLine(50, 54);
constexpr Point kOutside(500, 500);

class ComboBoxWidgetTest : public test::CGuiTest
{
protected:
    ComboBoxWidgetTest()
    {
        test::DeclareImage("face", 100, 24);
        test::DeclareImage("drop", 96, 24);
        test::DeclareImage("track", 16, 16);
    }

    // Builds four lines for a list three lines high, so the open list needs its scroll bar. The
    // note element is not a string and must not count as a line. Callers vary the last line to
    // change the width of the widest text.
    CComboBoxWidget& ShowCombo(const std::string& attributes = {}, const std::string& lastLine = "pear")
    {
        ShowWidgets(
            "<combobox_widget id='combo' combobox_template='part' list_height='3' " + attributes +
                "><strings><string text='fig'/><note/><string text='plum'/><string text='lime'/><string text='" +
                lastLine + "'/></strings></combobox_widget>",
            kTemplates);
        return Find<CComboBoxWidget>("combo");
    }

    // Relies on the list being the first child of the combo box; the reference cast throws if
    // another kind of widget comes first.
    CListWidget& GetList() { return dynamic_cast<CListWidget&>(*Find("combo").GetChildren().front()); }
};

TEST_F(ComboBoxWidgetTest, StartsClosedOnTheLineThatItsElementSelects)
{
    // With four lines the valid indices are 0 to 3, so selected='4' gives no selection (-1) and an
    // empty face rather than the nearest line.
    const struct
    {
        const char* Attributes;
        int Selected;
        std::u16string Text;
    } cases[] = {{"", 0, u"fig"}, {"selected='1'", 1, u"plum"}, {"selected='4'", -1, u""}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Attributes);
        const CComboBoxWidget& combo = ShowCombo(c.Attributes);
        EXPECT_EQ(combo.GetLineCount(), 4);
        EXPECT_EQ(combo.GetSelected(), c.Selected);
        EXPECT_EQ(combo.GetText(), c.Text);
        EXPECT_FALSE(combo.IsListShown());
        EXPECT_THAT(TakeEvents(), IsEmpty());
    }
}

TEST_F(ComboBoxWidgetTest, ShowsTheTextWithinTheLabelInsetsInTheColourOfTheLines)
{
    ShowCombo();
    EXPECT_EQ(DrawGlyphs().front(), RectF(4, 2, 10, 20));
    // The list is closed, so the three tinted quads are the glyphs of "fig" on the face, in the
    // list template's normal text colour.
    EXPECT_THAT(Draw(), Contains(testing::Field(&test::DrawnQuad::Tint, Color(10, 20, 30))).Times(3));
}

TEST_F(ComboBoxWidgetTest, IsWideEnoughForItsLinesAndAsHighAsWhatIsOpen)
{
    // The last line has 18 characters, hence 180 pixels of text plus 24 for the button.
    EXPECT_EQ(ShowCombo("", "a rather long line").GetSize(), Vector2(180 + 24, 24));

    // The width is obeyed, but the height of 300 is not: a closed box stays as high as its face.
    CComboBoxWidget& combo = ShowCombo("width='200' height='300'");
    EXPECT_EQ(combo.GetSize(), Vector2(200, 24));
    EXPECT_THAT(DrawRects("drop"), Contains(RectF(176, 0, 24, 24)));

    combo.ShowList(true);
    m_Window->UpdateLayout();
    // Opening adds three lines of 20 below the face. The list's lines are as wide as the face, 200
    // - 24 = 176, and the scroll bar adds its 16 outside that.
    EXPECT_EQ(combo.GetSize(), Vector2(200, 24 + 60));
    EXPECT_EQ(test::GetRect(GetList()), RectF(0, 24, 176 + 16, 60));

    combo.ShowList(false);
    EXPECT_EQ(combo.GetSize(), Vector2(200, 24));
}

TEST_F(ComboBoxWidgetTest, TheFaceTogglesTheListAndSoundsOnlyWhenItOpens)
{
    const CComboBoxWidget& combo = ShowCombo();
    Click(kOnFace);
    EXPECT_TRUE(combo.IsListShown());
    EXPECT_THAT(TakeEvents(), ElementsAre("list_showed combo"));
    EXPECT_THAT(TakeSounds(), ElementsAre("open"));

    Click(kOnFace);
    EXPECT_FALSE(combo.IsListShown());
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(ComboBoxWidgetTest, TheButtonTogglesTheListInSilence)
{
    const CComboBoxWidget& combo = ShowCombo();
    Click(kOnButton);
    EXPECT_TRUE(combo.IsListShown());
    // The inner button reports under the template's id "part", and its own events come before the
    // one from the box.
    EXPECT_THAT(TakeEvents(), ElementsAre("overed part", "pressed part", "list_showed combo"));

    Click(kOnButton);
    EXPECT_FALSE(combo.IsListShown());
    // Sounds were not taken after the first click, so this covers both opening and closing.
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(ComboBoxWidgetTest, ChoosingALineClosesTheListAndIsReportedByListAndBox)
{
    CComboBoxWidget& combo = ShowCombo();
    combo.ShowList(true);
    TakeEvents();

    Click(kOnSecondLine);
    EXPECT_EQ(combo.GetSelected(), 1);
    EXPECT_EQ(combo.GetText(), u"plum");
    EXPECT_FALSE(combo.IsListShown());
    // The order matters: the inner list reports first under the template's id, then the box under
    // its own.
    EXPECT_THAT(TakeEvents(), ElementsAre("line_selected part", "line_selected combo"));
    EXPECT_THAT(TakeSounds(), ElementsAre("choose"));
}

TEST_F(ComboBoxWidgetTest, APressElsewhereClosesTheListButOneOnItsScrollBarDoesNot)
{
    CComboBoxWidget& combo = ShowCombo();
    combo.ShowList(true);

    // The scroll bar covers x 100 to 116 and y 24 to 84, so this press lands near its lower end
    // and moves the list by one line, the furthest that four lines in three rows allow.
    Click({108, 80});
    EXPECT_TRUE(combo.IsListShown());
    EXPECT_EQ(GetList().GetScrollPosition(), 1);

    Click(kOutside);
    EXPECT_FALSE(combo.IsListShown());
    EXPECT_EQ(combo.GetSelected(), 0);
    EXPECT_THAT(TakeEvents(), Not(Contains("line_selected combo")));
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(ComboBoxWidgetTest, TheFaceFollowsChangesMadeInCode)
{
    CComboBoxWidget& combo = ShowCombo();
    combo.ShowList(true);
    TakeEvents();

    // Selecting in code closes the list like a click does, but with false as the second argument
    // it raises no event.
    combo.SetSelected(2, false);
    EXPECT_EQ(combo.GetText(), u"lime");
    EXPECT_FALSE(combo.IsListShown());
    EXPECT_THAT(TakeEvents(), IsEmpty());

    // RemoveLine returns the selection after the removal: "lime" moves from index 2 to 1 and stays
    // selected. Removing "lime" itself then gives -1 and an empty face.
    EXPECT_EQ(combo.RemoveLine(0), 1);
    EXPECT_EQ(combo.GetText(), u"lime");
    EXPECT_EQ(combo.RemoveLine(1), -1);
    EXPECT_EQ(combo.GetText(), u"");

    combo.SetSelected(0, true);
    combo.ShowList(true);
    TakeEvents();
    combo.ClearLines();
    EXPECT_EQ(combo.GetText(), u"");
    // Unlike SetSelected, clearing the lines leaves an open list open, though the lost selection
    // is still reported.
    EXPECT_TRUE(combo.IsListShown());
    EXPECT_THAT(TakeEvents(), Contains("line_selected combo"));
}

TEST_F(ComboBoxWidgetTest, IsHarmlessBeforeItIsLoadedAndWithoutATemplate)
{
    // No templates are passed here, so the named template does not exist and the lines in the
    // markup are not loaded.
    ShowWidgets("<combobox_widget id='combo' width='80'><strings><string text='a'/></strings></combobox_widget>");
    EXPECT_EQ(Find<CComboBoxWidget>("combo").GetLineCount(), 0);

    // This box never goes through markup loading; selecting, clicking and drawing must still work,
    // with nothing drawn.
    const auto blank = MakeRef<CComboBoxWidget>();
    m_Window->AddChild(blank);
    blank->SetSize(50, 50);
    blank->SetSelected(-1, false);
    Click({1, 1});
    EXPECT_THAT(Draw(), IsEmpty());
}

} // namespace
} // namespace nf::gui
