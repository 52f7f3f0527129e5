/*
 * Plays the parcel lock puzzle through a harness and, for its moving sound, through a loopback
 * audio device. A click selects a cap, a second one sends it to an empty slot, and time steps
 * carry it up, along a bar and down. States run from 0 at rest through 1 for a move to 2 and 3
 * while a lock opens, and 4 for the final effect. Slots count from 1 in the scene, its arguments
 * and the helpers here, but from 0 in the game's own methods, as do caps and locks.
 */
#include "game/minigames/PierParcelGame.h"

#include "engine/gui/CursorManager.h"
#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/GroupObject.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/sound/AudioCallRecorder.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

nf::Point SlotPoint(int slot)
{
    // Slot 1 is entry 0 of the table. The position is cut to whole pixels for the click.
    const nf::Vector2 at = CPierParcelGame::kSlotPositions[slot - 1];
    return {static_cast<int>(at.X), static_cast<int>(at.Y)};
}

/// Twelve slots: the top row's first four hold caps 1 to 4, and slots 9 to 12 are the targets of two locks:
/// lock 1 wants caps 1 and 2 in slots 9 and 10, lock 2 caps 3 and 4 in slots 11 and 12.
CMinigameQuest ParcelQuest()
{
    CMinigameQuest quest;
    for (int slot = 1; slot <= 12; ++slot)
    {
        const nf::Point at = SlotPoint(slot);
        char name[16];
        // Pads to two digits, so slot 3 is "slot_03" and slot 12 "slot_12".
        std::snprintf(name, sizeof(name), "slot_%02d", slot);
        quest.Area(name, {at.X - 40, at.Y - 40, 80, 80});
    }
    // Target 1 takes entry 8 of the table, which is slot 9, and target 4 takes slot 12. The images
    // are built visible; the game hides them when it starts.
    for (int target = 1; target <= 4; ++target)
        quest.Image("true_cap_0" + std::to_string(target), nf::Vector2(CPierParcelGame::kSlotPositions[7 + target]),
                    {60, 60}, 0xFF00FF00);
    quest.BeginGroup("buttom_small");
    // The caps lie near their slots but not on them: cap 2 is built at x = 250 and moves to its
    // slot at x = 258 when the game starts.
    for (int cap = 1; cap <= 4; ++cap)
        quest.Image("0" + std::to_string(cap), {150.0f + 100 * (cap - 1), 140}, {50, 50}, 0xFFFF8000);
    quest.EndGroup();
    quest.Image("selection_clip", {0, 0}, {70, 70}).Area("lock_01", {0, 700, 10, 10}).Area("key", {20, 700, 10, 10});
    // The last two pairs are wrong on purpose: a third slot for lock 2, and a cap for lock 5 where
    // there are two locks. No times are given, so the locks and the final effect run with their
    // defaults.
    return quest.Minigame("minigame_pier_parcel", {{"slots_count", "12"},
                                                   {"caps_count", "4"},
                                                   {"locks_count", "2"},
                                                   {"hint_object", "key"},
                                                   {"slot_for_lock_1", "9"},
                                                   {"slot_for_lock_1", "10"},
                                                   {"cap_for_lock_1", "2"},
                                                   {"cap_for_lock_1", "1"},
                                                   {"slot_for_lock_2", "11"},
                                                   {"slot_for_lock_2", "12"},
                                                   {"cap_for_lock_2", "3"},
                                                   {"cap_for_lock_2", "4"},
                                                   {"slot_for_lock_2", "1"},
                                                   {"cap_for_lock_5", "1"}});
}

class PierParcel : public testing::Test
{
protected:
    PierParcel()
    {
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness.Start();
    }

    CPierParcelGame& Game()
    {
        auto* game = dynamic_cast<CPierParcelGame*>(m_Harness.FindMinigame("minigame_pier_parcel"));
        EXPECT_NE(game, nullptr);
        return *game;
    }

    /// Selects the cap in `from`, sends it to `to` and waits until it has arrived; the time it took.
    int MoveCap(int from, int to)
    {
        // The clicks do the work even though they return false: this game does not consume them.
        EXPECT_FALSE(m_Harness.Click(SlotPoint(from)));
        EXPECT_EQ(Game().GetSelectedSlot(), from - 1);
        EXPECT_FALSE(m_Harness.Click(SlotPoint(to)));
        int elapsed = 0;
        // State 1 lasts as long as the move. The limit of 10000 ms keeps a move that never ends
        // from hanging the test. The time returned is a multiple of 10 ms, rounded up.
        while (Game().GetState() == 1 && elapsed < 10000)
        {
            m_Harness.Step(1, 10);
            elapsed += 10;
        }
        return elapsed;
    }

    nf::Vector2 CapPosition(int cap)
    {
        // Caps are children of a group, so they are looked up through the group and not by a path
        // from the room.
        const auto* group =
            dynamic_cast<const qe::CGroupObject*>(m_Harness.GetLevel().FindObject(nf::Name("room/buttom_small")));
        return group->FindChild(nf::Name("0" + std::to_string(cap)))->GetPosition();
    }

    /// Declares the moving sound, a tone of 100 ms, so that it really plays.
    void DeclareMovingSound()
    {
        nf::test::WriteTone("move.ogg", 0.1);
        // The id is the one the game plays when a cap sets off; with another id the tests would
        // find nothing playing.
        const nf::sound::SoundDeclaration move{.File = "move.ogg", .Id = "minigame_parcel_move", .Group = "sound"};
        m_Audio.LoadDeclarations(nf::sound::BuildSoundImage({&move, 1}));
    }

    /// Frames of 100 ms in which the device plays too.
    void PlayFrames(int frames)
    {
        // The device, the game and the audio manager advance together, so seven calls are 700 ms
        // for the sound as well as for the cap.
        for (int frame = 0; frame < frames; ++frame)
        {
            m_Output.Render(100);
            m_Harness.Step(1, 100);
            m_Audio.Update();
        }
    }

    /// The stops asked for since the last take.
    std::vector<nf::test::RecordedAudioCall> TakeStops()
    {
        // Taking the calls empties the recorder, and calls other than "stop" are dropped with it.
        // A call whose result is ignored therefore serves to clear what came before.
        std::vector<nf::test::RecordedAudioCall> stops;
        for (const auto& call : m_Calls.TakeCalls())
        {
            if (call.Operation == "stop")
                stops.push_back(call);
        }
        return stops;
    }

    // The device comes before anything that may start the audio back end.
    nf::test::CLoopbackOutput m_Output;
    // Members are built in this order and destroyed in reverse, so the harness with its game goes
    // before the output device does.
    CMinigameHarness m_Harness{ParcelQuest(), {.Probes = {}}};
    nf::sound::CAudioManager& m_Audio = nf::sound::CAudioManager::Instance();
    nf::test::CAudioCallRecorder m_Calls;
};

TEST_F(PierParcel, PutsEachCapIntoTheNearestSlotOfTheTopRow)
{
    EXPECT_EQ(Game().GetSlotCount(), 12);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Game().GetSlotCap(slot), slot);
    // Index 4 is slot 5, the first without a cap; -1 stands for empty.
    EXPECT_EQ(Game().GetSlotCap(4), -1);
    EXPECT_EQ(CapPosition(2), CPierParcelGame::kSlotPositions[1]);
    EXPECT_TRUE(m_Harness.GetLevel().FindObject(nf::Name("room/true_cap_01"))->HasFlags(2)) << "hidden";
    EXPECT_EQ(Game().GetHintObject("")->GetName(), "key");
}

TEST_F(PierParcel, ACapRisesTravelsAlongTheBarAndComesDown)
{
    // Slot 1 to slot 13 is 399 px along the bar: 997.5 ms at 0.4 px/ms, between 400 ms up and 400 ms down.
    EXPECT_FALSE(m_Harness.Click(SlotPoint(1)));
    EXPECT_FALSE(m_Harness.Click(SlotPoint(9))) << "never consumed";
    EXPECT_EQ(Game().GetState(), 1);
    // The slot table is updated when the move begins; just the picture of the cap travels for the
    // next 800 ms.
    EXPECT_EQ(Game().GetSlotCap(8), 0) << "the slots change at once";
    EXPECT_EQ(Game().GetSlotCap(0), -1);
    m_Harness.Step(1, 200);
    // The slot lies at y = 222 and the bar at y = 123. After 200 of 400 ms the cap is half way, at
    // 172.5.
    EXPECT_NEAR(CapPosition(1).Y, 123 - (123 - 222) * 0.5f, 0.01f) << "half way up, eased";
    m_Harness.Step(1, 200);
    // Slots 1 and 9 share a column, so phase 1, the way along the bar, is passed over and the
    // descent follows at once.
    EXPECT_EQ(Game().GetMovementPhase(), 2) << "no way along the bar within one column";
    EXPECT_FLOAT_EQ(Game().GetPhaseDuration(), 400);
    m_Harness.Step(1, 400);
    EXPECT_EQ(Game().GetState(), 0);
    EXPECT_EQ(CapPosition(1), CPierParcelGame::kSlotPositions[8]);

    EXPECT_FALSE(m_Harness.Click(SlotPoint(2)));
    EXPECT_FALSE(m_Harness.Click(SlotPoint(5)));
    m_Harness.Step(1, 400);
    EXPECT_EQ(Game().GetMovementPhase(), 1);
    // The bar's part lasts as long as its length asks: 304 px at 0.4 px/ms are 760 ms.
    EXPECT_FLOAT_EQ(Game().GetPhaseDuration(), (562 - 258) / 0.4f);
    EXPECT_FALSE(m_Harness.Click(SlotPoint(3))) << "clicks during a move have no effect";
    EXPECT_EQ(Game().GetSelectedSlot(), -1);
    // 380 ms are half of the 760, which puts the cap at x = 258 + 152 = 410.
    m_Harness.Step(1, 380);
    EXPECT_FLOAT_EQ(CapPosition(2).X, 258 + 0.5f * (562 - 258)) << "linear along the bar";
}

TEST_F(PierParcel, OpensALockWhoseSlotsHoldItsCapsInEitherOrderThenCompletes)
{
    // Slot 2 to slot 9 crosses 97 px of bar: 400 + 242.5 + 400 ms, in frames of 10 ms.
    EXPECT_EQ(MoveCap(2, 9), 1050);
    MoveCap(1, 10);
    EXPECT_TRUE(Game().IsLockOpen(0));
    EXPECT_TRUE(Game().IsSlotLocked(8));
    // The lock opens as soon as the second cap arrives, without another click.
    EXPECT_EQ(Game().GetState(), 2);
    EXPECT_FALSE(m_Harness.GetLevel().FindObject(nf::Name("room/true_cap_01"))->HasFlags(2)) << "shown";
    EXPECT_FALSE(m_Harness.Click(SlotPoint(3)));
    EXPECT_EQ(Game().GetSelectedSlot(), -1) << "nothing while the lock opens";
    // The steps of 510, 1010 and later 2010 ms each go 10 ms past a default duration, so that one
    // step is enough to reach the next state.
    m_Harness.Step(1, 510);
    EXPECT_EQ(Game().GetState(), 3);
    m_Harness.Step(1, 1010);
    EXPECT_EQ(Game().GetState(), 0);

    EXPECT_FALSE(m_Harness.Click(SlotPoint(9)));
    EXPECT_EQ(Game().GetSelectedSlot(), -1) << "a locked cap does nothing";
    EXPECT_FALSE(m_Harness.Click(SlotPoint(6)));
    EXPECT_EQ(Game().GetState(), 0) << "an empty slot with nothing selected does nothing";

    // Caps 3 and 4 go in crosswise to the order of the arguments, while lock 1 was filled in the
    // listed order, so both orders are covered.
    MoveCap(3, 12);
    MoveCap(4, 11);
    EXPECT_TRUE(Game().IsLockOpen(1));
    m_Harness.Step(1, 510);
    m_Harness.Step(1, 1010);
    // With the last lock open the game goes on to the final effect instead of back to state 0.
    EXPECT_EQ(Game().GetState(), 4) << "the final effect";
    m_Harness.Step(1, 2010);
    EXPECT_TRUE(Game().IsSolved());
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
    EXPECT_EQ(Game().GetHintObject(""), nullptr);
}

TEST_F(PierParcel, TheMovingSoundLoopsWhileACapTravelsAndFadesOutWhenItArrives)
{
    DeclareMovingSound();
    EXPECT_FALSE(m_Harness.Click(SlotPoint(1)));
    EXPECT_FALSE(m_Harness.Click(SlotPoint(9)));
    ASSERT_EQ(m_Audio.GetPlayingCount(), 1);
    // The way up and down one column takes 800 ms, eight times the tone.
    PlayFrames(7);
    EXPECT_EQ(Game().GetState(), 1);
    EXPECT_EQ(m_Audio.GetPlayingCount(), 1) << "looping";
    EXPECT_TRUE(TakeStops().empty());
    // The eighth frame reaches 800 ms, when the cap arrives and the one stop is asked for.
    PlayFrames(1);
    ASSERT_EQ(Game().GetState(), 0);
    const std::vector<nf::test::RecordedAudioCall> stops = TakeStops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].Value, 500) << "faded out";
    EXPECT_TRUE(m_Audio.IsPlaying(stops[0].Handle)) << "still fading";
    // 600 ms outlast the fade of 500.
    PlayFrames(6);
    EXPECT_EQ(m_Audio.GetPlayingCount(), 0);
}

TEST_F(PierParcel, LeavingOrDeletingTheGameMidMoveStopsTheMovingSound)
{
    DeclareMovingSound();
    EXPECT_FALSE(m_Harness.Click(SlotPoint(1)));
    EXPECT_FALSE(m_Harness.Click(SlotPoint(9)));
    PlayFrames(2);
    // Empties the recorder, so the stop found below can come from Deactivate alone.
    TakeStops();
    Game().Deactivate();
    std::vector<nf::test::RecordedAudioCall> stops = TakeStops();
    ASSERT_EQ(stops.size(), 1u) << "deactivated";
    EXPECT_TRUE(m_Audio.IsPlaying(stops[0].Handle));
    // 800 ms are longer than both the 600 ms left of the move and the fade, so a second stop on
    // arrival would show up here.
    PlayFrames(8);
    EXPECT_TRUE(TakeStops().empty()) << "stopped once";
    EXPECT_EQ(m_Audio.GetPlayingCount(), 0);

    EXPECT_FALSE(m_Harness.Click(SlotPoint(2)));
    EXPECT_FALSE(m_Harness.Click(SlotPoint(10)));
    PlayFrames(2);
    ASSERT_EQ(m_Audio.GetPlayingCount(), 1);
    TakeStops();
    // Deletes the game, so Game() must not be called after this. The sound's handle outlives it
    // and goes on fading.
    m_Harness.GetManager().Clear();
    stops = TakeStops();
    ASSERT_EQ(stops.size(), 1u) << "deleted";
    EXPECT_TRUE(m_Audio.IsPlaying(stops[0].Handle));
}

TEST_F(PierParcel, ShowsTheHandOverActionableSlotsAndIgnoresBadLockArguments)
{
    auto& cursors = nf::gui::CCursorManager::Instance();
    // Starts from another cursor, so that the check below proves that the game set its own.
    cursors.SetCursor(0);
    EXPECT_FALSE(m_Harness.Move(SlotPoint(6))) << "empty, nothing selected";
    EXPECT_TRUE(m_Harness.Move(SlotPoint(1)));
    EXPECT_EQ(cursors.GetCursor(), CPierParcelGame::kSelectCursor);
    m_Harness.Click(SlotPoint(1));
    // The same empty slot was refused above; the selected cap makes it a place to go.
    EXPECT_TRUE(m_Harness.Move(SlotPoint(6))) << "empty while a cap is selected";
    EXPECT_EQ(Game().GetLockCount(), 2) << "the third slot and lock 5 are left out";
}

} // namespace
} // namespace game
