#include "quest/CommandRegistry.h"
#include "quest/Scene.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <functional>

namespace qe
{
namespace
{

using nf::test::CQuestRunner;

/// Sounds only write the journal here.
void RegisterQuietSounds()
{
    CCommandRegistry::Instance().Register(
        "play_sound", [](const CommandNodeView& node, CScene* scene, CGameContext* context) {
            auto command = std::make_unique<CCommandBase>(scene, context);
            nf::test::CProbeJournal::Instance().Entries.push_back(
                "sound " + std::string(node.GetArgumentCount() > 0 ? node.GetArgumentValue(0) : ""));
            command->SetFinished();
            return command;
        });
}

struct Step
{
    const char* Click; ///< "scene/object".
    const char* Item;
    bool Taken;
    std::vector<std::pair<const char*, int>> Flags; ///< Block flags after the step.
};

const std::vector<Step> kWalk = {
    {"Pier/buoys", "", false, {{"ring_buoy1", 2}, {"after_light", 1}}},
    {"Pier/rope", "", true, {{"take_rope", 1}}},
    {"Pier/boat", "rope", true, {{"moor_boat", 0}}}, // too early: the incorrect tree
    {"Pier/boat", "lantern", true, {{"moor_boat", 0}}},
    {"Pier/door_area", "", true, {{"to_boathouse", 4}, {"light_lantern", 1}, {"after_light", 0}}},
    {"Boathouse/bell", "", true, {{"ring_bell", 0}}},
    {"Boathouse/bell", "", true, {{"ring_bell", 0}}},
    {"Boathouse/exit_area", "", true, {{"to_pier", 4}}},
    {"Pier/buoys", "", true, {{"ring_buoy1", 1}, {"ring_buoy2", 0}}},
    {"Pier/buoys", "", true, {{"ring_buoy2", 1}}},
    {"Pier/buoys", "", true, {{"ring_buoy1", 0}, {"ring_buoy3", 0}, {"two_ways", 5}}}, // the round starts again
    {"Pier/boat", "rope", true, {{"moor_boat", 1}, {"finale", 1}}},
};

/// Plays the walk; `reload` runs after every step once the level is idle.
void Walk(CQuestRunner& runner, const std::function<void()>& reload)
{
    runner.Start();
    runner.Frame();
    ASSERT_TRUE(runner.Settle(50));
    EXPECT_EQ(runner.GetFlags("pier_welcome"), 1);
    reload();
    for (const Step& step : kWalk)
    {
        EXPECT_EQ(runner.Click(step.Click, step.Item), step.Taken) << step.Click << " with '" << step.Item << "'";
        ASSERT_TRUE(runner.Settle(50)) << step.Click;
        for (const auto& [block, flags] : step.Flags)
            EXPECT_EQ(runner.GetFlags(block), flags) << block << " after " << step.Click;
        reload();
        for (const auto& [block, flags] : step.Flags)
            EXPECT_EQ(runner.GetFlags(block), flags) << block << " after " << step.Click << " and a reload";
    }
    EXPECT_EQ(runner.GetFlags("finale"), 1);
}

std::string ReadSampleQuest()
{
    return nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/quest.xml");
}

TEST(SampleWalkthrough, PlaysToTheEnd)
{
    CQuestRunner runner(ReadSampleQuest());
    RegisterQuietSounds();
    Walk(runner, [] {});
    EXPECT_THAT(runner.GetJournal(), testing::Contains("sound tick")) << "the early use";
    EXPECT_THAT(runner.GetJournal(), testing::Contains("open Boathouse"));
    EXPECT_FALSE(runner.GetCaptures().empty());
}

TEST(SampleWalkthrough, ReachesTheEndWithAReloadAfterEveryStep)
{
    CQuestRunner runner(ReadSampleQuest());
    RegisterQuietSounds();
    Walk(runner, [&runner] { ASSERT_TRUE(runner.Reload()); });
}

} // namespace
} // namespace qe
