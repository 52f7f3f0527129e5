/*
 * Tests the edit widget by playing short sessions of typing, keys and pointer actions and
 * comparing the result with a compact picture of text, caret and selection. SetState and GetState
 * translate between that notation and the widget, Play turns a string into input, and Check runs a
 * table of cases, showing the widget anew for each row. Other tests look at drawn quads, text box
 * positions and events, using glyphs 10 wide and 20 high. Clipboard permission and forbidden
 * characters are static settings of the widget class, which the fixture resets after each test.
 */
#include "engine/gui/EditWidget.h"
#include "engine/core/TextConversion.h"
#include "engine/gui/CursorManager.h"
#include "tests/support/gui/GuiTest.h"

#include <gmock/gmock.h>

#include <map>

namespace nf::gui
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// The text starts at (5, 4); the caret image is 2 by 20, and the scroll bars are 10 thick.
constexpr char kTemplates[] = R"(
    <edit_template id="field" font="fixed" cursor_image="caret" back_image="back"
                   color_text="-1" color_selected_text="-16777216" color_selection="-16776961">
        <insets left="5" top="4" right="5" bottom="6"/>
        <horizontal_scroll scroll_template="across"/>
        <vertical_scroll scroll_template="down"/>
    </edit_template>
    <edit_template id="right" font="fixed" cursor_image="caret" justification="right"/>
    <scroll_template id="across" vertical="false" back_image="track"/>
    <scroll_template id="down" vertical="true" back_image="track"/>)";

/// One editing session. A state is the text with '|' at the caret and brackets around the selection, and the keys are
/// characters to type or key names in braces, with "S-" for Shift and "C-" for Ctrl.
struct EditCase
{
    std::u16string_view Before;
    std::u16string_view Keys;
    std::u16string_view After;
};

class EditWidgetTest : public test::CGuiTest
{
protected:
    EditWidgetTest()
    {
        test::DeclareImage("caret", 2, 20);
        test::DeclareImage("back", 30, 30);
        test::DeclareImage("track", 10, 10);
    }

    // Both settings are static and would otherwise leak into later tests.
    ~EditWidgetTest() override
    {
        CEditWidget::SetClipboardEnabled(false);
        CEditWidget::SetForbiddenChars(u"");
    }

    /// Shows a focused edit widget in the corner of the screen, with another beside it.
    CEditWidget& Show(const std::string& attributes = "width='110'", const std::string& looks = "field")
    {
        ShowWidgets("<edit_widget id='edit' edit_template='" + looks + "' " + attributes +
                        "/><edit_widget id='other' edit_template='field'/>",
                    kTemplates);
        m_Window->SetFocus(&Edit());
        // Drops the events caused by loading and focusing, so that tests see only those of their
        // own actions.
        TakeEvents();
        return Edit();
    }

    CEditWidget& Edit() { return Find<CEditWidget>("edit"); }

    // Reads the notation: "a[bc]|d" becomes the text "abcd" with the selection from 1 to 3 and the
    // caret at 3. A state without '|' throws from marks.at. The text goes in first because the
    // marks are positions within it.
    void SetState(std::u16string_view state)
    {
        std::u16string text;
        std::map<char16_t, int32_t> marks;
        for (const char16_t character : state)
        {
            if (character == u'|' || character == u'[' || character == u']')
                marks[character] = static_cast<int32_t>(text.size());
            else
                text += character;
        }
        Edit().SetText(text);
        Edit().SetCaretPos(marks.at(u'|'), true);
        if (marks.contains(u'['))
            Edit().SetSelection(marks[u'['], marks[u']']);
    }

    // Writes the notation back. Where marks share a position the order is ']', '|', '[', so a
    // caret at the end of a selection reads "]|" and one at its start "|["; expected states have
    // to follow this order. An empty selection gets no brackets.
    std::string GetState()
    {
        const TextRange selection = Edit().GetSelection();
        std::u16string state;
        // Runs one step past the last character so that marks at the end are written; substr at
        // exactly the length returns an empty string.
        for (int32_t i = 0; i <= std::ssize(Edit().GetText()); ++i)
        {
            state += !selection.IsEmpty() && i == selection.End ? u"]" : u"";
            state += i == Edit().GetCaretPos() ? u"|" : u"";
            state += !selection.IsEmpty() && i == selection.Start ? u"[" : u"";
            state += Edit().GetText().substr(i, 1);
        }
        return core::WideToUtf8(state);
    }

    // Splits off the modifier and looks up the rest: "C-Z" becomes Ctrl with the letter key Z,
    // "S-Left" Shift with the arrow. A name of one character is taken as a letter key, and an
    // unknown longer name throws from the map.
    void PressNamedKey(std::u16string_view name)
    {
        static const std::map<std::u16string_view, KeyCode> kKeys = {
            {u"Left", KeyCode::Left},     {u"Right", KeyCode::Right},       {u"Up", KeyCode::Up},
            {u"Down", KeyCode::Down},     {u"Home", KeyCode::Home},         {u"End", KeyCode::End},
            {u"PageUp", KeyCode::PageUp}, {u"PageDown", KeyCode::PageDown}, {u"Back", KeyCode::Backspace},
            {u"Del", KeyCode::Delete},    {u"Enter", KeyCode::Enter}};
        const KeyModifiers modifiers = name.starts_with(u"S-")   ? kModifierShift
                                       : name.starts_with(u"C-") ? kModifierCtrl
                                                                 : 0;
        name.remove_prefix(modifiers ? 2 : 0);
        PressKey(name.size() == 1 ? KeyCodeOf(static_cast<char>(name[0])) : kKeys.at(name), modifiers);
    }

    // Types plain characters one at a time, as separate edits, and sends what stands in braces as
    // a key press. An opening brace itself can therefore not be typed.
    void Play(std::u16string_view keys)
    {
        for (size_t i = 0; i < keys.size(); ++i)
        {
            if (keys[i] != u'{')
            {
                Type(keys.substr(i, 1));
                continue;
            }
            const size_t close = keys.find(u'}', i);
            PressNamedKey(keys.substr(i + 1, close - i - 1));
            // Leaves i on the closing brace; the loop's increment then steps past it.
            i = close;
        }
    }

    void Check(const std::string& attributes, std::initializer_list<EditCase> cases)
    {
        for (const EditCase& row : cases)
        {
            // A new widget for each row keeps undo history and selection from passing to the next
            // one. The clipboard is not reset, and some paste cases build on that.
            Show(attributes);
            SetState(row.Before);
            Play(row.Keys);
            EXPECT_EQ(GetState(), core::WideToUtf8(row.After))
                << core::WideToUtf8(row.Before) << " after " << core::WideToUtf8(row.Keys);
        }
    }

    /// The middle of the caret's top edge.
    Vector2 DrawCaret()
    {
        const std::vector<RectF> rects = DrawRects("caret");
        return rects.empty() ? Vector2(-1, -1) : Vector2(rects[0].X + 1, rects[0].Y);
    }

    std::optional<std::u16string>& m_Clipboard = m_Application.System.Clipboard;
};

TEST_F(EditWidgetTest, TypesLettersDigitsAndSpacesThatTheFontHas)
{
    CEditWidget::SetForbiddenChars(u"xy");
    // Punctuation, tabs, the no-break space and, in a single line, Enter are refused without
    // touching the selection. "é" is refused because the font lacks it, and x and y because they
    // are forbidden above.
    Check("", {
                  {u"a|d", u"b 7Ж", u"ab 7Ж|d"},
                  {u"a[bc]|d", u"Z", u"aZ|d"},
                  {u"a|[bc]d", u"Z", u"aZ|d"},
                  {u"a[b]|", u"-+.\t\u00A0\n{Enter}", u"a[b]|"},
                  {u"|", u"é", u"|"},
                  {u"|", u"xayb", u"ab|"},
              });
}

TEST_F(EditWidgetTest, KeepsToTheLongestLength)
{
    // The limit counts what is left after the selection is replaced: in "a[b]|c", X takes the
    // place of b and fills the three characters, so Y is refused. A longer text set in code is cut
    // to the limit.
    Check("max_chars='3'", {
                               {u"a|", u"bcd", u"abc|"},
                               {u"a[b]|c", u"XY", u"aX|c"},
                               {u"abcde|", u"", u"abc|"},
                           });

    CEditWidget& edit = Show();
    SetState(u"abc[de]|");
    // Lowering the limit does not shorten the text already there. Replacing the two selected
    // characters by one would still leave four, over the limit of three, so the key is refused and
    // the selection stays.
    edit.SetMaxChars(3);
    TakeEvents();
    EXPECT_FALSE(edit.OnChar(u'X', 0, 0, false));
    EXPECT_EQ(GetState(), "abc[de]|");
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(EditWidgetTest, MovesAndSelectsInALine)
{
    // Shift extends from a fixed anchor: in "ab[c]|d" the anchor is 2, so Shift+Home selects 0 to
    // 2 and lets go of c. Moving without Shift drops the selection. In a single line, Up and Down
    // act as Home and End.
    Check("", {
                  {u"|ab", u"{Left}", u"|ab"},
                  {u"a|b", u"{Right}{Right}", u"ab|"},
                  {u"abcd|", u"{S-Left}{S-Left}", u"ab|[cd]"},
                  {u"ab|[cd]", u"{S-Right}", u"abc|[d]"},
                  {u"abc|[d]", u"{Left}", u"ab|cd"},
                  {u"ab[c]|d", u"{S-Home}", u"|[ab]cd"},
                  {u"ab|cd", u"{Back}{S-End}", u"a[cd]|"},
                  {u"ab|cd", u"{Up}", u"|abcd"},
                  {u"ab|cd", u"{S-Down}", u"ab[cd]|"},
                  {u"|ab", u"{C-A}", u"[ab]|"},
                  {u"|ab", u"{A}", u"|ab"},
                  {u"|", u"{Up}{Down}{Home}{End}{C-A}{Back}{Del}", u"|"},
              });
}

TEST_F(EditWidgetTest, MovesBetweenLines)
{
    // Up and Down keep the column, or stop at the end of a shorter line: from column 3 of "def" to
    // the end of "a". Down on the last line goes to the end of the text. Home and End stay within
    // the line however often they are pressed, and a trailing newline counts as an empty last
    // line.
    Check("multiline='true' height='100'", {
                                               {u"a|b", u"{Enter}c", u"a\nc|b"},
                                               {u"\nab|", u"{Home}", u"\n|ab"},
                                               {u"a|b\ncd", u"{End}{End}", u"ab|\ncd"},
                                               {u"ab\nc|d\nef", u"{PageUp}", u"|ab\ncd\nef"},
                                               {u"ab\nc|d\nef", u"{S-PageDown}", u"ab\nc[d\nef]|"},
                                               {u"abc\nde|f", u"{Up}", u"ab|c\ndef"},
                                               {u"ab|c\ndef", u"{S-Down}", u"ab[c\nde]|f"},
                                               {u"abc\n|def", u"{Up}", u"|abc\ndef"},
                                               {u"|abc\ndef", u"{Down}", u"abc\n|def"},
                                               {u"a\ndef|", u"{Up}", u"a|\ndef"},
                                               {u"abc|\n\nd", u"{Down}", u"abc\n|\nd"},
                                               {u"abc\nd|ef", u"{Down}", u"abc\ndef|"},
                                               {u"a|b\n", u"{Down}", u"ab\n|"},
                                               {u"ab\n|", u"{Down}", u"ab\n|"},
                                               {u"a\nb\n|", u"{Up}", u"a\n|b\n"},
                                           });
}

TEST_F(EditWidgetTest, DeletesCharactersWordsAndSelections)
{
    // With Ctrl, a word goes together with the separator before it, not the one after: "ab cd|"
    // leaves "ab", while "|ab cd" leaves " cd". A comma separates words but a plus sign does not,
    // so "a,b+c|" leaves "a". With a selection, Ctrl+Backspace removes just the selection.
    Check("", {
                  {u"ab|c", u"{Back}", u"a|c"},
                  {u"a|bc", u"{Del}", u"a|c"},
                  {u"a[bc]|d", u"{C-Back}", u"a|d"},
                  {u"a|[bc]d", u"{Del}", u"a|d"},
                  {u"ab cd|", u"{C-Back}", u"ab|"},
                  {u"ab|c", u"{C-Back}", u"|c"},
                  {u"a,b+c|", u"{C-Back}", u"a|"},
                  {u"|ab cd", u"{C-Del}", u"| cd"},
                  {u"a| bc", u"{C-Del}", u"a|"},
              });
}

TEST_F(EditWidgetTest, UndoesAndRedoes)
{
    // Undo and redo restore the text, not the selection that was replaced. Redo does not move the
    // caret either: after two undos it is at 0 and stays there, giving "|ab". Typing after an undo
    // discards what could be redone. A selection that reaches beyond the restored text is cut to
    // it.
    Check("", {
                  {u"a|", u"{C-Z}{C-Y}", u"a|"},
                  {u"|", u"ab{C-Z}", u"a|"},
                  {u"|", u"ab{C-Z}{C-Z}{C-Y}{C-Y}", u"|ab"},
                  {u"|", u"ab{C-Z}c{C-Y}", u"ac|"},
                  {u"a[b]|", u"X{C-Z}", u"ab|"},
                  {u"a|", u"bc{C-A}{C-Z}", u"[ab]|"},
              });

    CEditWidget& edit = Show();
    Type(std::u16string(50, u'a'));
    for (int i = 0; i < 50; ++i)
        Play(u"{C-Z}");
    // The history keeps 40 steps, so of 50 typed characters the first 10 can no longer be undone.
    EXPECT_EQ(edit.GetText().size(), 10u);
}

TEST_F(EditWidgetTest, ASelectionLeftOverFromALongerTextIsSafeToTypeOver)
{
    CEditWidget& edit = Show();
    SetState(u"a[bcde]|");
    // The selection 1 to 5 outlives the change to a text of two characters; typing must cut it to
    // 1 to 2 and replace only "y".
    edit.SetText(u"xy");
    Type(u"Z");
    EXPECT_EQ(GetState(), "xZ|");

    // The bounds are limited to the current text "xZ" and put in order, giving 0 to 2. That range
    // then applies to the longer text, where "lo" is replaced.
    edit.SetSelection(99, -99);
    edit.SetText(u"longer");
    Type(u"Z");
    EXPECT_EQ(GetState(), "Z|nger");
}

TEST_F(EditWidgetTest, LeavesTheClipboardAloneUntilItIsEnabled)
{
    m_Clipboard = u"old";
    Check("", {{u"a[b]|", u"{C-C}{C-X}{C-V}", u"a[b]|"}, {u"a[b]|", u"{Del}", u"a|"}});
    EXPECT_EQ(m_Clipboard, u"old");
    // The shortcut is also reported as not handled, so the key stays available to others.
    EXPECT_FALSE(Edit().OnKeyDown(KeyCodeOf('V'), kModifierCtrl, 0, false));
}

TEST_F(EditWidgetTest, CopiesCutsAndPastes)
{
    CEditWidget::SetClipboardEnabled(true);
    // The clipboard carries over from row to row. Without a selection, copy and cut take the whole
    // text: "a|b" pastes "ab" after the a. Delete on a selection also puts it on the clipboard,
    // which is why "[a]|b" ends as "ba". A paste is cut to the room left: "abcd" into four of six
    // characters adds "ab", and over one selected character in a full text only "a".
    Check("max_chars='6'", {
                               {u"a[b]|", u"{C-V}", u"a[b]|"}, // Nothing has been copied yet.
                               {u"a[-b]|", u"{C-C}{Home}{C-V}", u"-b|a-b"},
                               {u"a|b", u"{C-C}{C-V}", u"aab|b"},
                               {u"a[b]|c", u"{C-X}{End}{C-V}", u"acb|"},
                               {u"a|b", u"{C-X}c{C-V}", u"cab|"},
                               {u"[a]|b", u"{Del}{End}{C-V}", u"ba|"},
                               {u"abcd|", u"{C-C}{C-V}", u"abcdab|"},
                               {u"|123456", u"{C-V}", u"|123456"},
                               {u"12345[6]|", u"{C-V}", u"12345a|"},
                           });

    m_Application.System.CopySucceeds = false;
    // When copying fails, cutting and deleting a selection leave the text as it is, so nothing is
    // lost. Deleting a single character does not use the clipboard and still works.
    Check("", {{u"a[b]|", u"{C-X}{Del}", u"a[b]|"}, {u"a|b", u"{C-X}", u"a|b"}, {u"a|b", u"{Del}", u"a|"}});
}

TEST_F(EditWidgetTest, AnnouncesEachEditOnce)
{
    CEditWidget& edit = Show("text='ab'");
    // Nothing in this sequence changes the text: the dash is refused, Backspace has nothing before
    // the caret, and the loaded text is not an undo step.
    Play(u"{Left}{S-Home}-{Left}{Back}{C-Z}");
    EXPECT_THAT(TakeEvents(), IsEmpty());

    for (const char16_t* keys : {u"{C-A}x", u"{Back}", u"{C-Z}", u"{C-Y}"})
    {
        Play(keys);
        EXPECT_THAT(TakeEvents(), ElementsAre("text_changed edit"));
    }
    // Setting the same text again is still announced.
    edit.SetText(edit.GetText());
    EXPECT_THAT(TakeEvents(), ElementsAre("text_changed edit"));
}

TEST_F(EditWidgetTest, LosingTheFocusHidesTheCaretAndDropsTheSelection)
{
    Show();
    SetState(u"a|[bc]");
    EXPECT_EQ(DrawCaret(), Vector2(15, 4));
    TakeEvents();

    // The first widget is 110 wide, so this lands on the one beside it.
    Click({120, 10});
    Type(u"x");

    EXPECT_THAT(TakeEvents(), ElementsAre("lost_focus edit", "got_focus other", "text_changed other"));
    EXPECT_EQ(GetState(), "a|bc");
    // The second widget's text starts at 110 + 5 = 115; after one character the caret is centred
    // on 125, so its image starts at 124.
    EXPECT_THAT(DrawRects("caret"), ElementsAre(RectF(124, 4, 2, 20)));
}

TEST_F(EditWidgetTest, AClickPlacesTheCaret)
{
    Show("multiline='true' width='110' height='80' text='abc&#10;de'");
    // The caret goes to the nearer side of a glyph: x 19 is 14 pixels into the text and gives
    // index 1, x 20 is 15 pixels in and gives 2. A point beyond a line's end or before its start
    // picks that end, and a point below the last line picks the start of the text.
    const std::pair<Point, const char*> cases[] = {
        {{19, 10}, "a|bc\nde"},  {{20, 10}, "ab|c\nde"}, {{100, 10}, "abc|\nde"},
        {{100, 30}, "abc\nde|"}, {{1, 30}, "abc\n|de"},  {{20, 70}, "|abc\nde"},
    };
    for (const auto& [point, state] : cases)
    {
        Click(point);
        EXPECT_EQ(GetState(), state) << point.X << ", " << point.Y;
    }
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), kCursorText);

    // The last case left the caret at 0, which serves as the anchor here.
    Click({26, 10}, MouseButton::Left, kModifierShift);
    EXPECT_EQ(GetState(), "[ab]|c\nde");
}

TEST_F(EditWidgetTest, DraggingSelectsUntilTheButtonOrTheCaptureIsLost)
{
    Show("width='110' text='abcd'");
    Press({25, 10});
    // Capture keeps the drag going outside the widget, where the text cursor is no longer shown.
    MoveTo({500, 10});
    EXPECT_EQ(GetState(), "ab[cd]|");
    EXPECT_NE(CCursorManager::Instance().GetCursor(), kCursorText);
    MoveTo({15, 10});
    // Released far outside, the drag must end without extending the selection, and the move after
    // it must change nothing.
    Release({500, 500});
    MoveTo({45, 10});
    EXPECT_EQ(GetState(), "a|[b]cd");

    Press({25, 10});
    m_Window->OnCaptureLost();
    MoveTo({45, 10});
    EXPECT_EQ(GetState(), "ab|cd");
}

TEST_F(EditWidgetTest, DrawsTheCaretWhereTheNextCharacterGoes)
{
    Show("multiline='true' width='110' height='80'");
    const std::pair<std::u16string_view, Vector2> cases[] = {
        {u"|", {5, 4}}, {u"|ab", {5, 4}}, {u"ab|\nc", {25, 4}}, {u"ab\n|c", {5, 24}}, {u"ab\n\n|", {5, 44}}};
    for (const auto& [state, caret] : cases)
    {
        SetState(state);
        EXPECT_EQ(DrawCaret(), caret) << core::WideToUtf8(state);
    }

    Show("width='110' height='40' text='ab'", "right");
    Play(u"{Left}");
    // Right justified without insets, "ab" covers x 90 to 110, so the caret between the letters is
    // at 100; the line is centred in the height, (40 - 20) / 2 = 10. Justification 0 centres it,
    // from 45 to 65, and the new size must move it again.
    EXPECT_EQ(DrawCaret(), Vector2(100, 10));
    Edit().SetJustification(0);
    EXPECT_EQ(DrawCaret(), Vector2(55, 10));
    Edit().SetSize(210, 60);
    EXPECT_EQ(DrawCaret(), Vector2(105, 20));
}

TEST_F(EditWidgetTest, DrawsTheSelectionAndClipsTheTextToItsArea)
{
    Show("width='40'");
    SetState(u"a[b]|cde");

    const std::vector<test::DrawnQuad> glyphs = Draw("fixed_glyphs");
    // A width of 40 less insets of 5 on both sides leaves 30 pixels, room for three of the five
    // glyphs.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_THAT((std::array{glyphs[0].Tint, glyphs[1].Tint, glyphs[2].Tint}),
                ElementsAre(Color(), Color(0, 0, 0), Color()));
    std::vector<test::DrawnQuad> fills = Draw();
    // The selection is the one quad without a texture, which sets it apart from glyphs and images.
    std::erase_if(fills, [](const test::DrawnQuad& quad) { return quad.Texture; });
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Bounds, RectF(15, 4, 10, 20));
    EXPECT_EQ(fills[0].Tint, Color(0, 0, 255));
}

TEST_F(EditWidgetTest, GrowsToItsImageAndItsText)
{
    // An empty field takes the size of its image; five characters need 50 pixels plus insets, so
    // the width becomes 60. A height given in the markup wins over the image.
    EXPECT_EQ(Show("").GetSize(), Vector2(30, 30));
    EXPECT_EQ(Show("text='abcde' height='50'").GetSize(), Vector2(60, 50));

    const auto edit = MakeRef<CEditWidget>(graphics::CSprite::CreateByName("back"), graphics::CSprite(), u"abcde",
                                           &test::GetFont(), MarginsF(1, 2, 3, 4));
    // Text and margins make 1 + 50 + 3 = 54 wide but only 2 + 20 + 4 = 26 high, so the image's 30
    // decides the height.
    EXPECT_EQ(edit->GetSize(), Vector2(54, 30));
    EXPECT_EQ(edit->GetTextBox(), Rect(1, 2, 50, 24));
    EXPECT_EQ(edit->GetChildren().back()->GetSize(), Vector2(54, 30));
}

TEST_F(EditWidgetTest, ScrollsToKeepTheCaretInView)
{
    CEditWidget& edit = Show("multiline='true' width='70' height='60' horz_scroll='true' vert_scroll='true'");
    // Insets and the two 10-pixel scroll bars leave 70 - 20 = 50 by 60 - 20 = 40.
    ASSERT_EQ(edit.GetTextBox(), Rect(5, 4, 50, 40));

    Type(u"12345678");
    // Eight characters take 80 pixels, 30 more than fit, so the text box moves from x 5 to -25 and
    // the caret stays at the right edge, 55.
    EXPECT_EQ(edit.GetTextBox(), Rect(-25, 4, 50, 40));
    EXPECT_EQ(DrawCaret(), Vector2(55, 4));
    // Hit testing takes the scrolling into account: 6 + 25 = 31 pixels into the text is index 3.
    EXPECT_EQ(edit.GetIndexAtPoint(6, 10), 3);

    Play(u"{Enter}{Enter}");
    // Three lines need 60 pixels of the 40 available, so the text moves up by one line, from 4 to
    // -16.
    EXPECT_EQ(edit.GetTextBox().Y, -16);
    EXPECT_EQ(DrawCaret().Y, 24);

    Play(u"{PageUp}");
    EXPECT_EQ(edit.GetTextBox(), Rect(5, 4, 50, 40));
}

TEST_F(EditWidgetTest, AScrollBarMovesTheLoadedTextAndTheCaretWithIt)
{
    CEditWidget& edit = Show("multiline='true' width='110' height='50' vert_scroll='true' text='a&#10;b&#10;c'");

    // Presses near the lower end of the vertical bar, which covers x 100 to 110.
    Click({105, 48});

    EXPECT_THAT(TakeEvents(), Contains("value_changed"));
    EXPECT_EQ(edit.GetTextBox().Y, -16);
    EXPECT_EQ(GetState(), "a\nb\nc|");
    EXPECT_EQ(DrawCaret(), Vector2(15, 24));
}

TEST_F(EditWidgetTest, GrowingUntilTheTextFitsLeavesNothingToScroll)
{
    CEditWidget& edit = Show("multiline='true' width='110' height='50' vert_scroll='true' text='a&#10;b&#10;c'");
    Click({105, 48});
    ASSERT_EQ(edit.GetTextBox().Y, -16);

    edit.SetSize(110, 100);
    // The new height leaves 100 - 10 = 90 pixels for 60 of text, so the offset has to return to 0
    // and the wheel finds nothing to scroll.
    EXPECT_EQ(edit.GetTextBox().Y, 4);
    TurnWheel({105, 50}, -1);
    EXPECT_EQ(edit.GetTextBox().Y, 4);
}

TEST_F(EditWidgetTest, WithoutAFontItEditsButDrawsNothing)
{
    // This template is not declared, so the widget has neither a font nor a caret image. Without a
    // font there is no glyph check, and letters of other scripts are accepted.
    Show("width='110' height='30'", "unknown");
    Play(u"é中{Up}a{Down}b");
    EXPECT_EQ(GetState(), "aé中b|");

    Click({50, 10});
    // Without a font the click cannot be matched to a character, and the caret goes to the start.
    EXPECT_EQ(GetState(), "|aé中b");
    EXPECT_THAT(DrawRects("caret"), IsEmpty());
}

using EditWidgetPicture = test::CGuiPictureTest;

TEST_F(EditWidgetPicture, ShowsTextSelectionCaretAndScrollBars)
{
    constexpr uint32_t kSelection = 0xFF9CC8FF;
    test::DeclareReadableFont();
    test::DeclareImage("caret", 2, 20, 0xFFD02020);
    test::DeclareFrames("back", 24, 24, {0xFFF8F4E8}, 0xFF605040);
    test::DeclareFrames("track", 12, 12, {0xFFD0C8B8}, 0xFF605040);
    test::DeclareFrames("button", 12, 12, std::vector(4, 0xFF8A7658), 0xFF403020);
    const std::string bar = " back_image='track' thumb_image='button' top_image='button' bottom_image='button'/>";
    ShowWidgets(
        "<edit_widget id='name' edit_template='paper' width='180' text='Player name'/>"
        "<edit_widget id='notes' edit_template='paper' width='260' height='110' multiline='true'"
        " horz_scroll='true' vert_scroll='true'/>",
        "<edit_template id='paper' font='readable' cursor_image='caret' back_image='back' color_text='-14671840'"
        " color_selected_text='-16777056' color_selection='" +
            std::to_string(static_cast<int32_t>(kSelection)) +
            "'><insets left='6' top='4' right='6' bottom='4'/><horizontal_scroll scroll_template='across'/>"
            "<vertical_scroll scroll_template='down'/></edit_template>"
            "<scroll_template id='across' vertical='false'" +
            bar + "<scroll_template id='down' vertical='true'" + bar);
    Find<CEditWidget>("notes").SetText(u"The first line\nA second line that is too long for the field\nThird line\n"
                                       u"Fourth line\nFifth line\nSixth line\nSeventh line");
    // The second field starts at x 180, so the drag runs within it, downwards over more than one
    // line.
    Drag({220, 32}, {250, 70});

    const test::Frame frame = Draw(Color(40, 60, 70));
    frame.Keep("edit_widget");
    // This point is left of where the drag began and lies between its two heights, so it is filled
    // because the selection continues from the start of a following line.
    EXPECT_EQ(frame.At(190, 45), kSelection);
    // The pixel far from both fields supplies the background colour. What differs from it must
    // fill exactly 180 + 260 = 440 by 110, so the long line may not spill out of its field.
    EXPECT_EQ(frame.GetDrawnBounds(frame.At(1000, 700)), Rect(0, 0, 440, 110));
}

} // namespace
} // namespace nf::gui
