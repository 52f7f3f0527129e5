/*
 * Runs the lamp puzzle from the first click to the win. Init binds the scene's objects to
 * switches, lamps and lever; OnClick changes lamps and handles at once, and Update then looks at
 * the lamps and walks through the states until it calls Complete. A lamp's On flag is what the
 * puzzle is judged by and its alpha only follows, whereas a switch's position is kept nowhere but
 * in the hidden flags of its two images. LoadState has to come after Init, which puts the lamps
 * back to the start.
 */
#include "game/minigames/SwitchboardMinigame.h"

#include "engine/core/Log.h"
#include "quest/BinaryStream.h"
#include "quest/GroupObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr float kOpaque = 100;
constexpr float kHidden = 0;
constexpr int kPlaying = 0;
constexpr int kSolvedState = 1;
constexpr int kCompleting = 2;
/// The lamps lit at the start and after the lever.
constexpr std::array<int, 6> kStartPattern{0, 2, 3, 5, 6, 7};

void PlaySound(const char* id)
{
    nf::sound::CAudioManager::Instance().PlayInGroup(nf::Name(id), nf::Name("sound"));
}

// Bit n stands for lamp n, so {2, 3, 6} gives 4 + 8 + 64 = 76. Lamp numbers must stay below 32 to
// fit.
uint32_t Mask(const std::vector<int>& lamps)
{
    uint32_t mask = 0;
    for (const int lamp : lamps)
        mask |= 1u << lamp;
    return mask;
}
} // namespace

const std::array<std::vector<int>, CSwitchboardMinigame::kSwitches>& CSwitchboardMinigame::GetWiring()
{
    // Each switch toggles an even number of the lamps 0, 1, 2, 4, 5 and 6, so no throw changes
    // whether the lit ones among those six are even or odd in number. The start lights four of
    // them and the goal six, both even, and switches 0, 4, 5 and 6 thrown once each solve it. A
    // change to a row or to kStartPattern must leave some solution.
    static const std::array<std::vector<int>, kSwitches> wiring{{
        {0, 1},
        {1, 2},
        {2, 3, 6},
        {3, 4, 5},
        {0, 4},
        {5, 6, 7},
        {5, 6, 7, 8},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {1, 5, 8},
    }};
    return wiring;
}

void CSwitchboardMinigame::Init()
{
    const auto objects = GetSceneObjects(kObjectsNeeded);
    m_Inert = objects.empty();
    const auto object = [&](size_t index) -> qe::CSceneObject* { return m_Inert ? nullptr : objects[index].get(); };
    for (int index = 0; index < kSwitches; ++index)
    {
        Switch& item = m_Switches[index];
        item.Object = object(index);
        // The table is a function-local static, so this pointer stays valid as long as the
        // minigame can use it.
        item.Lamps = &GetWiring()[index];
        // Their flags are left as the scene has them: authored, or restored from the saved game with the lamps.
        const auto* group = dynamic_cast<const qe::CGroupObject*>(item.Object);
        item.Up = group ? group->FindChild(nf::Name("up")) : nullptr;
        item.Down = group ? group->FindChild(nf::Name("down")) : nullptr;
        // ShowSwitch tests Up alone before it uses both images, so a group with just one of them
        // counts as having none.
        if (!item.Up || !item.Down)
            item.Up = item.Down = nullptr;
    }
    for (int index = 0; index < kLamps; ++index)
        m_Lamps[index].Object = object(kSwitches + index);
    m_Lever = object(kSwitches + kLamps);
    m_LeverHidden = false;
    m_LeverCounter = 0;
    m_Solved = false;
    m_State = kPlaying;
    ResetLamps();
    m_HintObject = m_Lever;
}

void CSwitchboardMinigame::SetLamp(Lamp& lamp, bool on)
{
    lamp.On = on;
    if (lamp.Object)
        lamp.Object->SetAlpha(on ? kOpaque : kHidden);
}

void CSwitchboardMinigame::ResetLamps()
{
    for (Lamp& lamp : m_Lamps)
        SetLamp(lamp, false);
    for (const int lamp : kStartPattern)
        SetLamp(m_Lamps[lamp], true);
}

void CSwitchboardMinigame::ShowSwitch(const Switch& item, bool down)
{
    if (!item.Up)
        return;
    if (down)
    {
        item.Up->SetFlags(qe::ObjectHidden);
        item.Down->ClearFlags(qe::ObjectHidden);
    }
    else
    {
        item.Down->SetFlags(qe::ObjectHidden);
        item.Up->ClearFlags(qe::ObjectHidden);
    }
}

bool CSwitchboardMinigame::IsSwitchDown(int index) const
{
    const Switch& item = m_Switches[index];
    return item.Down && !item.Down->HasFlags(qe::ObjectHidden);
}

void CSwitchboardMinigame::Skip()
{
    // Once: a second press of the skip button before the minigame is removed must not report it again.
    if (m_Solved)
        return;
    m_Solved = true;
    m_HintObject = nullptr;
    Complete();
}

// The first thing hit takes the click: the skip button, then the lever, then the switches by
// number.
bool CSwitchboardMinigame::OnClick(const nf::Point& point)
{
    if (m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    if (m_Lever && m_Lever->HitTest(point))
    {
        PlaySound("click");
        m_LeverHidden = true;
        m_Lever->SetAlpha(kHidden);
        ResetLamps();
        for (const Switch& item : m_Switches)
            ShowSwitch(item, false);
        return true;
    }
    for (int index = 0; index < kSwitches; ++index)
    {
        const Switch& item = m_Switches[index];
        if (!item.Object || !item.Object->HitTest(point))
            continue;
        ShowSwitch(item, !IsSwitchDown(index));
        // This index is a lamp and hides the switch's index. The sound is picked before the flip:
        // from the start, switch 0 plays "lamp_off" for lit lamp 0 and "lamp_on" for dark lamp 1.
        for (const int index : *item.Lamps)
        {
            Lamp& lamp = m_Lamps[index];
            PlaySound(lamp.On ? "lamp_off" : "lamp_on");
            SetLamp(lamp, !lamp.On);
        }
        return true;
    }
    return false;
}

void CSwitchboardMinigame::Update()
{
    m_SkipButton.Update();
    if (m_Solved || m_Inert)
        return;
    switch (m_State)
    {
    case kPlaying: {
        // The counter goes up before the comparison, so the lever shows again in the tenth playing
        // update after a pull.
        if (m_LeverHidden && ++m_LeverCounter >= kLeverHiddenUpdates)
        {
            if (m_Lever)
                m_Lever->SetAlpha(kOpaque);
            m_LeverCounter = 0;
            m_LeverHidden = false;
        }
        bool allOn = true;
        for (const Lamp& lamp : m_Lamps)
            allOn = allOn && lamp.On;
        // A win takes three updates: this one notices the full board, the next passes through the
        // solved state, and the third plays the sound and completes.
        if (allOn)
            m_State = kSolvedState;
        return;
    }
    case kSolvedState:
        m_State = kCompleting;
        return;
    case kCompleting:
        PlaySound("win");
        m_HintObject = nullptr;
        m_Solved = true;
        Complete();
        return;
    default:
        return;
    }
}

void CSwitchboardMinigame::SaveState(qe::CBinaryWriter& writer)
{
    WriteRecordHeader(writer, kTag, kCheck);
    for (const Lamp& lamp : m_Lamps)
        writer.WriteBool(lamp.On);
}

bool CSwitchboardMinigame::LoadState(qe::CBinaryReader& reader)
{
    if (!ReadRecordHeader(reader, kTag, kCheck))
        return false;
    std::array<bool, kLamps> on{};
    for (bool& flag : on)
        flag = reader.ReadBool();
    // Nothing changes unless the whole record is there.
    if (reader.HasFailed())
        return false;
    // The switches reach half of the patterns from the start (their wiring has rank 8). Any other one could be left
    // only by the lever, so it loads as the lever leaves the lamps.
    if (!IsReachablePattern(on))
    {
        nf::core::LogWarning("minigame", "The switchboard's stored lamps are no pattern its switches make: they start "
                                         "again.");
        ResetLamps();
        // This still counts as loaded; false is kept for a wrong header or a record cut short.
        return true;
    }
    for (int index = 0; index < kLamps; ++index)
        SetLamp(m_Lamps[index], on[index]);
    return true;
}

// The order of throws does not matter and two throws of one switch cancel out, so any play amounts
// to a set of switches whose masks are XORed together.
bool CSwitchboardMinigame::IsReachablePattern(const std::array<bool, kLamps>& on)
{
    // What the switches must toggle from the start, reduced by their wiring over GF(2): nothing left when they can.
    uint32_t toggled = 0;
    for (int index = 0; index < kLamps; ++index)
        toggled |= uint32_t{on[index]} << index;
    // For a fully lit board this leaves 511 ^ 237 = 274, the bits of lamps 1, 4 and 8 that are
    // dark at the start.
    for (const int lamp : kStartPattern)
        toggled ^= 1u << lamp;
    std::array<uint32_t, kSwitches> rows{};
    for (int index = 0; index < kSwitches; ++index)
        rows[index] = Mask(GetWiring()[index]);
    // Rows before used are finished: each has a lamp of its own that no other row holds. The
    // search for the next one therefore starts at used.
    for (int lamp = 0, used = 0; lamp < kLamps && used < kSwitches; ++lamp)
    {
        const uint32_t bit = 1u << lamp;
        const auto pivot = std::find_if(rows.begin() + used, rows.end(), [bit](uint32_t row) { return row & bit; });
        // None of the remaining rows holds this lamp, so a bit of it still set in toggled can no
        // longer be cleared.
        if (pivot == rows.end())
            continue;
        std::swap(*pivot, rows[used]);
        for (uint32_t& row : rows)
        {
            if (&row != &rows[used] && (row & bit))
                row ^= rows[used];
        }
        if (toggled & bit)
            toggled ^= rows[used];
        ++used;
    }
    // A pattern that differs from the start in lamp 0 alone ends with 64, the bit of lamp 6, and
    // is refused.
    return toggled == 0;
}

} // namespace game
