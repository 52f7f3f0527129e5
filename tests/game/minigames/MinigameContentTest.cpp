// The four minigames on damaged content: short scenes, missing names, bad arguments and records.

#include "game/minigames/BookMinigame.h"
#include "game/minigames/ClockMinigame.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/MusicBoxGame.h"
#include "game/minigames/PierParcelGame.h"
#include "game/play/GameMinigames.h"
#include "quest/BinaryStream.h"
#include "tests/support/LogCapture.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace game
{
namespace
{

using nf::test::CLogCapture;
using test::CMinigameHarness;
using test::CMinigameQuest;

// These tests have no fixture, so each one calls this before it starts a harness.
void Register()
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
}

template <typename Game>
Game& Find(CMinigameHarness& harness, const char* block)
{
    // The cast gives null both for a block that does not exist and for one that runs another game
    // class.
    auto* game = dynamic_cast<Game*>(harness.FindMinigame(block));
    EXPECT_NE(game, nullptr);
    return *game;
}

TEST(MinigameContent, AShortBookIsInertAndItsSkipStillCompletes)
{
    Register();
    CLogCapture log;
    CMinigameQuest quest(true);
    // Two objects, where the book needs a cover and four for each of its five symbols.
    quest.Area("cover", {0, 0, 10, 10}).Area("one", {100, 100, 50, 50});
    CMinigameHarness harness(quest.Minigame("minigame_book"), {.Probes = {}});
    harness.Start();
    CBookMinigame& book = Find<CBookMinigame>(harness, "minigame_book");
    EXPECT_TRUE(book.IsInert());
    EXPECT_TRUE(log.Contains("its scene 'room' has 2 objects, not the 21 it needs"));
    // The point lies inside the area "one", so the refusal comes from the book being inert and not
    // from a miss.
    EXPECT_FALSE(harness.Click({256 + 120, 103 + 120}));
    harness.Step(5);
    // An inert game must still let the player go on: the skip completes it after two updates.
    book.Skip();
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

TEST(MinigameContent, AClockWithoutItsNamesLogsThemAndRefusesNonFiniteHands)
{
    Register();
    CLogCapture log;
    CMinigameQuest quest(true);
    // Only the hour hand exists, so both buttons and the minute hand must each be reported by
    // name.
    quest.Image("hour", {256, 256}, {10, 100});
    CMinigameHarness harness(quest.Minigame("minigame_clock"), {.Probes = {}});
    harness.Start();
    CClockMinigame& clock = Find<CClockMinigame>(harness, "minigame_clock");
    for (const char* name : {"right", "left", "minute"})
        EXPECT_TRUE(log.Contains("its scene 'room' has no object '" + std::string(name) + "'")) << name;
    EXPECT_FALSE(harness.Click({256 + 10, 103 + 10}));
    harness.Step(3);
    // Without its objects the clock still updates and keeps its starting angle of 60 degrees.
    EXPECT_FLOAT_EQ(clock.GetHourDegrees(), 60);

    const std::vector<uint8_t> records = harness.SaveRecords();
    ASSERT_EQ(records.size(), 4u + 108u);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        std::vector<uint8_t> damaged = records;
        // The hour angle lies 100 bytes into the record, behind the count of four bytes.
        std::memcpy(&damaged[4 + 100], &bad, sizeof(bad));
        EXPECT_FALSE(harness.LoadRecords(damaged));
    }
    EXPECT_FALSE(harness.LoadRecords({records.begin(), records.end() - 2})) << "a short buffer";
    std::vector<uint8_t> otherTag = records;
    // This byte lies within the name at the head of the record, so the record no longer matches
    // the clock.
    otherTag[4 + 8] = 'X';
    EXPECT_FALSE(harness.LoadRecords(otherTag));
    // The untouched records still load, so the refusals above came from the changes and left the
    // clock usable.
    EXPECT_TRUE(harness.LoadRecords(records));

    clock.Skip();
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

TEST(MinigameContent, DurationsOfZeroOrLessKeepTheirDefaults)
{
    Register();
    CLogCapture log;
    CMinigameQuest quest;
    quest.Area("Replay_Button_Area", {100, 100, 80, 80});
    // Zero and a negative number are both tried; each falls back to its default, 2000 for the
    // melody and 500 for the fade.
    CMinigameHarness harness(
        quest.Minigame("minigame_musicbox", {{"music_duration", "0"}, {"final_fade_duration", "-5"}}), {.Probes = {}});
    harness.Start();
    CMusicBoxGame& box = Find<CMusicBoxGame>(harness, "minigame_musicbox");
    EXPECT_FLOAT_EQ(box.GetMelodyDuration(), 2000);
    EXPECT_FLOAT_EQ(box.GetFadeDuration(), 500) << "\"final_fade_duration\" is a fade duration";
    EXPECT_TRUE(log.Contains("music_duration 0 is not above 0"));
    // The click is in the middle of the replay button, but the melody is still playing and the
    // button takes nothing yet.
    EXPECT_FALSE(harness.Click({140, 140}));
    // 200 updates of 16 ms make 3200 ms, more than the 2000 of the melody and the 500 of the fade
    // together.
    harness.Step(200, 16);
    EXPECT_EQ(box.GetState(), 0) << "the melody ended without dividing by zero";
    EXPECT_NE(box.GetHintObject(""), nullptr);
}

TEST(MinigameContent, APierParcelClampsItsCountsAndNeverOpensAHalfLock)
{
    Register();
    CLogCapture log;
    CMinigameQuest quest;
    // Just two of the slots exist in the scene, though the arguments below ask for twenty.
    quest.Area("slot_01", {121, 83, 80, 80}).Area("slot_09", {121, 269, 80, 80});
    // Counts above the limits are lowered to them. Lock 1 is given slot 9 and then slot 0, which
    // is ignored, and lock 7 lies beyond the four locks there can be.
    CMinigameHarness harness(quest.Minigame("minigame_pier_parcel", {{"slots_count", "20"},
                                                                     {"caps_count", "9"},
                                                                     {"locks_count", "5"},
                                                                     {"slot_for_lock_1", "9"},
                                                                     {"slot_for_lock_1", "0"},
                                                                     {"cap_for_lock_7", "1"},
                                                                     {"bar_moving_speed", "0"}}),
                             {.Probes = {}});
    harness.Start();
    CPierParcelGame& parcel = Find<CPierParcelGame>(harness, "minigame_pier_parcel");
    EXPECT_EQ(parcel.GetSlotCount(), 16);
    EXPECT_EQ(parcel.GetCapCount(), 8);
    EXPECT_EQ(parcel.GetLockCount(), 4);
    for (const char* text : {"at most 16 slots, not 20", "at most 8 caps, not 9", "at most 4 locks, not 5",
                             "ignores \"slot_for_lock_1\" = \"0\"", "ignores \"cap_for_lock_7\"",
                             "Lock 1 of the pier parcel needs two slots and two caps", "bar_moving_speed 0"})
        EXPECT_TRUE(log.Contains(text)) << text;
    // Lock 1 has index 0 here. It ended up with one slot and no cap, and a lock that lacks its two
    // pairs must stay shut rather than count as solved.
    EXPECT_FALSE(parcel.IsLockOpen(0));
    parcel.Skip();
    // One update is enough after this skip, where the book and the clock are given two.
    harness.Step();
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
