/*
 * Plays the safe minigame with clicks, time steps and pixel reads on a scene built in code.
 * SafeQuest places the images at the coordinates ButtonPoint and TokenPoint compute, so clicks and
 * colour probes land on the same objects. The Safe fixture starts that quest in a harness; its
 * tests then click, step time and compare the state, the shown images and the completion count. As
 * the tests see it, state 0 takes clicks, 1 runs a button's wave over its line of tokens, 2 fades
 * the lights in, 3 turns tokens back after the coin slot, and 4 is open.
 */
#include "game/minigames/SafeGame.h"

#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/GroupObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/sound/AudioCallRecorder.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;
using testing::ElementsAre;

// Clear of button 7, whose 70 wide image around x 904 ends at 939, so a click here cannot press
// it.
constexpr nf::Point kSkip{950, 110};
constexpr nf::Point kCoinSlot{980, 700};

/// Tokens in five rows of five, turned by 45 degrees into a diamond.
nf::Point TokenPoint(int token)
{
    const int row = token / 5;
    const int column = token % 5;
    // Token 0 is the top corner at (512, 150), token 4 the right one at (712, 350) and token 24
    // the bottom one at (512, 550). Neighbours sit 50 apart on both axes, so the 50 by 50 images
    // touch only at their corners.
    return {512 + (column - row) * 50, 150 + (column + row) * 50};
}

nf::Point ButtonPoint(int button)
{
    // Buttons 0 to 6 form the left column and 7 to 13 the right one, for example button 8 at (904,
    // 200).
    return {button < 7 ? 120 : 904, 120 + (button % 7) * 80};
}

// Builds the full scene. The object and group names are the ones the game looks up, and the log
// messages checked in the empty scene test quote them.
CMinigameQuest SafeQuest(const CMinigameQuest::Arguments& arguments)
{
    CMinigameQuest quest;
    for (int button = 0; button < CSafeGame::kButtons; ++button)
    {
        const nf::Vector2 at(ButtonPoint(button));
        quest.BeginGroup("button_" + std::to_string(button))
            .Image("up", at, {70, 40}, 0xFF6080A0)
            .Image("down", at, {70, 40}, 0xFF203040)
            .EndGroup();
    }
    for (int token = 0; token < CSafeGame::kTokens; ++token)
    {
        const nf::Vector2 at(TokenPoint(token));
        // The widths 50, 36, 12, 36, 50 imitate a token turning over, with state_2 edge on. Every
        // side has its own colour, so one pixel at the centre tells which is shown. The light is
        // 66 wide and leaves a rim of 8 around the token; it starts with flag 2 set, which means
        // hidden.
        quest.BeginGroup("circle_" + std::to_string(token))
            .Image("state_0", at, {50, 50}, 0xFF808890)
            .Image("state_1", at, {36, 50}, 0xFF909098)
            .Image("state_2", at, {12, 50}, 0xFFA0A0A0)
            .Image("state_3", at, {36, 50}, 0xFFC0A040)
            .Image("state_4", at, {50, 50}, 0xFFE0B030)
            .Image("light", at, {66, 66}, 0xFFFFF080, /*objectFlags=*/2)
            .EndGroup();
    }
    // The door covers x 212 to 812 and so every token, yet the picture test finds token colours at
    // their centres: objects added earlier lie in front. Adding the door first would change what
    // the probes see.
    quest.Image("coin_slot", nf::Vector2(kCoinSlot), {40, 80}, 0xFF505050)
        .Image("door", {512, 384}, {600, 700}, 0xFF302820);
    return quest.Minigame("minigame_safe", arguments);
}

// Tokens 0 and 24 form the solution because buttons 1 and 13 turn exactly one of them each, so two
// presses open the safe. The repeated 24 and the entries after it exercise the parser.
const CMinigameQuest::Arguments kArguments{{"frame_duration", "80"},    {"pause_duration", "40"},
                                           {"fade_duration", "500"},    {"move_sound", "safe_move"},
                                           {"fade_sound", "safe_fade"}, {"right_sequence", "24 0 24 99 -1 x 7"}};

class Safe : public testing::Test
{
protected:
    explicit Safe(const CMinigameQuest::Arguments& arguments = kArguments)
        : m_Harness(SafeQuest(arguments), {.Probes = {}, .RecordingRenderer = false})
    {
        m_Harness.Start();
    }

    // Returns a value only so that it can initialise a member, which places the registration ahead
    // of the harness.
    static bool Registered()
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        return true;
    }

    CSafeGame& Game()
    {
        auto* game = dynamic_cast<CSafeGame*>(m_Harness.FindMinigame("minigame_safe"));
        EXPECT_NE(game, nullptr);
        return *game;
    }

    // Gives null when the group or the child is absent. Shown and IsPressed use the result
    // unchecked, so they need the full scene of SafeQuest.
    qe::CSceneObject* Child(const std::string& group, const char* child)
    {
        const auto* found = dynamic_cast<const qe::CGroupObject*>(m_Harness.GetTopScene()->FindObject(nf::Name(group)));
        return found ? found->FindChild(nf::Name(child)) : nullptr;
    }

    /// Which of a token's five images are shown, as digits: "0" for the front alone.
    std::string Shown(int token)
    {
        std::string shown;
        for (int side = 0; side < CSafeGame::kSides; ++side)
        {
            if (!Child("circle_" + std::to_string(token), ("state_" + std::to_string(side)).c_str())->HasFlags(2))
                shown += std::to_string(side);
        }
        return shown;
    }

    bool IsPressed(int button)
    {
        const std::string group = "button_" + std::to_string(button);
        return Child(group, "up")->HasFlags(2) && !Child(group, "down")->HasFlags(2);
    }

    // Clicks a button and runs its wave to the end. It waits for any state but 1, since the
    // winning press goes on to 2 instead of 0. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    void Press(int button)
    {
        EXPECT_FALSE(m_Harness.Click(ButtonPoint(button))) << "never consumed";
        ASSERT_EQ(Game().GetState(), 1);
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Game().GetState() != 1; }, 200, 10));
    }

    // Members are initialised in the order of declaration: the classes must be registered and the
    // renderer must exist before m_Harness loads the quest. Destruction runs backwards, so the
    // harness goes before the renderer.
    bool m_Registered = Registered();
    /// Image hit tests read the pixels back, and pictures are drawn for real.
    nf::test::COffscreenRenderer m_Renderer;
    CMinigameHarness m_Harness;
};

TEST(SafeLines, TheTableIsTheFormula)
{
    // The order within a line matters as well as its members, because a token's position sets its
    // delay in the wave.
    const std::vector<std::vector<int32_t>> table{
        {0, 4, 8, 12, 16, 20, 24},
        {0},
        {1, 5, 9, 13, 17},
        {1, 4, 7},
        {2, 6, 10},
        {2, 5, 8, 11, 14},
        {3},
        {3, 6, 9, 12, 15, 18, 21},
        {7, 11, 15, 19, 23},
        {10, 13, 16, 19, 22},
        {14, 18, 22},
        {17, 20, 23},
        {21},
        {24},
    };
    for (int button = 0; button < CSafeGame::kButtons; ++button)
        EXPECT_EQ(CSafeGame::GetButtonLine(button), table[button]) << "button " << button;
    // The last button is 13, so 14 is the first number out of range.
    EXPECT_TRUE(CSafeGame::GetButtonLine(14).empty());
}

TEST_F(Safe, StartsWithFrontsAndButtonsUp)
{
    for (int token = 0; token < CSafeGame::kTokens; ++token)
        EXPECT_EQ(Shown(token), "0") << token;
    for (int button = 0; button < CSafeGame::kButtons; ++button)
        EXPECT_TRUE(Child("button_" + std::to_string(button), "down")->HasFlags(2));
    EXPECT_EQ(Game().GetHintObject(""), nullptr);
    EXPECT_EQ(Game().GetCheatTarget(), nullptr);
    EXPECT_THAT(Game().GetRightSequence(), ElementsAre(24, 0, 24)) << "99 and -1 ignored, stopped at x";
}

TEST_F(Safe, ButtonOneTwiceTurnsTokenZeroAndBack)
{
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(1)));
    EXPECT_TRUE(IsPressed(1));
    // A single token has no pause to wait for, which leaves three frames of 80 ms.
    EXPECT_FLOAT_EQ(Game().GetDuration(), 240);
    const std::vector<std::pair<int, std::string>> forth{{10, "1"},  {79, "1"},  {80, "2"}, {159, "2"},
                                                         {160, "3"}, {239, "3"}, {240, "4"}};
    int now = 0;
    for (const auto& [time, shown] : forth)
    {
        // The table holds absolute times, so each step covers only the difference: 10, 69, 1, 79
        // and so on. Side 1 appears with the first step, and the sides then change at 80, 160 and
        // 240.
        m_Harness.Step(1, time - now);
        now = time;
        EXPECT_EQ(Shown(0), shown) << "at " << time;
    }
    EXPECT_EQ(Game().GetState(), 1) << "until the timer exceeds the duration";
    m_Harness.Step(1, 1);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_TRUE(Game().IsTurned(0));
    EXPECT_FALSE(IsPressed(1));
    EXPECT_EQ(Shown(4), "0") << "the neighbours stay";

    EXPECT_FALSE(m_Harness.Click(ButtonPoint(1)));
    // The new click starts the wave's timer afresh. The last entry is 241 rather than 240, so the
    // wave is already over when the loop ends.
    now = 0;
    for (const auto& [time, shown] :
         std::vector<std::pair<int, std::string>>{{10, "3"}, {80, "2"}, {160, "1"}, {241, "0"}})
    {
        m_Harness.Step(1, time - now);
        now = time;
        EXPECT_EQ(Shown(0), shown) << "back at " << time;
    }
    EXPECT_FALSE(Game().IsTurned(0));
    EXPECT_EQ(Game().GetState(), 0);
}

TEST_F(Safe, ButtonZerosWaveLastsSixPausesAndThreeFrames)
{
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(0)));
    EXPECT_FLOAT_EQ(Game().GetDuration(), 6 * 40 + 3 * 80);
    const std::vector<int32_t> line = CSafeGame::GetButtonLine(0);
    for (int time = 10; time <= 480; time += 10)
    {
        m_Harness.Step(1, 10);
        ASSERT_EQ(Game().GetState(), 1) << time;
        for (size_t position = 0; position < line.size(); ++position)
        {
            const int delay = static_cast<int>(position) * 40;
            // A token stays on its front until its delay has passed, then shows side 1 at once and
            // one more side per 80 ms, up to 4. Token 8 is at position 2 with a delay of 80: at
            // 170 ms it shows 1 + 90 / 80 = 2. Token 24 waits 240 ms and reaches side 4 exactly at
            // 480.
            const int side = time < delay ? 0 : std::min(4, 1 + (time - delay) / 80);
            EXPECT_EQ(Shown(line[position]), std::to_string(side)) << "token " << line[position] << " at " << time;
        }
    }
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(1))) << "no second wave meanwhile";
    m_Harness.Step(1, 10);
    // Both tokens of the solution, 0 and 24, are turned now, yet the state is 0 and not 2: the
    // extra tokens 4, 8, 12, 16 and 20 keep the safe shut.
    EXPECT_EQ(Game().GetState(), 0);
    for (const int32_t token : line)
        EXPECT_TRUE(Game().IsTurned(token));
    EXPECT_FALSE(Game().IsTurned(1));
}

TEST_F(Safe, TheCoinSlotTurnsEveryTokenBack)
{
    EXPECT_FALSE(m_Harness.Click(kCoinSlot));
    EXPECT_EQ(Game().GetState(), 3) << "even with nothing turned";
    EXPECT_FLOAT_EQ(Game().GetDuration(), 240);
    // The state ends only once the timer exceeds 240, so this step stops on the last moment at
    // which clicks are still refused.
    m_Harness.Step(1, 240);
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(3)));
    EXPECT_EQ(Game().GetState(), 3) << "clicks wait for three frames";
    m_Harness.Step(1, 1);
    EXPECT_EQ(Game().GetState(), 0);

    // Button 3 turns 1, 4 and 7, then button 2 turns 5, 9, 13 and 17 and flips 1 back to its
    // front.
    Press(3);
    Press(2);
    EXPECT_TRUE(Game().IsTurned(1) == false && Game().IsTurned(4) && Game().IsTurned(5)) << "token 1 twice";
    EXPECT_FALSE(m_Harness.Click(kCoinSlot));
    int now = 0;
    for (const auto& [time, shown] :
         std::vector<std::pair<int, std::string>>{{1, "3"}, {79, "3"}, {80, "2"}, {160, "1"}, {240, "0"}})
    {
        m_Harness.Step(1, time - now);
        now = time;
        EXPECT_EQ(Shown(4), shown) << "at " << time;
        EXPECT_EQ(Shown(0), "0") << "an unturned token stays";
    }
    // Six tokens took the same 240 ms as none did above, so they turn back together, without the
    // pauses of a wave.
    m_Harness.Step(1, 1);
    EXPECT_EQ(Game().GetState(), 0);
    for (int token = 0; token < CSafeGame::kTokens; ++token)
        EXPECT_FALSE(Game().IsTurned(token));
}

TEST_F(Safe, EachWavePlaysTheMoveSoundAndTheOpeningTheFadeSound)
{
    // TakePlayed also empties the recorder, so each check sees only the sounds since the one
    // before.
    nf::test::CAudioCallRecorder audio;
    Press(1);
    EXPECT_THAT(audio.TakePlayed(), ElementsAre("safe_move"));
    Press(13);
    EXPECT_THAT(audio.TakePlayed(), ElementsAre("safe_move"));
    // Press returns as soon as the state becomes 2, and the fade sound comes with the step after
    // that.
    m_Harness.Step(1);
    EXPECT_THAT(audio.TakePlayed(), ElementsAre("safe_fade")) << "as the lights start to fade in";
    ASSERT_TRUE(m_Harness.RunUntil([this] { return m_Harness.GetCompleteCount() == 1; }, 100));
    EXPECT_THAT(audio.TakePlayed(), testing::IsEmpty()) << "once";
}

TEST_F(Safe, TwoButtonsOpenItAndTheLightsFadeIn)
{
    qe::CSceneObject* light0 = Child("circle_0", "light");
    qe::CSceneObject* light24 = Child("circle_24", "light");
    Press(1);
    EXPECT_EQ(Game().GetState(), 0) << "token 24 is still missing";
    EXPECT_TRUE(light0->HasFlags(2));
    Press(13);
    EXPECT_EQ(Game().GetState(), 2);
    EXPECT_FALSE(light0->HasFlags(2));
    EXPECT_FALSE(light24->HasFlags(2));
    EXPECT_TRUE(Child("circle_1", "light")->HasFlags(2));
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(3)));
    EXPECT_EQ(Game().GetState(), 2) << "no clicks while the lights fade";
    // Half of the 500 ms gives an alpha of one half, which holds only if the fade's timer starts
    // from zero when the wave ends.
    m_Harness.Step(1, 250);
    EXPECT_NEAR(light0->GetAlpha(), 0.5f, 1e-5);
    EXPECT_NEAR(light24->GetAlpha(), 0.5f, 1e-5);
    m_Harness.Step(1, 300);
    EXPECT_FLOAT_EQ(light0->GetAlpha(), 1) << "clamped to the fade";
    EXPECT_EQ(Game().GetState(), 4);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 0);
    // Reaching state 4 does not complete the minigame in the same step; completion is reported
    // within the next few.
    m_Harness.Step(3);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

TEST_F(Safe, SavesNothing)
{
    const std::vector<uint8_t> records = m_Harness.SaveRecords();
    // The four bytes are the number 1 in little-endian order, with no data after it.
    EXPECT_THAT(records, ElementsAre(1, 0, 0, 0)) << "the count alone";
    EXPECT_TRUE(m_Harness.LoadRecords(records));
}

TEST_F(Safe, SkipsInComfortModeOnce)
{
    m_Harness.SetDifficulty(1);
    // The skip is refused at difficulty 1 and taken at 0. A second click is no longer consumed,
    // and the completion is counted once.
    EXPECT_FALSE(m_Harness.Click(kSkip));
    m_Harness.SetDifficulty(0);
    EXPECT_TRUE(m_Harness.Click(kSkip));
    EXPECT_FALSE(m_Harness.Click(kSkip));
    m_Harness.Step(3);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

class SafeOfOneToken : public Safe
{
protected:
    // Passes no durations, so the game falls back to its defaults, and token 0 alone is the
    // solution.
    SafeOfOneToken() : Safe({{"right_sequence", "0 0"}}) {}
    nf::test::CLogCapture m_Log;
};

TEST_F(SafeOfOneToken, ListsATokenTwiceAsOnceAndDefaultsTheDurations)
{
    EXPECT_FLOAT_EQ(Game().GetFrameDuration(), 80);
    EXPECT_FLOAT_EQ(Game().GetPauseDuration(), 40);
    EXPECT_FLOAT_EQ(Game().GetFadeDuration(), 500);
    Press(1);
    EXPECT_EQ(Game().GetState(), 2);
}

TEST(SafeArguments, LogDefaultsAndForeignTokens)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    // Created before the harness so that it catches what the game logs while it loads and starts.
    nf::test::CLogCapture log;
    nf::test::COffscreenRenderer renderer;
    // The value under "my_frame_duration" is taken for "frame_duration": the log calls it not
    // positive instead of missing. The number 25 is one past the last token.
    CMinigameHarness harness(SafeQuest({{"my_frame_duration", "0"}, {"right_sequence", "3 25"}}), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    auto* game = dynamic_cast<CSafeGame*>(harness.FindMinigame("minigame_safe"));
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->GetFrameDuration(), 80);
    EXPECT_TRUE(log.Contains("\"frame_duration\" is not a positive duration: 80 ms"));
    EXPECT_TRUE(log.Contains("\"pause_duration\" is missing: 40 ms"));
    EXPECT_TRUE(log.Contains("\"fade_duration\" is missing: 500 ms"));
    EXPECT_TRUE(log.Contains("ignores the token number \"25\""));
    EXPECT_THAT(game->GetRightSequence(), ElementsAre(3));
}

TEST_F(Safe, PicturesAtTheStartAndOpen)
{
    nf::test::CTestRenderer& renderer = m_Renderer;
    const nf::test::Frame start = m_Harness.Picture(*renderer, "minigame_safe_start");
    EXPECT_TRUE(nf::test::IsNearColor(start.At(TokenPoint(0).X, TokenPoint(0).Y), 0xFF808890));
    Press(1);
    // A plain click instead of Press, which would run the wave to its end. After 120 ms token 24
    // shows side 1 + 120 / 80 = 2, the narrow one, and its centre pixel still hits that image.
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(13)));
    m_Harness.Step(1, 120);
    const nf::test::Frame turning = m_Harness.Picture(*renderer, "minigame_safe_turning");
    EXPECT_TRUE(nf::test::IsNearColor(turning.At(TokenPoint(24).X, TokenPoint(24).Y), 0xFFA0A0A0)) << "edge on";
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Game().GetState() == 4; }, 200, 10));
    const nf::test::Frame open = m_Harness.Picture(*renderer, "minigame_safe_open");
    EXPECT_TRUE(nf::test::IsNearColor(open.At(TokenPoint(24).X, TokenPoint(24).Y), 0xFFE0B030));
    // An offset of 30 lies beyond the token's half width of 25 but within the light's 33.
    EXPECT_TRUE(nf::test::IsNearColor(open.At(TokenPoint(24).X + 30, TokenPoint(24).Y), 0xFFFFF080)) << "its light";
}

TEST(SafeContent, AnEmptySceneIsInertAndStillSkips)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    nf::test::CLogCapture log;
    nf::test::COffscreenRenderer renderer;
    CMinigameQuest quest;
    // The only image in the scene, kept so that there is something to click.
    quest.BeginGroup("button_0").Image("up", nf::Vector2(ButtonPoint(0)), {70, 40}).EndGroup();
    CMinigameHarness harness(quest.Minigame("minigame_safe", kArguments), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    auto* game = dynamic_cast<CSafeGame*>(harness.FindMinigame("minigame_safe"));
    ASSERT_NE(game, nullptr);
    for (const char* text :
         {"has no object 'down' in the group 'button_0'", "has no object 'up' in the group 'button_1'",
          "has no object 'light' in the group 'circle_24'", "has no object 'coin_slot'."})
        EXPECT_TRUE(log.Contains(text)) << text;
    EXPECT_FALSE(harness.Click(ButtonPoint(0)));
    // State 0 also holds if the click did nothing, so the check of token 0 below is what proves
    // that the wave ran.
    ASSERT_TRUE(harness.RunUntil([game] { return game->GetState() == 0; }, 100));
    EXPECT_TRUE(game->IsTurned(0)) << "the wave ran over tokens without images";
    harness.Picture(*renderer, "minigame_safe_empty");
    EXPECT_TRUE(harness.Click(kSkip));
    harness.Step(2);
    EXPECT_EQ(harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
