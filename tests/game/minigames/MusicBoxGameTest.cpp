/*
 * Plays the music box through a harness: a small quest is built, clicks and time steps drive the
 * game, and its state, progress and the alphas of its images are read back. The fixture starts the
 * game for each test with a melody of 1200 ms and a fade of 320 ms, and the steps are chosen to
 * land on or just past those times. The states met are 0 at rest, 1 during the melody, 2 while
 * notes fade, 4 in the final fade and 5 after it. The right order of buttons is 3, 1, 4, 2, 1, 4.
 */
#include "game/minigames/MusicBoxGame.h"

#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/SceneObject.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CHarnessTutorial;
using test::CMinigameHarness;
using test::CMinigameQuest;

/// The music box as the sample lays it out, in screen coordinates: the replay button, four buttons with their
/// images, six notes (hidden in the scene until the game shows them) and the key.
CMinigameQuest MusicBoxQuest(const CMinigameQuest::Arguments& arguments)
{
    CMinigameQuest quest;
    quest.Area("Replay_Button_Area", {100, 100, 80, 80});
    for (int button = 1; button <= CMusicBoxGame::kButtons; ++button)
    {
        // Button 3 gets the area from x = 400 to 480, and its image is centred in it at (440,
        // 540).
        const nf::Rect area(200 + 100 * (button - 1), 500, 80, 80);
        quest.Area("Button_Area_" + std::to_string(button), area)
            .Image("button_" + std::to_string(button), {area.X + 40.0f, 540.0f}, {80, 80});
    }
    // The trailing 2 is the object flag that hides a note. The notes lie at x = 210 to 510, 60 px
    // apart.
    for (int note = 1; note <= CMusicBoxGame::kNotes; ++note)
        quest.Image("note_" + std::to_string(note), {150.0f + 60 * note, 300}, {40, 40}, 0xFF00FF00, 2);
    quest.Image("button_key", {700, 200}, {60, 60});
    return quest.Minigame("minigame_musicbox", arguments);
}

// The centre of a button's area, counted from 1; it has to follow the layout in MusicBoxQuest.
nf::Point ButtonPoint(int button)
{
    return {240 + 100 * (button - 1), 540};
}

constexpr nf::Point kReplay{140, 140};

class MusicBox : public testing::Test
{
protected:
    // "final_duration" is not among the arguments, so that a test can see the default. The harness
    // is built in the initializer list, before the classes are registered, but they are registered
    // before Start.
    explicit MusicBox(const CMinigameQuest::Arguments& arguments = {{"music_duration", "1200"},
                                                                    {"fade_duration", "320"},
                                                                    {"button2_sound", "bell_low"},
                                                                    {"melody", "box_melody"}})
        : m_Harness(MusicBoxQuest(arguments), {.Probes = {}})
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness.Start();
    }

    CMusicBoxGame& Game()
    {
        auto* box = dynamic_cast<CMusicBoxGame*>(m_Harness.FindMinigame("minigame_musicbox"));
        EXPECT_NE(box, nullptr);
        return *box;
    }

    // The name must be one that the quest built, as the object found is used without a check.
    // Objects of the scene are found under "room/".
    float Alpha(const std::string& name)
    {
        return m_Harness.GetLevel().FindObject(nf::Name("room/" + name))->GetAlpha();
    }

    // Index 0 holds the alpha of "note_1".
    std::vector<float> NoteAlphas()
    {
        std::vector<float> alphas;
        for (int note = 1; note <= CMusicBoxGame::kNotes; ++note)
            alphas.push_back(Alpha("note_" + std::to_string(note)));
        return alphas;
    }

    CMinigameHarness m_Harness;
};

TEST_F(MusicBox, ReadsItsArgumentsAndShowsItsParts)
{
    EXPECT_FLOAT_EQ(Game().GetMelodyDuration(), 1200);
    EXPECT_FLOAT_EQ(Game().GetFadeDuration(), 320);
    EXPECT_FLOAT_EQ(Game().GetFinalDuration(), 500) << "the default";
    const qe::CSceneObject* note = m_Harness.GetLevel().FindObject(nf::Name("room/note_1"));
    // The scene hides the notes by flag 2; once started, the game clears it and hides them by an
    // alpha of 0, which it can then raise.
    EXPECT_FALSE(note->HasFlags(2)) << "made visible";
    EXPECT_EQ(NoteAlphas(), std::vector<float>(6, 0.0f));
    EXPECT_EQ(Alpha("button_key"), 1);
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "Replay_Button_Area");
}

TEST_F(MusicBox, TheReplayLightsTheNotesOneAfterAnotherThenFadesThem)
{
    EXPECT_FALSE(m_Harness.Click(kReplay)) << "the music box never consumes a click";
    EXPECT_EQ(Game().GetState(), 1);
    EXPECT_EQ(Alpha("button_key"), 0);
    // 1200 ms over six notes: 200 ms each. After 300 ms the second note is half lit.
    m_Harness.Step(3, 100);
    EXPECT_NEAR(Alpha("note_2"), 0.5f, 1e-5f);
    EXPECT_EQ(Alpha("note_3"), 0);
    // Button 3 is the melody's first, so the progress would go to 1 if this click were taken.
    EXPECT_FALSE(m_Harness.Click(ButtonPoint(3)));
    EXPECT_EQ(Game().GetProgress(), 0) << "ignored during the melody";
    // Brings the time to 1300 ms, past the melody's 1200.
    m_Harness.Step(10, 100);
    EXPECT_EQ(Game().GetState(), 2) << "the melody ended; the notes fade";
    // 400 ms are more than the fade of 320 ms.
    m_Harness.Step(4, 100);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_EQ(NoteAlphas(), std::vector<float>(6, 0.0f));
    EXPECT_EQ(Alpha("button_key"), 1) << "shown again 200 ms after the click";
}

TEST_F(MusicBox, TheMelodyOnTheButtonsSolvesIt)
{
    // The five clicks come with no time step between them: a button that is still down does not
    // hold up the next.
    for (const int button : {3, 1, 4, 2, 1})
        EXPECT_FALSE(m_Harness.Click(ButtonPoint(button)));
    EXPECT_EQ(Game().GetProgress(), 5);
    EXPECT_EQ(Alpha("button_1"), 0) << "pressed";
    // Notes light up in the order of the presses, not by button number: five right presses light
    // the first five.
    EXPECT_EQ(NoteAlphas(), (std::vector<float>{1, 1, 1, 1, 1, 0}));
    // 13 frames of 16 ms are 208 ms, just past the 200 ms that a button stays down.
    m_Harness.Step(13, 16);
    EXPECT_EQ(Alpha("button_1"), 1) << "up again after 200 ms";
    m_Harness.Click(ButtonPoint(4));
    EXPECT_EQ(Game().GetState(), 4);
    m_Harness.Step(1, 250);
    EXPECT_NEAR(Alpha("note_6"), 0.5f, 1e-5f) << "the final fade over 500 ms";
    m_Harness.Step(1, 250);
    EXPECT_EQ(Game().GetState(), 5);
    // State 5 is not yet the end: the test takes one more step before it expects the game to be
    // solved and counted as complete.
    m_Harness.Step();
    EXPECT_TRUE(Game().IsSolved());
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
    EXPECT_EQ(Game().GetHintObject(""), nullptr);
}

TEST_F(MusicBox, AWrongButtonFadesTheLitNotesAndStartsOver)
{
    for (const int button : {3, 1, 4, 2})
        m_Harness.Click(ButtonPoint(button));
    // Button 1 would be next. Button 3 also begins the melody, yet the wrong press is not taken as
    // a new start: the progress is 0, not 1.
    m_Harness.Click(ButtonPoint(3));
    EXPECT_EQ(Game().GetState(), 2);
    EXPECT_EQ(Game().GetProgress(), 0);
    // Half of the 320 ms fade, so the four lit notes stand at 0.5 and the two that never lit stay
    // at 0.
    m_Harness.Step(1, 160);
    EXPECT_EQ(NoteAlphas(), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0, 0}));
    m_Harness.Click(ButtonPoint(3));
    EXPECT_EQ(Game().GetProgress(), 0) << "no click is taken while the notes fade";
    // The second 160 ms end the fade exactly, after which button 3 counts again.
    m_Harness.Step(1, 160);
    EXPECT_EQ(Game().GetState(), 0);
    m_Harness.Click(ButtonPoint(3));
    EXPECT_EQ(Game().GetProgress(), 1);
}

TEST_F(MusicBox, EndsTheTutorialOnlyAtItsLastStepAndSkipsInComfortMode)
{
    CHarnessTutorial& tutorial = m_Harness.GetTutorial();
    // The test sets the step by hand and counts the calls that advance it. The point (900, 700)
    // lies on none of the box's parts.
    tutorial.Step = 10;
    m_Harness.Click({900, 700});
    EXPECT_EQ(tutorial.Advances, 0) << "an earlier step is left alone";
    tutorial.Step = 11;
    m_Harness.Click({900, 700});
    EXPECT_EQ(tutorial.Advances, 1) << "wherever the click lands";
    tutorial.Step = -1;
    m_Harness.Click(kReplay);
    EXPECT_EQ(tutorial.Advances, 1);

    // 2000 ms outlast the melody and the fade that the replay click began, so the skip is tried on
    // a game at rest.
    m_Harness.Step(20, 100);
    m_Harness.SetDifficulty(1);
    EXPECT_FALSE(m_Harness.Click({950, 110})) << "no skip button at the challenge difficulty";
    m_Harness.SetDifficulty(0);
    // The same point as before; just the difficulty has changed, and this is the one click here
    // that is consumed.
    EXPECT_TRUE(m_Harness.Click({950, 110}));
    EXPECT_TRUE(Game().IsSolved());
}

} // namespace
} // namespace game
