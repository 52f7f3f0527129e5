/*
 * Checks the lamp puzzle by clicking switches and the lever in a harness scene and comparing the
 * lit lamps, their alphas, the sounds, the saved bytes and rendered pixels. A switch toggles the
 * lamps in its row of the wiring table, so the lamps depend on which switches were pressed an odd
 * number of times, not on the order. Clicks act at once, while the lever's return and the
 * completion need updates. The plain fixture uses single-image switches; its subclasses give each
 * switch an "up" and a "down" image, and can start with some of them thrown.
 */
#include "game/minigames/SwitchboardMinigame.h"

#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"
#include "tests/game/play/RecordBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/sound/AudioCallRecorder.h"

#include <gmock/gmock.h>

#include <set>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

constexpr uint32_t kLampColor = 0xFFFFDD33;
constexpr uint32_t kSocketColor = 0xFF303030;
constexpr uint32_t kWallColor = 0xFF203040;
constexpr nf::Point kLeverPoint{960, 450};
constexpr nf::Point kSkipPoint{950, 110};

nf::Point SwitchPoint(int index)
{
    return {142 + 90 * index, 620};
}

nf::Point LampPoint(int index)
{
    return {142 + 90 * index, 300};
}

nf::Vector2 Centre(nf::Point point)
{
    // The quest builder takes positions as float vectors, while clicks and pixel reads take
    // integer points; deriving both from one point keeps them together.
    return {static_cast<float>(point.X), static_cast<float>(point.Y)};
}

constexpr uint32_t kHandleUpColor = 0xFF909090;
constexpr uint32_t kHandleDownColor = 0xFF4060C0;

/// The switchboard's room: nine switches, nine lamps and the lever in live order, then the lamps' sockets and a wall
/// behind everything. With handles, each switch is a group of its "up" and "down" images, shown as `thrown` says,
/// as a scene restored from a saved game has them.
CMinigameQuest SwitchboardQuest(bool handles = false, const std::set<int>& thrown = {})
{
    CMinigameQuest quest;
    for (int index = 0; index < CSwitchboardMinigame::kSwitches; ++index)
    {
        const std::string name = "switch" + std::to_string(index);
        const nf::Vector2 at = Centre(SwitchPoint(index));
        if (!handles)
        {
            quest.Image(name, at, {60, 60}, kHandleUpColor);
            continue;
        }
        const bool down = thrown.contains(index);
        // Exactly one image of the pair gets 0, and that is the one drawn. For a thrown switch
        // "down" gets 0 and "up" gets 2.
        quest.BeginGroup(name)
            .Image("up", at, {60, 60}, kHandleUpColor, down ? 2 : 0)
            .Image("down", at, {60, 60}, kHandleDownColor, down ? 0 : 2)
            .EndGroup();
    }
    for (int index = 0; index < CSwitchboardMinigame::kLamps; ++index)
        quest.Image("lamp" + std::to_string(index), Centre(LampPoint(index)), {50, 50}, kLampColor);
    quest.Image("lever", Centre(kLeverPoint), {30, 140}, 0xFF995522);
    // Sockets come after the lamps and so lie behind them. At 56 px against 50 they share the
    // lamp's centre, so a lamp at alpha 0 shows the socket's colour there.
    for (int index = 0; index < CSwitchboardMinigame::kLamps; ++index)
        quest.Image("socket" + std::to_string(index), Centre(LampPoint(index)), {56, 56}, kSocketColor, 1);
    quest.Image("wall", {512, 384}, {1024, 768}, kWallColor, 1);
    return quest.Minigame("minigame_switchboard");
}

// Takes the board as an argument instead of using the fixture, so the save test can also read the
// board of its second harness.
std::set<int> LitLamps(const CSwitchboardMinigame& board)
{
    std::set<int> lit;
    for (int lamp = 0; lamp < CSwitchboardMinigame::kLamps; ++lamp)
    {
        if (board.IsLampOn(lamp))
            lit.insert(lamp);
    }
    return lit;
}

TEST(SwitchboardWiring, IsTheTable)
{
    // Row n lists the lamps that switch n toggles. Both solutions, the reachable patterns and the
    // sound order in the tests below follow from this table, so a changed entry invalidates them
    // too.
    const std::array<std::vector<int>, 9> expected{{
        {0, 1},
        {1, 2},
        {2, 3, 6},
        {3, 4, 5},
        {0, 4},
        {5, 6, 7},
        {5, 6, 7, 8},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {1, 5, 8},
    }};
    EXPECT_EQ(CSwitchboardMinigame::GetWiring(), expected);
}

class Switchboard : public testing::Test
{
protected:
    // TEST_F builds fixtures without arguments, hence the default quest; derived fixtures pass
    // their own. The harness is made in the initializer list, and registration then runs ahead of
    // Start().
    explicit Switchboard(const CMinigameQuest& quest = SwitchboardQuest())
        : m_Harness(
              std::make_unique<CMinigameHarness>(quest, test::HarnessOptions{.Probes = {}, .RecordingRenderer = false}))
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness->Start();
        m_Audio.Take(); // the profile's volumes
    }

    CSwitchboardMinigame& Game()
    {
        // Looked up by name at each call. Once a completed minigame has been removed from the
        // manager there is nothing left to find, so tests call this before the updates that remove
        // it.
        auto* board = dynamic_cast<CSwitchboardMinigame*>(m_Harness->FindMinigame("minigame_switchboard"));
        EXPECT_NE(board, nullptr);
        return *board;
    }

    float Alpha(const std::string& name)
    {
        return m_Harness->GetLevel().FindObject(nf::Name("room/" + name))->GetAlpha();
    }

    void ExpectAlphasFollowTheLamps()
    {
        // A lamp's picture has two values, 100 when on and 0 when off, and it must follow
        // IsLampOn() right after a click, without an update.
        for (int lamp = 0; lamp < CSwitchboardMinigame::kLamps; ++lamp)
            EXPECT_EQ(Alpha("lamp" + std::to_string(lamp)), Game().IsLampOn(lamp) ? 100 : 0) << lamp;
    }

    // Declared ahead of the harness, so it already records while the harness is built and started.
    nf::test::CAudioCallRecorder m_Audio;
    // The image hit tests read the pixels back.
    nf::test::COffscreenRenderer m_Renderer;
    // Held by pointer so that the save test can destroy this harness before it builds a second
    // one.
    std::unique_ptr<CMinigameHarness> m_Harness;
};

TEST_F(Switchboard, StartsWithSixLampsLitAndTheLeverAsItsHint)
{
    EXPECT_EQ(LitLamps(Game()), (std::set<int>{0, 2, 3, 5, 6, 7}));
    ExpectAlphasFollowTheLamps();
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "lever");
    EXPECT_FALSE(Game().IsInert());
    EXPECT_THAT(m_Audio.Take(), testing::IsEmpty()) << "the starting pattern is set without sound";
    // A move returns true wherever it lands, but a click returns true only where it hits something
    // that the board uses.
    EXPECT_TRUE(m_Harness->Move({10, 10})) << "every move is consumed while active";
    EXPECT_FALSE(m_Harness->Click({30, 30})) << "the wall is no switch";
}

TEST_F(Switchboard, EachSwitchTogglesItsLampsAndSwitchSevenInvertsThemAll)
{
    ASSERT_TRUE(m_Harness->Click(SwitchPoint(7)));
    // Switch 7 reaches all nine lamps, and they sound in lamp order: off for 0, 2, 3, 5, 6 and 7,
    // which were lit, and on for 1, 4 and 8.
    EXPECT_THAT(m_Audio.Take(),
                testing::ElementsAre("play lamp_off sound", "play lamp_on sound", "play lamp_off sound",
                                     "play lamp_off sound", "play lamp_on sound", "play lamp_off sound",
                                     "play lamp_off sound", "play lamp_off sound", "play lamp_on sound"));
    EXPECT_EQ(LitLamps(Game()), (std::set<int>{1, 4, 8}));
    ASSERT_TRUE(m_Harness->ClickObject("lever"));
    // The lever changes lamps as well, but it plays its own click and none of the lamp sounds.
    EXPECT_THAT(m_Audio.Take(), testing::ElementsAre("play click sound"));
    for (int index = 0; index < CSwitchboardMinigame::kSwitches; ++index)
    {
        SCOPED_TRACE(index);
        // The board is not reset between switches, so each one is checked against the pattern that
        // the previous one left.
        const std::set<int> before = LitLamps(Game());
        ASSERT_TRUE(m_Harness->Click(SwitchPoint(index)));
        std::set<int> expected = before;
        for (const int lamp : CSwitchboardMinigame::GetWiring()[index])
        {
            // erase() returns 0 for a lamp that was dark, and then the lamp is inserted; this
            // toggles membership just as the switch toggles the lamp.
            if (!expected.erase(lamp))
                expected.insert(lamp);
        }
        EXPECT_EQ(LitLamps(Game()), expected);
        ExpectAlphasFollowTheLamps();
    }
}

TEST_F(Switchboard, TheLeverRestoresTheStartAndHidesForTenUpdates)
{
    // Switches 0 and 4 leave only lamp 8 dark: nearly solved.
    for (const int index : {0, 4})
        m_Harness->Click(SwitchPoint(index));
    // Switch 0 toggles lamps 0 and 1, switch 4 toggles 0 and 4. Lamp 0 goes off and on again,
    // while 1 and 4 stay lit.
    EXPECT_EQ(LitLamps(Game()).size(), 8u);
    ASSERT_TRUE(m_Harness->Click(kLeverPoint));
    EXPECT_EQ(LitLamps(Game()), (std::set<int>{0, 2, 3, 5, 6, 7}));
    ExpectAlphasFollowTheLamps();
    EXPECT_TRUE(Game().IsLeverHidden());
    EXPECT_EQ(Alpha("lever"), 0);
    m_Harness->Step(9);
    EXPECT_EQ(Alpha("lever"), 0) << "still hidden after nine updates";
    EXPECT_TRUE(Game().IsLeverHidden());
    // The tenth update after the pull brings the lever back.
    m_Harness->Step();
    EXPECT_EQ(Alpha("lever"), 100);
    EXPECT_FALSE(Game().IsLeverHidden());
    ASSERT_TRUE(m_Harness->Click(kLeverPoint)) << "pulled again";
    EXPECT_TRUE(Game().IsLeverHidden());
}

TEST_F(Switchboard, OnlyTwoSetsOfSwitchesLightEveryLamp)
{
    // Each set of switches pressed once from the starting pattern; pressing a switch twice undoes it.
    std::vector<std::set<int>> solutions;
    // Each bit of the mask stands for one switch, which gives 2^9 = 512 sets. Order and repeats
    // need no testing, because toggles commute and cancel in pairs.
    for (int mask = 0; mask < (1 << CSwitchboardMinigame::kSwitches); ++mask)
    {
        // No update runs in this loop, so from the second pass on the lever is still hidden, and
        // the pull must work all the same.
        ASSERT_TRUE(m_Harness->Click(kLeverPoint));
        std::set<int> pressed;
        for (int index = 0; index < CSwitchboardMinigame::kSwitches; ++index)
        {
            if ((mask & (1 << index)) != 0)
            {
                m_Harness->Click(SwitchPoint(index));
                pressed.insert(index);
            }
        }
        if (LitLamps(Game()).size() == CSwitchboardMinigame::kLamps)
            solutions.push_back(pressed);
    }
    // The two sets differ by switches 0, 1, 3, 5, 7 and 8. Pressed together, those touch every
    // lamp an even number of times and change nothing, so the 512 sets make 256 different
    // patterns.
    EXPECT_THAT(solutions, testing::UnorderedElementsAre(std::set<int>{0, 4, 5, 6}, std::set<int>{1, 3, 4, 6, 7, 8}));
    EXPECT_EQ(Game().GetState(), 0) << "no update ran";
}

TEST_F(Switchboard, CompletesTwoUpdatesAfterEveryLampIsLitWhileClicksStillToggle)
{
    // This is the longer of the two solutions; the picture test uses the other one.
    for (const int index : {1, 3, 4, 6, 7, 8})
        ASSERT_TRUE(m_Harness->Click(SwitchPoint(index)));
    m_Harness->Step();
    EXPECT_EQ(Game().GetState(), 1);
    // Switch 0 darkens lamps 0 and 1 again after the board has seen all nine lit. State 1 still
    // moves on to 2, so the countdown is not taken back.
    ASSERT_TRUE(m_Harness->Click(SwitchPoint(0))) << "the switchboard takes clicks in every state";
    EXPECT_EQ(LitLamps(Game()).size(), 7u);
    m_Harness->Step();
    EXPECT_EQ(Game().GetState(), 2);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 0);
    ASSERT_TRUE(m_Harness->Click(SwitchPoint(0)));
    // Drops the toggle sounds of the click above, so that the next check sees just what the third
    // update plays.
    m_Audio.Take();
    m_Harness->Step();
    EXPECT_THAT(m_Audio.TakePlayed(), testing::ElementsAre("win"));
    EXPECT_TRUE(Game().IsSolved());
    EXPECT_EQ(Game().GetHintObject(""), nullptr);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    Game().Skip(); // the level is busy with the block's commands, so only a direct call reaches it now
    m_Harness->Step(3);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_TRUE(m_Harness->IsBlockDone("minigame_switchboard"));
    EXPECT_EQ(m_Harness->GetManager().GetCount(), 0u);
}

TEST_F(Switchboard, TheSkipButtonCompletesOnceInComfortModeOnly)
{
    m_Harness->SetDifficulty(1);
    EXPECT_FALSE(m_Harness->Click(kSkipPoint));
    m_Harness->SetDifficulty(0);
    ASSERT_TRUE(m_Harness->Click(kSkipPoint));
    EXPECT_TRUE(Game().IsSolved());
    // The minigame is already solved but still present here; the second call must not raise the
    // completion count to two.
    Game().Skip(); // a second skip before the minigame is removed
    m_Harness->Step(3);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_EQ(m_Harness->GetManager().GetCount(), 0u);
}

TEST_F(Switchboard, SavesTheLampsIn136BytesAndLoadsThemBack)
{
    m_Harness->Click(SwitchPoint(0)); // lamps 0 and 1: 1 on, 0 off
    const std::vector<uint8_t> records = m_Harness->SaveRecords();
    std::vector<uint8_t> expected;
    test::AppendInt(expected, 1);
    test::Append(expected, test::NameRecord("SwitchboardMinigame"));
    test::AppendInt(expected, 18);
    for (const int on : {0, 1, 1, 1, 0, 1, 1, 1, 0})
        test::AppendInt(expected, on);
    // The name record takes 96 bytes, the check value 18 takes 4 and nine lamps take 36, which
    // makes 136 after the leading four-byte integer.
    ASSERT_EQ(expected.size(), 4u + 136u);
    EXPECT_EQ(records, expected);

    m_Harness.reset();
    CMinigameHarness fresh(SwitchboardQuest(), {.Probes = {}, .BuildTextures = false, .RecordingRenderer = false});
    fresh.Start();
    auto* board = dynamic_cast<CSwitchboardMinigame*>(fresh.FindMinigame("minigame_switchboard"));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(fresh.LoadRecords(records));
    EXPECT_EQ(LitLamps(*board), (std::set<int>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(fresh.GetLevel().FindObject(nf::Name("room/lamp0"))->GetAlpha(), 0);
    EXPECT_EQ(fresh.GetLevel().FindObject(nf::Name("room/lamp1"))->GetAlpha(), 100);
    EXPECT_EQ(fresh.SaveRecords(), records);

    // Refused, and nothing changes: another tag, another check value, a record cut short.
    std::vector<uint8_t> allOn = records;
    for (int lamp = 0; lamp < 9; ++lamp)
        allOn[4 + 100 + 4 * lamp] = 1;
    std::vector<uint8_t> otherTag = allOn;
    // Byte 8 of the record lies within its 96-byte name.
    otherTag[4 + 8] = 's';
    std::vector<uint8_t> otherCheck = allOn;
    // The check value follows the name at byte 96. It is stored low byte first, so this one write
    // turns 18 into 19.
    otherCheck[4 + 96] = 19;
    const std::vector<uint8_t> shortRecord(allOn.begin(), allOn.end() - 1);
    for (const auto& bad : {otherTag, otherCheck, shortRecord})
    {
        EXPECT_FALSE(fresh.LoadRecords(bad));
        EXPECT_EQ(LitLamps(*board), (std::set<int>{1, 2, 3, 5, 6, 7}));
    }
    // The switches make half of the patterns from the start; another one loads as the lever leaves the lamps.
    const auto pattern = [&records](const std::set<int>& lit) {
        std::vector<uint8_t> bytes = records;
        for (int lamp = 0; lamp < 9; ++lamp)
            bytes[4 + 100 + 4 * lamp] = lit.contains(lamp) ? 1 : 0;
        return bytes;
    };
    // Switches 5 and 6 share lamps 5, 6 and 7, which cancel, so together they toggle lamp 8 alone.
    ASSERT_TRUE(fresh.LoadRecords(pattern({0, 2, 3, 5, 6, 7, 8}))) << "lamp 8 alone: switches 5 and 6";
    EXPECT_EQ(LitLamps(*board), (std::set<int>{0, 2, 3, 5, 6, 7, 8}));
    // Unlike a damaged record, an impossible pattern is accepted by LoadRecords(), but the lamps
    // end up in the starting pattern.
    ASSERT_TRUE(fresh.LoadRecords(pattern({2, 3, 5, 6, 7}))) << "lamp 0 alone: no presses make it";
    EXPECT_EQ(LitLamps(*board), (std::set<int>{0, 2, 3, 5, 6, 7}));
    for (int lamp = 0; lamp < 9; ++lamp)
    {
        std::array<bool, 9> on{};
        on[lamp] = true;
        for (const int start : {0, 2, 3, 5, 6, 7})
            on[start] = !on[start];
        // Every switch toggles an even number of the lamps 0, 1, 2, 4, 5 and 6. One of these can
        // therefore never change by itself, while 3, 7 and 8 lie outside the group and can.
        EXPECT_EQ(CSwitchboardMinigame::IsReachablePattern(on), lamp == 3 || lamp == 7 || lamp == 8) << lamp;
    }

    ASSERT_TRUE(fresh.LoadRecords(allOn));
    EXPECT_EQ(LitLamps(*board).size(), 9u);
    // Loading leaves completion to the updates: three of them, the same count as after a solving
    // click.
    fresh.Step(3);
    EXPECT_EQ(fresh.GetCompleteCount(), 1) << "a loaded board with every lamp lit completes";
}

TEST_F(Switchboard, PicturesAtTheStartAndSolved)
{
    const nf::test::Frame start = m_Harness->Picture(*m_Renderer, "switchboard_start");
    EXPECT_TRUE(nf::test::IsNearColor(start.At(LampPoint(0).X, LampPoint(0).Y), kLampColor));
    EXPECT_TRUE(nf::test::IsNearColor(start.At(LampPoint(1).X, LampPoint(1).Y), kSocketColor)) << "lamp 1 is dark";
    EXPECT_TRUE(nf::test::IsNearColor(start.At(20, 20), kWallColor));

    for (const int index : {0, 4, 5, 6})
        m_Harness->Click(SwitchPoint(index));
    // One update reaches state 1 only, so the minigame is still there to be drawn; the third would
    // complete it.
    m_Harness->Step();
    const nf::test::Frame solved = m_Harness->Picture(*m_Renderer, "switchboard_solved");
    for (int lamp = 0; lamp < CSwitchboardMinigame::kLamps; ++lamp)
        EXPECT_TRUE(nf::test::IsNearColor(solved.At(LampPoint(lamp).X, LampPoint(lamp).Y), kLampColor)) << lamp;
}

class SwitchboardWithHandles : public Switchboard
{
protected:
    explicit SwitchboardWithHandles(const std::set<int>& thrown = {}) : Switchboard(SwitchboardQuest(true, thrown)) {}

    /// The switches whose drawn handle is down, as the picture shows them.
    std::set<int> DrawnDown(const std::string& name)
    {
        const nf::test::Frame frame = m_Harness->Picture(*m_Renderer, name);
        std::set<int> down;
        for (int index = 0; index < CSwitchboardMinigame::kSwitches; ++index)
        {
            const nf::Point at = SwitchPoint(index);
            if (nf::test::IsNearColor(frame.At(at.X, at.Y), kHandleDownColor))
                down.insert(index);
            else
                EXPECT_TRUE(nf::test::IsNearColor(frame.At(at.X, at.Y), kHandleUpColor)) << index;
            // Compares the board's own answer with the drawn colour, so neither can drift from the
            // other unnoticed.
            EXPECT_EQ(Game().IsSwitchDown(index), down.contains(index)) << index;
        }
        return down;
    }
};

TEST_F(SwitchboardWithHandles, ThrownSwitchesShowItAndTheLeverPutsThemAllUp)
{
    EXPECT_THAT(DrawnDown("switchboard_handles_start"), testing::IsEmpty());
    // Switch 4 is thrown twice and drops out. Switch 0 swaps lamp 0 for lamp 1, and 5 with 6 adds
    // lamp 8.
    for (const int index : {0, 4, 5, 6, 4})
        ASSERT_TRUE(m_Harness->Click(SwitchPoint(index)));
    EXPECT_EQ(DrawnDown("switchboard_handles_thrown"), (std::set<int>{0, 5, 6})) << "thrown twice is up again";
    EXPECT_EQ(LitLamps(Game()), (std::set<int>{1, 2, 3, 5, 6, 7, 8})) << "the lamps follow the switches as before";

    ASSERT_TRUE(m_Harness->Click(kLeverPoint));
    EXPECT_THAT(DrawnDown("switchboard_handles_lever"), testing::IsEmpty());
    EXPECT_EQ(LitLamps(Game()), (std::set<int>{0, 2, 3, 5, 6, 7}));
}

// A separate class because TEST_F default-constructs its fixture: the thrown switches have to be
// chosen in a constructor without arguments.
class SwitchboardRestoredWithThrownHandles : public SwitchboardWithHandles
{
protected:
    SwitchboardRestoredWithThrownHandles() : SwitchboardWithHandles({1, 3}) {}
};

TEST_F(SwitchboardRestoredWithThrownHandles, KeepsTheHandlesThatTheSceneRestored)
{
    // The scene's flags come back with the saved game before the switchboard starts: it must not put them up.
    EXPECT_EQ(DrawnDown("switchboard_handles_restored"), (std::set<int>{1, 3}));
    // Switch 3 starts down, so a single click puts it up: the click flips the handle that the
    // scene restored.
    ASSERT_TRUE(m_Harness->Click(SwitchPoint(3)));
    EXPECT_EQ(DrawnDown("switchboard_handles_restored_thrown"), (std::set<int>{1}));
}

TEST(SwitchboardContent, AShortSceneIsInertAndItsSkipButtonStillCompletes)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    nf::test::CLogCapture log;
    nf::test::COffscreenRenderer renderer;
    CMinigameQuest quest;
    // The 18 images fall in pairs on the nine switch points. Clicks would hit something, so the
    // refusal below comes from the inert board and not from empty space.
    for (int index = 0; index < 18; ++index)
        quest.Image("switch" + std::to_string(index), Centre(SwitchPoint(index % 9)), {60, 60});
    CMinigameHarness harness(quest.Minigame("minigame_switchboard"), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    auto* board = dynamic_cast<CSwitchboardMinigame*>(harness.FindMinigame("minigame_switchboard"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsInert());
    EXPECT_TRUE(log.Contains("its scene 'room' has 18 objects, not the 19 it needs"));
    EXPECT_EQ(board->GetHintObject(""), nullptr);
    EXPECT_FALSE(harness.Click(SwitchPoint(0)));
    harness.Step(5);
    // An inert board still writes a full record, so its length does not depend on the scene.
    EXPECT_EQ(harness.SaveRecords().size(), 4u + 136u) << "the record keeps its size";
    ASSERT_TRUE(harness.Click(kSkipPoint));
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
