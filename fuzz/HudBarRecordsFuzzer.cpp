/*
 * Loads arbitrary bytes as the inventory's state followed by the hint button's, then works both
 * and saves them again. A refused record ends the run, but a record that the two have saved
 * themselves must load, or the program aborts. The quest, the fakes and both controls are built
 * once and shared by the seeds and the runs, so each run starts by resetting the controls.
 */
#include "fuzz/support/FuzzTarget.h"
#include "game/play/HintButton.h"
#include "game/play/Inventory.h"
#include "quest/BinaryStream.h"
#include "quest/Level.h"
#include "tests/support/play/HudFakes.h"
#include "tests/support/quest/QuestRunner.h"

#include <cstdlib>
#include <cstring>

namespace nf::fuzz
{
namespace
{

/// Items of every kind that the bar can hold, in two scenes.
constexpr std::string_view kQuestXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="house">
  <scene id="Bedroom" guid="S1" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="Hall" guid="S2" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S1"><objects>
  <image id="key" guid="k" offset="100 100" size="20 20"/>
  <image id="lens" guid="l" offset="200 100" size="20 20"/>
  <group id="vase" guid="v"><image id="__inv" guid="vi" offset="300 100" size="20 20"/></group>
  <group id="box" guid="b"><image id="lid" guid="bl" offset="400 100" size="20 20"/></group>
  <clip id="gem" guid="g" clip_id="none" offset="500 100" size="20 20"/>
  <area id="door" guid="d"><point offset="0 0"/><point offset="10 0"/><point offset="0 10"/></area>
</objects><scripts/></scene_content>
<scene_content guid="S2"><objects>
  <image id="candle" guid="c" offset="100 100" size="20 20"/>
</objects><scripts/></scene_content></quest>
)";

/// The inventory's record followed by the hint button's, as the in-game screen reads them: either is refused, or both
/// load, play on and save what loads again.
class CHudBarRecordsTarget final : public CFuzzTarget
{
public:
    // The level has to be started before its scene can be found and pushed, and the scene is on
    // the stack before the inventory is shown and the hint button laid out.
    CHudBarRecordsTarget() : m_Runner(kQuestXml)
    {
        m_Runner.Start();
        m_Stack.Push(m_Runner.GetLevel().FindScene(Name("Bedroom")));
        m_Inventory.OnShow();
        m_Hint.Layout();
    }

    // The seeds build on each other: the inventory is emptied once, and later records keep the
    // items added for earlier ones.
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        m_Inventory.Reset();
        seeds["empty.bin"] = Save();
        for (const char* path : {"Bedroom/key", "Bedroom/vase", "Bedroom/gem", "Hall/candle", "Bedroom/door"})
            m_Inventory.AddItem(m_Runner.GetLevel().FindObject(Name(path)), false);
        seeds["five.bin"] = Save();
        std::vector<uint8_t> recharging = seeds["five.bin"];
        // Save writes the hint button last, so its state is the final 8 bytes of the record. These
        // two integers replace it and leave the inventory's part as it was.
        const int32_t state[2] = {2, 15000};
        std::memcpy(recharging.data() + recharging.size() - 8, state, 8);
        seeds["recharging.bin"] = recharging;
        // Adds the same object again and again. The loop ends only if each call raises the count.
        while (m_Inventory.GetCount() < game::CInventory::kSlotCount)
            m_Inventory.AddItem(m_Runner.GetLevel().FindObject(Name("Bedroom/lens")), false);
        seeds["full.bin"] = Save();
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        m_Inventory.Reset();
        m_Hint.Reset();
        qe::CBinaryReader reader(file.data(), static_cast<uint32_t>(file.size()));
        // Both read from one reader, so the inventory has to come first to leave it at the hint
        // button's bytes. If the inventory refuses, the button does not read at all.
        const bool loaded = m_Inventory.LoadState(reader, &m_Runner.GetLevel()) && m_Hint.LoadState(reader);
        NoteOutcome(loaded ? "loaded" : "refused");
        if (!loaded)
            return;
        // Use what came back: hover and click every cell, scroll, hint and run frames.
        m_Inventory.Open(false);
        // Frames alternate between 250 and 16 ms, 3990 ms in total.
        for (int frame = 0; frame < 30; ++frame)
        {
            m_Runner.Frame(frame % 2 ? 16 : 250);
            m_Hint.Update();
            m_Inventory.Update();
            // The pointer sweeps from x = 150 to 150 + 37 * 29 = 1223, beyond the 1024 of the
            // scene's width.
            m_Inventory.OnMouseMove(Point(150 + 37 * frame, 700));
            m_Inventory.OnClick(Point(150 + 37 * frame, 700));
            // Frames divisible by 3 click at 200 and the others at 810, so 10 clicks go to one
            // side and 20 to the other.
            m_Inventory.OnClick(Point(frame % 3 ? 810 : 200, 700));
        }
        m_Hint.OnClick(Point(970, 700));
        for (int slot = 0; slot < m_Inventory.GetCount(); ++slot)
            m_Inventory.ScrollToShow(slot);
        const std::vector<uint8_t> saved = Save();
        // The reader works on the bytes of "saved", which therefore has to stay alive until both
        // have loaded.
        qe::CBinaryReader again(saved.data(), static_cast<uint32_t>(saved.size()));
        if (!m_Inventory.LoadState(again, &m_Runner.GetLevel()) || !m_Hint.LoadState(again))
            std::abort();
        // Removes the last item of the reloaded inventory, to show that the restored list can
        // still be changed.
        if (m_Inventory.GetCount() > 0)
            m_Inventory.RemoveItem(m_Inventory.GetItem(m_Inventory.GetCount() - 1));
    }

private:
    // Space for both states is reserved first, and the writing order must match the reading order
    // in Run. The bytes are copied out, as the writer ends with the call.
    std::vector<uint8_t> Save()
    {
        qe::CBinaryWriter writer;
        writer.Allocate(m_Inventory.GetStateSize() + m_Hint.GetStateSize());
        m_Inventory.SaveState(writer);
        m_Hint.SaveState(writer);
        if (writer.HasFailed())
            std::abort();
        return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
    }

    test::CQuestRunner m_Runner;
    test::CFakeHudHeldItem m_Held;
    test::CFakeHudSceneStack m_Stack;
    test::CFakeHudTutorial m_Tutorial;
    test::CFakeHudNotepad m_Notepad;
    test::CHudSoundRecorder m_Sounds;
    // Members are initialised in the order of declaration, so the fakes come before the inventory,
    // and the inventory before the hint button that refers to it.
    game::CInventory m_Inventory{m_Held, m_Stack, m_Tutorial};
    game::CHintButton m_Hint{m_Stack, m_Inventory, m_Tutorial, m_Notepad, m_Sounds};
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CHudBarRecordsTarget>();
}

} // namespace nf::fuzz
