// Scene objects that a minigame's scene lacks: each is logged, and none makes a puzzle solvable that the objects
// present cannot solve, or blocks one that they can.

#include "game/minigames/ClockMinigame.h"
#include "game/minigames/Minigames.h"
#include "game/minigames/PierParcelGame.h"
#include "game/minigames/PortraitGame.h"
#include "game/minigames/StonesGame.h"
#include "game/play/GameMinigames.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;
using Missing = std::set<std::string>;

/// Names of the objects left out of a scene; a group's child as "group/child".
struct CQuestWithout
{
    // Both members are references, so an instance must not outlive the quest and the set it was
    // made from; the builders keep it as a local beside the quest.
    CMinigameQuest& Quest;
    const Missing& Lacks;
    bool Has(const std::string& name) const { return !Lacks.contains(name); }
};

/// What the log says of a missing name of `Missing`.
std::string MissingLine(const std::string& name)
{
    // A slash marks a group's child: "buttom_small/02" gives "has no object '02' in the group
    // 'buttom_small'.", while "hour" takes the short form. The text must match the log's wording
    // to the letter.
    const size_t slash = name.find('/');
    if (slash == std::string::npos)
        return "has no object '" + name + "'.";
    return "has no object '" + name.substr(slash + 1) + "' in the group '" + name.substr(0, slash) + "'.";
}

// Screen position of a cell, counted from 1 and laid out five to a row at 110 px. Cell 7 gives
// column 6 % 5 = 1 and row 6 / 5 = 1, so (410, 260). The quest and the clicks both use it, which
// keeps them in step.
nf::Point CellPoint(int cell)
{
    return {300 + 110 * ((cell - 1) % 5), 150 + 110 * ((cell - 1) / 5)};
}

// Builds the signs and stones except those in `lacks`. A stone's number is also the cell it starts
// in.
CMinigameQuest StonesQuest(const Missing& lacks)
{
    CMinigameQuest quest;
    const CQuestWithout with{quest, lacks};
    int row = 0;
    for (const char* sign : {"sign_white", "sign_yellow", "sign_black"})
    {
        if (with.Has(sign))
            quest.Image(sign, {100, 150.0f + 110 * static_cast<float>(row)}, {60, 60}, 0xFFFFFFFF);
        // Counts a missing sign too, so the others keep their places: without "sign_white",
        // "sign_yellow" still lies at y = 260.
        ++row;
    }
    for (int stone = 1; stone <= CStonesGame::kCells; ++stone)
    {
        const std::string name = "stone_" + std::to_string(stone);
        // The cell kEmpty gets no stone by design, so it is no missing object and is not part of
        // `lacks`.
        if (stone != CStonesGame::kEmpty && with.Has(name))
            quest.Image(name, nf::Vector2(CellPoint(stone)), {100, 100}, 0xFF605040 + 0x040404u * stone);
    }
    return quest.Minigame("minigame_stones", {{"move_duration", "200"}, {"fade_duration", "300"}});
}

/// The stones' 32 slides that bring stones 5, 23 and 7 to their goals; a stone that cannot move is passed over.
void SolveStones(CMinigameHarness& harness)
{
    auto* game = dynamic_cast<CStonesGame*>(harness.FindMinigame("minigame_stones"));
    // A failed ASSERT leaves just this helper, not the calling test, which still goes on to
    // compare the complete count.
    ASSERT_NE(game, nullptr);
    for (const int cell : {11, 10, 5,  6,  11, 10, 15, 16, 11, 12, 17, 16, 21, 22, 23, 18,
                           17, 22, 23, 18, 13, 12, 17, 16, 11, 12, 7,  6,  11, 10, 5,  6})
    {
        // The click's result is not checked, since in the case without "stone_7" some clicks may
        // move nothing.
        harness.Click(CellPoint(cell));
        // Waits for state 0 or 4 before the next click, so that a slide has ended before another
        // is asked for. The last slide may end in the solved sequence instead of state 0.
        ASSERT_TRUE(harness.RunUntil([game] { return game->GetState() == 0 || game->GetState() == 4; }, 200));
    }
    harness.Step(3);
}

// Centre of the area "right" in screen coordinates: 400 + 60 / 2 = 430 within the miniscene, moved
// by the miniscene's offset of (256, 103).
constexpr nf::Point kClockRight{256 + 430, 103 + 430};

// Builds the clock in a miniscene, so the positions here are relative to it, unlike those of the
// other quests.
CMinigameQuest ClockQuest(const Missing& lacks)
{
    CMinigameQuest quest(/*miniscene=*/true);
    const CQuestWithout with{quest, lacks};
    if (with.Has("hour"))
        quest.Image("hour", {256, 256}, {10, 120});
    if (with.Has("minute"))
        quest.Image("minute", {256, 256}, {6, 180});
    // The two click areas are built in every case: without the hands the clock can still be
    // turned, which is what its cases check.
    quest.Area("right", {400, 400, 60, 60}).Area("left", {50, 400, 60, 60});
    return quest.Minigame("minigame_clock");
}

/// Seventeen turns forward: 3:25.
void SolveClock(CMinigameHarness& harness)
{
    auto* clock = dynamic_cast<CClockMinigame*>(harness.FindMinigame("minigame_clock"));
    ASSERT_NE(clock, nullptr);
    for (int turn = 0; turn < 17; ++turn)
    {
        ASSERT_TRUE(harness.Click(kClockRight));
        // State 1 is a turn in progress. Waiting for its end makes each of the seventeen clicks
        // count as a turn of its own.
        ASSERT_TRUE(harness.RunUntil([clock] { return clock->GetState() != 1; }, 100));
    }
    harness.Step(3);
}

// Takes a slot number from 1, as the scene's names do, while the table of positions starts at 0.
nf::Point SlotPoint(int slot)
{
    const nf::Vector2 at = CPierParcelGame::kSlotPositions[slot - 1];
    return {static_cast<int>(at.X), static_cast<int>(at.Y)};
}

// Scene names carry two digits: ("slot_", 3) gives "slot_03" and ("", 2) gives "02". snprintf cuts
// a text longer than 31 characters instead of overrunning the buffer.
std::string TwoDigits(const char* prefix, int number)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%s%02d", prefix, number);
    return text;
}

/// Caps 1 to 4 start in slots 1 to 4; lock 1 wants caps 1 and 2 in slots 9 and 10, lock 2 caps 3 and 4 in 11 and 12.
CMinigameQuest ParcelQuest(const Missing& lacks)
{
    CMinigameQuest quest;
    const CQuestWithout with{quest, lacks};
    for (int slot = 1; slot <= 12; ++slot)
    {
        const nf::Point at = SlotPoint(slot);
        // The area is 80 px square and centred on the slot's position, so a click at SlotPoint
        // hits it.
        if (with.Has(TwoDigits("slot_", slot)))
            quest.Area(TwoDigits("slot_", slot), {at.X - 40, at.Y - 40, 80, 80});
    }
    // Images added up to EndGroup become children of the group, hence the "buttom_small/" prefix
    // in the names to leave out.
    quest.BeginGroup("buttom_small");
    for (int cap = 1; cap <= 4; ++cap)
    {
        if (with.Has("buttom_small/" + TwoDigits("", cap)))
            quest.Image(TwoDigits("", cap), {150.0f + 100 * static_cast<float>(cap - 1), 140}, {50, 50}, 0xFFFF8000);
    }
    quest.EndGroup();
    // A name given twice lists two values: lock 1 gets slots 9 and 10. The arguments must
    // therefore keep duplicates and could not be a plain map. The times of 100 ms keep the waits
    // short.
    return quest.Minigame("minigame_pier_parcel", {{"slots_count", "12"},
                                                   {"caps_count", "4"},
                                                   {"locks_count", "2"},
                                                   {"slot_for_lock_1", "9"},
                                                   {"slot_for_lock_1", "10"},
                                                   {"cap_for_lock_1", "1"},
                                                   {"cap_for_lock_1", "2"},
                                                   {"slot_for_lock_2", "11"},
                                                   {"slot_for_lock_2", "12"},
                                                   {"cap_for_lock_2", "3"},
                                                   {"cap_for_lock_2", "4"},
                                                   {"lock_open_time", "100"},
                                                   {"lock_anim_time", "100"},
                                                   {"final_effect_time", "100"}});
}

/// Each cap from its start slot into its lock's slot, every move played out.
void SolveParcel(CMinigameHarness& harness)
{
    auto* parcel = dynamic_cast<CPierParcelGame*>(harness.FindMinigame("minigame_pier_parcel"));
    ASSERT_NE(parcel, nullptr);
    for (const auto& [from, to] : {std::pair{1, 9}, {2, 10}, {3, 11}, {4, 12}})
    {
        harness.Click(SlotPoint(from));
        harness.Click(SlotPoint(to));
        // After the last move the game may go straight on to its solved state without resting in
        // state 0, so either ends the wait.
        ASSERT_TRUE(harness.RunUntil([parcel] { return parcel->GetState() == 0 || parcel->IsSolved(); }, 500));
    }
    // The result is dropped on purpose: in the case that cannot be solved the wait simply runs
    // out, and the test then compares the count.
    harness.RunUntil([&harness] { return harness.GetCompleteCount() > 0; }, 100);
}

// Fragments count from 0: fragment 2 starts at (360, 700). The 140 px between neighbours is more
// than the 100 px within which a click picks a fragment up.
nf::Point FragmentStart(int fragment)
{
    return {80 + 140 * fragment, 700};
}

CMinigameQuest PortraitQuest(const Missing& lacks)
{
    CMinigameQuest quest;
    const CQuestWithout with{quest, lacks};
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
    {
        const std::string group = "fragment_" + std::to_string(fragment);
        const nf::Vector2 at(FragmentStart(fragment));
        // The group is built even when a child is left out, so the log line to expect names the
        // child within its group.
        quest.BeginGroup(group);
        if (with.Has(group + "/object"))
            quest.Image("object", at, {90, 90}, 0xFF808080);
        // Object flag 2 hides the image in the scene; the game itself makes it visible.
        if (with.Has(group + "/effect"))
            quest.Image("effect", at, {110, 110}, 0x80FFFFA0, /*objectFlags=*/2);
        quest.EndGroup();
    }
    return quest.Minigame("minigame_portrait", {{"shine_duration", "100"}, {"final_shine_duration", "100"}});
}

/// Every fragment that a click at its start picks up goes onto its target.
void SolvePortrait(CMinigameHarness& harness)
{
    auto* portrait = dynamic_cast<CPortraitGame*>(harness.FindMinigame("minigame_portrait"));
    ASSERT_NE(portrait, nullptr);
    for (int fragment = 0; fragment < CPortraitGame::kFragments; ++fragment)
    {
        // Where the fragment is missing, the click finds no other within reach and returns false.
        // Going on to the target without a held fragment would test nothing.
        if (!harness.Click(FragmentStart(fragment)))
            continue;
        harness.Move(CPortraitGame::kTargets[fragment]);
        harness.Click(CPortraitGame::kTargets[fragment]);
        // State 2 is the shine of a single placed fragment, during which no click is taken, so the
        // next pick has to wait for its end.
        ASSERT_TRUE(harness.RunUntil([portrait] { return portrait->GetState() != 2; }, 100));
    }
    harness.Step(30);
}

// One scene with its gaps, the way to play it, and whether that play must complete the minigame.
struct Case
{
    const char* What;
    std::function<CMinigameQuest(const Missing&)> Quest;
    Missing Lacks;
    std::function<void(CMinigameHarness&)> Solve;
    bool Solved;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the parameter's raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.What;
}

class MissingSceneObjects : public testing::TestWithParam<Case>
{
};

TEST_P(MissingSceneObjects, NeitherWinNorBlockAPuzzle)
{
    RegisterMinigameClasses();
    RegisterGameMinigames();
    // Image hit tests read the pixels back.
    nf::test::COffscreenRenderer renderer;
    // Captures from before the harness is built and started, so that the lines logged while the
    // scene is set up are in it.
    nf::test::CLogCapture log;
    const Case& c = GetParam();
    CMinigameHarness harness(c.Quest(c.Lacks), {.Probes = {}, .RecordingRenderer = false});
    harness.Start();
    for (const std::string& name : c.Lacks)
        EXPECT_TRUE(log.Contains(MissingLine(name))) << name;
    c.Solve(harness);
    // Compares the exact count, so a puzzle that completes twice fails as well as one that
    // completes wrongly.
    EXPECT_EQ(harness.GetCompleteCount(), c.Solved ? 1 : 0);
}

// The portrait's case with nothing missing is the control: it shows that SolvePortrait works, so
// the failure to complete without "fragment_2/object" comes from the gap and not from the moves.
INSTANTIATE_TEST_SUITE_P(
    Minigames, MissingSceneObjects,
    testing::Values(
        Case{"the stones without a sign still count its goal", StonesQuest, {"sign_white"}, SolveStones, true},
        Case{"the stones without the yellow sign", StonesQuest, {"sign_yellow"}, SolveStones, true},
        Case{
            "the stones without any sign", StonesQuest, {"sign_white", "sign_yellow", "sign_black"}, SolveStones, true},
        Case{"the stones without a stone that must move", StonesQuest, {"stone_7"}, SolveStones, false},
        Case{"the clock without its hour hand still turns it", ClockQuest, {"hour"}, SolveClock, true},
        Case{"the clock without either hand", ClockQuest, {"hour", "minute"}, SolveClock, true},
        Case{"the parcel without a cap still fills its slot", ParcelQuest, {"buttom_small/02"}, SolveParcel, true},
        Case{"the parcel without a lock's slot", ParcelQuest, {"slot_10"}, SolveParcel, false},
        Case{"the portrait with all its fragments", PortraitQuest, {}, SolvePortrait, true},
        Case{"the portrait without a fragment's shine", PortraitQuest, {"fragment_2/effect"}, SolvePortrait, true},
        Case{"the portrait without a fragment is not done with the rest",
             PortraitQuest,
             {"fragment_2/object"},
             SolvePortrait,
             false}));

} // namespace
} // namespace game
