/*
 * Checks how the blocks of a quest script react to clicks, scene changes, updates and reloads. Two
 * tests exercise the index containers alone and one the minigame registry; the others build a
 * small quest as XML text, load it into a runner and look at the blocks by name. Tests that click
 * call Start and Frame first, then compare the block flags, the number of captures and the journal
 * that the probe commands write to. The journal and both registries are shared by the whole
 * process, so what one step leaves there is seen by the next unless it is cleared or replaced.
 * Flags are compared as plain numbers, and the same number can mean different things for different
 * kinds of block.
 */
#include "quest/CommandRegistry.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace qe
{
namespace
{

using nf::test::CLogCapture;
using nf::test::CProbeJournal;
using nf::test::CQuestRunner;
using testing::ElementsAre;

/// A triangle at (x, y), for clicks through the scene.
std::string Area(std::string_view id, int x, int y)
{
    // The points are relative to the offset and the legs are 10 long, while the pier's areas are
    // placed 100 apart, so no two overlap: the rope spans x 100 to 110 and the bell starts at 200.
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "<area id=\"" + std::string(id) + "\" guid=\"o" + std::string(id) + "\" offset=\"" + at +
           "\"><point offset=\"0 0\"/><point offset=\"10 0\"/><point offset=\"0 10\"/></area>";
}

/// A level "harbour" of the start scene "pier" (objects boat, rope, bell, door, lantern) and "hall" (exit), with
/// these scripts.
std::string MakeQuest(std::string_view pierScripts, std::string_view hallScripts = {})
{
    // Pier comes before hall, and the wiring test depends on that order. The miniscene test
    // searches for the hall's scene tag up to and including the space after its guid, so changing
    // the attribute order or spacing there breaks that test. Scripts use block guids other than P
    // and H, which are taken by the scenes.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
  <scene id="pier" guid="P" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="hall" guid="H" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="P"><objects>)" +
           Area("boat", 0, 0) + Area("rope", 100, 0) + Area("bell", 200, 0) + Area("door", 300, 0) +
           Area("lantern", 400, 0) + "</objects><scripts>" + std::string(pierScripts) +
           R"(</scripts></scene_content>
<scene_content guid="H"><objects>)" +
           Area("exit", 0, 0) + "</objects><scripts>" + std::string(hallScripts) +
           "</scripts></scene_content></quest>\n";
}

// Returns a reference, so clearing the result empties the list that the probe commands append to.
// Tests clear it when they want to see only what the following steps wrote.
std::vector<std::string>& Journal()
{
    return CProbeJournal::Instance().Entries;
}

// The action block: the rope needs the knife and waits for the lantern; the boat takes the rope.
const std::string kActions = R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands>
</action_block>
<action_block guid="R" id="cut_rope" object="rope" active_object="knife">
  <condition_inputs><i guid="L"/></condition_inputs>
  <correct_commands><wait v="cutting"/></correct_commands>
  <incorrect_commands><mark v="too dark"/></incorrect_commands>
  <commands active_object="stone"><mark v="stone on rope"/></commands>
  <commands active_object=""><mark v="bare hands"/></commands>
</action_block>
<action_block guid="B" id="tie_boat" object="boat" active_object="rope">
  <unblock_inputs><i guid="R"/></unblock_inputs>
  <correct_commands><mark v="tied"/></correct_commands>
</action_block>
<environment_block guid="E" id="touch_rope" object="rope">
  <commands active_object="feather"><mark v="tickled"/></commands>
</environment_block>
)";

/// Distinct and never 0 for distinct numbers, and far from an even progression (which a multiplicative hash would
/// spread into free slots only).
uint64_t ScatteredGuid(uint64_t number)
{
    // Adding 1 keeps number 0 from giving 0. The multiplier is odd, so multiplying modulo 2^64
    // maps distinct numbers to distinct values, and small non-zero ones to non-zero values.
    uint64_t value = (number + 1) * 0xBF58476D1CE4E5B9u;
    // Folding the high bits into the low ones can be undone, so values that were distinct stay
    // distinct and a non-zero value stays non-zero.
    value ^= value >> 31;
    return value;
}

TEST(BlockGuidIndex, FindsEachGuidsPositionsAscendingAmongThousands)
{
    // Guids spread like those read from texts: many land on a taken slot and must probe on. Each is filed two or
    // three times, some twice at one position.
    CBlockGuidIndex index;
    // The set sorts the positions and merges repeats, which is just what the index is expected to
    // return for a guid filed out of step or twice at one place.
    std::map<uint64_t, std::set<uint32_t>> expected;
    uint32_t position = 0;
    for (int round = 0; round < 3; ++round)
    {
        for (uint64_t number = 0; number < 2000; ++number)
        {
            // Even numbers sit out the last round, so they have two positions and odd ones three:
            // 2000 + 2000 + 1000 gives 5000 positions in all.
            if (round == 2 && number % 2 == 0)
                continue;
            const uint64_t guid = ScatteredGuid(number);
            const uint32_t at = position++;
            index.Add(guid, at);
            // Files the same guid at the same position again for every fifth number. The position
            // is not advanced, so Find must return it once: number 5 is filed four times but has
            // three positions.
            if (round == 1 && number % 5 == 0)
                index.Add(guid, at);
            expected[guid].insert(at);
        }
    }
    // All additions come before Seal and the lookups of this index after it.
    index.Seal();

    // Mismatches are counted and checked once, so a broken index gives one failure instead of
    // thousands.
    int wrong = 0;
    for (const auto& [guid, positions] : expected)
    {
        const std::span<const uint32_t> found = index.Find(guid);
        // The form of equal with both end iterators also compares the lengths, so a missing or an
        // extra position counts as wrong, not just a differing one.
        wrong += !std::equal(found.begin(), found.end(), positions.begin(), positions.end());
    }
    EXPECT_EQ(wrong, 0);
    // 2000 is the first number that was not filed, so its guid is as scattered as the others but
    // must lead to nothing.
    EXPECT_TRUE(index.Find(ScatteredGuid(2000)).empty());
    EXPECT_TRUE(index.Find(0).empty());
    // An index that was neither filled nor sealed must still answer a lookup with an empty span.
    EXPECT_TRUE(CBlockGuidIndex().Find(7).empty());
}

TEST(SceneNameIndex, FindsTheFirstSceneOfEachNameAsItGrowsOrWasReserved)
{
    std::vector<std::string> names;
    for (int number = 0; number < 3000; ++number)
        names.push_back("scene_" + std::to_string(number));
    // Runs the same checks on an index that has to grow while names are added and on one given its
    // full size beforehand, since the two take different paths to the same contents.
    for (const bool reserved : {false, true})
    {
        CSceneNameIndex index;
        EXPECT_EQ(index.Find("scene_0"), -1) << "empty";
        if (reserved)
            index.Reserve(names.size());
        // Every name twice, the second time for a later scene, which the name must not lead to.
        for (int round = 0; round < 2; ++round)
        {
            // The second round files "scene_5" as 3005, yet Find must still return 5: a later
            // duplicate does not replace the first entry.
            for (size_t number = 0; number < names.size(); ++number)
                index.Add(names[number], static_cast<int>(number + round * names.size()));
        }
        int wrong = 0;
        for (size_t number = 0; number < names.size(); ++number)
            wrong += index.Find(names[number]) != static_cast<int>(number);
        EXPECT_EQ(wrong, 0) << "reserved " << reserved;
        // Near misses of real names: a bare prefix, the number one past the last, another letter
        // case and a trailing space. Only an exact match may be found.
        for (const std::string_view unknown : {"", "scene_", "scene_3000", "Scene_1", "scene_1 "})
            EXPECT_EQ(index.Find(unknown), -1) << "'" << unknown << "'";
    }
}

TEST(ActionBlock, TakesEachClickByItsObjectItemAndState)
{
    CQuestRunner runner(MakeQuest(kActions));
    runner.Start();
    runner.Frame();
    struct Case
    {
        const char* Object;
        // The item the click is made with; "" means no item.
        const char* Item;
        // What Click must return: whether some block accepted the click, which is not the same as
        // completing a block.
        bool Taken;
        const char* Journal; ///< What the click wrote; "" for nothing.
    };
    // The rows run in order on one runner, before the lantern is lit. The rope stays clickable
    // through all of them because the trees that run here do not complete its block.
    const Case before[] = {
        {"rope", "knife", true, "too dark"},      // the right item too early: the incorrect tree
        {"rope", "stone", true, "stone on rope"}, // a wrong item: its entry
        {"rope", "", true, "bare hands"},         // no item: the empty entry
        {"rope", "feather", true, "tickled"},     // no entry of the action block: the environment block
        {"rope", "coin", false, ""},              // nobody's
        {"boat", "rope", false, ""},              // waiting for its unblockers: not even early
        {"lantern", "knife", false, ""},          // an item on a block that wants none
    };
    for (const Case& click : before)
    {
        Journal().clear();
        EXPECT_EQ(runner.Click(click.Object, click.Item), click.Taken) << click.Object << " with " << click.Item;
        // Both sides are built as lists and compared in printed form; an empty Journal text stands
        // for an empty list, not for a list holding one empty string.
        EXPECT_EQ(testing::PrintToString(Journal()),
                  testing::PrintToString(*click.Journal ? std::vector<std::string>{click.Journal}
                                                        : std::vector<std::string>{}))
            << click.Object << " with " << click.Item;
        // Running the incorrect tree or the entry of another item leaves the block at 0, so the
        // right item can still be tried later.
        EXPECT_EQ(runner.GetFlags("cut_rope"), 0);
    }
    // Four of the seven rows were taken, and each ran an instant tree. The three refused clicks
    // must not add a capture.
    EXPECT_EQ(runner.GetCaptures().size(), 4u) << "every finished tree ends a command";

    Journal().clear();
    // Completing this block meets the condition of cut_rope, so the same click with the knife that
    // gave "too dark" above now reaches the correct tree.
    EXPECT_TRUE(runner.Click("lantern"));
    EXPECT_THAT(Journal(), ElementsAre("lit"));
    EXPECT_EQ(runner.GetFlags("light"), 1) << "an instant tree completes in the click";
    EXPECT_FALSE(runner.IsBusy());
    EXPECT_EQ(runner.GetCaptures().size(), 5u);
    EXPECT_FALSE(runner.Click("lantern")) << "done";

    auto* rope = static_cast<CActionBlock*>(runner.FindBlock("cut_rope"));
    EXPECT_TRUE(rope->IsActive());
    EXPECT_EQ(rope->GetObject(), runner.GetLevel().FindObject(nf::Name("pier/rope")));
    EXPECT_TRUE(runner.Click("rope", "knife"));
    // The block stops being active as soon as its correct tree starts, although its flags remain 0
    // until the tree has ended.
    EXPECT_FALSE(rope->IsActive());
    EXPECT_TRUE(runner.IsBusy());
    EXPECT_FALSE(runner.Click("rope", "stone")) << "clicks are ignored while busy";
    runner.Frame();
    EXPECT_EQ(runner.GetFlags("cut_rope"), 0) << "the tree still runs";
    // The wait command holds the tree until its name is released, and the update after that
    // notices the end. Releasing alone does not complete the block.
    CProbeJournal::Instance().Release("cutting");
    runner.Frame();
    EXPECT_EQ(runner.GetFlags("cut_rope"), 1);
    EXPECT_FALSE(runner.IsBusy());
    EXPECT_EQ(runner.GetCaptures().size(), 6u);
    // tie_boat names the guid of cut_rope among its unblockers, so the completion above releases
    // it. The same click on the boat was refused in the table.
    EXPECT_TRUE(static_cast<CActionBlock*>(runner.FindBlock("tie_boat"))->IsActive()) << "notified";
    EXPECT_TRUE(runner.Click("boat", "rope"));
    EXPECT_EQ(runner.GetFlags("tie_boat"), 1);
}

TEST(ActionBlock, ResetKeepsBlockedRepeatedInputsChangeNothingAndAnUncreatableTreeCountsNothing)
{
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><nothing/></correct_commands></action_block>
<action_block guid="R" id="ring" object="bell"><condition_inputs><i guid="L"/></condition_inputs>
  <correct_commands><mark v="ring"/></correct_commands></action_block>
<group guid="G" id="hold"><block_inputs><i guid="R"/></block_inputs><column><i guid="L"/></column></group>)"));
    // The name "nothing" belongs to no registered command, so making the lantern's tree fails.
    // This is found at the click, which is why the log is captured only after the start.
    runner.Start();
    runner.Frame();
    CLogCapture log;
    EXPECT_TRUE(runner.Click("lantern")) << "taken, though the tree cannot be made";
    EXPECT_TRUE(log.Contains("Command is not registered: 'nothing'"));
    // A tree that cannot be made neither completes the block nor counts as a running command, so
    // there is no end of a command and no capture either.
    EXPECT_EQ(runner.GetFlags("light"), 0);
    EXPECT_FALSE(runner.IsBusy());
    EXPECT_TRUE(runner.GetCaptures().empty());
    // It stays where the hint, the hover cursor and the cheat markers look for what can be clicked.
    auto* lantern = static_cast<CActionBlock*>(runner.FindBlock("light"));
    EXPECT_THAT(lantern->GetSceneScripts()->GetActiveActionBlocks(), testing::Contains(lantern));

    auto* light = runner.FindBlock("light");
    auto* ring = static_cast<CActionBlock*>(runner.FindBlock("ring"));
    // The input is delivered by hand because the lantern block cannot complete here. The first
    // call meets the bell's only condition, and the second must neither undo it nor count twice.
    ring->OnInput(*light, false);
    ring->OnInput(*light, false);
    EXPECT_TRUE(ring->IsActive()) << "a repeated input is still complete";
    // "hold" lists the bell among its own inputs, but the bell does not list "hold", so the call
    // must have no effect.
    ring->OnInput(*runner.FindBlock("hold"), false);
    EXPECT_TRUE(ring->IsActive()) << "an input it does not expect";
    ring->Block();
    ring->Reset();
    EXPECT_EQ(ring->GetFlags(), 2) << "Reset keeps blocked";
    EXPECT_FALSE(ring->IsActive());
    // Unblocking takes away the blocked flag only. Reset has forgotten that the lantern was
    // delivered, so the condition would have to be met again before the bell becomes active.
    ring->Unblock();
    EXPECT_FALSE(ring->IsActive()) << "its inputs were cleared";
}

TEST(EnvironmentBlock, RepeatsUntilLockedByItsInputs)
{
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands></action_block>
<action_block guid="X" id="douse" object="boat"><correct_commands><mark v="doused"/></correct_commands></action_block>
<environment_block guid="E" id="bell" object="bell">
  <unblock_inputs><i guid="L"/></unblock_inputs><block_inputs><i guid="X"/></block_inputs>
  <commands active_object=""><mark v="ding"/></commands>
</environment_block>
<or_block guid="O" id="heard"><inputs><i guid="E"/></inputs></or_block>)"));
    runner.Start();
    runner.Frame();
    // For an environment block 1 means locked, whereas for the action blocks it means done. It
    // goes back to 0 when the lantern completes and returns to 1 with the boat.
    EXPECT_EQ(runner.GetFlags("bell"), 1) << "locked until its unblockers complete";
    EXPECT_FALSE(runner.Click("bell"));
    runner.Click("lantern");
    EXPECT_EQ(runner.GetFlags("bell"), 0);
    Journal().clear();
    EXPECT_TRUE(runner.Click("bell"));
    // The block is not used up by a click, so the second one runs the same entry again and the
    // journal shows "ding" twice.
    EXPECT_TRUE(runner.Click("bell"));
    EXPECT_FALSE(runner.Click("bell", "knife")) << "no entry for the item";
    EXPECT_THAT(Journal(), ElementsAre("ding", "ding"));
    // Or block flags add up: 1 is done, 2 is blocked and 4 is seen, so 5 is done and seen. The
    // environment block notifies its listeners even though it is not completed for good.
    EXPECT_EQ(runner.GetFlags("heard"), 5) << "notified; done and seen";
    runner.Click("boat");
    EXPECT_EQ(runner.GetFlags("bell"), 1);
    EXPECT_FALSE(runner.Click("bell"));
}

TEST(AutoActionBlock, RunsAtStartAndWhenUnblocked)
{
    CQuestRunner runner(MakeQuest(R"(
<auto_action_block guid="A" id="dawn"><commands><mark v="dawn"/></commands></auto_action_block>
<auto_action_block guid="N" id="noon"><unblock_inputs><i guid="L"/></unblock_inputs>
  <commands><wait v="noon"/></commands></auto_action_block>
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands></action_block>)"));
    runner.Start();
    EXPECT_EQ(runner.GetFlags("dawn"), 0) << "nothing before the first update";
    runner.Frame();
    EXPECT_EQ(runner.GetFlags("dawn"), 1);
    EXPECT_EQ(runner.GetCaptures().size(), 1u);
    // The lantern's tree ends within the click and unblocks noon, whose tree starts before the
    // click returns. The count of running commands therefore does not come back to 0 in between,
    // which is why no capture is made yet.
    runner.Click("lantern");
    EXPECT_TRUE(runner.IsBusy()) << "noon runs";
    EXPECT_EQ(runner.GetCaptures().size(), 1u) << "no save while the auto action runs";
    CProbeJournal::Instance().Release("noon");
    runner.Frame();
    EXPECT_EQ(runner.GetFlags("noon"), 1);
    EXPECT_EQ(runner.GetCaptures().size(), 2u) << "one save for the two trees";
    EXPECT_THAT(Journal(), ElementsAre("dawn", "lit", "wait noon", "done noon"));
}

// The two phases last in different ways, so the test can look at the door in each: preopen stays
// until "creak" is released, postopen until 1000 units of frame time have passed.
const std::string kDoor = R"(
<scene_block guid="D" id="to_hall" object="door" scene="hall">
  <preopen_commands><wait v="creak"/></preopen_commands>
  <postopen_commands><sleep><argument time="1000"/></sleep></postopen_commands>
</scene_block>)";

TEST(SceneBlock, RunsItsPhasesAroundOpenScene)
{
    CQuestRunner runner(MakeQuest(kDoor + R"(<scene_block guid="W" id="walk" object="boat" scene="hall"/>)",
                                  R"(<scene_block guid="K" id="back" object="exit" scene="pier"/>)"));
    runner.Start();
    runner.Frame();
    auto* door = static_cast<CSceneBlock*>(runner.FindBlock("to_hall"));
    auto* scripts = door->GetSceneScripts();
    // The door and the boat both lead to the hall and both wait for a click. While the door runs
    // its phases it is taken off this list, and it comes back when it is Ready.
    EXPECT_EQ(scripts->GetActiveSceneBlocks().size(), 2u);
    EXPECT_TRUE(runner.Click("door"));
    EXPECT_EQ(door->GetFlags(), CSceneBlock::Preopen);
    EXPECT_EQ(scripts->GetActiveSceneBlocks().size(), 1u);
    // An update without the release must leave the door in its preopen phase.
    runner.Frame();
    EXPECT_TRUE(runner.IsBusy());
    CProbeJournal::Instance().Release("creak");
    runner.Frame();
    // One update carries the door from the end of its preopen tree through the scene change into
    // the postopen phase, so the hall is already shown while the door is still at work.
    EXPECT_EQ(door->GetFlags(), CSceneBlock::Postopen);
    EXPECT_EQ(runner.GetShownScene()->GetName(), "hall");
    EXPECT_EQ(runner.GetCaptures().size(), 1u) << "the preopen tree's end, the phase saved as it was";
    int elapsed = 0;
    // The limit of 2000 ends the loop if the level stays busy for good. With steps of 100 the
    // sleep takes about ten frames, and the range of 800 to 1100 checked below allows for the
    // frames at its edges.
    for (; runner.IsBusy() && elapsed < 2000; elapsed += 100)
    {
        EXPECT_FALSE(runner.Click("hall/exit")) << "ignored while busy";
        runner.Frame(100);
    }
    EXPECT_GE(elapsed, 800) << "the postopen second keeps the level busy";
    EXPECT_LE(elapsed, 1100);
    EXPECT_EQ(door->GetFlags(), CSceneBlock::Ready);
    EXPECT_EQ(scripts->GetActiveSceneBlocks().size(), 2u) << "listed again";
    EXPECT_EQ(runner.GetCaptures().size(), 2u);

    Journal().clear();
    // Neither of these blocks has a preopen or postopen tree, so each click goes through all
    // phases at once and no Frame is needed between them.
    EXPECT_TRUE(runner.Click("hall/exit"));
    EXPECT_TRUE(runner.Click("pier/boat"));
    EXPECT_THAT(Journal(), ElementsAre("open pier", "open hall")) << "without trees: in the click";
    EXPECT_EQ(runner.GetFlags("walk"), CSceneBlock::Ready);
}

TEST(SceneBlock, StaysOpeningWhenOpenSceneCannotBeMadeUntilClickedAgain)
{
    CQuestRunner runner(MakeQuest(R"(<scene_block guid="W" id="walk" object="boat" scene="hall"/>)"));
    // Replaces the factory of the command that changes the scene with one that returns null. It
    // must be in place before the click, which is what asks for the command.
    CCommandRegistry::Instance().Register(
        "open_scene", [](const CommandNodeView&, CScene*, CGameContext*) { return std::unique_ptr<CCommandBase>(); });
    runner.Start();
    runner.Frame();
    EXPECT_TRUE(runner.Click("boat"));
    EXPECT_EQ(runner.GetFlags("walk"), CSceneBlock::Opening);
    EXPECT_FALSE(runner.IsBusy());
    // The block is neither Ready nor busy, so it is missing from the list of active scene blocks,
    // yet the click below must still reach it. Otherwise the way to the hall would be lost.
    EXPECT_TRUE(static_cast<CSceneBlock*>(runner.FindBlock("walk"))->GetSceneScripts()->GetActiveSceneBlocks().empty());
    EXPECT_TRUE(runner.Click("boat")) << "a further click starts again";
}

TEST(SceneBlock, IsListedAgainWhenItsPreopenTreeCannotBeMade)
{
    CQuestRunner runner(MakeQuest(R"(<scene_block guid="D" id="to_hall" object="door" scene="hall">
  <preopen_commands><nothing/></preopen_commands></scene_block>)"));
    runner.Start();
    runner.Frame();
    auto* door = static_cast<CSceneBlock*>(runner.FindBlock("to_hall"));
    CLogCapture log;
    EXPECT_TRUE(runner.Click("door"));
    EXPECT_TRUE(log.Contains("Command is not registered: 'nothing'"));
    // Failing before the scene change takes the block back to Ready and onto the list, unlike a
    // failure of open_scene itself, which leaves it at Opening.
    EXPECT_EQ(door->GetFlags(), CSceneBlock::Ready);
    EXPECT_FALSE(runner.IsBusy());
    EXPECT_EQ(runner.GetShownScene()->GetName(), "pier");
    EXPECT_THAT(door->GetSceneScripts()->GetActiveSceneBlocks(), ElementsAre(door)) << "listed again";
    EXPECT_TRUE(runner.Click("door")) << "and clicked again";
}

TEST(SceneEventBlock, RunsOnItsEventAndRepeatsWithoutATree)
{
    CQuestRunner runner(MakeQuest(R"(<scene_block guid="D" id="to_hall" object="door" scene="hall"/>)",
                                  R"(
<scene_event_block guid="O" id="light_hall" event="open"><commands><mark v="hall lit"/></commands></scene_event_block>
<scene_event_block guid="C" id="left_hall" event="close"><commands><mark v="hall left"/></commands></scene_event_block>
<scene_event_block guid="T" id="echo" event="open"/>
<or_block guid="Y" id="echoed"><inputs><i guid="T"/></inputs></or_block>
<scene_block guid="K" id="back" object="exit" scene="pier"/>)"));
    // With this on, the entry into the hall is reported twice, so "hall lit" appearing once shows
    // that the block does not run again after it is done.
    runner.SetDoubledSceneChanges(true);
    runner.Start();
    runner.Frame();
    EXPECT_TRUE(runner.Click("door"));
    EXPECT_THAT(Journal(), ElementsAre("open hall", "hall lit")) << "the second entry finds it done";
    EXPECT_EQ(runner.GetFlags("light_hall"), 1);
    EXPECT_EQ(runner.GetFlags("left_hall"), 0) << "not when entering";
    // An event block without commands has nothing to complete, so it stays at 0 and can react to
    // each opening. It still notifies its listeners, as the or block's 5 shows.
    EXPECT_EQ(runner.GetFlags("echo"), 0) << "never done";
    EXPECT_EQ(runner.GetFlags("echoed"), 5);
    EXPECT_EQ(runner.GetCaptures().size(), 1u) << "one save per return to 0";
    EXPECT_TRUE(runner.Click("exit"));
    // The journal is not cleared between the two clicks, so the list holds both. "hall left"
    // follows "open pier": the close tree writes after the scene change is journaled.
    EXPECT_THAT(Journal(), ElementsAre("open hall", "hall lit", "open pier", "hall left"));
    EXPECT_EQ(runner.GetFlags("left_hall"), 1);
    EXPECT_EQ(runner.GetCaptures().size(), 2u);
}

TEST(GroupBlock, HoldsItsMembersInLevelOrderUntilUnblocked)
{
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands></action_block>
<action_block guid="b" id="ring" object="bell"><correct_commands><mark v="ring"/></correct_commands></action_block>
<action_block guid="a" id="row" object="boat"><correct_commands><mark v="row"/></correct_commands></action_block>
<or_block guid="O" id="either"><inputs><i guid="L"/></inputs></or_block>
<group guid="G" id="after_light"><unblock_inputs><i guid="L"/></unblock_inputs>
  <column><i guid="a"/><i guid="b"/><i guid="O"/></column></group>)"));
    // Members are found and held when the quest is loaded, so the group can be examined before
    // Start.
    auto* group = static_cast<CGroupBlock*>(runner.FindBlock("after_light"));
    ASSERT_EQ(group->GetMembers().size(), 3u);
    // The column lists a, b, O, but the scripts define b, then a, then the or block, and the
    // members follow the scripts.
    EXPECT_EQ(group->GetMembers()[0]->GetName(), "ring") << "level order, not list order";
    EXPECT_EQ(group->GetMembers()[1]->GetName(), "row");
    // 1 means that the group still holds its members, and 0 below that it has let them go.
    EXPECT_EQ(group->GetFlags(), 1);
    runner.Start();
    runner.Frame();
    EXPECT_FALSE(runner.Click("bell"));
    // The lantern is an input of both the or block and the group. The or block hears of it first,
    // while still blocked, and must keep that until the group releases it in the same click.
    EXPECT_TRUE(runner.Click("lantern"));
    EXPECT_EQ(group->GetFlags(), 0);
    EXPECT_EQ(runner.GetFlags("either"), 5) << "seen while blocked, fired on unblock";
    EXPECT_TRUE(runner.Click("bell"));
}

TEST(OrBlock, ResetClearsDoneAndSeenButStaysBlocked)
{
    // The cycle holds the or block blocked until the bell rings, and re-arms it when the boat is rowed.
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands></action_block>
<action_block guid="X" id="tie" object="rope"><correct_commands><mark v="tied"/></correct_commands></action_block>
<action_block guid="B" id="row" object="boat"><correct_commands><mark v="row"/></correct_commands></action_block>
<action_block guid="R" id="ring" object="bell"><correct_commands><mark v="ring"/></correct_commands></action_block>
<or_block guid="O" id="either"><inputs><i guid="L"/><i guid="X"/></inputs></or_block>
<cycle guid="C" id="held"><unblock_inputs><i guid="R"/></unblock_inputs><loop_blocks><i guid="B"/></loop_blocks>
  <column><i guid="O"/></column></cycle>)"));
    runner.Start();
    runner.Frame();
    // 2 is blocked alone, since the cycle holds its member until the bell rings.
    EXPECT_EQ(runner.GetFlags("either"), 2);
    EXPECT_TRUE(runner.Click("lantern"));
    EXPECT_EQ(runner.GetFlags("either"), 6) << "seen, but blocked";
    // The boat is the cycle's loop input, so completing it resets the member: 6 loses the seen bit
    // 4 and keeps the blocked bit 2.
    EXPECT_TRUE(runner.Click("boat"));
    EXPECT_EQ(runner.GetFlags("either"), 2) << "re-armed and still blocked";
    // The rope serves as the second input because the lantern's block is done and cannot be
    // clicked again.
    EXPECT_TRUE(runner.Click("rope"));
    EXPECT_EQ(runner.GetFlags("either"), 6) << "a new input does not fire it";
    // Releasing the cycle takes 2 away from 6, and the remembered input then fires the or block,
    // which adds 1 and gives 5.
    EXPECT_TRUE(runner.Click("bell"));
    EXPECT_EQ(runner.GetFlags("either"), 5) << "fired on unblock";
}

TEST(CycleBlock, RearmsItsMembersWhenItsLastMemberCompletes)
{
    // The boat is unblocked by the cycle itself and each further block needs the one before it.
    // The cycle has no unblockers, so it must let the boat go at the start and again after each
    // re-arming.
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="1" id="red" object="boat"><unblock_inputs><i guid="C"/></unblock_inputs>
  <correct_commands><mark v="red"/></correct_commands></action_block>
<action_block guid="2" id="green" object="rope"><condition_inputs><i guid="1"/></condition_inputs>
  <correct_commands><mark v="green"/></correct_commands></action_block>
<action_block guid="3" id="blue" object="bell"><condition_inputs><i guid="2"/></condition_inputs>
  <correct_commands><mark v="blue"/></correct_commands></action_block>
<cycle guid="C" id="buoys"><loop_blocks><i guid="3"/></loop_blocks>
  <column><i guid="1"/><i guid="2"/><i guid="3"/></column></cycle>)"));
    runner.Start();
    runner.Frame();
    for (int round = 0; round < 2; ++round)
    {
        // In the second round this also shows that the reset cleared the stored condition: the
        // boat's completion in the first round must not count for the rope any more.
        EXPECT_FALSE(runner.Click("rope")) << "out of order";
        EXPECT_TRUE(runner.Click("boat"));
        EXPECT_TRUE(runner.Click("rope"));
        EXPECT_EQ(runner.GetFlags("green"), 1);
        // The bell completes the loop inputs, and the members are reset within this click. That is
        // why the bell's own block reads 0 below and not 1.
        EXPECT_TRUE(runner.Click("bell"));
        EXPECT_EQ(runner.GetFlags("red"), 0) << "re-armed, round " << round;
        EXPECT_EQ(runner.GetFlags("blue"), 0);
    }
}

TEST(CycleBlock, EndsWhenAMemberCompletesWithinItsReset)
{
    // The instant auto action completes the loop inputs again while the cycle re-arms it.
    CQuestRunner runner(MakeQuest(R"(
<auto_action_block guid="A" id="tick"><commands><mark v="tick"/></commands></auto_action_block>
<cycle guid="C" id="clock"><loop_blocks><i guid="A"/></loop_blocks><column><i guid="A"/></column></cycle>)"));
    runner.Start();
    runner.Frame();
    // The first run completes the loop, the cycle resets the block, and the block runs again at
    // once. That second completion falls inside the reset and must not start another, so there are
    // two entries and the block ends as done.
    EXPECT_THAT(Journal(), ElementsAre("tick", "tick"));
    EXPECT_EQ(runner.GetFlags("tick"), 1);
    EXPECT_FALSE(runner.IsBusy());
}

TEST(CycleBlock, AmongItsOwnUnblockersNotifiesItselfOnce)
{
    // Each notification of itself completes its unblockers again.
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="1" id="red" object="boat"><correct_commands><mark v="red"/></correct_commands></action_block>
<cycle guid="C" id="self"><unblock_inputs><i guid="C"/></unblock_inputs><column><i guid="1"/></column></cycle>)"));
    runner.Start();
    runner.Frame();
    CBlockBase& cycle = *runner.FindBlock("self");
    EXPECT_EQ(cycle.GetFlags(), 1) << "its members held";
    // The only listener is the cycle itself, so each notification it sends comes straight back to
    // it as an input.
    ASSERT_EQ(cycle.GetListeners().size(), 1u);
    // The first input has to come by hand, because the cycle is its own only unblocker and nothing
    // else could release it. The call must return with the cycle open instead of recursing without
    // end.
    cycle.OnInput(cycle, false);
    EXPECT_EQ(cycle.GetFlags(), 0);
    EXPECT_TRUE(runner.Click("boat"));
}

// The result holds views, not copies of the names, so use it only while the blocks exist.
std::vector<std::string_view> NamesOf(const std::vector<CBlockBase*>& blocks)
{
    std::vector<std::string_view> names;
    for (const CBlockBase* block : blocks)
        names.push_back(block->GetName());
    return names;
}

TEST(ScriptWiring, ListenersAndMembersFollowLevelOrderAcrossScenes)
{
    // Level order: light, twice, self, auto_a, either (pier), late, twin, env, safe, grp (hall). "twin" shares the
    // guid of "auto_a".
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="L" id="light" object="lantern"/>
<action_block guid="T" id="twice" object="boat"><condition_inputs><i guid="L"/><i guid="L"/></condition_inputs>
  <unblock_inputs><i guid="L"/></unblock_inputs></action_block>
<action_block guid="S" id="self" object="bell"><unblock_inputs><i guid="S"/></unblock_inputs></action_block>
<auto_action_block guid="A" id="auto_a"/>
<or_block guid="O" id="either"><inputs><i guid="A"/><i guid="L"/></inputs></or_block>)",
                                  R"(
<group guid="G" id="grp"><unblock_inputs><i guid="L"/></unblock_inputs>
  <column><i guid="A"/><i guid="W"/><i guid="A"/></column></group>
<minigame_block guid="M" id="safe" minigame="kit"><condition_inputs><i guid="S"/></condition_inputs></minigame_block>
<environment_block guid="E" id="env" object="exit"><block_inputs><i guid="A"/></block_inputs></environment_block>
<action_block guid="W" id="late" object="exit"><condition_inputs><i guid="L"/></condition_inputs></action_block>
<action_block guid="A" id="twin" object="exit"/>)"));
    const std::vector<CBlockBase*>& blocks = runner.GetScripts()->GetBlocks();
    // The hall's scripts are written as group, minigame, environment, then the two action blocks,
    // yet the level lists the action blocks first and the group last. The order within a scene
    // thus goes by kind of block, then by place in the text.
    ASSERT_THAT(NamesOf(blocks),
                ElementsAre("light", "twice", "self", "auto_a", "either", "late", "twin", "env", "safe", "grp"));

    using Names = std::vector<std::string_view>;
    // "twice" names the lantern three times, twice as a condition and once as an unblocker, but is
    // listed as a listener once.
    EXPECT_EQ(NamesOf(runner.FindBlock("light")->GetListeners()), (Names{"twice", "either", "late", "grp"}));
    EXPECT_EQ(NamesOf(runner.FindBlock("self")->GetListeners()), (Names{"self", "safe"}));
    EXPECT_EQ(NamesOf(runner.FindBlock("auto_a")->GetListeners()), (Names{"either", "env"}));
    // "twin" has the same guid as "auto_a", so an input naming A refers to both, and the two have
    // the same listeners. The group is not among them, as it names A as a member and not as an
    // input.
    EXPECT_EQ(NamesOf(runner.FindBlock("twin")->GetListeners()), (Names{"either", "env"}));
    // Unlike listeners, members are not merged. A stands twice in the column and names two blocks,
    // so both appear twice, and W adds "late" between them by level order.
    EXPECT_EQ(NamesOf(static_cast<CGroupBlock*>(runner.FindBlock("grp"))->GetMembers()),
              (Names{"auto_a", "auto_a", "late", "twin", "twin"}));
    // Checks the lists against the plain definition by asking every block about every other and
    // itself. Walking the blocks in level order gives the expected lists the same order, with each
    // listener once.
    for (const CBlockBase* block : blocks)
    {
        std::vector<CBlockBase*> expected;
        for (CBlockBase* listener : blocks)
        {
            if (listener->IsInput(*block))
                expected.push_back(listener);
        }
        EXPECT_EQ(block->GetListeners(), expected) << block->GetName();
    }
}

// The lantern unblocks the safe and the boat is only a condition of it. The condition does not
// delay the making of the minigame, which can ask whether it is met. The bell waits for the safe
// to be done.
const std::string kSafe = R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands></action_block>
<action_block guid="X" id="again" object="boat"><correct_commands><mark v="again"/></correct_commands></action_block>
<minigame_block guid="M" id="safe" minigame="kit"><unblock_inputs><i guid="L"/></unblock_inputs>
  <condition_inputs><i guid="X"/></condition_inputs>
  <arguments><a key="code" value="1234"/></arguments></minigame_block>
<action_block guid="Z" id="open_safe" object="bell"><condition_inputs><i guid="M"/></condition_inputs>
  <correct_commands><mark v="opened"/></correct_commands></action_block>)";

TEST(MinigameBlock, MakesOneMinigameCountsTheSolvingAndCompletesInTheNextUpdate)
{
    CQuestRunner runner(MakeQuest(kSafe));
    runner.Start();
    runner.Frame();
    EXPECT_EQ(runner.GetMinigamesMade(), 0);
    runner.Click("lantern");
    ASSERT_EQ(runner.GetMinigamesMade(), 1);
    auto* block = static_cast<CMinigameBlock*>(runner.FindBlock("safe"));
    // Do not use this reference after the Frame below, where the finished minigame is let go.
    nf::test::CKitMinigame& minigame = *runner.GetMinigames()[0];
    EXPECT_EQ(minigame.InitCount, 1);
    EXPECT_EQ(minigame.GetArgument("code"), "1234");
    EXPECT_TRUE(minigame.IsInMainScene());
    EXPECT_FALSE(minigame.AreConditionsMet());
    EXPECT_EQ(block->GetSceneScripts()->GetActiveMinigameCount(), 1);

    // Three more ways to set the block going while its minigame exists: a repeated unblocker,
    // Unblock and Start. None may make another minigame.
    block->OnInput(*runner.FindBlock("light"), false);
    block->Unblock();
    block->Start();
    EXPECT_EQ(runner.GetMinigamesMade(), 1) << "no second minigame";

    // Read just before solving, because the lantern's click has already made captures of its own.
    const size_t saves = runner.GetCaptures().size();
    minigame.Complete();
    minigame.Complete();
    // 4 is solved but not yet done. Until the next update adds 1, the solving counts as a running
    // command and keeps clicks out.
    EXPECT_EQ(block->GetFlags(), 4);
    EXPECT_TRUE(runner.IsBusy());
    EXPECT_FALSE(runner.Click("boat")) << "busy";
    runner.Frame();
    EXPECT_EQ(block->GetFlags(), 5);
    // Had the second Complete been counted too, one command would still be running here and the
    // level would stay busy.
    EXPECT_FALSE(runner.IsBusy()) << "the second Complete was ignored";
    EXPECT_EQ(runner.GetCaptures().size(), saves + 1);
    EXPECT_TRUE(runner.GetMinigames().empty()) << "the capture let go of the finished minigame";
    EXPECT_EQ(block->GetMinigame(), nullptr);
    EXPECT_EQ(block->GetSceneScripts()->GetActiveMinigameCount(), 0);
    EXPECT_TRUE(static_cast<CActionBlock*>(runner.FindBlock("open_safe"))->IsActive());
}

TEST(MinigameBlock, IsInTheMainSceneOnlyOutsideAMiniscene)
{
    std::string quest = MakeQuest(R"(<minigame_block guid="M" id="safe" minigame="kit"/>)",
                                  R"(<minigame_block guid="N" id="box" minigame="kit"/>)");
    const std::string hall = R"(<scene id="hall" guid="H" )";
    const size_t at = quest.find(hall);
    ASSERT_NE(at, std::string::npos);
    // Puts the flag right after the guid attribute. The searched text ends in a space and the
    // inserted one does too, so the attributes stay separated.
    quest.insert(at + hall.size(), R"(flags="2" )");
    CQuestRunner runner(quest);
    // The minigames are made by hand and only attached to their blocks, as the runner is not
    // started. Declared after the runner, they are destroyed before it and its blocks.
    nf::test::CKitMinigame inPier;
    inPier.SetBlock(static_cast<CMinigameBlock*>(runner.FindBlock("safe")));
    nf::test::CKitMinigame inHall;
    inHall.SetBlock(static_cast<CMinigameBlock*>(runner.FindBlock("box")));
    ASSERT_NE(inPier.GetScene(), nullptr);
    ASSERT_NE(inHall.GetScene(), nullptr);
    ASSERT_TRUE(inHall.GetScene()->HasFlag(SceneMini));
    EXPECT_TRUE(inPier.IsInMainScene());
    EXPECT_FALSE(inHall.IsInMainScene()) << "a miniscene";
    EXPECT_FALSE(nf::test::CKitMinigame().IsInMainScene()) << "no block";
}

TEST(MinigameBlock, SkipsAndReportsAnUnregisteredName)
{
    CQuestRunner runner(MakeQuest(kSafe));
    runner.Start();
    runner.Frame();
    runner.Click("lantern");
    // Executing the block stands in for solving: nobody calls Complete on the minigame, yet after
    // the next update the flags are 5, solved and done.
    runner.FindBlock("safe")->Execute();
    runner.Frame();
    EXPECT_EQ(runner.GetFlags("safe"), 5);

    std::string renamed = kSafe;
    // 14 is the length of the replaced text, the attribute name with its equals sign and quoted
    // value. The quotes keep the search from stopping at the tag name.
    renamed.replace(renamed.find("minigame=\"kit\""), 14, "minigame=\"box\"");
    CQuestRunner other(MakeQuest(renamed));
    other.Start();
    other.Frame();
    CLogCapture log;
    other.Click("lantern");
    EXPECT_TRUE(log.Contains("Minigame is not registered: 'box'"));
    auto* block = static_cast<CMinigameBlock*>(other.FindBlock("safe"));
    EXPECT_EQ(block->GetSceneScripts()->GetActiveMinigameCount(), 1) << "listed without a minigame";
    // The block can be skipped even without a minigame, so an unknown name does not stop the quest
    // from going on.
    block->Execute();
    other.Frame();
    EXPECT_EQ(block->GetFlags(), 5);
}

TEST(MinigameRegistry, ReplacesSetsTheBlockFirstAndKeepsANullFactoryQuiet)
{
    CMinigameRegistry& registry = CMinigameRegistry::Instance();
    // Static, so that the callback can write to it without capturing anything.
    static CMinigameBlock* seen = nullptr;
    // A factory that returns null on purpose differs from a name that is not registered: Create
    // passes the null on and logs no message.
    registry.Register("quiet", [](std::string_view) { return static_cast<CMinigameBase*>(nullptr); });
    // The callback uses the minigame it is given, so Create must not call it when the factory
    // returned null, as in the first call below.
    registry.SetCreationCallback([](std::string_view, CMinigameBase* minigame, void*) { seen = minigame->GetBlock(); },
                                 nullptr);
    CLogCapture log;
    EXPECT_EQ(registry.Create(nullptr, "quiet"), nullptr);
    EXPECT_EQ(log.Count("[message]"), 0);
    registry.Register("quiet", [](std::string_view) -> CMinigameBase* { return new nf::test::CKitMinigame(); });
    // Only the value of this pointer matters: it is stored as the block and compared, and there is
    // no block at that address.
    auto* fake = reinterpret_cast<CMinigameBlock*>(0x10);
    std::unique_ptr<CMinigameBase> made(registry.Create(fake, "quiet"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(seen, fake) << "SetBlock before the callback";
    // Takes the made-up block away before the minigame is destroyed at the end of the test.
    made->SetBlock(nullptr);
    // The registry outlives the test, so the callback and the name are taken back here. Tests that
    // run later would otherwise still reach them.
    registry.SetCreationCallback(nullptr, nullptr);
    registry.Unregister("quiet");
}

TEST(ScriptState, ReloadReplaysDoneBlocksWithoutRunningAnything)
{
    // The safe's scripts are taken from their second block on, because the action scripts already
    // define the lantern's block with the same guid and id.
    CQuestRunner runner(MakeQuest(kActions + kSafe.substr(kSafe.find("<action_block guid=\"X\""))));
    runner.Start();
    runner.Frame();
    runner.Click("lantern");
    runner.Click("boat");
    ASSERT_EQ(runner.GetMinigamesMade(), 1);
    Journal().clear();
    ASSERT_TRUE(runner.Reload());
    EXPECT_TRUE(Journal().empty()) << "nothing ran";
    // The count runs on across the reload: one minigame from the click on the lantern and one for
    // the loaded state, in which the safe is unblocked but unsolved.
    EXPECT_EQ(runner.GetMinigamesMade(), 2) << "a running minigame is made anew";
    EXPECT_EQ(runner.GetMinigames().back()->InitCount, 1);
    EXPECT_EQ(runner.GetFlags("safe"), 0);
    EXPECT_EQ(runner.GetFlags("light"), 1);
    // The condition is not lost with the reload: the lantern's done state is handed to its
    // listeners again, without running its tree.
    EXPECT_TRUE(static_cast<CActionBlock*>(runner.FindBlock("cut_rope"))->IsActive()) << "its condition refilled";
    EXPECT_FALSE(runner.IsBusy());
}

/// Sets the flags byte that follows the block's guid in a saved state; false when the guid is not there.
bool PatchSavedFlags(std::vector<uint8_t>& bytes, const CBlockBase& block, uint8_t flags)
{
    bool patched = false;
    // A record needs 8 bytes of guid and 1 of flags. Adding 9 to the index, instead of taking 9
    // from the size, keeps the test right for fewer than 9 bytes, where the unsigned subtraction
    // would wrap. With exactly 9 bytes only index 0 is tried.
    for (size_t index = 0; index + 9 <= bytes.size(); ++index)
    {
        // The state is not parsed, so the guid is looked for at every byte offset and each match
        // is patched, not just the first.
        if (nf::LoadLE<uint64_t>(&bytes[index]) == block.GetGuid())
        {
            bytes[index + 8] = flags;
            patched = true;
        }
    }
    return patched;
}

TEST(ScriptState, ALoadedAutoActionRunsAtStartOnlyWhenNotDone)
{
    CQuestRunner runner(MakeQuest(R"(
<action_block guid="L" id="light" object="lantern"><correct_commands><mark v="lit"/></correct_commands></action_block>
<auto_action_block guid="A" id="dawn"><commands><mark v="dawn"/></commands></auto_action_block>
<auto_action_block guid="N" id="noon"><unblock_inputs><i guid="L"/></unblock_inputs>
  <commands><mark v="noon"/></commands></auto_action_block>)"));
    runner.Start();
    runner.Frame();
    ASSERT_TRUE(runner.Click("lantern"));
    ASSERT_THAT(Journal(), ElementsAre("dawn", "lit", "noon"));
    // Captured while both auto actions are done. The bytes are kept for the second reload, where
    // only noon's flags are changed.
    std::vector<uint8_t> bytes = runner.Capture();
    Journal().clear();

    // The lantern's done state replays into noon's unblockers while loading; both are done, so neither runs.
    ASSERT_TRUE(runner.Reload());
    runner.Frame();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(runner.GetFlags("dawn"), 1);
    EXPECT_EQ(runner.GetFlags("noon"), 1);

    // Saved as not done, noon finds its unblockers complete at the start after the load and runs.
    ASSERT_TRUE(PatchSavedFlags(bytes, *runner.FindBlock("noon"), 0));
    ASSERT_TRUE(runner.Reload(bytes));
    // The journal is checked without a Frame in between, so noon has run by the time Reload
    // returns. "dawn" and "lit" are missing because their blocks were loaded as done.
    EXPECT_THAT(Journal(), ElementsAre("noon"));
    EXPECT_EQ(runner.GetFlags("noon"), 1);
}

TEST(ScriptState, LoadsSolvedNotDoneWithoutEndingACommandNeverBegun)
{
    CQuestRunner runner(MakeQuest(kSafe));
    runner.Start();
    runner.Frame();
    std::vector<uint8_t> bytes = runner.Capture();
    // 4 is the state between the solving of a minigame and the update that completes it. In a
    // normal run a command is counted as begun by then, but after a load there is none.
    ASSERT_TRUE(PatchSavedFlags(bytes, *runner.FindBlock("safe"), 4));
    ASSERT_TRUE(runner.GetLevel().LoadState(bytes.data(), static_cast<uint32_t>(bytes.size())));
    CLogCapture log;
    runner.Frame();
    // The update completes the block and reports the end of a command. The count must stay at 0
    // instead of falling to -1, and the mismatch goes to the log.
    EXPECT_EQ(runner.GetScripts()->GetRunningCommandCount(), 0);
    EXPECT_TRUE(log.Contains("a command ended while none was running"));
}

} // namespace
} // namespace qe
