/*
 * Exercises the journal, its notes page and the button that opens it, against an owner that
 * records calls and keeps a stack of game states. Notes go in through the journal to a tab found
 * by its id, which marks the button unread; a click on the button opens the journal, and later
 * moves and clicks go to the journal itself. Arrow frames are refreshed by mouse moves, so the
 * tests move the pointer before they read a frame. The last tests take the saved record apart byte
 * by byte, damage it, and load it into fresh journals.
 */
#include "game/play/Notepad.h"

#include "quest/BinaryStream.h"
#include "tests/game/play/HudOwners.h"
#include "tests/game/play/RecordBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::test::CLogCapture;
using testing::ElementsAre;

/// The journal's images and font, made before the journal looks them up.
struct JournalAssets
{
    // The images and the font are declared first and built together at the end, so that the build
    // covers all of them.
    JournalAssets()
    {
        for (const char* name : {"gui_notepad_book01", "gui_notepad_patch", "gui_notepad_book_paper_2", "gui_gui_plita",
                                 "gui_gui_journal_open", "gui_notepad_book_pero", "gui_notepad_feeler"})
            nf::test::DeclareImage(name, 64, 64);
        nf::test::DeclareImage("gui_notepad_close_button", 160, 40);
        nf::test::DeclareImage("gui_notepad_arrow_left", 160, 40);
        nf::test::DeclareImage("gui_notepad_arrow_right", 160, 40);
        nf::test::DeclareFixedFont("font_14");
        nf::test::BuildTextures();
        nf::test::BuildFonts();
    }
};

/// The journal, and an owner that notes what the journal asks of the game.
class Journal : public testing::Test
{
protected:
    // The buffer is allocated for the largest state, but only the written length is returned: with
    // two notes that is 394 of 9034 bytes.
    std::vector<uint8_t> Save(const CNotepad& notepad)
    {
        qe::CBinaryWriter writer;
        writer.Allocate(notepad.GetStateSize());
        notepad.SaveState(writer);
        return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
    }

    nf::test::CRecordingRenderer m_Renderer;
    // Members are constructed in the order they are declared. The assets must stay above the
    // journal's parts, and the owner above the references into it and the parts that use it.
    JournalAssets m_Assets;
    test::RecordingHudOwner m_Owner;
    // This is a reference into the owner, so a test that assigns to it changes the state the
    // journal and its button see.
    std::vector<int>& m_States = m_Owner.States;
    std::vector<std::string>& m_Calls = m_Owner.Calls;
    std::string& m_Scene = m_Owner.Scene;
    test::JournalParts m_Parts{m_Owner};
    CNotepad& m_Notepad = m_Parts.Notepad;
    CNotepadButton& m_Button = m_Parts.Button;
};

constexpr nf::Point kButton{60, 700};
constexpr nf::Point kLeftArrow{395, 633};
constexpr nf::Point kRightArrow{537, 633};
constexpr nf::Point kCompass{500, 80};
constexpr nf::Point kClose{915, 20};

TEST_F(Journal, ANewNoteMarksTheButtonUnreadAndOpensOnItsPage)
{
    EXPECT_EQ(m_Button.GetClipState(), 1);
    m_Notepad.AddNote("note_castle", "notes");
    EXPECT_TRUE(m_Button.IsUnread());
    EXPECT_FALSE(m_Button.OnMouseMove({500, 300}));
    // The clip state follows the pointer: 1 is the plain button, 3 unread, and 4 unread with the
    // pointer on it. The move before this check is what brings in the unread look.
    EXPECT_EQ(m_Button.GetClipState(), 3);
    EXPECT_TRUE(m_Button.OnMouseMove(kButton));
    EXPECT_EQ(m_Button.GetClipState(), 4) << "unread and hovered";

    EXPECT_TRUE(m_Button.OnClick(kButton));
    EXPECT_FALSE(m_Button.IsUnread());
    EXPECT_TRUE(m_Notepad.IsOpen());
    EXPECT_THAT(m_Calls, ElementsAre("tutorial opened", "push 4"));
    CNotesNotepadTab& notes = m_Notepad.GetNotesTab();
    EXPECT_EQ(notes.GetCurrentNote(), 0);
    // With a single note there is no page either way, so both arrows turn disabled on this move.
    EXPECT_TRUE(m_Notepad.OnMouseMove({700, 300}));
    EXPECT_EQ(notes.GetLeftArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    EXPECT_EQ(notes.GetRightArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    EXPECT_TRUE(m_Notepad.OnClick(kRightArrow)) << "always consumed";
    EXPECT_EQ(notes.GetCurrentNote(), 0);

    // The page number "1" in the fixed font, centred on (513, 655).
    m_Notepad.Draw(*m_Renderer);
    bool page = false;
    // The draw leaves many rectangles, so the page number is found by the width of a fixed glyph
    // and a centre within 5 of x = 513. One match is enough.
    for (const nf::RectF& rect : m_Renderer.TakeRects())
        page = page || (rect.Width == nf::test::kFixedGlyph.Width && std::abs(rect.X + rect.Width / 2 - 513) <= 5);
    EXPECT_TRUE(page);

    m_Calls.clear();
    m_Notepad.OnMouseMove(kClose);
    EXPECT_EQ(m_Notepad.GetCloseFrame(), 1);
    EXPECT_TRUE(m_Notepad.OnClick(kClose));
    EXPECT_FALSE(m_Notepad.IsOpen());
    // The state is popped before the tutorial hears of it, and the stack is back to the 1 it held
    // before the journal opened.
    EXPECT_THAT(m_Calls, ElementsAre("pop", "tutorial closed"));
    EXPECT_THAT(m_States, ElementsAre(1));
}

TEST_F(Journal, LeafsThroughNotesWithTheArrows)
{
    for (const char* note : {"note_a", "note_b", "note_c"})
        m_Notepad.AddNote(note, "notes");
    CNotesNotepadTab& notes = m_Notepad.GetNotesTab();
    // Each added note becomes the current one, so after three the journal stands on index 2, the
    // last page.
    EXPECT_EQ(notes.GetCurrentNote(), 2);
    m_Button.OnClick(kButton);
    m_Notepad.OnMouseMove(kLeftArrow);
    EXPECT_EQ(notes.GetRightArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    // An arrow needs two moves to look hovered: the first takes it from disabled to frame 0, the
    // second to frame 1. The click then sets frame 2.
    EXPECT_EQ(notes.GetLeftArrowFrame(), 0) << "enabled, hovered from the next move";
    m_Notepad.OnMouseMove(kLeftArrow);
    EXPECT_EQ(notes.GetLeftArrowFrame(), 1);

    CLogCapture log;
    m_Notepad.OnClick(kLeftArrow);
    EXPECT_EQ(notes.GetCurrentNote(), 1);
    // The paper goes by the page number, which is the index plus one: index 1 is page 2 and has
    // paper, index 0 is page 1 and has none.
    EXPECT_TRUE(notes.IsPaperShown()) << "2 is even";
    EXPECT_EQ(notes.GetLeftArrowFrame(), 2) << "pressed";
    // No clip was declared for the notes. The failure is logged, yet the page still turns.
    EXPECT_TRUE(log.Contains("NotesNotepadTab can't load note clip 'note_b'."));
    m_Notepad.OnMouseMove({700, 300});
    EXPECT_EQ(notes.GetRightArrowFrame(), 0);
    m_Notepad.OnClick(kLeftArrow);
    EXPECT_EQ(notes.GetCurrentNote(), 0);
    EXPECT_FALSE(notes.IsPaperShown()) << "1 is odd";
    // The press left the left arrow in its pressed frame. This move lets it notice that the first
    // page is reached, and the next click then changes nothing.
    m_Notepad.OnMouseMove({700, 300});
    EXPECT_EQ(notes.GetLeftArrowFrame(), CNotesNotepadTab::kArrowDisabled);
    m_Notepad.OnClick(kLeftArrow);
    EXPECT_EQ(notes.GetCurrentNote(), 0) << "no page before the first";
}

TEST_F(Journal, TheCompassOpensTheMapAndTellsTheTutorial)
{
    m_Notepad.AddNote("note_a", "notes");
    m_Button.OnClick(kButton);
    m_Calls.clear();
    m_Notepad.OnMouseMove(kCompass);
    EXPECT_TRUE(m_Notepad.GetNotesTab().IsCompassHovered());
    EXPECT_TRUE(m_Notepad.OnClick(kCompass));
    EXPECT_FALSE(m_Notepad.GetNotesTab().IsCompassHovered());
    EXPECT_THAT(m_Calls, ElementsAre("tutorial tab", "map", "push 5"));
    // The map's state 5 goes on top of the journal's 4 without a pop, so the journal stays beneath
    // it.
    EXPECT_THAT(m_States, ElementsAre(1, 4, 5));
}

TEST_F(Journal, TheButtonIsInertInNamedScenesAndDeafInTheHiddenObjectState)
{
    struct Case
    {
        const char* Scene;
        int State;
        nf::Point Point;
        bool Consumed;
        bool Opens;
    };
    // In a named scene a click on the button is swallowed but opens nothing, while in state 3 it
    // is passed on. "Gallery1" is such a scene and "Gallery" is not, so the whole name counts. The
    // row that opens the journal must stay last: nothing closes it between rows, and a later row
    // expecting it shut would fail.
    for (const Case c : {Case{"Gallery1", 1, kButton, true, false}, Case{"Gallery1", 1, {500, 300}, false, false},
                         Case{"Alchlaboratory1", 1, kButton, true, false}, Case{"Gallery", 3, kButton, false, false},
                         Case{"Gallery", 1, {500, 300}, false, false}, Case{"Gallery", 2, kButton, true, true}})
    {
        SCOPED_TRACE(std::string(c.Scene) + " in state " + std::to_string(c.State));
        m_Scene = c.Scene;
        m_States = {c.State};
        EXPECT_EQ(m_Button.OnClick(c.Point), c.Consumed);
        EXPECT_EQ(m_Notepad.IsOpen(), c.Opens);
    }
}

TEST_F(Journal, RefusesARepeatedTabANinetyFirstNoteAndAnUnknownTab)
{
    CLogCapture log;
    // The same tab object and another object with the same id are both refused, each with its own
    // message.
    EXPECT_FALSE(m_Notepad.RegisterTab(&m_Notepad.GetNotesTab()));
    EXPECT_TRUE(log.Contains("Can't register tab 'notes'. It is already registered."));
    CNotepadTab twin("notes", 1);
    EXPECT_FALSE(m_Notepad.RegisterTab(&twin));
    EXPECT_TRUE(log.Contains("Can't register tab 'notes'. Its id is not unique."));
    CNotepadTab second("second", 2), third("third", 3), fourth("fourth", 4);
    // The notes tab already holds one of the three places, so two more fit and the fourth is
    // turned away.
    EXPECT_TRUE(m_Notepad.RegisterTab(&second));
    EXPECT_TRUE(m_Notepad.RegisterTab(&third));
    EXPECT_FALSE(m_Notepad.RegisterTab(&fourth)) << "three at most";

    m_Notepad.AddNote("note", "diary");
    EXPECT_TRUE(log.Contains("Notepad: can't find tab with id 'diary'."));
    // All 90 notes go in, which also shows that the note for the unknown tab took no place. The
    // refused one leaves the current page at index 89.
    for (int note = 0; note < CNotesNotepadTab::kMaxNotes; ++note)
        EXPECT_TRUE(m_Notepad.GetNotesTab().AddNote("note_" + std::to_string(note)));
    EXPECT_FALSE(m_Notepad.GetNotesTab().AddNote("note_90"));
    EXPECT_EQ(m_Notepad.GetNotesTab().GetNoteCount(), 90);
    EXPECT_EQ(m_Notepad.GetNotesTab().GetCurrentNote(), 89);
}

TEST_F(Journal, RemovesANoteByItsClipAndShowsThePageBeforeWhenItsOwnWentOrMovedUp)
{
    struct Case
    {
        const char* Removed;
        int Current; ///< Before, of the notes a, b, c, d.
        std::vector<std::string> Left;
        int CurrentAfter;
        bool Found = true;
    };
    // The page index drops by one when the removed note stood at or before it, but not below 0
    // while notes remain. With index 3 shown, removing index 1 gives 2, which is still note_d;
    // with index 1 shown, it gives 0, which is note_a.
    const Case cases[] = {
        {"note_b", 3, {"note_a", "note_c", "note_d"}, 2}, // the page shown moved up: it stays shown
        {"note_b", 1, {"note_a", "note_c", "note_d"}, 0}, // the page shown went: the one before it
        {"note_d", 1, {"note_a", "note_b", "note_c"}, 1}, // a later page went
        {"note_a", 0, {"note_b", "note_c", "note_d"}, 0}, // the first, shown: the new first
        {"note_x", 2, {"note_a", "note_b", "note_c", "note_d"}, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Removed) + " at " + std::to_string(c.Current));
        // Every row gets its own journal, so notes left by one row cannot shift the indices of the
        // next.
        test::JournalParts parts(m_Owner);
        CNotesNotepadTab& notes = parts.Notepad.GetNotesTab();
        for (const char* note : {"note_a", "note_b", "note_c", "note_d"})
            notes.AddNote(note);
        // Adding leaves the last note current, so the page the row starts from has to be set
        // explicitly.
        notes.ShowNote(c.Current);
        EXPECT_EQ(notes.RemoveNote(c.Removed), c.Found);
        std::vector<std::string> left;
        for (int index = 0; index < notes.GetNoteCount(); ++index)
            left.emplace_back(notes.GetNote(index));
        EXPECT_EQ(left, c.Left);
        EXPECT_EQ(notes.GetCurrentNote(), c.CurrentAfter);
    }

    CLogCapture log;
    m_Notepad.AddNote("note_a", "notes");
    // An unknown tab id removes nothing, even though a note of that name exists in the notes tab.
    m_Notepad.RemoveNote("note_a", "diary");
    EXPECT_TRUE(log.Contains("Notepad: can't find tab with id 'diary'."));
    m_Notepad.RemoveNote("note_a", "notes");
    EXPECT_EQ(m_Notepad.GetNotesTab().GetNoteCount(), 0);
    EXPECT_EQ(m_Notepad.GetNotesTab().GetCurrentNote(), -1) << "no page is left to show";
}

TEST_F(Journal, HidesATabAndKeepsTheSelectionOnATabStillShown)
{
    CNotepadTab second("second", 2), third("third", 3);
    m_Notepad.RegisterTab(&second);
    m_Notepad.RegisterTab(&third);
    m_Notepad.ShowTab("second");
    m_Notepad.ShowTab("third");
    // The selection is an index among the visible tabs: 0 is the notes, 1 the second and 2 the
    // third. Hiding a tab before the selected one must lower the index, so that it keeps meaning
    // the same tab.
    m_Notepad.SelectTab(2);
    m_Notepad.HideTab("second");
    EXPECT_EQ(m_Notepad.GetVisibleTabCount(), 2);
    EXPECT_EQ(m_Notepad.GetSelectedTab(), 1) << "the third tab, moved down";
    m_Notepad.HideTab("third");
    EXPECT_EQ(m_Notepad.GetSelectedTab(), 0) << "the notes";
    m_Notepad.HideTab("missing");
    EXPECT_EQ(m_Notepad.GetVisibleTabCount(), 1);
    m_Notepad.HideTab("notes");
    EXPECT_EQ(m_Notepad.GetVisibleTabCount(), 0);
    // An index of -1 stands for no tab at all. Showing a tab again has to lift it back to 0.
    EXPECT_EQ(m_Notepad.GetSelectedTab(), -1);
    m_Notepad.ShowTab("third");
    EXPECT_EQ(m_Notepad.GetSelectedTab(), 0) << "shown again, and the only one";
}

TEST_F(Journal, DrawsATabsCaptionTurnedOnItsHandle)
{
    m_Notepad.DrawTabCaption(*m_Renderer, m_Notepad.GetNotesTab(), {20, 100, 30, 240});
    const std::vector<nf::RectF> glyphs = m_Renderer.TakeRects();
    // At least three rectangles are needed: the background at index 0, then a first and a last
    // glyph to compare. Y grows downwards, so text that reads upwards starts at the larger Y.
    ASSERT_GE(glyphs.size(), 3u);
    // After the text's background, the first glyph and the last.
    EXPECT_GT(glyphs[1].Y, glyphs.back().Y) << "turned by -90 degrees, it reads upwards";
    // The limits start far outside the screen on the wrong sides, so the first rectangle replaces
    // all four. If nothing were drawn, top would stay above bottom and the next check would fail.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const nf::RectF& glyph : glyphs)
    {
        left = std::min(left, glyph.X);
        top = std::min(top, glyph.Y);
        right = std::max(right, glyph.X + glyph.Width);
        bottom = std::max(bottom, glyph.Y + glyph.Height);
    }
    ASSERT_LT(top, bottom) << "drawn";
    EXPECT_GT(bottom - top, 2 * (right - left)) << "a caption up the handle";
    // The handle spans x 20 to 50 and y 100 to 340, so its centre is (35, 220).
    EXPECT_NEAR((left + right) / 2, 35, 2);
    EXPECT_NEAR((top + bottom) / 2, 220, 2);
}

TEST_F(Journal, SavesItsTabsAndNotesAndRefusesDamagedRecords)
{
    m_Notepad.AddNote("note_a", "notes");
    m_Notepad.AddNote("note_b", "notes");
    // The size is the worst case, whatever is stored now: 2 count bytes, 3 visible ids of 96, the
    // notes tab's id of 96, 4 for the note count, 90 notes of 96 and 4 for the current page make
    // 9034.
    EXPECT_EQ(m_Notepad.GetStateSize(), 9034u);
    const std::vector<uint8_t> record = Save(m_Notepad);
    // Here there are one visible id and two notes: 2 + 96 + 96 + 4 + 2 x 96 + 4 = 394. The offsets
    // used below follow from this sum and must move with any change to the layout.
    ASSERT_EQ(record.size(), 394u);
    EXPECT_EQ(record[0], 1) << "registered";
    EXPECT_EQ(record[1], 1) << "visible";
    // The visible id, then the notes tab: its id, two notes and the current one.
    const auto nameAt = [&](size_t at) {
        // A name record is 96 bytes long, with its length in the first byte and its text from byte
        // 8.
        return std::string(reinterpret_cast<const char*>(&record[at + 8]), record[at]);
    };
    EXPECT_EQ(nameAt(2), "notes");
    EXPECT_EQ(nameAt(98), "notes");
    EXPECT_EQ(record[194], 2);
    EXPECT_EQ(nameAt(198), "note_a");
    EXPECT_EQ(nameAt(294), "note_b");
    EXPECT_THAT(std::vector<uint8_t>(record.end() - 4, record.end()), ElementsAre(1, 0, 0, 0));

    const auto load = [this](std::vector<uint8_t> bytes) {
        // Loading into a new journal each time keeps a half-read damaged record from affecting the
        // next case.
        test::JournalParts parts(m_Owner);
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        const bool loaded = parts.Notepad.LoadState(reader);
        return std::make_pair(loaded, parts.Notepad.GetNotesTab().GetNoteCount());
    };
    EXPECT_EQ(load(record), std::make_pair(true, 2));

    struct Damage
    {
        const char* What;
        size_t At;
        uint8_t Value;
    };
    // Each row breaks one rule: no more visible tabs than the one registered, at most 90 notes, a
    // current page from -1 up to the last index, a name length that fits its record, and a
    // registered count equal to the journal's own.
    for (const Damage d :
         {Damage{"visible count 2", 1, 2}, Damage{"notes count 91", 194, 91}, Damage{"current -2", 390, 0xFE},
          Damage{"current 2 of 2", 390, 2}, Damage{"a damaged id", 2, 200}, Damage{"registered count 2", 0, 2}})
    {
        SCOPED_TRACE(d.What);
        std::vector<uint8_t> damaged = record;
        damaged[d.At] = d.Value;
        // The page is a four-byte integer, low byte first, so -2 needs FE FF FF FF. With FE alone
        // the value would be 254 and would test the upper limit instead.
        if (d.At == 390 && d.Value == 0xFE)
            damaged[391] = damaged[392] = damaged[393] = 0xFF;
        EXPECT_FALSE(load(damaged).first);
    }
    EXPECT_FALSE(load({record.begin(), record.end() - 1}).first) << "a short buffer";

    qe::CBinaryWriter writer;
    writer.Allocate(CNotepadButton::kStateSize);
    m_Button.SaveState(writer);
    // The notes added at the start made the button unread, and that flag is the 1 saved here.
    EXPECT_THAT(std::vector<uint8_t>(writer.GetBuffer(), writer.GetBuffer() + 4), ElementsAre(1, 0, 0, 0));
    test::JournalParts parts(m_Owner);
    qe::CBinaryReader reader(writer.GetBuffer(), 4);
    EXPECT_TRUE(parts.Button.LoadState(reader));
    EXPECT_TRUE(parts.Button.IsUnread());
}

TEST_F(Journal, WritesItsNamesWithHashesAndReadsOldSavesThatStoreNone)
{
    m_Notepad.AddNote("note_a", "notes");
    const std::vector<uint8_t> record = Save(m_Notepad);
    // One note less than in the test before makes the record 394 - 96 = 298 bytes. The note's name
    // still starts at 198, after the four-byte count at 194.
    ASSERT_EQ(record.size(), 298u);
    // The visible id, the notes tab's id and its note.
    constexpr size_t kNames[] = {2, 98, 198};
    const char* const texts[] = {"notes", "notes", "note_a"};
    for (size_t index = 0; index < std::size(kNames); ++index)
        EXPECT_EQ(std::vector<uint8_t>(record.begin() + kNames[index], record.begin() + kNames[index] + 96),
                  test::NameRecord(texts[index]))
            << "the record at " << kNames[index];

    const auto loads = [this](std::vector<uint8_t> bytes) {
        test::JournalParts parts(m_Owner);
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // The note is looked up only if the load succeeded, so index 0 is known to exist.
        return parts.Notepad.LoadState(reader) && parts.Notepad.GetNotesTab().GetNote(0) == "note_a";
    };
    std::vector<uint8_t> old = record;
    // Bytes 4 and 5 of a name record hold the hash. Zero in both means that none was stored, and
    // the name is then accepted unchecked.
    for (const size_t at : kNames)
        old[at + 4] = old[at + 5] = 0;
    EXPECT_TRUE(loads(old)) << "saved before the journal wrote hashes";
    // The notes tab reads its own id past without a look, so only the visible id and the note are checked.
    for (const size_t at : {kNames[0], kNames[2]})
    {
        SCOPED_TRACE("a wrong hash in the record at " + std::to_string(at));
        std::vector<uint8_t> wrong = record;
        // Flipping four bits of the hash's first byte is certain to change it, whatever the name
        // hashes to, while length and text stay valid. Only the hash check can refuse this record.
        wrong[at + 4] ^= 0x5A;
        EXPECT_FALSE(loads(wrong));
    }
}

} // namespace
} // namespace game
