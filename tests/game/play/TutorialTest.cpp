/*
 * Walks the tutorial through its twelve steps and checks which events move it on, which clicks it
 * lets through, which clips it draws and how its record is saved and loaded. Events reach
 * CTutorial as calls, and Update then works with the scene and minigame names that the host
 * reports. Tests either play events in order or load a hand-made record to begin at a given step.
 * Steps run from 0 to 11; 12 is past the end and -1 is off.
 */
#include "game/play/Tutorial.h"

#include "game/frontend/ProfileManager.h"
#include "quest/BinaryStream.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <functional>

namespace game
{
namespace
{

using namespace nf;
using test::XmlNode;

// The setup declares every one of these as the same square, so the drawing tests can count clips
// but not tell them apart.
const char* const kHelpClips[] = {"help_1", "help_12", "help_2",  "help_4", "help_3",  "help_8_8",
                                  "help_5", "help_6",  "help_13", "help_8", "help_10", "help_7"};

/// A clip of 20 x 20 with one image layer of a 10 x 10 square at its centre.
XmlNode SquareClip(const std::string& id)
{
    return XmlNode("Clip", {{"id", id}, {"w", "20"}, {"h", "20"}},
                   {XmlNode("image", {{"id", "square"},
                                      {"vis", "true"},
                                      {"i_id", "square"},
                                      {"p", "10 10"},
                                      {"py", "-5 -5 5 -5 5 5 -5 5"},
                                      {"c", "-1"}})});
}

// Tests write these names directly to pretend that a scene is on top or that a minigame was
// clicked.
struct FakeHost final : ITutorialHost
{
    std::string_view GetTopSceneName() const override { return Top; }
    std::string_view GetLastClickedMinigameName() const override { return Minigame; }
    std::string Top = "Bedroom";
    std::string Minigame;
};

/// A record of the tutorial with every step's flags clear but these.
std::vector<uint8_t> MakeRecord(int32_t step, bool active, bool inScene, bool freeClicks = false,
                                bool notepadOpened = false)
{
    qe::CBinaryWriter writer;
    writer.Allocate(CTutorial::kRecordSize);
    for (int32_t index = 0; index < CTutorial::kStepCount; ++index)
    {
        // Three integers for each step. A step of -1 matches no index, so all the flags stay clear
        // for a tutorial that is off.
        writer.WriteInt(index == step && active);
        writer.WriteInt(0);
        writer.WriteInt(index == step && inScene);
    }
    // Seven integers follow the steps, which take 12 * 3 * 4 = 144 bytes. The last event is at 144
    // + 4, the current step at 144 + 8, and the whole record is 144 + 28 = 172 bytes.
    for (const int32_t value : {0, 0, step, int32_t{freeClicks}, 0, 0, int32_t{notepadOpened}})
        writer.WriteInt(value);
    EXPECT_FALSE(writer.HasFailed());
    // Copies the bytes out, because the writer and its buffer end with this function.
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

/// A comfort profile with the tutorial flag set, the step clips as squares, and a tutorial over the Bedroom.
class Tutorials : public testing::Test
{
protected:
    Tutorials()
    {
        test::DeclareImage("square", 10, 10, 0xFFFFFFFF);
        test::BuildTextures();
        std::vector<XmlNode> clips{SquareClip("guifx_screens_tutorial_arrow")};
        for (const char* help : kHelpClips)
            clips.push_back(SquareClip(help));
        test::DeclareClips(XmlNode("clips", {}, clips));
        CProfileManager& profiles = CProfileManager::Create(u"saves");
        profiles.SetCurrentProfile(profiles.CreateProfile(u"Ann"));
        profiles.SetTutorialFlag(true);
        // Made last, once the clips, the profile and the tutorial flag are in place.
        m_Tutorial.emplace(&m_Host);
    }

    CProfileManager& Profiles() { return *CProfileManager::Instance(); }
    CTutorial& Get() { return *m_Tutorial; }

    void Load(const std::vector<uint8_t>& record)
    {
        qe::CBinaryReader reader(record.data(), static_cast<uint32_t>(record.size()));
        // A failed assertion leaves only this helper; the calling test goes on with the state it
        // had.
        ASSERT_TRUE(Get().LoadState(reader));
    }

    /// The clips that a draw shows; the recorder sees two rectangles for each of these clips.
    size_t CountDrawn()
    {
        // Throws away rectangles from earlier draws, which would otherwise be counted too.
        m_Renderer.TakeRects();
        Get().Draw(*m_Renderer);
        return m_Renderer.TakeRects().size() / 2;
    }

    test::CRecordingRenderer m_Renderer;
    test::CLogCapture m_Log;
    test::CManualClock m_Clock;
    FakeHost m_Host;
    // Optional so that it can be built at the end of the constructor. It comes after m_Host, to
    // which it holds a pointer, and is therefore destroyed before it.
    std::optional<CTutorial> m_Tutorial;
};

/// One event, then an update, then the step it leaves.
struct Row
{
    const char* Event;
    std::function<void(CTutorial&, FakeHost&)> Do;
    int32_t Step;
};

// Plays the rows in order on one tutorial, so each row starts from the step that the row before
// left. The update comes before the check because some events take effect only there.
void Play(CTutorial& tutorial, FakeHost& host, const std::vector<Row>& rows)
{
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.Event);
        row.Do(tutorial, host);
        tutorial.Update();
        EXPECT_EQ(tutorial.GetStep(), row.Step);
    }
}

auto Take(const char* name)
{
    return [=](CTutorial& t, FakeHost&) { t.OnItemTaken(name); };
}
auto Remove(const char* name)
{
    return [=](CTutorial& t, FakeHost&) { t.OnItemRemoved(name); };
}
auto Open(const char* name)
{
    // The tutorial hears of the opening first, and only then does the host name the new scene; the
    // update that follows sees both.
    return [=](CTutorial& t, FakeHost& host) {
        t.OnSceneOpened(name);
        host.Top = name;
    };
}
auto Close(const char* name, const char* back)
{
    return [=](CTutorial& t, FakeHost& host) {
        t.OnSceneClosed(name);
        host.Top = back;
    };
}
auto Move(int x, int y)
{
    return [=](CTutorial& t, FakeHost&) { t.OnMouseMove({x, y}); };
}
auto Click(int x, int y, bool passes)
{
    // The expectation runs inside the event, so a click that is wrongly held back or let through
    // is reported under its row's name.
    return [=](CTutorial& t, FakeHost&) { EXPECT_EQ(t.FilterClick({x, y}), passes) << x << ", " << y; };
}

TEST_F(Tutorials, LeadsThroughTheTwelveStepsAndEnds)
{
    EXPECT_EQ(Get().GetStep(), 0);
    EXPECT_TRUE(Get().GetStepData(0).Active);
    // At step 1 the pointer on the strip counts only after the letter has been closed, and the
    // strip begins at y = 725, not 724. Step 2 admits clicks from x = 791 on. Step 7 ends with a
    // click anywhere, and steps 8 to 10 each wait for their own button or tab.
    Play(Get(), m_Host,
         {
             {"the roses taken", Take("Roses_inv"), 1},
             {"the pointer on the strip while clicks are free", Move(500, 740), 1},
             {"the letter closed", Close("Bedroom_Letter", "Bedroom"), 1},
             {"the pointer above the strip", Move(500, 724), 1},
             {"the pointer on the strip", Move(155, 725), 2},
             {"a click outside the table's corner", Click(790, 300, false), 2},
             {"a click on the table", Click(791, 85, true), 2},
             {"the table opened", Open("Bedroom_Closeup_Table"), 3},
             {"a click beside the table", Click(100, 100, false), 3},
             {"the roses put down", Remove("Roses_inv"), 4},
             {"the oil taken", Take("Table_Ether_Oil_inv"), 5},
             {"the guest room opened", Open("Guestroom"), 6},
             {"the fireplace opened", Open("HOG_Fireplace"), 7},
             {"any click", Click(1000, 10, true), 8},
             {"the hint button", [](CTutorial& t, FakeHost&) { t.OnHintButton(); }, 9},
             {"the notepad button", [](CTutorial& t, FakeHost&) { t.OnNotepadButton(); }, 10},
             {"a notepad tab", [](CTutorial& t, FakeHost&) { t.OnNotepadTab(); }, 11},
             {"the music box opened", Open("Guestroom_Closeup_Musicbox"), 11},
             {"the music box played", [](CTutorial&, FakeHost& host) { host.Minigame = "minigame_musicbox"; }, 11},
         });
    EXPECT_TRUE(Get().GetStepData(1).Reached);
    EXPECT_TRUE(Get().GetStepData(2).Reached);
    EXPECT_TRUE(Get().HasFreeClicks());
    EXPECT_TRUE(Get().IsNotepadOpened());
    EXPECT_TRUE(Get().IsTabOpened());
    // Playing the music box finishes the last step: it is no longer active but stays current until
    // Advance is called.
    EXPECT_FALSE(Get().GetStepData(11).Active);
    EXPECT_TRUE(Get().GetStepData(11).Reached);

    Get().Advance();
    EXPECT_EQ(Get().GetStep(), 12);
    EXPECT_TRUE(Get().FilterClick({0, 0})) << "past the last step nothing is held back";
    EXPECT_EQ(CountDrawn(), 0u);
    Get().Update();
    // The update turns step 12 into off.
    EXPECT_EQ(Get().GetStep(), -1);
    Get().Advance();
    EXPECT_EQ(Get().GetStep(), 0) << "from off to the first step";
}

TEST_F(Tutorials, PassesOverStepTwoWhenTheTableWasOpenedEarly)
{
    Play(Get(), m_Host,
         {
             {"the table opened first", Open("Bedroom_Closeup_Table"), 0},
             {"back in the bedroom", Close("Bedroom_Closeup_Table", "Bedroom"), 0},
             {"the roses taken", Take("Roses_inv"), 1},
             {"the letter closed", Close("Bedroom_Letter", "Bedroom"), 1},
             {"the pointer on the strip", Move(870, 771), 3},
         });
    EXPECT_TRUE(Get().GetStepData(3).Active);
}

TEST_F(Tutorials, StepTwoIsPassedOverWhenItComes)
{
    Load(MakeRecord(1, true, true));
    Get().OnSceneOpened("Bedroom_Closeup_Table");
    Get().OnMouseMove({500, 740});
    // The move itself passes over step 2, with no update in between.
    EXPECT_EQ(Get().GetStep(), 3) << "the pointer on the strip";
    // Now step 2 is already current when the table opens, and the update moves it on to 3.
    Load(MakeRecord(2, true, true));
    Get().OnSceneOpened("Bedroom_Closeup_Table");
    Get().Update();
    EXPECT_EQ(Get().GetStep(), 3);
    EXPECT_TRUE(Get().GetStepData(3).Active);
}

TEST_F(Tutorials, ChallengeTurnsItOffForGood)
{
    Profiles().SetDifficulty(1);
    Get().Update();
    EXPECT_EQ(Get().GetStep(), -1);
    EXPECT_TRUE(Get().FilterClick({0, 0}));
    // Going back to comfort does not revive it: the roses, which would end step 0, leave it off.
    // IsRunning still answers true at step -1.
    Profiles().SetDifficulty(0);
    Get().OnItemTaken("Roses_inv");
    Get().Update();
    EXPECT_EQ(Get().GetStep(), -1);
    EXPECT_TRUE(Get().IsRunning());
}

TEST_F(Tutorials, FiltersClicksByTheStepsRectangles)
{
    struct Case
    {
        int32_t Step;
        bool FreeClicks;
        bool Tutorial;
        Point Where;
        bool Passes;
    };
    // The pairs sit on the edges of the rectangles: at step 0, x = 94 is held back and 95 passes;
    // at step 9, y = 600 is held back and 610 passes. Free clicks open the whole screen at steps 3
    // and 6. The item bar is open at step 3 but closed at step 4.
    const Case cases[] = {
        {2, false, true, {790, 300}, false}, {2, true, true, {790, 300}, false},  // free clicks do not help at 2
        {2, false, true, {1023, 527}, true}, {2, false, false, {790, 300}, true}, // without the tutorial flag
        {3, false, true, {100, 100}, false}, {3, true, true, {100, 100}, true},   {3, false, true, {261, 108}, true},
        {3, false, true, {500, 740}, true}, // the item bar, where the roses are
        {4, false, true, {500, 740}, false}, {6, false, true, {100, 100}, false}, {6, true, true, {100, 100}, true},
        {6, false, true, {669, 521}, true},  {0, false, true, {94, 455}, false},  {0, false, true, {95, 455}, true},
        {9, false, true, {100, 600}, false}, {9, false, true, {100, 610}, true},  {-1, false, true, {100, 100}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "step " << c.Step << " at " << c.Where.X << ", " << c.Where.Y);
        Profiles().SetTutorialFlag(c.Tutorial);
        Load(MakeRecord(c.Step, true, true, c.FreeClicks));
        EXPECT_EQ(Get().FilterClick(c.Where), c.Passes);
        // Filtering a click leaves the step alone, whether it passes or not; step 7, checked
        // below, is the exception.
        EXPECT_EQ(Get().GetStep(), c.Step);
    }
    // At step 7 a click anywhere passes and moves on.
    Load(MakeRecord(7, true, true));
    EXPECT_TRUE(Get().FilterClick({512, 384}));
    EXPECT_EQ(Get().GetStep(), 8);
}

TEST_F(Tutorials, DrawsTheStepsClipsByItsRules)
{
    struct Case
    {
        const char* Name;
        int32_t Step;
        bool Active;
        bool NotepadOpened;
        const char* Top;
        bool Map;
        // Two stands for the help clip with its arrow, one for the help clip alone.
        size_t Clips;
    };
    // The first two rows differ only in the top scene, which decides whether an active step is
    // drawn. Steps 8 to 11 have rules of their own and can be drawn while inactive. The map flag
    // is what tells step 10 that the notepad is open.
    const Case cases[] = {
        {"active in its scene", 0, true, false, "Bedroom", false, 2},
        {"in another scene", 0, true, false, "Guestroom", false, 0},
        {"inactive", 5, false, false, "Bedroom", false, 0},
        {"the help without an arrow", 4, true, false, "Bedroom_Closeup_Table", false, 1},
        {"the hint step always", 8, false, false, "Gallery", false, 2},
        {"the notepad step", 9, false, false, "Gallery", false, 2},
        {"... not over the fireplace", 9, false, false, "HOG_Fireplace", false, 0},
        {"... with the notepad opened, by the rule", 9, false, true, "Gallery", false, 0},
        {"the tab step while the notepad is open", 10, false, false, "Guestroom", true, 2},
        {"... otherwise by the rule", 10, false, false, "Guestroom", false, 0},
        {"the music box step in its close-up", 11, false, false, "Guestroom_Closeup_Musicbox", false, 2},
        {"... elsewhere", 11, true, false, "Guestroom", false, 0},
        {"off", -1, false, false, "Bedroom", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Profiles().SetMapFlag(c.Map);
        m_Host.Top = c.Top;
        // Each case loads a whole new record, so nothing carries over from the step before.
        Load(MakeRecord(c.Step, c.Active, false, false, c.NotepadOpened));
        Get().Update();
        EXPECT_EQ(Get().GetStep(), c.Step);
        EXPECT_EQ(CountDrawn(), c.Clips);
    }
    Profiles().SetMapFlag(false);
    m_Host.Top = "Bedroom";
    Load(MakeRecord(0, true, false));
    Get().Update();
    // Makes sure that something is drawn first; otherwise the zeros below would prove nothing.
    ASSERT_EQ(CountDrawn(), 2u);
    Profiles().SetTutorialFlag(false);
    EXPECT_EQ(CountDrawn(), 0u) << "without the tutorial flag";
    Profiles().SetTutorialFlag(true);
    // There is no update after this, so the draw itself must look at the difficulty.
    Profiles().SetDifficulty(1);
    EXPECT_EQ(CountDrawn(), 0u) << "in challenge";
}

TEST_F(Tutorials, TheRecordRoundTripsAndRefusesNoStepButKeepsItInRange)
{
    Get().OnItemTaken("Roses_inv");
    Get().Update();
    Get().OnSceneClosed("Bedroom_Letter");
    Get().Update();
    qe::CBinaryWriter writer;
    // More room than needed; the length written, not the size allocated, has to equal the record
    // size.
    writer.Allocate(400);
    Get().SaveState(writer);
    ASSERT_EQ(writer.GetLength(), CTutorial::kRecordSize);
    const std::vector<uint8_t> record(writer.GetBuffer(), writer.GetBuffer() + writer.GetLength());
    // Pins the places of the last event and the step, since the bad records below overwrite
    // exactly these bytes.
    EXPECT_EQ(LoadLE<int32_t>(record.data() + 144 + 4), CTutorial::EventSceneClosed);
    EXPECT_EQ(LoadLE<int32_t>(record.data() + 144 + 8), 1);

    CTutorial other(&m_Host);
    qe::CBinaryReader reader(record.data(), static_cast<uint32_t>(record.size()));
    ASSERT_TRUE(other.LoadState(reader));
    EXPECT_EQ(reader.GetPosition(), CTutorial::kRecordSize);
    qe::CBinaryWriter again;
    again.Allocate(400);
    other.SaveState(again);
    // Saving what was loaded gives the same bytes, so no field of this record is lost on the way.
    EXPECT_TRUE(std::equal(record.begin(), record.end(), again.GetBuffer(), again.GetBuffer() + again.GetLength()));
    EXPECT_EQ(other.GetStep(), 1);
    EXPECT_TRUE(other.GetStepData(1).Active);

    // The values just outside -1 to 12 and the two extremes. The load still succeeds, but the step
    // becomes -1 and the tutorial is off.
    for (const int32_t step : {-2, 13, INT32_MAX, INT32_MIN})
    {
        SCOPED_TRACE(step);
        std::vector<uint8_t> bad = record;
        StoreLE(bad.data() + 144 + 8, step);
        Load(bad);
        EXPECT_EQ(Get().GetStep(), -1);
        EXPECT_TRUE(Get().FilterClick({0, 0}));
        EXPECT_EQ(CountDrawn(), 0u);
        Get().Update();
        EXPECT_EQ(Get().GetStep(), -1);
    }
    // An event number out of range is replaced by EventNone, and the load succeeds here as well.
    for (const int32_t event : {-1, 5, INT32_MAX})
    {
        std::vector<uint8_t> bad = record;
        StoreLE(bad.data() + 144 + 4, event);
        Load(bad);
        EXPECT_EQ(Get().GetLastEvent(), CTutorial::EventNone) << event;
    }
    // One byte short of a record: the load is refused and the step loaded just before stays.
    const std::vector<uint8_t> cut(record.begin(), record.end() - 1);
    qe::CBinaryReader shortReader(cut.data(), static_cast<uint32_t>(cut.size()));
    Load(record);
    EXPECT_FALSE(Get().LoadState(shortReader));
    EXPECT_EQ(Get().GetStep(), 1) << "unchanged";
}

} // namespace
} // namespace game
