/*
 * Turns the hands of the clock minigame with its two buttons and checks angles, hints, solving and
 * saved records. One press moves the minute hand by 30 degrees and the hour hand by 2.5, spread
 * over about thirty updates during which the state is 1. Once the hands rest, an update checks the
 * time and enters state 2 if it is 3:25, and completion follows two updates later. The angles are
 * not wrapped at 360, so the direction and number of turns stay visible in them. Cases that load
 * records destroy the first harness before they build another.
 */
#include "game/minigames/ClockMinigame.h"

#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/SceneObject.h"
#include "tests/game/play/RecordBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

// Both hands turn about the same centre, and the two buttons lie apart below it. The game finds
// these objects by name.
CMinigameQuest ClockQuest()
{
    CMinigameQuest quest(/*miniscene=*/true);
    quest.Image("hour", {256, 256}, {10, 120})
        .Image("minute", {256, 256}, {6, 180})
        .Area("right", {400, 400, 60, 60})
        .Area("left", {50, 400, 60, 60});
    return quest.Minigame("minigame_clock");
}

// The middle of each button in screen coordinates: the miniscene's offset (256, 103) plus the
// area's corner plus 30, so x is 256 + 400 + 30 for the right one.
constexpr nf::Point kRight{256 + 430, 103 + 430};
constexpr nf::Point kLeft{256 + 80, 103 + 430};

class Clock : public testing::Test
{
protected:
    Clock()
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness.Start();
    }

    CClockMinigame& Game()
    {
        auto* clock = dynamic_cast<CClockMinigame*>(m_Harness.FindMinigame("minigame_clock"));
        EXPECT_NE(clock, nullptr);
        return *clock;
    }

    /// One press and the frames until the hands rest.
    void Turn(nf::Point button)
    {
        // A failed ASSERT here leaves only this helper, not the calling test. The limit of 100
        // frames is well above the thirty or so a turn takes.
        ASSERT_TRUE(m_Harness.Click(button));
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Game().GetState() != 1; }, 100));
    }

    // Held by pointer so that a case can destroy the harness before starting a second one.
    std::unique_ptr<CMinigameHarness> m_Owned =
        std::make_unique<CMinigameHarness>(ClockQuest(), test::HarnessOptions{.Probes = {}});
    // Must be declared after m_Owned, which it is bound to. After m_Owned.reset() neither this
    // reference nor Game() may be used.
    CMinigameHarness& m_Harness = *m_Owned;
};

TEST(ClockAngles, SnapToTheGridAndToWholeHours)
{
    struct Case
    {
        float Value, Grid, Hour;
    };
    // The grid is 2.5 degrees, and the snap reaches farther above a line than below it: 60.4
    // becomes 60, but 59.6 stays. The hour snap is narrower still, leaving 60.4 alone while 59.8
    // becomes 60. At the far end 7497.6 still snaps to 7497.5, but 7500.2 no longer does.
    for (const Case c : {Case{60.4f, 60, 60.4f}, Case{59.8f, 60, 60}, Case{59.6f, 59.6f, 59.6f},
                         Case{60.95f, 60.95f, 60.95f}, Case{-5.0f, -5.0f, -5.0f}, Case{330.3f, 330, 330},
                         Case{360.2f, 360, 360.2f}, Case{7497.6f, 7497.5f, 7497.6f}, Case{7500.2f, 7500.2f, 7500.2f}})
    {
        SCOPED_TRACE(c.Value);
        EXPECT_FLOAT_EQ(CClockMinigame::SnapToGrid(c.Value), c.Grid);
        EXPECT_FLOAT_EQ(CClockMinigame::SnapToHour(c.Value), c.Hour);
    }
    EXPECT_FLOAT_EQ(CClockMinigame::ToDegrees(CClockMinigame::ToRadians(90)), 90);
}

TEST_F(Clock, SeventeenTurnsRightSolveItAndSixteenDoNot)
{
    // The clock starts at 2:00. Sixteen turns give 60 + 16 x 2.5 = 100 and 16 x 30 = 480 degrees,
    // which is 3:20; the seventeenth gives 102.5 and 510, which is 3:25.
    EXPECT_FLOAT_EQ(Game().GetHourDegrees(), 60);
    EXPECT_FLOAT_EQ(Game().GetMinuteDegrees(), 0);
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "right");
    for (int turn = 0; turn < 16; ++turn)
        Turn(kRight);
    EXPECT_FLOAT_EQ(Game().GetHourDegrees(), 100);
    EXPECT_FLOAT_EQ(Game().GetMinuteDegrees(), 480);
    // The time is checked by updates after the turn, so a few must pass before state 0 proves that
    // it was rejected.
    m_Harness.Step(3);
    EXPECT_EQ(Game().GetState(), 0) << "3:20 is not the time";
    Turn(kRight);
    m_Harness.Step();
    EXPECT_EQ(Game().GetState(), 2);
    EXPECT_TRUE(m_Harness.Click(kRight)) << "swallowed while the solution is confirmed";
    m_Harness.Step(2);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

TEST_F(Clock, ALeftTurnThenEighteenRightAlsoSolveIt)
{
    Turn(kLeft);
    EXPECT_FLOAT_EQ(Game().GetHourDegrees(), 57.5f);
    EXPECT_FLOAT_EQ(Game().GetMinuteDegrees(), -30);
    // The left turn has to be undone first: -30 + 18 x 30 = 510, the same place that seventeen
    // turns right reach.
    for (int turn = 0; turn < 18; ++turn)
        Turn(kRight);
    m_Harness.Step();
    EXPECT_EQ(Game().GetState(), 2);
}

TEST_F(Clock, TurnsInThirtyStepsAndSwallowsClicksMeanwhile)
{
    ASSERT_TRUE(m_Harness.Click(kRight));
    EXPECT_EQ(m_Harness.GetLevel().FindObject(nf::Name("room/right"))->GetAlpha(), 0) << "pressed";
    m_Harness.Step(15);
    // About one degree passes per update; the tolerance allows for the update in which the turn
    // starts.
    EXPECT_NEAR(Game().GetMinuteDegrees(), 15 - 1, 1.5) << "about half way";
    EXPECT_TRUE(m_Harness.Click(kRight)) << "swallowed";
    EXPECT_TRUE(m_Harness.Click(kLeft));
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Game().GetState() == 0; }, 40));
    EXPECT_FLOAT_EQ(Game().GetMinuteDegrees(), 30) << "one turn only, none queued";
    EXPECT_FLOAT_EQ(Game().GetHourDegrees(), 62.5f);
    // The button's image returns on the update after the turn has ended.
    m_Harness.Step();
    EXPECT_EQ(m_Harness.GetLevel().FindObject(nf::Name("room/right"))->GetAlpha(), 100);
    EXPECT_FALSE(m_Harness.Click({256 + 250, 103 + 20})) << "off the buttons";
}

TEST_F(Clock, GoingBackFarEnoughMovesTheHintToLeft)
{
    // On whole grid steps the hour hand would first stand below -85 degrees after 59 turns back (60 - 59 x 2.5 =
    // -87.5). But below zero a read angle is not snapped to the grid, and a turn of thirty float steps of 2.5 / 30
    // may end a hair short of its target and take one step more, so the hand creeps a little further back each turn:
    // after 58 turns it stands near -86.3, already below -85, and the hint switches then.
    for (int turn = 0; turn < 57; ++turn)
        Turn(kLeft);
    // 57 turns back put the hour hand near 60 - 57 x 2.5 = -82.5, still above the -85 where the
    // hint changes.
    EXPECT_GE(Game().GetHourDegrees(), -85);
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "right");
    Turn(kLeft);
    EXPECT_LT(Game().GetHourDegrees(), -85);
    EXPECT_GT(Game().GetHourDegrees(), -87.5f);
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "left");
    // One turn forward lifts the hand by 2.5 degrees, to about -83.8, and the hint follows.
    Turn(kRight);
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "right");
}

TEST_F(Clock, AHundredAndTwentySevenTurnsLeftSolveItBackwards)
{
    // 3:25 reached backwards: the minute hand below -3805 degrees (127 x -30 = -3810) with the hour hand above -270.
    for (int turn = 0; turn < 126; ++turn)
        Turn(kLeft);
    m_Harness.Step(3);
    EXPECT_EQ(Game().GetState(), 0) << "3:30 is not the time";
    Turn(kLeft);
    EXPECT_NEAR(Game().GetMinuteDegrees(), -3810, 0.01);
    // The hour hand stands near 60 - 127 x 2.5 = -257.5, a little lower through drift. That is the
    // same direction as 102.5, so the dial shows 3:25.
    EXPECT_GT(Game().GetHourDegrees(), -270);
    m_Harness.Step();
    EXPECT_EQ(Game().GetState(), 2);
    m_Harness.Step(2);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

TEST_F(Clock, KeepsItsHandsThroughASavedGame)
{
    Turn(kRight);
    Turn(kRight);
    const std::vector<uint8_t> records = m_Harness.SaveRecords();
    // A count of four bytes, then one record of 108 for the clock.
    ASSERT_EQ(records.size(), 4u + 108u);

    // From here on only fresh and clock may be used, since m_Harness refers to the destroyed
    // harness.
    m_Owned.reset();
    CMinigameHarness fresh(ClockQuest(), {.Probes = {}, .BuildTextures = false});
    fresh.Start();
    ASSERT_TRUE(fresh.LoadRecords(records));
    auto* clock = dynamic_cast<CClockMinigame*>(fresh.FindMinigame("minigame_clock"));
    ASSERT_NE(clock, nullptr);
    // Two turns right from the start: 60 + 2 x 2.5 and 2 x 30.
    EXPECT_FLOAT_EQ(clock->GetHourDegrees(), 65);
    EXPECT_FLOAT_EQ(clock->GetMinuteDegrees(), 60);
    ASSERT_TRUE(fresh.Click(kRight));
    ASSERT_TRUE(fresh.RunUntil([clock] { return clock->GetState() == 0; }, 40));
    EXPECT_FLOAT_EQ(clock->GetMinuteDegrees(), 90) << "the next turn starts from the loaded angle";

    std::vector<uint8_t> other = records;
    // This byte belongs to the value 8 that ClockRecords writes between the name and the angles;
    // any other value must make the load fail.
    other[4 + 96] = 9; // check value
    EXPECT_FALSE(fresh.LoadRecords(other));
}

/// The manager's records of one clock whose hands stand at these angles, in degrees.
std::vector<uint8_t> ClockRecords(float hour, float minute)
{
    std::vector<uint8_t> bytes;
    test::AppendInt(bytes, 1);
    test::Append(bytes, test::NameRecord("ClockMinigame"));
    test::AppendInt(bytes, 8);
    for (const float degrees : {hour, minute})
    {
        // Hands are stored in radians, hour first, as the raw bits of a float. They are copied
        // into an integer because the helper appends integers.
        const float radians = CClockMinigame::ToRadians(degrees);
        int32_t word = 0;
        std::memcpy(&word, &radians, sizeof(word));
        test::AppendInt(bytes, word);
    }
    return bytes;
}

TEST_F(Clock, RefusesHandsBeyondWhatPlayReachesAndSolvesFromAnyOtherPlace)
{
    // The farthest play goes back without solving it: 126 turns, with the drift of the unsnapped turns.
    for (int turn = 0; turn < 126; ++turn)
        Turn(kLeft);
    ASSERT_EQ(Game().GetState(), 0);
    // Records produced by play itself, so the limits tested below must not shut out a position a
    // player can reach and save.
    const std::vector<uint8_t> farBack = m_Harness.SaveRecords();
    m_Owned.reset();
    CMinigameHarness fresh(ClockQuest(), {.Probes = {}, .BuildTextures = false});
    fresh.Start();
    auto* clock = dynamic_cast<CClockMinigame*>(fresh.FindMinigame("minigame_clock"));
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(fresh.LoadRecords(farBack));

    struct Case
    {
        float Hour, Minute;
        bool Loads;
    };
    // Hours load between about -270 and 105 degrees and minutes between about -3840 and 540. The
    // accepted values lie 0.1 inside those limits, most refused ones half a degree or a degree
    // outside. NaN compares false with everything, so it has to be refused as well.
    for (const Case c :
         {Case{-269.9f, -3839.9f, true}, Case{104.9f, 539.9f, true}, Case{-269.9f, 539.9f, true},
          Case{CClockMinigame::ToDegrees(40000), 0, false}, Case{-270.5f, 0, false}, Case{105.5f, 0, false},
          Case{60, -3841, false}, Case{60, 541, false}, Case{std::numeric_limits<float>::quiet_NaN(), 0, false}})
    {
        SCOPED_TRACE(testing::Message() << c.Hour << ", " << c.Minute);
        // A new capture for each case, so a refusal logged for one cannot satisfy the check of the
        // next.
        nf::test::CLogCapture log;
        EXPECT_EQ(fresh.LoadRecords(ClockRecords(c.Hour, c.Minute)), c.Loads);
        EXPECT_EQ(log.Contains("The clock refuses stored hands"), !c.Loads);
    }

    // From the hour farthest back and the minute farthest on, going forward still gets there, in about 150 turns.
    ASSERT_TRUE(fresh.LoadRecords(ClockRecords(-269.9f, 539.9f)));
    // From -269.9 to 102.5 degrees is 372.4, or about 149 turns of 2.5. The bound of 160 leaves a
    // margin and still ends the loop if the clock is never solved.
    int presses = 0;
    while (fresh.GetCompleteCount() == 0 && presses < 160)
    {
        ASSERT_TRUE(fresh.Click(kRight));
        ASSERT_TRUE(fresh.RunUntil([clock] { return clock->GetState() != 1; }, 40)) << "every turn ends";
        // One update to recognise the time and two to confirm it, so the count is current before
        // the loop tests it again.
        fresh.Step(3);
        ++presses;
    }
    EXPECT_EQ(fresh.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
