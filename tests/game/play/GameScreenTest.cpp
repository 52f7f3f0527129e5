/*
 * Drives a game screen directly, with no game window above it. The fixture opens scenes on a scene
 * stack and hands the opened view to the screen, and the tests then send clicks, moves and state
 * changes and read what the screen and its parts answer. Those answers depend on the state on top
 * of the screen's state stack, so tests pop what they push. The last test writes the screen's
 * records into a buffer and loads them into other screens over the same level.
 */
#include "game/play/GameScreen.h"

#include "game/frontend/ProfileManager.h"
#include "game/play/SceneStack.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using testing::ElementsAre;

/// A pier and a hall; the hall has the journal button's inert neighbour "Gallery1" as a close-up.
constexpr std::string_view kQuest = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
  <scene id="Bedroom" guid="S0" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="Hall" guid="S1" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S0"><objects>
  <area id="rose" guid="o1" hint="7"><point offset="300 300"/><point offset="340 300"/><point offset="300 340"/></area>
</objects><scripts/></scene_content>
<scene_content guid="S1"><objects/><scripts/></scene_content>
</quest>
)";

// Passes nothing on, so a change of scene reaches the screen only when a test calls OnSceneOpened
// itself after opening the scene.
class SceneStackOwner final : public ISceneStackOwner
{
public:
    void OnSceneChanged() override {}
    void OnMinisceneClosed(std::string_view /*name*/) override {}
    void OnViewRemoved() override {}
};

/// A screen without a game window over the level of a quest runner, its scene stack showing the bedroom.
class GameScreen : public testing::Test
{
protected:
    GameScreen()
    {
        // A player who declined the tutorial, so that it filters no click.
        CProfileManager& profiles = CProfileManager::Create(u"saves");
        profiles.SetCurrentProfile(profiles.CreateProfile(u"tester"));
        profiles.SetTutorialFlag(false);
        m_Runner.Start();
        m_Runner.Frame();
        m_Stack.SetLevel(&m_Runner.GetLevel(), &m_Owner);
        m_Screen.Init();
        m_Screen.OnShow();
        m_Stack.OpenSceneByName("Bedroom");
        m_Screen.OnSceneOpened(m_Stack.GetTopView());
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // screen goes before the stack it was given, and the stack before the owner and the level it
    // points to.
    nf::test::CRecordingRenderer m_Renderer;
    nf::test::CQuestRunner m_Runner{kQuest};
    SceneStackOwner m_Owner;
    CSceneStack m_Stack;
    CGameScreen m_Screen{nullptr, m_Stack, GetAudioManagerScreenAudio()};
};

TEST_F(GameScreen, KeepsItsStateStack)
{
    // The base state is 1, and pushing 1 again adds nothing. States 4 and 5 go on top, two pops
    // bring 1 back, and a third pop finds only the base and leaves it.
    EXPECT_EQ(m_Screen.GetScreenState(), 1);
    EXPECT_EQ(m_Screen.PushScreenState(1), 1);
    EXPECT_EQ(m_Screen.GetStateStack().GetDepth(), 1) << "an equal state is not pushed";
    m_Screen.PushScreenState(4);
    m_Screen.PushScreenState(5);
    m_Screen.PopScreenState();
    m_Screen.PopScreenState();
    EXPECT_EQ(m_Screen.GetScreenState(), 1);
    m_Screen.PopScreenState();
    EXPECT_EQ(m_Screen.GetScreenState(), 1) << "the base stays";
}

TEST_F(GameScreen, ConsumesEveryClickOfTheJournalAndTheMapButNoneOfTheScene)
{
    struct Case
    {
        // Pushed in this order over the base state 1, so the last one gets the click; an empty
        // list tests state 1 itself.
        std::vector<int> States;
        bool Consumed;
    };
    for (const Case& c :
         {Case{{}, false}, Case{{2}, false}, Case{{3}, false}, Case{{4}, true}, Case{{4, 5}, true}, Case{{6}, true}})
    {
        SCOPED_TRACE(c.States.empty() ? 1 : c.States.back());
        for (const int state : c.States)
            m_Screen.PushScreenState(state);
        // The point lies outside the rose, which reaches no further right than x 340, so the state
        // decides the answer and not an object.
        EXPECT_EQ(m_Screen.OnClick({512, 300}), c.Consumed);
        // One pop for each push returns to the base; otherwise the next case would start in the
        // state of this one.
        for (size_t pop = 0; pop < c.States.size(); ++pop)
            m_Screen.PopScreenState();
    }
}

TEST_F(GameScreen, TheTooltipFollowsThePointerOnlyInTheSceneState)
{
    m_Screen.OnMouseMove({200, 250});
    EXPECT_EQ(m_Screen.GetTooltipPart().GetPosition(), nf::Point(200, 250));
    m_Screen.PushScreenState(2);
    m_Screen.OnMouseMove({400, 450});
    EXPECT_EQ(m_Screen.GetTooltipPart().GetPosition(), nf::Point(200, 250)) << "not moved in state 2";
    m_Screen.PopScreenState();
}

TEST_F(GameScreen, AnOpenedSceneDropsTheTooltipOfTheSceneBefore)
{
    m_Screen.GetTooltipPart().SetObject(m_Runner.GetLevel().FindObject(nf::Name("Bedroom/rose")));
    // Without a text to drop, the check after the change of scene would hold for the wrong reason.
    ASSERT_FALSE(m_Screen.GetTooltipPart().GetText().empty());
    m_Stack.OpenSceneByName("Hall");
    m_Screen.OnSceneOpened(m_Stack.GetTopView());
    EXPECT_TRUE(m_Screen.GetTooltipPart().GetText().empty()) << "the rose is no longer under the pointer";
    m_Stack.DropScenes();
}

TEST_F(GameScreen, TheHiddenObjectLockSilencesTheHintButtonOnly)
{
    const nf::Rect area = m_Screen.GetHintButtonPart().GetArea();
    // An empty area would have no inside, and the clicks at its middle would prove nothing.
    ASSERT_GT(area.Width, 0);
    const nf::Point onHint(area.X + area.Width / 2, area.Y + area.Height / 2);
    m_Screen.PushScreenState(3);
    m_Screen.SetHogLocked(true);
    EXPECT_FALSE(m_Screen.OnClick(onHint)) << "locked: the hint button takes nothing";
    EXPECT_FALSE(m_Screen.OnMouseMove(onHint));
    EXPECT_FALSE(m_Screen.GetHintButtonPart().IsHintAsked());
    m_Screen.SetHogLocked(false);
    EXPECT_TRUE(m_Screen.OnClick(onHint));
    EXPECT_TRUE(m_Screen.GetHintButtonPart().IsHintAsked());
    m_Screen.PopScreenState();
}

TEST_F(GameScreen, CountsTheIdleTimeFromTheLastClickAndFeedsAClickToTheHintButton)
{
    nf::test::CManualClock clock;
    // Reset once the manual clock exists, so that the idle time starts on the clock the test
    // moves.
    m_Screen.ResetIdleTime();
    clock.Advance(2001);
    // 2001 ms are more than 2 seconds. Right after a click not even a limit of 0 is met, so the
    // limit has to be passed, not just reached.
    EXPECT_TRUE(m_Screen.IsIdleFor(2));
    m_Screen.OnClick({512, 300});
    EXPECT_FALSE(m_Screen.IsIdleFor(0)) << "a click starts it again";
    clock.Advance(5000);
    EXPECT_TRUE(m_Screen.PressHintButton()) << "inside the hint button";
    EXPECT_TRUE(m_Screen.GetHintButtonPart().IsHintAsked());
    EXPECT_FALSE(m_Screen.IsIdleFor(0)) << "the fed click is a click";
}

TEST_F(GameScreen, WritesItsSevenRecordsInOrderAndReadsThemBack)
{
    EXPECT_EQ(m_Screen.GetStateSize(), CGameScreen::kDeclaredStateSize);
    m_Screen.GetNotepadPart().AddNote("note_castle", "notes");
    m_Screen.GetMapPart().MarkCurrent("Hall");

    qe::CBinaryWriter writer;
    writer.Allocate(CGameScreen::kDeclaredStateSize + 192 + 336 + 172);
    ASSERT_TRUE(m_Screen.SaveState(writer));
    // Inventory (no items), hint button, notepad with one note, its button, then held item, map and tutorial.
    const uint32_t notepad = 2 + 96 + 96 + 4 + 96 + 4;
    // The notepad takes 298 bytes, so it runs from offset 12 to 309, its button starts at 310, the
    // held item at 314, the map at 506 and the tutorial at 842; the whole is 1014 bytes. A record
    // that changes its size moves every later one.
    EXPECT_EQ(writer.GetLength(), 4u + 8 + notepad + 4 + 192 + 336 + 172);
    const uint8_t* bytes = writer.GetBuffer();
    EXPECT_EQ(bytes[4 + 8], 1) << "the notepad's registered count follows the hint button";
    EXPECT_EQ(bytes[4 + 8 + notepad], 1) << "the journal button is unread";

    // A second screen on its own stack starts without the note and the map mark, so what it shows
    // after the load came from the bytes.
    SceneStackOwner owner;
    CSceneStack stack;
    stack.SetLevel(&m_Runner.GetLevel(), &owner);
    CGameScreen loaded(nullptr, stack, GetAudioManagerScreenAudio());
    loaded.Init();
    qe::CBinaryReader reader(bytes, writer.GetLength());
    ASSERT_TRUE(loaded.LoadState(reader, m_Runner.GetLevel()));
    EXPECT_EQ(reader.GetPosition(), writer.GetLength());
    EXPECT_EQ(loaded.GetNotepadPart().GetNotesTab().GetNoteCount(), 1);
    EXPECT_TRUE(loaded.GetNotepadButton().IsUnread());
    EXPECT_EQ(loaded.GetMapPart().GetLocation(5).State, 2) << "the hall is current";

    // Ten bytes less end the data at 1004, inside the tutorial record: even a cut in the last
    // record must refuse the load.
    qe::CBinaryReader shortReader(bytes, writer.GetLength() - 10);
    CGameScreen refused(nullptr, stack, GetAudioManagerScreenAudio());
    refused.Init();
    EXPECT_FALSE(refused.LoadState(shortReader, m_Runner.GetLevel()));
    stack.DropScenes();
}

} // namespace
} // namespace game
