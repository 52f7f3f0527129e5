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
