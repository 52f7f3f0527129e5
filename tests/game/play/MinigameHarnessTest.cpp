#include "tests/support/minigames/MinigameHarness.h"
#include "game/play/HeldItem.h"
#include "platform/system/Clock.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/ProbeMinigame.h"
#include "tests/support/quest/ProbeCommands.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;
using test::CProbeMinigame;
using testing::ElementsAre;

std::vector<std::string> TakeJournal()
{
    std::vector<std::string> journal = std::move(CProbeMinigame::Journal());
    CProbeMinigame::Journal().clear();
    return journal;
}

/// A bell that marks "rang" when clicked, a minigame over it, and a second one unblocked by the bell.
CMinigameQuest BellQuest()
{
    CMinigameQuest quest;
    quest.Image("bell", {400, 300}, {60, 40}, 0xFFCC8800)
        .Image("wall", {512, 384}, {1024, 768}, 0xFF204060, 1)
        .Scripts(R"(<action_block guid="A1" id="ring" object="bell"><correct_commands><mark v="rang"/>)"
                 R"(</correct_commands></action_block>)")
        .Minigame("probe", {{"speed", "2"}}, "first")
        .Minigame("probe", {}, "later", R"(<unblock_inputs><i guid="A1"/></unblock_inputs>)");
    return quest;
}

TEST(MinigameHarness, ClicksGoToTheMinigamesFirstThenToTheScene)
{
    CMinigameHarness harness(BellQuest()); // its recording renderer keeps the pixels that the bell's hit test reads
    harness.Start();
    EXPECT_EQ(harness.GetManager().GetCount(), 1u) << "the later one waits for the bell";
    TakeJournal();

    EXPECT_EQ(harness.GetObjectPoint("bell"), nf::Point(400, 300));
    EXPECT_TRUE(harness.ClickObject("bell"));
    EXPECT_THAT(TakeJournal(), ElementsAre("first click 400 300", "later init"));
    EXPECT_THAT(nf::test::CProbeJournal::Instance().Entries, ElementsAre("rang"));
    EXPECT_EQ(harness.GetManager().GetCount(), 2u);
    EXPECT_EQ(harness.GetManager().GetActiveCount(), 1u) << "activation waits for a scene change";
    EXPECT_FALSE(harness.Click({5, 5})) << "the wall is inactive and nothing else is there";
    EXPECT_THAT(TakeJournal(), ElementsAre("first click 5 5"));
    EXPECT_FALSE(harness.IsBlockBlocked("later"));

    // Drawn on the recording device: the wall, the bell, then the minigame.
    const std::vector<nf::test::RecordedDraw> draws = harness.Draw();
    EXPECT_FALSE(draws.empty());
    EXPECT_THAT(TakeJournal(), ElementsAre("first draw"));
}

TEST(MinigameHarness, StepsOnTheManualClockAndRunsUntilAPredicateHolds)
{
    CMinigameHarness harness(BellQuest());
    harness.Start();
    const int64_t start = nf::platform::GetProcessClock().NowMs();
    harness.Step(3, 20);
    EXPECT_EQ(nf::platform::GetProcessClock().NowMs() - start, 60);
    EXPECT_THAT(TakeJournal(), ElementsAre("first init", "first activate", "first layout", "first update",
                                           "first update", "first update"));

    int frames = 0;
    EXPECT_TRUE(harness.RunUntil([&] { return ++frames > 5; }, 10));
    EXPECT_FALSE(harness.RunUntil([] { return false; }, 4));
    CProbeMinigame& first = *CProbeMinigame::Live().front();
    first.Skip();
    EXPECT_TRUE(harness.RunUntil([&] { return harness.IsBlockDone("first"); }, 3));
    EXPECT_EQ(harness.GetCompleteCount(), 1);
    EXPECT_EQ(harness.GetManager().GetCount(), 0u);
}

/// A room with a lamp that the visibility rules light in comfort, a vase, and a bell that opens a close-up with a
/// minigame in it.
CMinigameQuest CloseUpQuest()
{
    CMinigameQuest quest;
    quest.Image("HOG_lamp", {100, 100}, {40, 40}, 0xFFFFFF00)
        .Image("bell", {400, 300}, {60, 40}, 0xFFCC8800)
        .Image("vase", {600, 300}, {40, 60}, 0xFF8080C0)
        .Scripts(R"(<action_block guid="A1" id="ring" object="bell"><correct_commands><open_scene scene="closeup"/>)"
                 R"(</correct_commands></action_block>)")
        .AddScene("closeup", true)
        .Image("key", {256, 256}, {40, 40}, 0xFFC0C0C0)
        .Minigame("probe", {}, "lock");
    return quest;
}

TEST(MinigameHarness, FramesMovesAndScriptedScenesGoAsInTheGameWindow)
{
    CMinigameHarness harness(CloseUpQuest());
    harness.Start();
    qe::CScene* room = harness.GetTopScene();
    qe::CSceneObject* lamp = room->FindObject(nf::Name("HOG_lamp"));
    harness.Step();
    EXPECT_EQ(lamp->GetAlpha(), 100) << "the rules light it in comfort, every frame";
    harness.SetDifficulty(1);
    harness.Step();
    EXPECT_EQ(lamp->GetAlpha(), 0);

    // A move that no minigame takes reaches the scene, which hovers the bell.
    harness.Move(harness.GetObjectPoint("bell"));
    qe::CSceneObject* hovered = nullptr;
    room->GetHoverObject(&hovered);
    EXPECT_EQ(hovered, room->FindObject(nf::Name("bell")));

    // The bell's script opens the close-up: the manager is told, and activates the close-up's minigame.
    TakeJournal();
    EXPECT_TRUE(harness.ClickObject("bell"));
    ASSERT_NE(harness.GetTopScene(), room);
    EXPECT_EQ(harness.GetTopScene()->GetName().GetView(), "closeup");
    EXPECT_THAT(TakeJournal(), ElementsAre("lock activate", "lock layout"));

    // Under the close-up the room is updated too: a removal queued in it is applied at its next update.
    room->RemoveObject(room->FindObject(nf::Name("vase")));
    harness.Step();
    EXPECT_EQ(room->FindObject(nf::Name("vase")), nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("lock update"));
    EXPECT_TRUE(harness.CloseScene());
    EXPECT_THAT(TakeJournal(), ElementsAre("lock deactivate"));
}

TEST(MinigameHarness, SetsTheDifficultyAndDrawsTheSceneThenTheMinigames)
{
    nf::test::COffscreenRenderer renderer;
    CMinigameHarness harness(BellQuest(), {{"probe"}, true, 1, false});
    harness.Start();
    TakeJournal();
    const nf::test::Frame frame = harness.Picture(*renderer, "minigame_harness_bell");
    EXPECT_THAT(TakeJournal(), ElementsAre("first draw"));
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(400, 300), 0xFFCC8800));
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(100, 100), 0xFF204060));
}

} // namespace
} // namespace game
