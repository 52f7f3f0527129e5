#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ClipObject.h"
#include "quest/ClipObject.h"
#include "quest/CommandRegistry.h"
#include "quest/Scene.h"
#include "quest/SceneScripts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace qe
{
namespace
{

using nf::test::CQuestRunner;

/// Sounds and the game's commands only write the journal here.
void RegisterQuietCommands()
{
    for (const char* name : {"play_sound", "take", "remove", "say", "say_bubble", "cut_scene", "dialog", "add_note",
                             "close_miniscene", "take_to_cursor", "hog_toggle"})
    {
        CCommandRegistry::Instance().Register(
            name, [name](const CommandNodeView& node, CScene* scene, CGameContext* context) {
                auto command = std::make_unique<CCommandBase>(scene, context);
                const std::string word = std::string_view(name) == "play_sound" ? "sound" : name;
                nf::test::CProbeJournal::Instance().Entries.push_back(
                    word + " " + std::string(node.GetArgumentCount() > 0 ? node.GetArgumentValue(0) : ""));
                command->SetFinished();
                return command;
            });
    }
}

/// The items, as the game names them: by their paths.
constexpr const char* kRope = "Pier/rope";
constexpr const char* kOar = "Pier/oar";
constexpr const char* kNet = "Boathouse/net";
constexpr const char* kOil = "Bedroom_Closeup_Table/Table_Ether_Oil_inv";
constexpr const char* kKey = "HOG_Fireplace/Fireplace_Key_inv";
constexpr const char* kLens = "HOG_Fireplace/Fireplace_Lens_inv";

struct Step
{
    const char* Click; ///< "scene/object".
    const char* Item;
    bool Taken;
    std::vector<std::pair<const char*, int>> Flags; ///< Block flags after the step.
    /// What the hint names before the step for a player holding the item, in the shown scene: the step's object
    /// wherever the step is progress. Null for none.
    const char* Hint;
};

const std::vector<Step> kWalk = {
    {"Pier/buoys", "", false, {{"ring_buoy1", 2}, {"after_light", 1}}, "Pier/rope"}, // the buoys wait for the light
    {"Pier/rope", "", true, {{"take_rope", 1}}, "Pier/rope"},
    {"Pier/oar", "", true, {{"take_oar", 1}}, "Pier/oar"},
    // Too early: the incorrect tree. Nothing wants the rope yet; the oil is for the lantern, not the boat.
    {"Pier/boat", kRope, true, {{"moor_boat", 0}}, nullptr},
    {"Pier/boat", kOil, true, {{"moor_boat", 0}}, "Pier/lantern"},
    {"Pier/lantern", kOil, true, {{"fill_lantern", 1}}, "Pier/lantern"},
    {"Pier/boat", kOar, true, {{"oar_in_boat", 1}}, "Pier/boat"},
    {"Pier/door_area", "", true, {{"to_boathouse", 4}, {"light_lantern", 1}, {"after_light", 0}}, "Pier/door_area"},
    // The bell startles the gull, then only rings; it is never the hint.
    {"Boathouse/bell", "", true, {{"first_ring", 1}, {"ring_bell", 0}}, "Boathouse/net"},
    {"Boathouse/bell", "", true, {{"ring_bell", 0}}, "Boathouse/net"},
    {"Boathouse/net", "", true, {{"take_net", 1}}, "Boathouse/net"},
    {"Boathouse/chart", kLens, true, {{"read_chart", 1}}, "Boathouse/chart"},
    {"Boathouse/door", kKey, true, {{"latch_door", 1}}, "Boathouse/door"},
    {"Boathouse/exit_area", "", true, {{"to_pier", 4}}, "Boathouse/exit_area"},
    {"Pier/boat", kNet, true, {{"net_in_boat", 1}}, "Pier/boat"},
    {"Pier/buoys", "", true, {{"ring_buoy1", 1}, {"ring_buoy2", 0}}, "Pier/buoys"},
    {"Pier/buoys", "", true, {{"ring_buoy2", 1}}, "Pier/buoys"},
    {"Pier/buoys", "", true, {{"ring_buoy1", 0}, {"ring_buoy3", 0}, {"two_ways", 5}}, "Pier/buoys"}, // round again
    {"Pier/boat", kRope, true, {{"moor_boat", 1}, {"finale", 1}}, "Pier/boat"},
};

std::string Path(const CSceneObject* object)
{
    return object ? std::string(object->GetPath().GetView()) : std::string("none");
}

/// The layer of the boathouse's gull, a one-shot clip of 2 s.
const nf::misc::anim::CClipObject& Gull(const CQuestRunner& runner)
{
    auto* gull = dynamic_cast<CClipObject*>(runner.GetLevel().FindObject(nf::Name("Boathouse/gull")));
    EXPECT_NE(gull, nullptr);
    EXPECT_EQ(gull->GetAnimationDuration(), 2000);
    return *gull->GetClip().GetLayers().at(0);
}

bool IsGullPlaying(const CQuestRunner& runner)
{
    return static_cast<CClipObject*>(runner.GetLevel().FindObject(nf::Name("Boathouse/gull")))->IsPlaying();
}

/// Plays the walk; `reload` runs after every step once the level is idle.
void Walk(CQuestRunner& runner, const std::function<void()>& reload)
{
    runner.Start();
    runner.Frame(); // the house opens its letter
    ASSERT_TRUE(runner.Settle(50));
    runner.OpenScene("Pier"); // out of the house, whose walk is the game window's
    runner.Frame();
    ASSERT_TRUE(runner.Settle(50));
    EXPECT_EQ(runner.GetFlags("pier_welcome"), 1);
    reload();
    EXPECT_FALSE(IsGullPlaying(runner)) << "at rest, invisible";
    for (const Step& step : kWalk)
    {
        SCOPED_TRACE(std::string(step.Click) + " with '" + step.Item + "'");
        ASSERT_NE(runner.GetShownScene(), nullptr);
        EXPECT_EQ(Path(runner.GetShownScene()->GetScripts()->FindHintObject(step.Item, false)),
                  step.Hint ? step.Hint : "none");
        EXPECT_EQ(runner.Click(step.Click, step.Item), step.Taken);
        const bool bell = std::string_view(step.Click) == "Boathouse/bell";
        if (bell)
        {
            EXPECT_EQ(Gull(runner).GetTime(), 0) << "restarted";
        }
        ASSERT_TRUE(runner.Settle(50));
        for (const auto& [block, flags] : step.Flags)
            EXPECT_EQ(runner.GetFlags(block), flags) << block;
        if (bell)
        {
            EXPECT_EQ(Gull(runner).GetTime(), 2000) << "the ring waited for the whole flight";
        }
        reload();
        for (const auto& [block, flags] : step.Flags)
            EXPECT_EQ(runner.GetFlags(block), flags) << block << " after a reload";
        if (bell)
        {
            EXPECT_TRUE(IsGullPlaying(runner));
            EXPECT_EQ(Gull(runner).GetTime(), 2000) << "a loaded playing clip shows its end";
        }
    }
    EXPECT_EQ(runner.GetFlags("finale"), 1);
    EXPECT_EQ(Path(runner.GetShownScene()->GetScripts()->FindHintObject("", false)), "Pier/buoys")
        << "only the buoys' endless round is left";
}

/// The sample's clips, declared from the working folder.
void DeclareSampleClips()
{
    std::filesystem::copy(NF_SAMPLE_FOLDER "/clips", "clips", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(nf::misc::CClipDeclarations::Instance().Load());
}

std::string ReadSampleQuest()
{
    return nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/quest.xml");
}

TEST(SampleWalkthrough, PlaysToTheEnd)
{
    DeclareSampleClips();
    CQuestRunner runner(ReadSampleQuest(), "", nf::test::ListSampleMinigames());
    RegisterQuietCommands();
    Walk(runner, [] {});
    EXPECT_THAT(runner.GetJournal(), testing::Contains("sound tick")) << "the early use";
    EXPECT_THAT(runner.GetJournal(), testing::IsSupersetOf({"take rope", "take oar", "take net", "remove Pier/rope"}));
    EXPECT_THAT(runner.GetJournal(), testing::Contains("open Boathouse"));
    EXPECT_FALSE(runner.GetCaptures().empty());
}

TEST(SampleWalkthrough, ReachesTheEndWithAReloadAfterEveryStep)
{
    DeclareSampleClips();
    CQuestRunner runner(ReadSampleQuest(), "", nf::test::ListSampleMinigames());
    RegisterQuietCommands();
    Walk(runner, [&runner] { ASSERT_TRUE(runner.Reload()); });
}

} // namespace
} // namespace qe
