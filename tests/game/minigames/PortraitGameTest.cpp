/*
 * Plays the portrait puzzle through a harness: seven fragments are picked up with a click, carried
 * with the mouse and dropped, and snap into place when close enough. One group of tests covers
 * picking, snapping, draw order and the shines, with state 0 for play, 2 for a single shine, 3 for
 * the final one and 5 once done. Another saves the game to bytes, compares them with a record
 * built by hand and loads them, also damaged, into a fresh harness. The rest covers arguments,
 * pictures and a nearly empty scene. Tests that build their own harness must register the classes
 * before starting it.
 */
#include "game/minigames/PortraitGame.h"

#include "engine/core/Bytes.h"
#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/SceneObject.h"
#include "tests/game/play/RecordBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"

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

// This is the float just below the one nearest to pi. The angle cases count it as an exact half
// turn, with both kPi and -kPi giving 180.
constexpr float kPi = 3.1415925f;
constexpr nf::Point kSkip{950, 110};

/// Where fragment i lies at the start: a row along the bottom, 140 px apart.
nf::Point StartPoint(int fragment)
{
    return {80 + 140 * fragment, 700};
}

CMinigameQuest PortraitQuest(const CMinigameQuest::Arguments& arguments)
{
    CMinigameQuest quest;
    quest.Image("frame", {512, 400}, {520, 480}, 0xFF403020);
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
    {
        const nf::Point at = StartPoint(fragment);
        // Gives each fragment a colour of its own: fragment 0 is 0xFF3080F0, which the picture
        // test looks for. From fragment 5 on the red product passes 0xFF (0x30 * 6 = 0x120), but
        // the extra bit falls into the alpha byte, which is already full.
        const uint32_t shade = 0xFF000000 | (0x30u * (fragment + 1)) << 16 | 0x8000u | (0xF0u - 0x20u * fragment);
        quest.BeginGroup("fragment_" + std::to_string(fragment))
            .Image("object", nf::Vector2(at), {90, 90}, shade)
            .Image("effect", nf::Vector2(at), {110, 110}, 0x80FFFFA0, /*objectFlags=*/2)
            .EndGroup();
    }
    // The two buttons have no part in the puzzle; they are there for the draw order, where they
    // come last.
    quest.Image("quit_b", {60, 60}, {80, 40}, 0xFFC03030).Image("help_b", {160, 60}, {80, 40}, 0xFF3030C0);
    return quest.Minigame("minigame_portrait", arguments);
}

// Both durations differ from the defaults of 500 and 1000 ms, so a test can tell that they were
// read.
const CMinigameQuest::Arguments kArguments{{"shine_duration", "300"},
                                           {"final_shine_duration", "800"},
                                           {"piece_sound", "portrait_piece"},
                                           {"shine_sound", "portrait_shine"}};

class Portrait : public testing::Test
{
protected:
    Portrait()
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness->Start();
    }

    // Returns null once the game has completed and been removed, which one test checks. It takes
    // the harness as a parameter so that it also serves tests with a second one.
    static CPortraitGame* Find(CMinigameHarness& harness)
    {
        return dynamic_cast<CPortraitGame*>(harness.FindMinigame("minigame_portrait"));
    }

    // To be called while the game exists; after completion the lookup finds nothing to return.
    CPortraitGame& Game()
    {
        CPortraitGame* game = Find(*m_Harness);
        EXPECT_NE(game, nullptr);
        return *game;
    }

    /// Picks the fragment up, carries it to `to` and drops it there.
    void Carry(int fragment, nf::Point to)
    {
        // Takes the fragment's present position, so it also works for one that a test has moved.
        // Another fragment nearer to that point would be picked instead, which the check of
        // GetHeld catches.
        const nf::Vector2 at = Game().GetObject(fragment)->GetPosition();
        ASSERT_TRUE(m_Harness->Click(nf::Point(at)));
        ASSERT_EQ(Game().GetHeld(), fragment);
        EXPECT_TRUE(m_Harness->Move(to));
        EXPECT_TRUE(m_Harness->Click(to));
    }

    void Place(int fragment)
    {
        // A drop exactly on the target snaps, as long as the fragment is not turned too far.
        Carry(fragment, CPortraitGame::kTargets[fragment]);
        ASSERT_FALSE(Game().IsAvailable(fragment));
    }

    // Ends in the final shine, not at rest: the wait is for leaving state 2, which the seventh
    // fragment never enters.
    void PlaceAll()
    {
        for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
        {
            Place(fragment);
            ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() != 2; }, 100));
        }
    }

    // Held by pointer, so that a test can destroy it and load the saved records into a new one.
    std::unique_ptr<CMinigameHarness> m_Harness =
        std::make_unique<CMinigameHarness>(PortraitQuest(kArguments), test::HarnessOptions{.Probes = {}});
};

TEST(PortraitAngles, WrapWithOneRemainder)
{
    struct Case
    {
        float Radians, Degrees;
    };
    // Whole turns are taken off first: -3 * kPi / 2 is -270 degrees and becomes 90, and 5 * kPi /
    // 3 is 300 and becomes -60.
    for (const Case c : {Case{0, 0}, Case{kPi / 2, 90}, Case{-kPi / 2, -90}, Case{kPi, 180}, Case{-kPi, 180},
                         Case{2 * kPi + 0.1f, 0.1f * 180 / kPi}, Case{-3 * kPi / 2, 90}, Case{5 * kPi / 3, -60}})
    {
        SCOPED_TRACE(c.Radians);
        EXPECT_NEAR(CPortraitGame::WrappedDegrees(c.Radians), c.Degrees, 0.01f);
    }
    // Stepping 2 pi at a time would never get anywhere from here.
    const float huge = CPortraitGame::WrappedDegrees(1e30f);
    // The range is open at -180 and closed at 180, so a half turn has one form.
    EXPECT_GT(huge, -180);
    EXPECT_LE(huge, 180);
    // A NaN comes out as a NaN instead of being turned into some valid angle.
    EXPECT_TRUE(std::isnan(CPortraitGame::WrappedDegrees(std::numeric_limits<float>::quiet_NaN())));
}

TEST_F(Portrait, SevenPlacedFragmentsShineTogetherAndComplete)
{
    EXPECT_FLOAT_EQ(Game().GetShineDuration(), 300);
    EXPECT_FLOAT_EQ(Game().GetFinalShineDuration(), 800);
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
    {
        EXPECT_FALSE(Game().GetEffect(fragment)->HasFlags(2)) << "made visible";
        EXPECT_EQ(Game().GetEffect(fragment)->GetAlpha(), 0);
    }
    // The hint is the first fragment not yet placed.
    EXPECT_EQ(Game().GetHintObject(""), Game().GetObject(0));

    Place(0);
    EXPECT_EQ(Game().GetState(), 2);
    EXPECT_EQ(Game().GetObject(0)->GetPosition(), nf::Vector2(351, 538));
    EXPECT_EQ(Game().GetEffect(0)->GetPosition(), nf::Vector2(351, 538));
    EXPECT_EQ(Game().GetHintObject(""), Game().GetObject(1));
    EXPECT_FALSE(m_Harness->Click(StartPoint(1))) << "no clicks while it shines";
    EXPECT_FALSE(m_Harness->Move({10, 10}));
    // The shine is a pulse: the effect's alpha rises to 1 at 150 of 300 ms and is back at 0 at the
    // end.
    m_Harness->Step(1, 150);
    EXPECT_NEAR(Game().GetEffect(0)->GetAlpha(), 1, 1e-4) << "half way through the pulse";
    m_Harness->Step(1, 150);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_EQ(Game().GetHeld(), -1);
    EXPECT_EQ(Game().GetEffect(0)->GetAlpha(), 0);

    // Stops before fragment 6, because the seventh placement leads to another state and is checked
    // by itself.
    for (int fragment = 1; fragment < 6; ++fragment)
    {
        Place(fragment);
        ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() == 0; }, 100));
    }
    EXPECT_EQ(Game().GetHintObject(""), Game().GetObject(6));
    Place(6);
    EXPECT_EQ(Game().GetState(), 3) << "the seventh skips the single shine";
    EXPECT_EQ(Game().GetHintObject(""), Game().GetObject(6)) << "no fragment left to point at";
    // Half of the final 800 ms, when the effects of all seven fragments peak together.
    m_Harness->Step(1, 400);
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
        EXPECT_NEAR(Game().GetEffect(fragment)->GetAlpha(), 1, 1e-4);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 0);
    m_Harness->Step(1, 400);
    EXPECT_EQ(Game().GetState(), 5);
    // State 5 is reached before the completion is counted; the further steps let the quest take
    // note and remove the game.
    m_Harness->Step(3);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
    EXPECT_EQ(Find(*m_Harness), nullptr) << "removed once its block is done";
}

TEST_F(Portrait, PicksTheNearestAvailableFragmentWithin100Pixels)
{
    struct Case
    {
        nf::Point Point;
        // The fragment expected in the hand, -1 for none.
        int Held;
    };
    // Fragment 0 lies at (80, 700) and fragment 1 at (220, 700).
    for (const Case c : {Case{{80, 700}, 0}, Case{{-19, 700}, 0}, Case{{80, 601}, 0}, Case{{80, 600}, -1},
                         Case{{150, 700}, 0} /* equally near: the first */, Case{{151, 700}, 1}, Case{{500, 300}, -1}})
    {
        SCOPED_TRACE(testing::Message() << c.Point.X << ", " << c.Point.Y);
        EXPECT_EQ(m_Harness->Click(c.Point), c.Held != -1);
        EXPECT_EQ(Game().GetHeld(), c.Held);
        if (c.Held != -1)
        {
            // Dropped where it lies, far from its place.
            EXPECT_TRUE(m_Harness->Click(c.Point));
            EXPECT_EQ(Game().GetHeld(), -1);
            EXPECT_TRUE(Game().IsAvailable(c.Held));
        }
    }
    Place(0);
    m_Harness->Step(30);
    // The point that went to fragment 0 before, as the first of two equally near, now goes to
    // fragment 1.
    EXPECT_TRUE(m_Harness->Click({150, 700})) << "a placed fragment is no longer picked";
    EXPECT_EQ(Game().GetHeld(), 1);
}

TEST_F(Portrait, SnapsBelow20PixelsUnlessTurnedBeyond25Degrees)
{
    struct Case
    {
        int DX, DY;
        float Degrees;
        bool Snaps;
    };
    // The misses all try fragment 6, put back each time; each snap takes the next of fragments 0 to 5.
    int next = 0;
    // The distance must be below 20 px: (12, 16) is exactly 20 and misses. The angle is wrapped
    // first, and just a turn above +25 degrees prevents the snap: 390 counts as 30 and misses, 350
    // as -10 and snaps, and so do -90 and -179.
    for (const Case c : {Case{20, 0, 0, false}, Case{19, 0, 0, true}, Case{12, 16, 0, false}, Case{0, -19, 0, true},
                         Case{0, 0, 30, false}, Case{0, 0, -90, true}, Case{0, 0, 390, false}, Case{0, 0, -179, true},
                         Case{0, 0, 25, true}, Case{0, 0, 350, true}})
    {
        SCOPED_TRACE(testing::Message() << c.DX << ", " << c.DY << ", " << c.Degrees);
        const int fragment = c.Snaps ? next++ : 6;
        qe::CSceneObject* object = Game().GetObject(fragment);
        object->SetAngle(c.Degrees * kPi / 180);
        const nf::Point target = CPortraitGame::kTargets[fragment];
        const nf::Point drop{target.X + c.DX, target.Y + c.DY};
        Carry(fragment, drop);
        EXPECT_EQ(!Game().IsAvailable(fragment), c.Snaps);
        if (c.Snaps)
        {
            EXPECT_EQ(object->GetPosition(), nf::Vector2(target));
            // The effect lies straight on the target even when the fragment itself is turned.
            EXPECT_EQ(Game().GetEffect(fragment)->GetAngle(), 0);
            EXPECT_FLOAT_EQ(object->GetAngle(), c.Degrees * kPi / 180) << "the fragment keeps its angle";
            ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() == 0; }, 100));
            continue;
        }
        EXPECT_EQ(object->GetPosition(), nf::Vector2(drop)) << "dropped where it is";
        EXPECT_EQ(Game().GetHeld(), -1);
        // Puts fragment 6 back to its start for the next miss; its angle is set anew by that case.
        object->SetPosition(StartPoint(fragment).X, StartPoint(fragment).Y);
    }
}

TEST_F(Portrait, DrawsPlacedThenLooseThenHeldFragments)
{
    const auto object = [this](int fragment) { return Game().GetObject(fragment); };
    const auto effect = [this](int fragment) { return Game().GetEffect(fragment); };
    qe::CSceneObject* quit = m_Harness->GetTopScene()->FindObject(nf::Name("quit_b"));
    qe::CSceneObject* help = m_Harness->GetTopScene()->FindObject(nf::Name("help_b"));
    Place(4);
    m_Harness->Step(30);
    Place(2);
    m_Harness->Step(30);
    ASSERT_TRUE(m_Harness->Click(StartPoint(5)));
    // Placed fragments come first in the order they were placed, 4 before 2, then the loose ones
    // by number, then the held one with its effect, so that it passes over the others.
    EXPECT_THAT(Game().GetDrawOrder(), testing::ElementsAre(object(4), object(2), object(0), object(1), object(3),
                                                            object(6), object(5), effect(5), quit, help));

    // Drops fragment 5 where it started, far from its target, so that it is loose again.
    m_Harness->Click(StartPoint(5));
    for (const int fragment : {0, 1, 3, 5, 6})
    {
        Place(fragment);
        m_Harness->Step(30);
    }
    EXPECT_EQ(Game().GetState(), 3);
    // In the final shine the order of placing no longer matters: the fragments go by number, each
    // followed by its own effect.
    EXPECT_THAT(Game().GetDrawOrder(), testing::ElementsAre(object(0), effect(0), object(1), effect(1), object(2),
                                                            effect(2), object(3), effect(3), object(4), effect(4),
                                                            object(5), effect(5), object(6), effect(6), quit, help));
}

TEST_F(Portrait, SkipsInComfortModeOnly)
{
    m_Harness->SetDifficulty(1);
    EXPECT_FALSE(m_Harness->Click(kSkip));
    m_Harness->SetDifficulty(0);
    // Lights an effect by hand, to see that skipping puts it out.
    Game().GetEffect(2)->SetAlpha(0.5f);
    EXPECT_TRUE(m_Harness->Click(kSkip));
    EXPECT_EQ(Game().GetEffect(2)->GetAlpha(), 0);
    EXPECT_FALSE(m_Harness->Click(kSkip)) << "once";
    m_Harness->Step(3);
    EXPECT_EQ(m_Harness->GetCompleteCount(), 1);
}

TEST(PortraitArguments, NeedExactNamesAndPositiveDurations)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    // Must exist before the harness starts the game, which logs what it replaces while reading its
    // arguments.
    nf::test::CLogCapture log;
    CMinigameHarness harness(
        PortraitQuest({{"shine_duration_ms", "300"}, {"final_shine_duration", "0"}, {"piece_sound", "piece"}}),
        {.Probes = {}});
    harness.Start();
    auto* game = dynamic_cast<CPortraitGame*>(harness.FindMinigame("minigame_portrait"));
    ASSERT_NE(game, nullptr);
    // "shine_duration_ms" begins with the right name but must not match it, so the default
    // applies.
    EXPECT_FLOAT_EQ(game->GetShineDuration(), 500) << "a longer name is not the argument";
    EXPECT_FLOAT_EQ(game->GetFinalShineDuration(), 1000);
    EXPECT_TRUE(log.Contains("\"shine_duration\" is missing: 500 ms"));
    EXPECT_TRUE(log.Contains("\"final_shine_duration\" is not a positive duration: 1000 ms"));
}

/// The manager's records of the portrait: a count of 1, then its 212 bytes.
std::vector<uint8_t> ExpectedRecords(const std::array<std::array<float, 4>, 7>& fragments)
{
    // The layout is an int for the count, a name record of 96 bytes, the check value 91 and seven
    // fragments of 16 bytes: 96 + 4 + 112 = 212 after the count.
    std::vector<uint8_t> bytes;
    test::AppendInt(bytes, 1);
    test::Append(bytes, test::NameRecord("PortraitMinigame"));
    test::AppendInt(bytes, 91);
    for (const auto& fragment : fragments)
    {
        // Element 0 tells whether the fragment is still to be placed and is stored as an int; the
        // other three are X, Y and the angle.
        test::AppendInt(bytes, fragment[0] != 0 ? 1 : 0);
        for (int index = 1; index < 4; ++index)
        {
            int32_t word = 0;
            // Copies the float's bits unchanged. A conversion would turn 123.75 into 123 and the
            // comparison would fail.
            std::memcpy(&word, &fragment[index], 4);
            test::AppendInt(bytes, word);
        }
    }
    return bytes;
}

// Overwrites four bytes in place, in little-endian order. The offset counts from the start of the
// buffer, including the count of records.
void PutFloat(std::vector<uint8_t>& bytes, size_t offset, float value)
{
    nf::StoreLE<float>(bytes.data() + offset, value);
}

TEST_F(Portrait, SavesAvailabilityPositionsAndAnglesIn212Bytes)
{
    Place(0);
    m_Harness->Step(30);
    // Fractions in the position show that the record keeps them, although the load then drops
    // them.
    Game().GetObject(2)->SetPosition(123.75f, 456.5f);
    Game().GetObject(2)->SetAngle(0.5f);
    const std::vector<uint8_t> records = m_Harness->SaveRecords();
    ASSERT_EQ(records.size(), 4u + 212u);
    std::array<std::array<float, 4>, 7> fragments{};
    for (int fragment = 0; fragment < 7; ++fragment)
        fragments[fragment] = {1, float(StartPoint(fragment).X), float(StartPoint(fragment).Y), 0};
    // Fragment 0 was placed: its flag is 0 and its position is its target, not its start.
    fragments[0] = {0, 351, 538, 0};
    fragments[2] = {1, 123.75f, 456.5f, 0.5f};
    EXPECT_EQ(records, ExpectedRecords(fragments));

    // The first harness goes before the second is built, so the two never exist together.
    m_Harness.reset();
    CMinigameHarness fresh(PortraitQuest(kArguments), {.Probes = {}, .BuildTextures = false});
    fresh.Start();
    ASSERT_TRUE(fresh.LoadRecords(records));
    CPortraitGame& game = *Find(fresh);
    EXPECT_FALSE(game.IsAvailable(0));
    EXPECT_TRUE(game.IsAvailable(2));
    EXPECT_EQ(game.GetObject(2)->GetPosition(), nf::Vector2(123, 456)) << "truncated";
    EXPECT_EQ(game.GetEffect(2)->GetPosition(), nf::Vector2(123, 456)) << "the effect follows";
    EXPECT_FLOAT_EQ(game.GetObject(2)->GetAngle(), 0) << "no play turns a fragment: the scene's angle stays";
    EXPECT_FLOAT_EQ(game.GetEffect(2)->GetAngle(), 0);
    EXPECT_EQ(game.GetHintObject(""), game.GetObject(1));
    EXPECT_EQ(game.GetPlacedCount(), 0) << "not part of the record";
    // Nothing is left to pick at the old place of fragment 0, and fragment 1 is 140 px away.
    EXPECT_FALSE(fresh.Click(StartPoint(0))) << "a placed fragment stays placed";

    struct Refusal
    {
        const char* What;
        size_t Offset;
        float Value;
    };
    // The offset of fragment 0's X, 108: the count, the name record, the check value and the
    // fragment's own flag come before it. Fragment n follows 16 * n bytes later, with Y at +4 and
    // the angle at +8.
    const size_t firstX = 4 + 96 + 4 + 4;
    std::vector<uint8_t> tag = records;
    // Changes one byte within the name record, which is enough for the record to be refused.
    tag[4 + 8] = 'p';
    EXPECT_FALSE(fresh.LoadRecords(tag)) << "tag";
    std::vector<uint8_t> check = records;
    nf::StoreLE<int32_t>(check.data() + 4 + 96, 90);
    EXPECT_FALSE(fresh.LoadRecords(check)) << "check value";
    // A fragment still to be placed lies on the screen, where the mouse carries it, or where its scene put it.
    const size_t third = firstX + 16 * 3;
    for (const Refusal r : {Refusal{"NaN", firstX + 16 * 2, std::numeric_limits<float>::quiet_NaN()},
                            Refusal{"huge Y", firstX + 16 * 2 + 4, 1e30f}, Refusal{"far out", third, 1e5f},
                            Refusal{"left of the screen", third, -1}, Refusal{"below the screen", third + 4, 769},
                            Refusal{"infinite angle", firstX + 16 * 2 + 8, std::numeric_limits<float>::infinity()}})
    {
        // Starts from the good records each time, so one wrong value alone causes the refusal.
        std::vector<uint8_t> bad = records;
        PutFloat(bad, r.Offset, r.Value);
        EXPECT_FALSE(fresh.LoadRecords(bad)) << r.What;
    }
    // Loads that failed must not have moved anything, which matters because the cases share one
    // game.
    EXPECT_EQ(game.GetObject(3)->GetPosition(), nf::Vector2(StartPoint(3))) << "a refused record changes nothing";
    struct Kept
    {
        const char* What;
        size_t Offset;
        float Value;
        nf::Vector2 At;
    };
    // The right edge itself is still allowed, 1024 and not 1023. For a placed fragment the stored
    // position is not used, so even 1e5 is accepted and the fragment lands on its target.
    for (const Kept k : {Kept{"the screen's corner", third, 1024, {1024, 700}},
                         Kept{"its scene's place", third, float(StartPoint(3).X), nf::Vector2(StartPoint(3))},
                         Kept{"a placed one elsewhere goes onto its target", firstX, 1e5f, {351, 538}}})
    {
        std::vector<uint8_t> kept = records;
        PutFloat(kept, k.Offset, k.Value);
        ASSERT_TRUE(fresh.LoadRecords(kept)) << k.What;
        const int fragment = k.Offset == firstX ? 0 : 3;
        EXPECT_EQ(game.GetObject(fragment)->GetPosition(), k.At) << k.What;
    }
    // One byte short of the full record.
    const std::vector<uint8_t> shortRecords(records.begin(), records.end() - 1);
    EXPECT_FALSE(fresh.LoadRecords(shortRecords)) << "short buffer";
}

TEST(PortraitRecords, AFragmentOffTheScreenLoadsOnlyWhereItsSceneHasIt)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    CMinigameQuest quest;
    // The one fragment built lies off the screen at (-300, 900), where no drop of the mouse could
    // leave it.
    quest.BeginGroup("fragment_0").Image("object", {-300, 900}, {20, 20}).Image("effect", {-300, 900}, {20, 20});
    quest.EndGroup();
    CMinigameHarness harness(quest.Minigame("minigame_portrait", kArguments), {.Probes = {}});
    harness.Start();
    std::vector<uint8_t> records = harness.SaveRecords();
    EXPECT_TRUE(harness.LoadRecords(records)) << "as its scene put it";
    // One pixel beside the scene's own position, which no longer matches it and is off the screen
    // too.
    PutFloat(records, 4 + 96 + 4 + 4, -301);
    EXPECT_FALSE(harness.LoadRecords(records)) << "elsewhere off the screen";
}

TEST_F(Portrait, AGameSavedInTheFinalShineFinishesAfterItsLoad)
{
    PlaceAll();
    ASSERT_EQ(Game().GetState(), 3);
    const std::vector<uint8_t> records = m_Harness->SaveRecords();
    m_Harness.reset();
    CMinigameHarness fresh(PortraitQuest(kArguments), {.Probes = {}, .BuildTextures = false});
    fresh.Start();
    ASSERT_TRUE(fresh.LoadRecords(records));
    // All seven fragments are placed in the record, so the load itself starts the final shine; no
    // click is left that could do it.
    EXPECT_EQ(Find(fresh)->GetState(), 3);
    EXPECT_TRUE(fresh.RunUntil([&] { return fresh.GetCompleteCount() == 1; }, 100));
}

TEST_F(Portrait, AGameSavedWithSomeFragmentsPlacedFinishesWhenTheRestArePlaced)
{
    for (const int fragment : {0, 1, 2})
    {
        Place(fragment);
        ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() == CPortraitGame::Playing; }, 100));
    }
    const std::vector<uint8_t> records = m_Harness->SaveRecords();
    m_Harness.reset();
    // Replaces the fixture's harness and does not make a local one, so that Game() and Place()
    // work on the loaded game.
    m_Harness = std::make_unique<CMinigameHarness>(PortraitQuest(kArguments),
                                                   test::HarnessOptions{.Probes = {}, .BuildTextures = false});
    m_Harness->Start();
    ASSERT_TRUE(m_Harness->LoadRecords(records));
    for (int fragment = 3; fragment < CPortraitGame::kFragments; ++fragment)
    {
        Place(fragment);
        // Waits for the end of Shining and not for Playing, because the last fragment goes on to
        // FinalShine.
        ASSERT_TRUE(m_Harness->RunUntil([this] { return Game().GetState() != CPortraitGame::Shining; }, 100));
    }
    // Four were placed since the load and the record holds no count, so the end has to be judged
    // by the fragments' availability.
    EXPECT_EQ(Game().GetState(), CPortraitGame::FinalShine) << "the seventh fragment placed, if not in this session";
    EXPECT_TRUE(m_Harness->RunUntil([this] { return m_Harness->GetCompleteCount() == 1; }, 200));
}

TEST(PortraitRecords, ThirtyFitTheMinigamesReserve)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    CMinigameQuest quest = PortraitQuest(kArguments);
    // Starts at 1 because the quest already holds one portrait; the 29 copies get names of their
    // own and make 30.
    for (int copy = 1; copy < 30; ++copy)
        quest.Minigame("minigame_portrait", kArguments, "portrait_" + std::to_string(copy));
    CMinigameHarness harness(quest, {.Probes = {}});
    harness.Start();
    ASSERT_EQ(harness.GetManager().GetCount(), 30u);
    const std::vector<uint8_t> records = harness.SaveRecords();
    // 4 + 30 * 212 = 6364 bytes: the count is stored once for all minigames.
    EXPECT_EQ(records.size(), 4u + 30 * 212);
    EXPECT_LE(records.size(), CMinigameManager::kStateSize);
    EXPECT_TRUE(harness.LoadRecords(records));
}

TEST_F(Portrait, PicturesAtTheStartAndSolved)
{
    nf::test::COffscreenRenderer renderer;
    const nf::test::Frame start = m_Harness->Picture(*renderer, "minigame_portrait_start");
    // The colour that PortraitQuest works out for fragment 0.
    EXPECT_TRUE(nf::test::IsNearColor(start.At(80, 700), 0xFF3080F0)) << "fragment 0 at its start";
    PlaceAll();
    // Stops at the peak of the final shine, while the game still exists to be drawn.
    m_Harness->Step(1, 400);
    const nf::test::Frame solved = m_Harness->Picture(*renderer, "minigame_portrait_solved");
    EXPECT_TRUE(nf::test::IsNearColor(solved.At(80, 700), 0xFF000000)) << "moved away";
    // The point lies inside the frame's image, so the frame's colour would show there if fragment
    // 0 were not drawn over it.
    EXPECT_FALSE(nf::test::IsNearColor(solved.At(351, 538), 0xFF403020)) << "fragment 0 covers the frame";
}

TEST(PortraitContent, AnEmptySceneIsInertAndStillSkips)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    nf::test::CLogCapture log;
    nf::test::COffscreenRenderer renderer;
    CMinigameQuest quest;
    // Builds one object out of the fourteen that the game looks for.
    quest.BeginGroup("fragment_3").Image("object", {300, 300}, {20, 20}).EndGroup();
    CMinigameHarness harness(quest.Minigame("minigame_portrait", kArguments), {.Probes = {}});
    harness.Start();
    auto* game = dynamic_cast<CPortraitGame*>(harness.FindMinigame("minigame_portrait"));
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.Contains("has no object 'object' in the group 'fragment_0'"));
    EXPECT_TRUE(log.Contains("has no object 'effect' in the group 'fragment_3'")) << "no effect";
    EXPECT_EQ(game->GetHintObject(""), nullptr);
    EXPECT_TRUE(harness.Click({300, 300})) << "the one fragment there";
    EXPECT_TRUE(harness.Move(CPortraitGame::kTargets[3]));
    EXPECT_TRUE(harness.Click(CPortraitGame::kTargets[3]));
    // Time for the shine of that fragment to pass. Placing it does not complete the puzzle, as the
    // others are missing.
    harness.Step(30);
    EXPECT_FALSE(harness.Click({351, 538})) << "nothing else to pick";
    harness.Picture(*renderer, "minigame_portrait_empty");
    const std::vector<uint8_t> records = harness.SaveRecords();
    // The record has its full size whatever the scene lacks, so it can be loaded again.
    EXPECT_EQ(records.size(), 4u + 212u);
    EXPECT_TRUE(harness.LoadRecords(records));
    // With six fragments missing, the skip is what completes this scene.
    EXPECT_TRUE(harness.Click(kSkip));
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
