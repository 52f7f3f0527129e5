/*
 * Plays the sliding-stone puzzle through a test harness: clicks go in at cell centres, updates
 * advance by given milliseconds, and the tests read back state, cells, sign alphas and rendered
 * pixels. StonesQuest() builds the scene from plain coloured images, and the fixture starts a
 * harness on it with a 200 ms slide and a 300 ms fade. As the tests show, state 0 waits for a
 * click, 1 slides a stone, 2 fades a sign in, 3 fades it out ahead of the slide, and 4 is the
 * solved board. A click needs updates after it, because slides and fades advance with time.
 */
#include "game/minigames/StonesGame.h"

#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

constexpr nf::Point kSkip{950, 110};

/// Cells 1 to 25 in rows of five, 110 px apart.
nf::Point CellPoint(int cell)
{
    // Row and column come from cell - 1 because cells count from 1: cell 12 gives 11 % 5 = 1 and
    // 11 / 5 = 2, so {410, 370}.
    return {300 + 110 * ((cell - 1) % 5), 150 + 110 * ((cell - 1) / 5)};
}

uint32_t StoneColour(int stone)
{
    switch (stone)
    {
    case 5:
        return 0xFFF0F0F0;
    case 7:
        return 0xFFE0C020;
    case 23:
        return 0xFF202020;
    default:
        // One multiplication lightens all three channels by 4 per stone. Stone 25 adds 0x646464
        // and gives 0xFFC4B4A4, so no channel carries into the next and the colours stay distinct.
        return 0xFF605040 + 0x040404u * static_cast<uint32_t>(stone);
    }
}

CMinigameQuest StonesQuest(const CMinigameQuest::Arguments& arguments)
{
    CMinigameQuest quest;
    quest.Image("sign_white", {100, 150}, {60, 60}, 0xFFFFFFFF)
        .Image("sign_yellow", {100, 260}, {60, 60}, 0xFFFFE000)
        .Image("sign_black", {100, 370}, {60, 60}, 0xFF101010);
    for (int stone = 1; stone <= CStonesGame::kCells; ++stone)
    {
        // With no image for kEmpty, the board shows through at that cell. Stones 100 px wide on a
        // 110 px pitch leave a 10 px gap, so neighbours never overlap at a cell centre.
        if (stone != CStonesGame::kEmpty)
            quest.Image("stone_" + std::to_string(stone), nf::Vector2(CellPoint(stone)), {100, 100},
                        StoneColour(stone));
    }
    // The board has to come after the stones: images added earlier are drawn in front, and the
    // picture test reads stone colours at points that the board covers too.
    quest.Image("board", {520, 370}, {560, 560}, 0xFF304050);
    return quest.Minigame("minigame_stones", arguments);
}

// The two durations differ from each other and from the 250 ms default, so a mixed-up or ignored
// argument shows in the timing checks.
const CMinigameQuest::Arguments kArguments{
    {"move_duration", "200"}, {"fade_duration", "300"}, {"move_sound", "stone_move"}, {"fade_sound", "stone_sign"}};

class Stones : public testing::Test
{
protected:
    Stones()
    {
        // m_Harness is already built when this body runs, so registration has to precede Start(),
        // not the harness itself.
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness.Start();
    }

    CStonesGame& Game()
    {
        auto* game = dynamic_cast<CStonesGame*>(m_Harness.FindMinigame("minigame_stones"));
        EXPECT_NE(game, nullptr);
        return *game;
    }

    float Alpha(CStonesGame::Sign sign) { return Game().GetSign(sign)->GetAlpha(); }

    /// Clicks a cell and lets the slide and any fade play out.
    void Slide(int cell)
    {
        EXPECT_FALSE(m_Harness.Click(CellPoint(cell))) << "never consumed";
        ASSERT_NE(Game().GetState(), 0) << "cell " << cell << " cannot move";
        // The slide that solves the puzzle ends in state 4, so waiting for 0 alone would use up
        // the 200 updates and fail.
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Game().GetState() == 0 || Game().GetState() == 4; }, 200));
    }

    /// Image hit tests read the pixels back, and pictures are drawn for real.
    nf::test::COffscreenRenderer m_Renderer;
    // Declared after m_Renderer, so the renderer exists before the harness is built and is
    // destroyed after it.
    CMinigameHarness m_Harness{StonesQuest(kArguments), {.Probes = {}, .RecordingRenderer = false}};
};

TEST_F(Stones, TakesTheCellsFromTheStones)
{
    EXPECT_EQ(Game().GetCellPosition(1), CellPoint(1));
    EXPECT_EQ(Game().GetCellPosition(11), CellPoint(11));
    // Cell 12 has no stone to take a position from, yet it must lie one column to the right of
    // cell 11, at 300 + 110 = 410.
    EXPECT_EQ(Game().GetCellPosition(12), nf::Point(CellPoint(11).X + 110, CellPoint(11).Y));
    EXPECT_EQ(Game().GetCell(12), 12) << "empty";
    for (const auto sign : {CStonesGame::White, CStonesGame::Yellow, CStonesGame::Black})
        EXPECT_EQ(Alpha(sign), 0);
    EXPECT_EQ(Game().GetStone(3)->GetAlpha(), 1);
    EXPECT_EQ(Game().GetHintObject(""), nullptr);
}

TEST_F(Stones, Stone11SlidesIntoCell12)
{
    EXPECT_FALSE(m_Harness.Click(CellPoint(11)));
    EXPECT_EQ(Game().GetState(), 1);
    EXPECT_EQ(Game().GetCell(11), 12) << "the cells change at once";
    EXPECT_EQ(Game().GetCell(12), 11);
    EXPECT_FALSE(m_Harness.Click(CellPoint(6))) << "no clicks during a slide";
    m_Harness.Step(1, 100);
    // After 100 of 200 ms the stone is 55 of 110 px along. A linear slide would be there too, so
    // this checks the midpoint and not the shape of the easing.
    EXPECT_NEAR(Game().GetStone(11)->GetPosition().X, 300 + 55, 1e-3) << "half way, eased";
    m_Harness.Step(1, 100);
    EXPECT_EQ(Game().GetState(), 1) << "until the timer exceeds the duration";
    // At exactly 200 ms the slide still runs, and one more millisecond ends it. For the same
    // reason the sign test steps 201 for a slide and 150 + 151 for a fade.
    m_Harness.Step(1, 1);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_EQ(Game().GetStone(11)->GetPosition(), nf::Vector2(CellPoint(12)));
}

TEST_F(Stones, AStoneThatCannotMoveChangesNothing)
{
    EXPECT_FALSE(m_Harness.Click(CellPoint(1)));
    // Cell 18 touches the empty cell 12 at a corner only: one row down and one column to the
    // right.
    EXPECT_FALSE(m_Harness.Click(CellPoint(13 + 5)));
    EXPECT_FALSE(m_Harness.Click({30, 700})) << "no stone";
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_EQ(Game().GetCell(12), 12);
    EXPECT_EQ(Game().GetCell(1), 1);
}

TEST_F(Stones, AStoneOnCell5MovesIntoAnEmptyCell6)
{
    Slide(11);
    // Stone 6 drops from cell 6 into cell 11, which stone 11 has just left. GetCell(12) then tells
    // where the empty cell is.
    Slide(6);
    ASSERT_EQ(Game().GetCell(12), 6);
    // Cells 5 and 6 are consecutive numbers at opposite ends of two rows. The solution below
    // relies on such moves: its second click takes stone 10 from cell 10 to cell 11.
    Slide(5);
    EXPECT_EQ(Game().GetCell(5), 6) << "the end of a row is not looked at";
    EXPECT_EQ(Game().GetStone(5)->GetPosition(), nf::Vector2(CellPoint(6)));
}

TEST_F(Stones, Stone7OnCell12ShowsYellowAndFadesItOutBeforeLeaving)
{
    EXPECT_FALSE(m_Harness.Click(CellPoint(7)));
    // Cell 12 is the goal of stone 7, so the end of this slide leads to state 2 instead of 0.
    m_Harness.Step(1, 201);
    EXPECT_EQ(Game().GetState(), 2) << "the sign fades in";
    EXPECT_EQ(Game().GetFadingSign(), Game().GetSign(CStonesGame::Yellow));
    m_Harness.Step(1, 150);
    EXPECT_NEAR(Alpha(CStonesGame::Yellow), 0.5f, 1e-5);
    m_Harness.Step(1, 151);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_FLOAT_EQ(Alpha(CStonesGame::Yellow), 1);

    // Other stones' slides leave the shown sign alone.
    for (const int cell : {8, 13})
    {
        // The gap is at cell 7 now: stone 8 moves into it, then stone 13 moves up into cell 8.
        // That leaves cell 13 empty beside stone 7.
        Slide(cell);
        EXPECT_EQ(Game().GetState(), 0) << "no second fade-in";
        EXPECT_FLOAT_EQ(Alpha(CStonesGame::Yellow), 1);
    }

    EXPECT_FALSE(m_Harness.Click(CellPoint(12)));
    EXPECT_EQ(Game().GetState(), 3) << "leaving its goal";
    // The cells change at the click, before the fade-out, so the stone's cell and its picture
    // disagree until states 3 and 1 have both run.
    EXPECT_EQ(Game().GetCell(7), 13);
    m_Harness.Step(1, 150);
    EXPECT_NEAR(Alpha(CStonesGame::Yellow), 0.5f, 1e-5);
    EXPECT_EQ(Game().GetStone(7)->GetPosition(), nf::Vector2(CellPoint(12))) << "not moving yet";
    m_Harness.Step(1, 151);
    EXPECT_EQ(Game().GetState(), 1);
    EXPECT_EQ(Alpha(CStonesGame::Yellow), 0);
    m_Harness.Step(1, 201);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_EQ(Game().GetStone(7)->GetPosition(), nf::Vector2(CellPoint(13)));
}

TEST_F(Stones, ThirtyTwoClicksSolveIt)
{
    // The numbers are cells, not stones, so each click depends on all those before it. Stone 5
    // reaches cell 23 with the 20th click, stone 7 reaches cell 12 with the 27th, and the last one
    // moves stone 23 from cell 6 to cell 5.
    const int clicks[] = {11, 10, 5,  6,  11, 10, 15, 16, 11, 12, 17, 16, 21, 22, 23, 18,
                          17, 22, 23, 18, 13, 12, 17, 16, 11, 12, 7,  6,  11, 10, 5,  6};
    for (const int cell : clicks)
    {
        ASSERT_EQ(m_Harness.GetCompleteCount(), 0);
        Slide(cell);
    }
    EXPECT_EQ(Game().GetCell(5), 23);
    EXPECT_EQ(Game().GetCell(23), 5);
    EXPECT_EQ(Game().GetCell(7), 12);
    for (const auto sign : {CStonesGame::White, CStonesGame::Yellow, CStonesGame::Black})
        EXPECT_FLOAT_EQ(Alpha(sign), 1);
    EXPECT_EQ(Game().GetState(), 4);
    m_Harness.Step(3);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

TEST_F(Stones, SkipsInComfortModeOnceAndSavesNothing)
{
    const std::vector<uint8_t> records = m_Harness.SaveRecords();
    // These four bytes are the same leading integer 1 that opens the switchboard's and the tumba's
    // records; nothing about the stones follows it.
    EXPECT_THAT(records, testing::ElementsAre(1, 0, 0, 0));
    EXPECT_TRUE(m_Harness.LoadRecords(records));
    m_Harness.SetDifficulty(1);
    EXPECT_FALSE(m_Harness.Click(kSkip));
    m_Harness.SetDifficulty(0);
    EXPECT_TRUE(m_Harness.Click(kSkip));
    EXPECT_FALSE(m_Harness.Click(kSkip));
    m_Harness.Step(3);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

TEST(StonesArguments, DefaultTheDurationsWithALogLine)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    nf::test::COffscreenRenderer renderer;
    nf::test::CLogCapture log;
    // One duration is absent and the other negative. Both fall back to 250 ms, but each has its
    // own log message.
    CMinigameHarness harness(StonesQuest({{"fade_duration", "-5"}}), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    auto* game = dynamic_cast<CStonesGame*>(harness.FindMinigame("minigame_stones"));
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->GetMoveDuration(), 250);
    EXPECT_FLOAT_EQ(game->GetFadeDuration(), 250);
    EXPECT_TRUE(log.Contains("\"move_duration\" is missing: 250 ms"));
    EXPECT_TRUE(log.Contains("\"fade_duration\" is not a positive duration: 250 ms"));
}

TEST_F(Stones, PicturesAtTheStartAndSolved)
{
    nf::test::CTestRenderer& renderer = m_Renderer;
    const nf::test::Frame start = m_Harness.Picture(*renderer, "minigame_stones_start");
    EXPECT_TRUE(nf::test::IsNearColor(start.At(CellPoint(12).X, CellPoint(12).Y), 0xFF304050)) << "empty";
    // The board reaches left to x = 520 - 280 = 240, so a sign at alpha 0 leaves the black
    // background here.
    EXPECT_TRUE(nf::test::IsNearColor(start.At(100, 150), 0xFF000000)) << "no sign yet";
    for (const int cell : {11, 10, 5,  6,  11, 10, 15, 16, 11, 12, 17, 16, 21, 22, 23, 18,
                           17, 22, 23, 18, 13, 12, 17, 16, 11, 12, 7,  6,  11, 10, 5,  6})
        Slide(cell);
    const nf::test::Frame solved = m_Harness.Picture(*renderer, "minigame_stones_solved");
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(CellPoint(12).X, CellPoint(12).Y), StoneColour(7)));
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(CellPoint(23).X, CellPoint(23).Y), StoneColour(5)));
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(100, 150), 0xFFFFFFFF)) << "the white sign";
}

TEST(StonesContent, MissingStonesAndSignsAreLoggedAndTheRestStillPlays)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    nf::test::CLogCapture log;
    nf::test::COffscreenRenderer renderer;
    CMinigameQuest quest;
    // Only stone 7 and the yellow sign: stone 7 still reaches its goal.
    quest.Image("stone_7", nf::Vector2(CellPoint(7)), {100, 100}, StoneColour(7));
    CMinigameHarness harness(quest.Minigame("minigame_stones", kArguments), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    auto* game = dynamic_cast<CStonesGame*>(harness.FindMinigame("minigame_stones"));
    ASSERT_NE(game, nullptr);
    for (const char* text : {"has no object 'sign_white'", "has no object 'stone_1'", "has no object 'stone_25'"})
        EXPECT_TRUE(log.Contains(text)) << text;
    EXPECT_FALSE(harness.Click(CellPoint(7)));
    EXPECT_TRUE(harness.RunUntil([game] { return game->GetState() == 0; }, 100));
    // State 0 is also the state before a click, so the wait above proves little by itself; the
    // changed cell shows that stone 7 moved.
    EXPECT_EQ(game->GetCell(7), 12);
    harness.Picture(*renderer, "minigame_stones_empty");
    EXPECT_TRUE(harness.Click(kSkip));
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
