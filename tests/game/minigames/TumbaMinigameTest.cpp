/*
 * Tests a lock of four rotating parts by clicking them, counting updates and comparing angles,
 * sounds, saved bytes and rendered pixels. A click starts a 72-degree turn at one degree per
 * update, which may drag another part along; when all parts rest at 0, the next update begins a
 * spin at two degrees per update, then the lock completes. Skipping goes straight to the spin,
 * from the angles that the parts have at that moment. The tests rely on these exact update counts,
 * so a change of speed shifts most of the numbers below.
 */
#include "game/minigames/TumbaMinigame.h"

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

#include <cmath>
#include <cstring>
#include <limits>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

constexpr nf::Point kSkipPoint{950, 110};
constexpr uint32_t kStoneColor = 0xFF4A4238;
constexpr std::array<uint32_t, 4> kPartColors{0xFFD0A040, 0xFF40A0D0, 0xFFD04060, 0xFF60C060};

nf::Point PartPoint(int part)
{
    // A 24 by 160 bar reaches about 81 px from its centre, so bars 200 px apart never touch at any
    // angle.
    return {212 + 200 * part, 400};
}

/// The tomb: six objects the lock does not use, the four parts as bars (so that their angle shows), and the stone
/// behind them.
CMinigameQuest TumbaQuest()
{
    // The order matters: the parts are objects 6 to 9, counted from 0, so the six carvings have to
    // come first. The stone comes last and is drawn behind the bars.
    CMinigameQuest quest;
    for (int index = 0; index < 6; ++index)
        quest.Area("carving" + std::to_string(index), {10 + 30 * index, 700, 20, 20}, 1);
    for (int part = 0; part < 4; ++part)
    {
        const nf::Point at = PartPoint(part);
        quest.Image("part" + std::to_string(part), {static_cast<float>(at.X), static_cast<float>(at.Y)}, {24, 160},
                    kPartColors[part]);
    }
    quest.Image("stone", {512, 384}, {1024, 768}, kStoneColor, 1);
    return quest.Minigame("minigame_tumba");
}

TEST(TumbaAngles, SnapNearTheRestingAnglesOnly)
{
    struct Case
    {
        float Degrees, Read;
    };
    // Angles are kept in radians, so reading them back brings rounding errors. A value 0.9 degrees
    // from a resting angle snaps to it and one 1.05 away does not; 100 is near none of them and
    // stays.
    for (const Case c : {Case{0.5f, 0}, Case{-0.5f, 0}, Case{1.05f, 1.05f}, Case{-1.05f, -1.05f}, Case{71.2f, 72},
                         Case{72.8f, 72}, Case{73.05f, 73.05f}, Case{143.3f, 144}, Case{215.5f, 216}, Case{288.9f, 288},
                         Case{359.2f, 360}, Case{360.8f, 360}, Case{361.05f, 361.05f}, Case{100, 100}, Case{432, 432}})
    {
        SCOPED_TRACE(c.Degrees);
        EXPECT_NEAR(CTumbaMinigame::ToDegrees(c.Degrees * 3.1415925f / 180), c.Read, 1e-3);
    }
    EXPECT_FLOAT_EQ(CTumbaMinigame::ToRadians(180), 3.1415925f);
}

class Tumba : public testing::Test
{
protected:
    Tumba()
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness->Start();
        // Empties the recorder, so a test's first Take() returns only the sounds that the test
        // itself caused.
        m_Audio.Take(); // the profile's volumes
    }

    CTumbaMinigame& Game()
    {
        auto* tumba = dynamic_cast<CTumbaMinigame*>(m_Harness->FindMinigame("minigame_tumba"));
        EXPECT_NE(tumba, nullptr);
        return *tumba;
    }

    /// One click on a part and the updates until the lock waits again.
    void Turn(int part)
    {
        ASSERT_TRUE(m_Harness->Click(PartPoint(part))) << part;
        // A turn needs 72 updates plus one to return to Waiting, so 80 leaves a small margin.
        // Without this wait the next click would be ignored.
        ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() == CTumbaMinigame::Waiting; }, 80));
    }

    void ExpectResting(std::array<int32_t, 4> angles)
    {
        for (int part = 0; part < 4; ++part)
        {
            EXPECT_EQ(Game().GetRestingAngle(part), angles[part]) << part;
            // A part that turned up to 0 may read 360, so fmod() folds it back. The exact
            // comparison holds because ToDegrees() snaps near resting angles.
            EXPECT_EQ(std::fmod(Game().GetPartDegrees(part), 360.0f), static_cast<float>(angles[part])) << part;
        }
    }

    nf::test::CAudioCallRecorder m_Audio;
    // The image hit tests read the pixels back.
    nf::test::COffscreenRenderer m_Renderer;
    std::unique_ptr<CMinigameHarness> m_Harness = std::make_unique<CMinigameHarness>(
        TumbaQuest(), test::HarnessOptions{.Probes = {}, .RecordingRenderer = false});
};

TEST_F(Tumba, StartsAtTheFixedAnglesWithoutAHint)
{
    ExpectResting({144, 288, 144, 216});
    EXPECT_EQ(Game().GetHintObject(""), nullptr);
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Waiting);
    EXPECT_TRUE(m_Harness->Move({5, 5})) << "every move is consumed while active";
    EXPECT_FALSE(m_Harness->Click({100, 100})) << "the stone is no part";
    m_Harness->Step(5);
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Waiting);
}

TEST_F(Tumba, PartOneTurnsToZeroInSeventyTwoUpdatesAndDragsPartThreeBack)
{
    ASSERT_TRUE(m_Harness->Click(PartPoint(1)));
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Turning);
    EXPECT_EQ(Game().GetClickedPart(), 1);
    EXPECT_THAT(m_Audio.Take(), testing::ElementsAre("play povorot sound"));
    // After 71 updates part 1 is at 288 + 71 = 359 and part 3, turning the other way, at 216 - 71
    // = 145.
    m_Harness->Step(71);
    EXPECT_NEAR(Game().GetPartDegrees(1), 359, 1e-3);
    EXPECT_NEAR(Game().GetPartDegrees(3), 145, 1e-3);
    EXPECT_FALSE(m_Harness->Click(PartPoint(0))) << "ignored while a part turns";
    EXPECT_FALSE(m_Harness->Click(PartPoint(1)));
    m_Harness->Step();
    // The 72nd update brings the parts to rest, but the state changes one update later, so the two
    // are checked separately.
    ExpectResting({144, 0, 144, 144});
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Turning) << "the turn ends at the next update";
    m_Harness->Step();
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Waiting);
    EXPECT_EQ(Game().GetClickedPart(), -1);
}

TEST_F(Tumba, PartThreeDragsPartZeroForwardAndPartTwoTurnsBack)
{
    // Part 3 goes from 216 to 288 and takes part 0 from 144 to 216.
    Turn(3);
    ExpectResting({216, 288, 144, 288});
    // Part 2 turns backwards, 144 to 72, yet it also drags part 0 forwards, from 216 to 288.
    Turn(2);
    ExpectResting({288, 288, 72, 288});
    Turn(0);
    ExpectResting({0, 288, 72, 288}); // 288 + 72 wraps to 0
}

TEST_F(Tumba, ThreeOneTwoThreeClicksOpenItAndEveryPartSpinsAFullTurn)
{
    // Part 0 comes to 0 here, but the two turns of part 2 and the three of part 3 move it on by 5
    // x 72 = 360 degrees, so it ends at 0 again.
    for (int click = 0; click < 3; ++click)
        Turn(0);
    Turn(1);
    for (int click = 0; click < 2; ++click)
        Turn(2);
    for (int click = 0; click < 3; ++click)
        Turn(3);
    ExpectResting({0, 0, 0, 0});
    // Turn() returned in Waiting with all four parts at 0. The lock notices this at the next
    // update, not at the end of the turn.
    m_Harness->Step();
    ASSERT_EQ(Game().GetState(), CTumbaMinigame::Spinning);
    m_Harness->Step();
    EXPECT_NEAR(Game().GetPartDegrees(0), 2, 1e-3) << "even parts forwards from 2";
    EXPECT_NEAR(Game().GetPartDegrees(1), 358, 1e-3) << "odd parts backwards from 358";
    m_Harness->Step();
    EXPECT_NEAR(Game().GetPartDegrees(2), 4, 1e-3);
    EXPECT_NEAR(Game().GetPartDegrees(3), 356, 1e-3);
    EXPECT_FALSE(m_Harness->Click(kSkipPoint)) << "the skip button is ignored during the spin";
    EXPECT_FALSE(m_Harness->Click(PartPoint(0)));
    // Two updates of the spin have run, so this makes 179, and the next one completes 180 x 2 =
    // 360 degrees.
    m_Harness->Step(177);
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Spinning);
    m_Harness->Step();
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Completing) << "180 updates of spin";
    EXPECT_NEAR(Game().GetPartDegrees(0), 360, 1e-3);
    EXPECT_NEAR(Game().GetPartDegrees(1), 0, 1e-3);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 0);
    m_Harness->Step();
    EXPECT_TRUE(Game().IsSolved());
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    // More updates after completion must neither count it again nor leave the minigame in the
    // manager.
    m_Harness->Step(3);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_EQ(m_Harness->GetManager().GetCount(), 0u);
}

TEST_F(Tumba, SkipTurnsEachPartTheShortWayToZero)
{
    m_Harness->SetDifficulty(1);
    EXPECT_FALSE(m_Harness->Click(kSkipPoint)) << "no skip button at the challenge difficulty";
    m_Harness->SetDifficulty(0);
    ASSERT_TRUE(m_Harness->Click(kSkipPoint));
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Spinning);
    EXPECT_THAT(m_Audio.Take(), testing::IsEmpty());
    m_Harness->Step();
    EXPECT_THAT(m_Audio.TakePlayed(), testing::ElementsAre("povorot")) << "at the first update of the spin";
    // With the update above this makes 36, and 36 x 2 = 72 degrees take part 1 from 288 to 360.
    m_Harness->Step(35);
    EXPECT_NEAR(Game().GetPartDegrees(1), 360, 1e-3) << "288 goes up to 360";
    // Updates 37 to 50 are silent, and the 51st plays the sound again.
    m_Harness->Step(14);
    EXPECT_THAT(m_Audio.TakePlayed(), testing::IsEmpty());
    m_Harness->Step();
    EXPECT_THAT(m_Audio.TakePlayed(), testing::ElementsAre("povorot")) << "and again 50 updates later";
    // That makes 71 updates, or 142 degrees: part 0 has come down from 144 to 2, part 3 has gone
    // up from 216 to 358.
    m_Harness->Step(20);
    EXPECT_NEAR(Game().GetPartDegrees(0), 2, 1e-3);
    EXPECT_NEAR(Game().GetPartDegrees(3), 358, 1e-3) << "216 goes up too";
    // Called directly as well as by the button, one update before the end: a restart would show as
    // a part that is not at 0 after the next update.
    Game().Skip();
    EXPECT_FALSE(m_Harness->Click(kSkipPoint));
    m_Harness->Step();
    EXPECT_NEAR(Game().GetPartDegrees(0), 0, 1e-3) << "144 to 0 in 72 updates, not restarted by the skips";
    EXPECT_NEAR(Game().GetPartDegrees(2), 0, 1e-3);
    EXPECT_EQ(Game().GetState(), CTumbaMinigame::Completing);
    m_Harness->Step();
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
}

TEST_F(Tumba, SkipDuringATurnSpinsFromWherePartsAre)
{
    ASSERT_TRUE(m_Harness->Click(PartPoint(1)));
    m_Harness->Step(10);
    EXPECT_NEAR(Game().GetPartDegrees(1), 298, 1e-3);
    EXPECT_NEAR(Game().GetPartDegrees(3), 206, 1e-3);
    ASSERT_TRUE(m_Harness->Click(kSkipPoint)) << "the skip button works while a part turns";
    // 31 x 2 = 62 degrees: part 1 goes from 298 to 360, part 3 from 206 to 268. Part 3 goes up
    // because it is past 180, although the turn was taking it down.
    m_Harness->Step(31);
    EXPECT_NEAR(Game().GetPartDegrees(1), 360, 1e-3);
    EXPECT_NEAR(Game().GetPartDegrees(3), 268, 1e-3);
    // Part 0 has the longest way in this spin that is still to run: the parts need up to 77
    // updates in all, 31 of which are done. The wait stops at the completing update, while the
    // lock can still be looked up.
    ASSERT_TRUE(m_Harness->RunUntil([this] { return m_Harness->GetCompleteCount() == 1; }, 60));
    EXPECT_NEAR(Game().GetPartDegrees(3), 360, 1e-3);
}

TEST_F(Tumba, SavesTheRestingAnglesIn116BytesAndLoadsThemBack)
{
    Turn(1);
    const std::vector<uint8_t> records = m_Harness->SaveRecords();
    std::vector<uint8_t> expected;
    test::AppendInt(expected, 1);
    test::Append(expected, test::NameRecord("TumbaMinigame"));
    test::AppendInt(expected, 18);
    for (const float angle : {144.0f, 0.0f, 144.0f, 144.0f})
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &angle, sizeof(bits));
        test::AppendInt(expected, static_cast<int32_t>(bits));
    }
    // The name record takes 96 bytes, the check value 4 and the four angles 16. The angles are
    // stored as floats, which is why their bits are copied.
    ASSERT_EQ(expected.size(), 4u + 116u);
    EXPECT_EQ(records, expected);

    m_Harness.reset();
    CMinigameHarness fresh(TumbaQuest(), {.Probes = {}, .BuildTextures = false, .RecordingRenderer = false});
    fresh.Start();
    auto* tumba = dynamic_cast<CTumbaMinigame*>(fresh.FindMinigame("minigame_tumba"));
    ASSERT_NE(tumba, nullptr);
    ASSERT_TRUE(fresh.LoadRecords(records));
    for (const auto& [part, angle] : {std::pair{0, 144}, {1, 0}, {2, 144}, {3, 144}})
    {
        EXPECT_EQ(tumba->GetRestingAngle(part), angle) << part;
        EXPECT_NEAR(tumba->GetPartDegrees(part), static_cast<float>(angle), 1e-3) << part;
    }
    EXPECT_EQ(fresh.SaveRecords(), records);

    const auto withAngle = [&records](float angle) {
        std::vector<uint8_t> bytes = records;
        // Byte 100 of the record holds the angle of part 0; the other three stay valid, so the
        // result depends on this one value.
        std::memcpy(&bytes[4 + 100], &angle, sizeof(angle));
        return bytes;
    };
    // Play saves the five resting angles, and 360 for a part that came to 0 turning up.
    for (const float angle : {0.0f, 72.0f, 288.0f, 360.0f})
    {
        ASSERT_TRUE(fresh.LoadRecords(withAngle(angle))) << angle;
        EXPECT_EQ(tumba->GetRestingAngle(0), static_cast<int32_t>(angle));
        EXPECT_NEAR(tumba->GetPartDegrees(0), angle, 1e-3);
    }
    // 360 is the one loadable angle that equals another, 0. A turn from it has to end at 72 and
    // not at 432, which a load would refuse.
    ASSERT_TRUE(fresh.LoadRecords(withAngle(360)));
    fresh.Click(PartPoint(0));
    EXPECT_TRUE(fresh.RunUntil([tumba] { return tumba->GetState() == CTumbaMinigame::Waiting; }, 80))
        << "a turn from 360 comes to rest at 72";
    EXPECT_EQ(tumba->GetRestingAngle(0), 72);

    std::vector<std::vector<uint8_t>> refused;
    // 72.5 would snap to 72 in ToDegrees(), but a load is stricter and refuses it. 432 is a
    // multiple of 72 but lies past 360, and NaN has to be caught although all ordered comparisons
    // with it are false.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                            1e6f, -72.0f, 100.7f, 72.5f, 432.0f})
        refused.push_back(withAngle(bad));
    refused.push_back(records);
    refused.back()[4 + 8] = 't';
    refused.push_back(records);
    refused.back()[4 + 96] = 19;
    refused.emplace_back(records.begin(), records.end() - 1);
    // The turn above left part 0 at 72; loading the good record brings it back to 144, the value
    // that the refusals must leave alone.
    ASSERT_TRUE(fresh.LoadRecords(records));
    nf::test::CLogCapture log;
    for (const std::vector<uint8_t>& bad : refused)
    {
        EXPECT_FALSE(fresh.LoadRecords(bad));
        EXPECT_EQ(tumba->GetRestingAngle(0), 144) << "nothing changes";
    }
    EXPECT_TRUE(log.Contains("The tumba refuses a stored angle of 1e+30 degrees."));
}

TEST_F(Tumba, PicturesAtTheStartAndSolved)
{
    // A bar at 0 degrees stands upright; the start leaves part 0 at 144 degrees, off its upright line.
    const nf::Point top0{PartPoint(0).X, PartPoint(0).Y - 70};
    const nf::test::Frame start = m_Harness->Picture(*m_Renderer, "tumba_start");
    EXPECT_TRUE(nf::test::IsNearColor(start.At(PartPoint(0).X, PartPoint(0).Y), kPartColors[0]));
    EXPECT_TRUE(nf::test::IsNearColor(start.At(top0.X, top0.Y), kStoneColor));

    ASSERT_TRUE(m_Harness->Click(kSkipPoint));
    // The longest way to 0 is 144 degrees, or 72 updates. Stopping at Completing leaves the lock
    // on screen for the picture.
    ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() == CTumbaMinigame::Completing; }, 100));
    const nf::test::Frame solved = m_Harness->Picture(*m_Renderer, "tumba_solved");
    for (int part = 0; part < 4; ++part)
    {
        const nf::Point top{PartPoint(part).X, PartPoint(part).Y - 70};
        EXPECT_TRUE(nf::test::IsNearColor(solved.At(top.X, top.Y), kPartColors[part])) << part;
    }
}

TEST(TumbaContent, AShortSceneIsInertAndItsSkipButtonStillCompletes)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    nf::test::CLogCapture log;
    nf::test::COffscreenRenderer renderer;
    CMinigameQuest quest;
    for (int index = 0; index < 9; ++index)
        quest.Image("piece" + std::to_string(index), {static_cast<float>(60 + 100 * index), 400}, {24, 160});
    CMinigameHarness harness(quest.Minigame("minigame_tumba"), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    auto* tumba = dynamic_cast<CTumbaMinigame*>(harness.FindMinigame("minigame_tumba"));
    ASSERT_NE(tumba, nullptr);
    EXPECT_TRUE(tumba->IsInert());
    EXPECT_TRUE(log.Contains("its scene 'room' has 9 objects, not the 10 it needs"));
    // Piece 6 stands at 60 + 600 = 660, where the first part would be in a full scene of six
    // objects and four parts.
    EXPECT_FALSE(harness.Click({660, 400})) << "object 6 is no part";
    harness.Step(5);
    EXPECT_EQ(tumba->GetState(), CTumbaMinigame::Waiting);
    EXPECT_EQ(harness.SaveRecords().size(), 4u + 116u) << "the record keeps its size";
    ASSERT_TRUE(harness.Click(kSkipPoint));
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
