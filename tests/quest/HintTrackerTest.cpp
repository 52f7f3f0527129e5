/*
 * Writes small quests as XML, runs them through the quest runner and checks which object or scene
 * the hint tracker points to for a given item. The string helpers build areas, scenes and blocks,
 * MakeQuest joins them into one level, and each test starts the runner and lets one frame pass
 * before it queries the tracker. A query can stay in the asking scene or follow scene blocks to
 * the nearest scene with something to do. The distances behind that are also compared with a plain
 * recursive search on generated levels. The later tests cover the hover codes and the list
 * queries, which draw on the same blocks.
 */
#include "quest/HintTracker.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneDistance.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <random>

namespace qe
{
namespace
{

using nf::test::CProbeJournal;
using nf::test::CQuestRunner;

/// A triangle at (x, y), hit at (x + 2, y + 2).
std::string Area(std::string_view id, int x, int y)
{
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    return "<area id=\"" + std::string(id) + "\" guid=\"o" + std::string(id) + "\">" + point(x, y) + point(x + 10, y) +
           point(x, y + 10) + "</area>";
}

struct SceneSpec
{
    // Becomes the scene's id and may occur twice in a level, because the guid is made from the
    // index instead.
    std::string Name;
    std::string Objects; ///< Area ids, one per 100 px along x.
    std::string Scripts;
    // MakeQuest adds 1 for the first scene, so it need not be set here. A value of 2 makes a
    // miniscene, as the cellar in the pointer test shows.
    int Flags = 0;
};

/// One level "harbour" of these scenes, the first the start scene.
std::string MakeQuest(const std::vector<SceneSpec>& scenes)
{
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">)";
    for (size_t index = 0; index < scenes.size(); ++index)
    {
        const int flags = scenes[index].Flags | (index == 0 ? 1 : 0);
        xml += "<scene id=\"" + scenes[index].Name + "\" guid=\"S" + std::to_string(index) + "\" flags=\"" +
               std::to_string(flags) + "\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>";
    }
    xml += "</level></Structure>";
    // The contents are tied to the structure above by the guid, "S0" for the first scene, so both
    // loops have to number the scenes alike. Two scenes of one name keep their own contents that
    // way.
    for (size_t index = 0; index < scenes.size(); ++index)
    {
        xml += "<scene_content guid=\"S" + std::to_string(index) + "\"><objects>";
        std::string_view objects = scenes[index].Objects;
        int x = 0;
        // Splits at single spaces: "rope lantern" puts the rope at x 0 and the lantern at x 100. A
        // doubled space would give an area with an empty id and shift those after it; an empty
        // list gives no areas.
        while (!objects.empty())
        {
            const size_t space = objects.find(' ');
            xml += Area(objects.substr(0, space), x, 0);
            x += 100;
            objects = space == std::string_view::npos ? std::string_view{} : objects.substr(space + 1);
        }
        xml += "</objects><scripts>" + scenes[index].Scripts + "</scripts></scene_content>";
    }
    return xml + "</quest>\n";
}

// An empty item makes a block that is done with an empty hand. The extra text goes in unescaped
// before the closing ">" of the opening tag, so it may add attributes or even close the tag and
// add child elements. When the block is carried out, its id is marked in the journal.
std::string Action(std::string_view id, std::string_view object, std::string_view item, std::string_view extra = {})
{
    return "<action_block guid=\"A" + std::string(id) + "\" id=\"" + std::string(id) + "\" object=\"" +
           std::string(object) + "\" active_object=\"" + std::string(item) + "\"" + std::string(extra) +
           "><correct_commands><mark v=\"" + std::string(id) + "\"/></correct_commands></action_block>";
}

// The target is a scene's name and not its guid, so it may be ambiguous or lead to no scene at
// all; several tests rely on both.
std::string SceneBlock(std::string_view id, std::string_view object, std::string_view target)
{
    return "<scene_block guid=\"B" + std::string(id) + "\" id=\"" + std::string(id) + "\" object=\"" +
           std::string(object) + "\" scene=\"" + std::string(target) + "\"/>";
}

CSceneObject* Object(const CQuestRunner& runner, std::string_view path)
{
    return runner.GetLevel().FindObject(nf::Name(path));
}

// Expects a scene that exists and has scripts: neither pointer is checked before use.
CSceneScriptRuntime& Scripts(const CQuestRunner& runner, std::string_view scene)
{
    return *static_cast<CSceneScriptRuntime*>(runner.GetLevel().FindScene(nf::Name(scene))->GetScripts());
}

TEST(HintTracker, SameItemGoesToTheFirstActiveAndIgnoredBlocksAreSkipped)
{
    // "boat" wants the knife once the lantern is lit; "rope" wants it from the start, so it became active first
    // although it comes later in the record.
    const std::string pier =
        Action("boat", "boat", "knife", R"( ><condition_inputs><i guid="Alight"/></condition_inputs)") +
        Action("rope", "rope", "knife") + Action("light", "lantern", "") + Action("apple", "bell", "apple") +
        Action("zebra", "door", "zebra") + Action("ring", "bell", "rope", R"( ignored_by_hint="true")");
    // The extra text closes the opening tag itself and leaves its last ">" to the helper.
    CQuestRunner runner(MakeQuest({{"pier", "boat rope lantern bell door", pier}}));
    runner.Start();
    runner.Frame();
    CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();

    // The boat still waits for "Alight", the guid that Action gives the "light" block, so the rope
    // is the one candidate for the knife.
    EXPECT_EQ(hints.FindHintObject("knife", true), Object(runner, "pier/rope"));
    EXPECT_EQ(hints.FindHintObject("", true), Object(runner, "pier/lantern"));
    EXPECT_EQ(hints.FindHintObject("apple", true), Object(runner, "pier/bell"));
    EXPECT_EQ(hints.FindHintObject("zebra", true), Object(runner, "pier/door"));
    EXPECT_EQ(hints.FindHintObject("rope", true), nullptr) << "ignored_by_hint";
    EXPECT_EQ(hints.FindHintObject("feather", true), nullptr);
    // These are the items and not the block ids: the first "" belongs to "light", and "rope" to
    // the "ring" block. An ignored block thus stays in the list and is passed over only when a
    // hint is sought.
    std::vector<std::string_view> items;
    for (const CActionBlock* block : hints.GetActionBlocks())
        items.push_back(block->GetItemName());
    EXPECT_THAT(items, testing::ElementsAre("", "apple", "knife", "rope", "zebra")) << "sorted, boat not active yet";

    // Carries out "light", which meets the boat's condition. Now two blocks want the knife, and
    // the order in which they became active decides, not their order in the record.
    ASSERT_TRUE(runner.Click("lantern"));
    ASSERT_TRUE(runner.Settle());
    EXPECT_EQ(hints.FindHintObject("knife", true), Object(runner, "pier/rope")) << "the first to become active";
    EXPECT_EQ(hints.FindHintObject("", true), nullptr);
    // Uses up the rope's block, so the knife falls to the boat.
    ASSERT_TRUE(runner.Click("rope", "knife"));
    ASSERT_TRUE(runner.Settle());
    EXPECT_EQ(hints.FindHintObject("knife", true), Object(runner, "pier/boat"));
    EXPECT_EQ(Scripts(runner, "pier").FindHintObject("knife", true), Object(runner, "pier/boat")) << "forwarded";
}

TEST(HintTracker, GivesNoHintWhileACommandRuns)
{
    CQuestRunner runner(MakeQuest({{"pier", "boat rope",
                                    Action("rope", "rope", "") +
                                        R"(<action_block guid="Aboat" id="boat" object="boat">
<correct_commands><wait v="rowing"/></correct_commands></action_block>)"}}));
    runner.Start();
    runner.Frame();
    CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();
    ASSERT_NE(hints.FindHintObject("", true), nullptr);
    // The boat's block stays busy on its wait command until "rowing" is released below. The rope's
    // block could still be done meanwhile, yet no hint is given for it.
    ASSERT_TRUE(runner.Click("boat"));
    ASSERT_TRUE(runner.IsBusy());
    EXPECT_EQ(hints.FindHintObject("", true), nullptr);
    EXPECT_EQ(hints.FindHintObject("", false), nullptr);
    // The rope's block still wants an empty hand, so the scene keeps its target. The distance
    // search of other scenes relies on this query and so does not depend on a running command.
    EXPECT_TRUE(hints.HasLocalHintTarget("")) << "only the hint itself waits";
    // Settling lets the boat's commands end. That block is then done, which leaves the rope as the
    // answer.
    CProbeJournal::Instance().Release("rowing");
    ASSERT_TRUE(runner.Settle());
    EXPECT_EQ(hints.FindHintObject("", true), Object(runner, "pier/rope"));
}

// The element closes itself, so the extra text can add attributes but no children, unlike in
// Action. The type "kit" is what the cast in Minigame relies on.
std::string MinigameBlock(std::string_view id, std::string_view extra = {})
{
    return "<minigame_block guid=\"M" + std::string(id) + "\" id=\"" + std::string(id) + "\" minigame=\"kit\"" +
           std::string(extra) + "/>";
}

// The name must belong to a minigame block whose minigame exists at the time of the call. The
// expectation names the block in the log if there is no minigame.
nf::test::CKitMinigame& Minigame(const CQuestRunner& runner, std::string_view block)
{
    auto* minigame = static_cast<CMinigameBlock*>(runner.FindBlock(block))->GetMinigame();
    EXPECT_NE(minigame, nullptr) << block;
    return *static_cast<nf::test::CKitMinigame*>(minigame);
}

TEST(HintTracker, AsksTheRunningMinigamesWhenNoActionBlockWantsTheItem)
{
    // Three minigames run on the pier, the first ignored by hints; the hall runs one that knows the feather.
    const std::string pier = Action("knock", "door", "stone") +
                             Action("ring", "bell", "apple", R"( ignored_by_hint="true")") +
                             MinigameBlock("lock", R"( ignored_by_hint="true")") + MinigameBlock("puzzle") +
                             MinigameBlock("riddle") + SceneBlock("enter", "door", "hall");
    CQuestRunner runner(
        MakeQuest({{"pier", "door bell safe chest", pier},
                   {"hall", "back owl", MinigameBlock("sphinx") + SceneBlock("leave", "back", "pier")}}));
    runner.Start();
    runner.Frame();
    CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();
    std::vector<std::string_view> running;
    for (const CMinigameBlock* block : hints.GetMinigameBlocks())
        running.push_back(block->GetName());
    ASSERT_THAT(running, testing::ElementsAre("lock", "puzzle", "riddle"));
    nf::test::CKitMinigame& lock = Minigame(runner, "lock");
    nf::test::CKitMinigame& puzzle = Minigame(runner, "puzzle");
    nf::test::CKitMinigame& riddle = Minigame(runner, "riddle");
    // "lock" would answer "safe" for three of the items below. No case expects the safe, so asking
    // this ignored minigame would show up at once.
    lock.HintTargets = {{"knife", "safe"}, {"stone", "safe"}, {"rope", "safe"}};
    puzzle.HintTargets = {{"knife", "chest"}};
    riddle.HintTargets = {{"knife", "bell"}, {"rope", "bell"}, {"apple", "chest"}, {"stone", "chest"}};
    Minigame(runner, "sphinx").HintTargets = {{"feather", "owl"}};

    struct Case
    {
        const char* Item;
        const char* Object;
        std::vector<std::string> Puzzle, Riddle; ///< What each minigame was asked.
    };
    const Case cases[] = {
        {"knife", "pier/chest", {"knife"}, {}},         // the first non-null answer wins
        {"rope", "pier/bell", {"rope"}, {"rope"}},      // a null answer goes on to the next
        {"stone", "pier/door", {}, {}},                 // an action block comes before every minigame
        {"apple", "pier/chest", {"apple"}, {"apple"}},  // an ignored block leaves the item to the minigames
        {"feather", nullptr, {"feather"}, {"feather"}}, // only this scene: nobody here knows
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Item);
        // The minigames record each item they are asked for, so the lists are emptied to hold the
        // queries of one case alone.
        puzzle.HintQueries.clear();
        riddle.HintQueries.clear();
        // For the knife the puzzle answers "chest" and the riddle, which would say "bell", is not
        // asked. For the rope the puzzle has no answer, so the riddle is asked next and gives
        // "bell".
        EXPECT_EQ(hints.FindHintObject(c.Item, true), c.Object ? Object(runner, c.Object) : nullptr);
        EXPECT_EQ(puzzle.HintQueries, c.Puzzle);
        EXPECT_EQ(riddle.HintQueries, c.Riddle);
        // Asked after the two lists are compared, so that queries it may make itself cannot show
        // up in them.
        EXPECT_EQ(hints.HasLocalHintTarget(c.Item), c.Object != nullptr);
    }
    EXPECT_TRUE(lock.HintQueries.empty()) << "an ignored_by_hint minigame is never asked";

    // The hall's minigame counts as something to do there: the pier's door leads to it.
    EXPECT_EQ(hints.FindHintObject("feather", false), Object(runner, "pier/door"));
    int distance = 0;
    EXPECT_EQ(hints.FindHintScene("feather", &distance), runner.GetLevel().FindScene(nf::Name("hall")));
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(Scripts(runner, "hall").FindHintObject("feather", true), Object(runner, "hall/owl"));

    // A solved minigame leaves the list and answers no more.
    puzzle.Skip();
    ASSERT_TRUE(runner.Settle());
    // With the puzzle gone, the riddle's answer for the knife comes through for the first time.
    EXPECT_EQ(hints.FindHintObject("knife", true), Object(runner, "pier/bell"));
    // The sphinx was the one target for the feather in the hall. Once it is solved there is
    // nothing left to lead to, so neither an object nor a scene is found.
    Minigame(runner, "sphinx").Skip();
    ASSERT_TRUE(runner.Settle());
    EXPECT_EQ(hints.FindHintObject("feather", false), nullptr);
    EXPECT_EQ(hints.FindHintScene("feather", &distance), nullptr);
}

/// The pier leads by its door along `doorChain` scenes and by its boat along `boatChain` scenes; the last scene of
/// each chain has something to do with the knife.
std::vector<SceneSpec> Chains(int doorChain, int boatChain)
{
    // Chains(3, 2) gives pier, hall1 to hall3 and isle1 to isle2, with the goal in hall3 and
    // isle2. The pier's door block comes before its boat block, which settles a tie.
    std::vector<SceneSpec> scenes{
        {"pier", "door boat", SceneBlock("door", "door", "hall1") + SceneBlock("boat", "boat", "isle1")}};
    const auto chain = [&](std::string_view stem, int length) {
        for (int step = 1; step <= length; ++step)
        {
            const std::string name = std::string(stem) + std::to_string(step);
            // Each scene of a chain has a way back, the first one to the pier. The level therefore
            // has loops, and a search that did not remember its path would walk in circles.
            std::string scripts = SceneBlock(
                name + "back", "back", step == 1 ? std::string("pier") : std::string(stem) + std::to_string(step - 1));
            if (step < length)
                scripts += SceneBlock(name + "on", "on", std::string(stem) + std::to_string(step + 1));
            else
                scripts += Action(name + "goal", "goal", "knife");
            scenes.push_back({name, "back on goal", scripts});
        }
    };
    chain("hall", doorChain);
    chain("isle", boatChain);
    return scenes;
}

TEST(HintTracker, LeadsThroughTheNearestSceneBlockTheFirstOnATie)
{
    struct Case
    {
        int Door, Boat;
        const char* Object;
        const char* Scene;
        int Distance;
    };
    // Door 3 and boat 2 lead by the boat; 2 and 2 are a tie, which goes to the door as the first
    // block; 1 and 3 lead by the door.
    for (const Case& c : {Case{3, 2, "pier/boat", "isle1", 2}, Case{2, 2, "pier/door", "hall1", 2},
                          Case{1, 3, "pier/door", "hall1", 1}})
    {
        SCOPED_TRACE(std::to_string(c.Door) + " and " + std::to_string(c.Boat));
        CQuestRunner runner(MakeQuest(Chains(c.Door, c.Boat)));
        runner.Start();
        runner.Frame();
        CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();
        EXPECT_EQ(hints.FindHintObject("knife", true), nullptr) << "nothing to do here";
        EXPECT_EQ(hints.FindHintObject("knife", false), Object(runner, c.Object));
        int distance = 0;
        EXPECT_EQ(hints.FindHintScene("knife", &distance), runner.GetLevel().FindScene(nf::Name(c.Scene)));
        EXPECT_EQ(distance, c.Distance);
        CQuestScriptRuntime& level = *runner.GetScripts();
        // The target scene itself counts as one step: with a door chain of 1 the goal is in hall1
        // and the distance is 1.
        EXPECT_EQ(level.GetSceneDistance(&Scripts(runner, "pier"), "hall1", "knife"), c.Door);
        EXPECT_EQ(level.GetSceneDistance(&Scripts(runner, "pier"), "isle1", "knife"), c.Boat);
        // Back to the pier and out along the other chain: never through the asking scene.
        EXPECT_EQ(level.GetSceneDistance(&Scripts(runner, "hall1"), "pier", "knife"), c.Boat + 1);
        // With a door chain of 3, the pier is step 1, hall1 step 2, and the goal in hall3 step 4,
        // thus 3 + 1. The isle's own goal does not count, because the way to it leads back through
        // the asking scene.
        EXPECT_EQ(level.GetSceneDistance(&Scripts(runner, "isle1"), "pier", "knife"), c.Door + 1);
        EXPECT_EQ(level.GetSceneDistance(&Scripts(runner, "pier"), "nowhere", "knife"), kNoSceneDistance);

        EXPECT_EQ(hints.FindHintObject("rope", false), nullptr) << "no scene has anything for the rope";
        EXPECT_EQ(hints.FindHintScene("rope", &distance), nullptr);
        // The distance is written even when no scene is found, so a caller does not keep the value
        // of an earlier query.
        EXPECT_EQ(distance, kNoSceneDistance);
    }
}

TEST(HintTracker, SceneBlocksLeadToTheFirstSceneOfTheirName)
{
    // Two scenes are called "hall": the first, where nothing is to be done, is the one the door leads to.
    CQuestRunner runner(
        MakeQuest({{"pier", "door boat", SceneBlock("door", "door", "hall") + SceneBlock("boat", "boat", "nowhere")},
                   {"hall", "back on", SceneBlock("back", "back", "pier") + SceneBlock("on", "on", "attic")},
                   {"hall", "goal", Action("hallgoal", "goal", "knife")},
                   {"attic", "goal", Action("atticgoal", "goal", "knife")}}));
    runner.Start();
    runner.Frame();
    std::vector<int> targets;
    for (const char* block : {"door", "boat", "back", "on"})
        targets.push_back(static_cast<CSceneBlock*>(runner.FindBlock(block))->GetTargetIndex());
    // "hall" resolves to index 1, the first scene of that name, and never to 2; "nowhere" gives
    // -1. The indices are positions in the level's scene list.
    EXPECT_THAT(targets, testing::ElementsAre(1, -1, 0, 3));
    CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();
    EXPECT_THAT(hints.GetSceneTargetIndices(), testing::ElementsAre(1, -1));
    int distance = 0;
    EXPECT_EQ(hints.FindHintObject("knife", false), Object(runner, "pier/door"));
    EXPECT_EQ(hints.FindHintScene("knife", &distance), runner.GetLevel().FindScene(nf::Name("hall")));
    // The second hall has a goal of its own and would be at distance 1. The way goes to the first
    // hall instead and from there to the attic, which makes 2.
    EXPECT_EQ(distance, 2) << "through the first hall to the attic";
    EXPECT_EQ(runner.GetScripts()->GetSceneDistance(&Scripts(runner, "pier"), "hall", "knife"), 2);

    // The indices follow the list.
    auto* door = static_cast<CSceneBlock*>(runner.FindBlock("door"));
    // With the door's block off, the list keeps just the boat's block. That one leads to no scene,
    // so there is no hint either.
    hints.SetSceneBlockActive(door, false);
    EXPECT_THAT(hints.GetSceneTargetIndices(), testing::ElementsAre(-1));
    EXPECT_EQ(hints.FindHintObject("knife", false), nullptr);
    hints.SetSceneBlockActive(door, true);
    // Activating a block twice does not list it twice. A block that comes back is added at the
    // end, so the order changes from (1, -1) to (-1, 1).
    hints.SetSceneBlockActive(door, true);
    EXPECT_THAT(hints.GetSceneTargetIndices(), testing::ElementsAre(-1, 1));
    EXPECT_EQ(hints.FindHintObject("knife", false), Object(runner, "pier/door"));
}

/// The distance search as first specified, over the level itself: the first scene of a name, marks undone on the
/// way back.
void LiteralVisit(const CQuestRunner& runner, std::vector<bool>& visited, std::string_view name, int depth, int& best)
{
    // A path that is already as long as the best one cannot improve it. This holds from the start
    // as long as kNoSceneDistance is greater than any real path length.
    if (depth >= best)
        return;
    const CLevel& level = runner.GetLevel();
    uint32_t index = 0;
    while (index < level.GetSceneCount() && level.GetScene(index)->GetName().GetView() != name)
        ++index;
    // A name without a scene ends the path, and so does a scene already on it. Just the first
    // scene of a name is looked at, even if that one is visited and a second one is not.
    if (index == level.GetSceneCount() || visited[index])
        return;
    const auto& scripts = *static_cast<CSceneScriptRuntime*>(level.GetScene(index)->GetScripts());
    // Going on from here could only give longer paths, so the search stops at this scene. The mark
    // is not set yet, so nothing has to be undone.
    if (scripts.HasLocalHintTarget("knife"))
    {
        best = depth;
        return;
    }
    visited[index] = true;
    for (const CSceneBlock* block : scripts.GetActiveSceneBlocks())
        LiteralVisit(runner, visited, block->GetTargetScene(), depth + 1, best);
    // The scene must be free again for other paths: one that reaches it in fewer steps later on
    // may be the shortest. Marks left in place would let the first path found block it.
    visited[index] = false;
}

TEST(HintTracker, TheLevelsDistanceEqualsTheWalkOverEverySimplePathOnGeneratedLevels)
{
    // A fixed seed gives the same levels in each run, so a round named in a failure can be
    // repeated.
    std::mt19937 random(12);
    int found = 0;
    int compared = 0;
    for (int round = 0; round < 40; ++round)
    {
        // 3 to 8 scenes named from a pool smaller than that now and then, each with up to 4 blocks to any name of the
        // pool or to none, itself included; about one scene in four has the knife's goal.
        const int count = 3 + static_cast<int>(random() % 6);
        // In every third round there is one name fewer than scenes: with 5 scenes the names are s0
        // to s3, and the last scene takes one of them a second time.
        const int names = round % 3 == 0 ? count - 1 : count;
        const auto name = [](int number) { return "s" + std::to_string(number); };
        std::vector<SceneSpec> scenes;
        for (int scene = 0; scene < count; ++scene)
        {
            std::string objects;
            std::string scripts;
            const int blocks = static_cast<int>(random() % 5);
            for (int block = 0; block < blocks; ++block)
            {
                // Scene and block number make the id unique in the level. The area and its block
                // share it.
                const std::string id = "b" + std::to_string(scene) + "_" + std::to_string(block);
                // Runs from 0 to names inclusive, and the last value stands for a target that does
                // not exist. A scene may also lead to itself.
                const int target = static_cast<int>(random() % static_cast<unsigned>(names + 1));
                objects += id + " ";
                scripts += SceneBlock(id, id, target == names ? "nowhere" : name(target));
            }
            if (random() % 4 == 0)
            {
                objects += "goal" + std::to_string(scene);
                scripts += Action("goal" + std::to_string(scene), "goal" + std::to_string(scene), "knife");
            }
            while (!objects.empty() && objects.back() == ' ')
                objects.pop_back();
            scenes.push_back({name(scene < names ? scene : static_cast<int>(random() % names)), objects, scripts});
        }
        CQuestRunner runner(MakeQuest(scenes));
        runner.Start();
        runner.Frame();
        const CLevel& level = runner.GetLevel();
        // Asks from each scene for each name and for the missing one, so distances that do not
        // exist are compared as well as those that do.
        for (uint32_t from = 0; from < level.GetSceneCount(); ++from)
        {
            const auto* asking = static_cast<CSceneScriptRuntime*>(level.GetScene(from)->GetScripts());
            for (int target = 0; target <= names; ++target)
            {
                const std::string targetName = target == names ? "nowhere" : name(target);
                std::vector<bool> visited(level.GetSceneCount(), false);
                // The asking scene is marked before the walk starts, since a path through it does
                // not count. The walk begins at depth 1 because the target is already one step
                // away.
                visited[from] = true;
                int best = kNoSceneDistance;
                LiteralVisit(runner, visited, targetName, 1, best);
                SCOPED_TRACE("round " + std::to_string(round) + " from " + std::to_string(from) + " to " + targetName);
                // Stops at the first difference; the trace above gives the round, the asking scene
                // and the target needed to find it.
                ASSERT_EQ(runner.GetScripts()->GetSceneDistance(asking, targetName, "knife"), best);
                found += best != kNoSceneDistance ? 1 : 0;
                ++compared;
            }
        }
    }
    // Guards against levels that prove little: both reachable and unreachable targets must have
    // turned up more than 100 times.
    EXPECT_GT(found, 100);
    EXPECT_GT(compared - found, 100);
}

TEST(HintTracker, ClassifiesWhatLiesUnderThePointer)
{
    // rope (x 0): wanted with the knife and with the stone; lantern (100): with nothing and the feather; door
    // (200): an action block and a scene block; boat (300): a scene; bell (400): a miniscene; sand (500): nothing.
    const std::string pier =
        Action("cut", "rope", "knife") + Action("weigh", "rope", "stone") + Action("light", "lantern", "") +
        Action("tickle", "lantern", "feather") + Action("knock", "door", "stick", R"( ignored_by_hint="true")") +
        SceneBlock("enter", "door", "hall") + SceneBlock("row", "boat", "hall") + SceneBlock("peek", "bell", "cellar");
    CQuestRunner runner(
        MakeQuest({{"pier", "rope lantern door boat bell sand", pier}, {"hall", "", ""}, {"cellar", "", "", 2}}));
    runner.Start();
    runner.Frame();
    CScene& scene = *runner.GetLevel().FindScene(nf::Name("pier"));
    CScene* hall = runner.GetLevel().FindScene(nf::Name("hall"));
    CScene* cellar = runner.GetLevel().FindScene(nf::Name("cellar"));
    struct Case
    {
        int X;
        const char* Item;
        // As the cases show: 0 for nothing to do, 1 for an object with actions that do not fit the
        // item in hand, 2 for a fitting item, 3 for an action done with an empty hand, 4 for the
        // way to a scene and 5 for the way to a miniscene. On the door the action block wins over
        // the scene block.
        int Code;
        const char* Object;
        CScene* Scene;
    };
    const Case cases[] = {
        {0, "", 1, "pier/rope", nullptr},
        {0, "knife", 2, "pier/rope", nullptr},
        {0, "stone", 2, "pier/rope", nullptr},
        {0, "apple", 1, "pier/rope", nullptr},
        {100, "", 3, "pier/lantern", nullptr},
        {100, "feather", 2, "pier/lantern", nullptr},
        {100, "apple", 1, "pier/lantern", nullptr},
        {200, "", 1, "pier/door", nullptr},
        {200, "stick", 2, "pier/door", nullptr},
        {300, "", 4, "pier/boat", hall},
        {300, "knife", 4, "pier/boat", hall},
        {400, "", 5, "pier/bell", cellar},
        {500, "", 0, nullptr, nullptr},
        {700, "knife", 0, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.X) + " with '" + c.Item + "'");
        // Areas start at multiples of 100, and (x + 2, 2) lies inside the triangle that Area
        // draws. At 700 there is no area, while the sand at 500 has one but no block, and both
        // count as nothing.
        EXPECT_FALSE(scene.OnMouseMove(nf::Point{c.X + 2, 2}, c.Item));
        // A value that is neither null nor a real object, so the null expected in the last cases
        // shows that the method writes its result. It is compared but never dereferenced.
        CSceneObject* object = reinterpret_cast<CSceneObject*>(1);
        EXPECT_EQ(scene.GetHoverObject(&object), c.Code);
        EXPECT_EQ(object, c.Object ? Object(runner, c.Object) : nullptr);
        // The door also leads to the hall, but with an action code no hover scene is given.
        EXPECT_EQ(scene.GetHoverScene(), c.Scene);
    }

    // The thin list queries.
    CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();
    CScene* scenes[4] = {};
    CSceneObject* objects[8] = {};
    // The door and the boat lead to the same hall and are listed one by one, so there are two
    // entries. The bell's miniscene is not among them.
    EXPECT_EQ(hints.GetSceneTargets(scenes, 4), 2);
    EXPECT_EQ(scenes[0], hall);
    // The second argument is the room in the array: no more entries than that are written, and the
    // result is their number.
    EXPECT_EQ(hints.GetSceneTargets(scenes, 1), 1);
    EXPECT_EQ(hints.GetSceneObjects(objects, 4), 2);
    EXPECT_EQ(objects[1], Object(runner, "pier/boat"));
    EXPECT_EQ(hints.GetMinisceneTargets(scenes, 4), 1);
    EXPECT_EQ(scenes[0], cellar);
    EXPECT_EQ(hints.GetMinisceneObjects(objects, 4), 1);
    EXPECT_EQ(objects[0], Object(runner, "pier/bell"));
    // One entry for each action block, not for each object: the rope and the lantern have two each
    // and the door one. The door's block counts although hints ignore it.
    EXPECT_EQ(hints.GetActionObjects(objects, 8), 5);
    EXPECT_EQ(hints.GetActionObjects(objects, 3), 3);
}

TEST(HintTracker, ListQueriesGiveNothingWhenATargetIsMissing)
{
    CQuestRunner runner(
        MakeQuest({{"pier", "door boat", SceneBlock("enter", "door", "hall") + SceneBlock("row", "boat", "nowhere")},
                   {"hall", "", ""}}));
    runner.Start();
    runner.Frame();
    CHintTracker& hints = Scripts(runner, "pier").GetHintTracker();
    CScene* scenes[4] = {};
    CSceneObject* objects[4] = {};
    // The door does lead to an existing hall, but the boat's missing target empties the whole
    // answer. A result of 0 thus does not mean that the scene has no exits.
    EXPECT_EQ(hints.GetSceneTargets(scenes, 4), 0);
    EXPECT_EQ(hints.GetSceneObjects(objects, 4), 0);
    EXPECT_EQ(hints.GetMinisceneTargets(scenes, 4), 0);
}

} // namespace
} // namespace qe
