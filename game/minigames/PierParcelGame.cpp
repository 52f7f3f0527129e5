/*
 * Drives a puzzle in which caps are carried between slots until the locks open. Init reads the
 * arguments, binds scene objects by name and puts the caps into the top row; OnClick then selects
 * a filled slot or sends the selected cap to an empty one. Update does the timing: a move goes to
 * the bar, along it and on to its target, after which CheckLocks may start the lock stages and,
 * with the last lock, the final effect. Slot contents change as soon as a move starts, so input
 * waits for the idle state. Indices are 0-based here but 1-based in arguments and object names.
 */
#include "game/minigames/PierParcelGame.h"

#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/CursorManager.h"
#include "game/minigames/MinigameObjects.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace game
{

namespace
{

// The order of the values matters: Restart compares with kFinalEffect to refuse that state and the
// one after it.
constexpr int kIdle = 0;
constexpr int kMoving = 1;
constexpr int kLockOpening = 2;
constexpr int kLockAnimation = 3;
constexpr int kFinalEffect = 4;
constexpr int kDone = 5;
// A trip along the bar that would last no longer than this is left out, and the cap goes straight
// on to its target phase.
constexpr float kShortestBarMove = 5;
constexpr float kMovingSoundFade = 500;

// Builds names such as "slot_09" or "anim_01_start"; snprintf cuts the text at 63 characters.
std::string TwoDigits(const char* prefix, int number, const char* suffix = "")
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s%02d%s", prefix, number, suffix);
    return text;
}

// Null for a missing object as well as for one that is not a clip, because dynamic_cast passes
// null through, so callers need a single check.
nf::misc::CClip* ClipOf(qe::CSceneObject* object)
{
    auto* clip = dynamic_cast<qe::CClipObject*>(object);
    return clip ? &clip->GetClip() : nullptr;
}

void RewindAndPause(qe::CSceneObject* object)
{
    if (nf::misc::CClip* clip = ClipOf(object))
    {
        clip->Seek(0);
        clip->Pause();
    }
}

/// Through the clip object, which updates its clip only once it knows that it plays.
void RewindAndPlay(qe::CSceneObject* object)
{
    if (auto* clip = dynamic_cast<qe::CClipObject*>(object))
        clip->Play();
}

nf::sound::CAudioManager& Audio()
{
    return nf::sound::CAudioManager::Instance();
}

} // namespace

// Entries 0 to 7 are the top row and 8 to 15 the lower one. The default bar height of 222 lies
// between their Y values of about 124 and 309, so a cap from the top row moves down to the bar and
// one from the lower row moves up.
const std::array<nf::Vector2, CPierParcelGame::kMaxSlots> CPierParcelGame::kSlotPositions{{
    {161, 123},
    {258, 123},
    {359, 125},
    {459, 123},
    {562, 125},
    {663, 125},
    {762, 125},
    {863, 125},
    {161, 309},
    {258, 309},
    {361, 309},
    {459, 309},
    {560, 309},
    {661, 309},
    {762, 309},
    {863, 309},
}};

void CPierParcelGame::ReadArguments()
{
    static constexpr std::string_view kLockSlot = "slot_for_lock_";
    static constexpr std::string_view kLockCap = "cap_for_lock_";
    const auto arguments = GetMinigameArguments(*this);
    // The counts first, so that the lock numbers can be checked against them.
    for (const auto& [name, value] : arguments)
    {
        switch (MatchArgumentKey(name, {"slots_count", "caps_count", "locks_count"}))
        {
        case 0:
            m_SlotCount = ParseIntArgument(value);
            break;
        case 1:
            m_CapCount = ParseIntArgument(value);
            break;
        case 2:
            m_LockCount = ParseIntArgument(value);
            break;
        default:
            break;
        }
    }
    // The slots, caps and locks live in arrays of fixed size, and later loops run up to these
    // counts unchecked. A count of 20 slots becomes 16, and a negative one becomes 0.
    const auto limit = [](int32_t& count, int most, const char* what) {
        if (count < 0 || count > most)
        {
            nf::core::LogError("minigame", "The pier parcel holds at most %d %s, not %d.", most, what, count);
            count = count < 0 ? 0 : most;
        }
    };
    limit(m_SlotCount, kMaxSlots, "slots");
    limit(m_CapCount, kMaxCaps, "caps");
    limit(m_LockCount, kMaxLocks, "locks");

    for (const auto& [name, value] : arguments)
    {
        // The three counts were taken in the first pass; here they fall to the default case but
        // still occupy positions 0 to 2, which the case numbers below rely on.
        const int key = MatchArgumentKey(
            name, {"slots_count", "caps_count", "locks_count", "hint_object", "lock_open_time", "lock_anim_time",
                   "final_effect_time", "bar_height", "from_bar_time", "to_bar_time", "bar_moving_speed",
                   "sel_clip_start_time", "select_sound", "moving_sound", "correct_sound", kLockSlot, kLockCap});
        switch (key)
        {
        case 3:
            m_HintObject = FindSceneObject(value);
            break;
        case 4:
            m_LockOpenTime = static_cast<float>(ParseIntArgument(value));
            break;
        case 5:
            m_LockAnimationTime = static_cast<float>(ParseIntArgument(value));
            break;
        case 6:
            m_FinalEffectTime = static_cast<float>(ParseIntArgument(value));
            break;
        case 7:
            m_BarHeight = static_cast<float>(ParseIntArgument(value));
            break;
        case 8:
            m_DownTime = static_cast<float>(ParseIntArgument(value));
            break;
        case 9:
            m_UpTime = static_cast<float>(ParseIntArgument(value));
            break;
        case 10:
            m_BarSpeed = ParseFloatArgument(value);
            break;
        case 11:
            m_SelectionStartTime = ParseIntArgument(value);
            break;
        case 12:
            m_SelectSound.Assign(value);
            break;
        case 13:
            m_MovingSound.Assign(value);
            break;
        case 14:
            m_CorrectSound.Assign(value);
            break;
        case 15:
        case 16: {
            const bool slot = key == 15;
            const std::string_view keyText = slot ? kLockSlot : kLockCap;
            // The lock number is the text after the key: "slot_for_lock_2" with the value "9"
            // gives lock 1 and slot 8.
            const int lock = ParseIntArgument(name.substr(name.find(keyText) + keyText.size())) - 1;
            const int number = ParseIntArgument(value) - 1;
            const int count = slot ? m_SlotCount : m_CapCount;
            // CheckLocks and OpenLock index the slots with the stored numbers, so whatever is out
            // of range has to be turned away here.
            if (lock < 0 || lock >= m_LockCount || number < 0 || number >= count)
            {
                nf::core::LogError("minigame", "The pier parcel ignores \"%s\" = \"%s\": no such lock, slot or cap.",
                                   std::string(name).c_str(), std::string(value).c_str());
                break;
            }
            // -2 marks a place not yet filled, and index 0 is filled before index 1.
            std::array<int32_t, 2>& numbers = slot ? m_Locks[lock].Slots : m_Locks[lock].Caps;
            // Each lock takes the first two of each.
            if (numbers[0] == -2)
                numbers[0] = number;
            else if (numbers[1] == -2)
                numbers[1] = number;
            break;
        }
        default:
            break;
        }
    }
}

// A minigame destroyed in the middle of a move still holds the handle of its moving sound.
CPierParcelGame::~CPierParcelGame()
{
    StopMovingSound();
}

void CPierParcelGame::Init()
{
    // Has to come first: the counts bound the loops below, and the values read replace the
    // defaults that are checked next.
    ReadArguments();
    m_LockOpenTime = CheckPositive(*this, "lock_open_time", m_LockOpenTime, 500);
    m_LockAnimationTime = CheckPositive(*this, "lock_anim_time", m_LockAnimationTime, 1000);
    m_FinalEffectTime = CheckPositive(*this, "final_effect_time", m_FinalEffectTime, 2000);
    m_DownTime = CheckPositive(*this, "from_bar_time", m_DownTime, 400);
    m_UpTime = CheckPositive(*this, "to_bar_time", m_UpTime, 400);
    m_BarSpeed = CheckPositive(*this, "bar_moving_speed", m_BarSpeed, 0.4f);
    for (int index = 0; index < m_SlotCount; ++index)
    {
        Slot& slot = m_Slots[index];
        slot.Object = FindSceneObject(TwoDigits("slot_", index + 1));
        slot.Position = kSlotPositions[index];
        slot.Cap = -1;
        slot.Locked = false;
        slot.InitialCap = -1;
        // Only the lower row has target objects, numbered from 1 again: slot index 8 belongs to
        // "true_cap_01". They stay hidden until OpenLock shows them.
        if (index >= m_TopRow)
        {
            slot.Target = FindSceneObject(TwoDigits("true_cap_", index + 1 - m_TopRow));
            ShowSceneObject(slot.Target, false);
        }
    }

    for (int cap = 0; cap < m_CapCount; ++cap)
    {
        m_Caps[cap] = FindSceneChild("buttom_small", TwoDigits("", cap + 1));
        // Into the nearest empty slot of the top row; the first minimum wins. A cap that the scene lacks takes its
        // slot all the same, from the origin, so that its lock can still open.
        const nf::Vector2 at = m_Caps[cap] ? m_Caps[cap]->GetPosition() : nf::Vector2();
        int nearest = -1;
        float best = 0;
        // Slots past the count have not been given a position from the table, so they must not
        // compete for a cap.
        for (int index = 0; index < std::min(m_TopRow, m_SlotCount); ++index)
        {
            if (m_Slots[index].Cap != -1)
                continue;
            const float dx = at.X - m_Slots[index].Position.X;
            const float dy = at.Y - m_Slots[index].Position.Y;
            const float distance = dx * dx + dy * dy;
            if (nearest == -1 || distance < best)
            {
                nearest = index;
                best = distance;
            }
        }
        // Reached when there are more caps than usable top slots. With 4 slots and 6 caps, caps 05
        // and 06 are logged and belong to no slot, so they cannot be selected.
        if (nearest == -1)
        {
            nf::core::LogError("minigame", "The pier parcel has no empty slot for cap %02d.", cap + 1);
            continue;
        }
        // InitialCap keeps this layout for Restart, while Cap follows the moves.
        m_Slots[nearest].Cap = m_Slots[nearest].InitialCap = cap;
        if (m_Caps[cap])
            m_Caps[cap]->SetPosition(m_Slots[nearest].Position.X, m_Slots[nearest].Position.Y);
    }

    m_SelectionClip = FindSceneObject("selection_clip");
    ShowSceneObject(m_SelectionClip, false);
    for (int index = 0; index < m_LockCount; ++index)
    {
        Lock& lock = m_Locks[index];
        lock.Open = false;
        lock.Object = FindSceneObject(TwoDigits("lock_", index + 1));
        lock.Animation = FindSceneObject(TwoDigits("anim_", index + 1));
        RewindAndPause(lock.Object);
        RewindAndPause(lock.Animation);
        // Optional: looked up without a log line.
        lock.AnimationStart =
            GetScene() ? GetScene()->FindObject(nf::Name(TwoDigits("anim_", index + 1, "_start"))) : nullptr;
        if (lock.AnimationStart)
            ShowSceneObject(lock.Animation, true);
        // Testing the second place is enough, since it is filled after the first.
        if (lock.Slots[1] == -2 || lock.Caps[1] == -2)
            nf::core::LogError("minigame", "Lock %d of the pier parcel needs two slots and two caps.", index + 1);
    }
    m_FinalClip = FindSceneObject("final_clip_cogwheels");
    RewindAndPause(m_FinalClip);
}

void CPierParcelGame::Skip()
{
    m_Solved = true;
    Complete();
}

void CPierParcelGame::Solve()
{
    m_Solved = true;
    Complete();
}

// Rebuilds the layout from InitialCap, which also brings back a cap caught in the middle of a
// move. State, moving cap and sound are reset along with it; otherwise Update would go on carrying
// a cap that is already back in its slot.
void CPierParcelGame::Restart()
{
    if (m_State >= kFinalEffect || m_AllOpen)
        return;
    for (int index = 0; index < m_SlotCount; ++index)
    {
        Slot& slot = m_Slots[index];
        slot.Cap = slot.InitialCap;
        slot.Locked = false;
        if (slot.Cap >= 0 && m_Caps[slot.Cap])
            m_Caps[slot.Cap]->SetPosition(slot.Position.X, slot.Position.Y);
        ShowSceneObject(slot.Target, false);
    }
    for (int index = 0; index < m_LockCount; ++index)
    {
        m_Locks[index].Open = false;
        RewindAndPause(m_Locks[index].Object);
        RewindAndPause(m_Locks[index].Animation);
    }
    RewindAndPause(m_FinalClip);
    m_State = kIdle;
    m_MovingCap = -1;
    m_OpeningLock = -1;
    StopMovingSound();
}

// May be called at any time, with or without a sound: -1 stands for no handle, and clearing it
// afterwards makes a second call do nothing.
void CPierParcelGame::StopMovingSound()
{
    if (m_MovingSoundHandle != -1)
        Audio().StopSound(m_MovingSoundHandle, kMovingSoundFade);
    m_MovingSoundHandle = -1;
}

// Where slot objects overlap, the lowest index wins. Slots whose object was not found cannot be
// hit.
int CPierParcelGame::FindSlotAt(const nf::Point& point) const
{
    for (int index = 0; index < m_SlotCount; ++index)
    {
        if (m_Slots[index].Object && m_Slots[index].Object->HitTest(point))
            return index;
    }
    return -1;
}

bool CPierParcelGame::OnClick(const nf::Point& point)
{
    if (m_Solved || m_State != kIdle)
        return false;
    // Tested before the slots, so the skip button wins where it covers one.
    if (m_SkipButton.HitTest(point))
    {
        Skip();
        return true;
    }
    const int slot = FindSlotAt(point);
    if (slot == -1)
        return false;
    // An empty slot is a destination and needs an earlier selection; a filled one becomes the new
    // selection, replacing the old, unless its lock has opened.
    if (m_Slots[slot].Cap == -1)
    {
        if (m_SelectedSlot != -1)
            Move(slot);
    }
    else if (!m_Slots[slot].Locked)
    {
        Select(slot);
    }
    return false;
}

bool CPierParcelGame::OnMouseMove(const nf::Point& point)
{
    if (m_Solved || m_State != kIdle)
        return false;
    for (int index = 0; index < m_SlotCount; ++index)
    {
        const Slot& slot = m_Slots[index];
        // Unlike FindSlotAt, the search goes on past a slot that is hit but offers no action.
        if (!slot.Object || !slot.Object->HitTest(point))
            continue;
        // The same conditions under which OnClick selects or moves; the two must change together,
        // or the hand cursor promises a click that does nothing.
        const bool actionable = (slot.Cap != -1 && !slot.Locked) || (slot.Cap == -1 && m_SelectedSlot != -1);
        if (actionable)
        {
            nf::gui::CCursorManager::Instance().SetCursor(kSelectCursor);
            return true;
        }
    }
    return false;
}

// Passing -1 or an empty slot clears the selection. The marker is hidden first, so that path needs
// no more than the reset at the end.
void CPierParcelGame::Select(int slot)
{
    if (m_SelectedSlot != -1)
        ShowSceneObject(m_SelectionClip, false);
    if (slot >= 0 && m_Slots[slot].Cap != -1)
    {
        ShowSceneObject(m_SelectionClip, true);
        if (nf::misc::CClip* clip = ClipOf(m_SelectionClip))
        {
            clip->SetPosition(m_Slots[slot].Position);
            // A new selection, even of the same slot, starts the marker clip again from this time
            // and not from its beginning.
            clip->Seek(m_SelectionStartTime);
        }
        m_SelectedSlot = slot;
        Audio().Play(m_SelectSound);
        return;
    }
    m_SelectedSlot = -1;
}

// Expects a selected slot that holds a cap and an empty destination, which OnClick has checked.
// The slots are updated at once and the picture follows in Update, so the cap counts as being in
// its new slot during the whole trip.
void CPierParcelGame::Move(int slot)
{
    const int cap = m_Slots[m_SelectedSlot].Cap;
    m_Slots[slot].Cap = cap;
    m_Slots[m_SelectedSlot].Cap = -1;
    // Only now, because clearing the selection resets m_SelectedSlot, which the lines above still
    // need.
    Select(-1);
    if (m_MovingSoundHandle == -1 || !Audio().IsPlaying(m_MovingSoundHandle))
    {
        const nf::sound::SoundHandle handle =
            Audio().Play(m_MovingSound, nf::sound::kKeepValue, nf::sound::kKeepValue, nf::sound::kKeepValue, -1);
        // Failure is stored as -1, the value that StopMovingSound takes for no sound.
        m_MovingSoundHandle = handle == nf::sound::kNoSound ? -1 : handle;
    }
    m_State = kMoving;
    m_MovementPhase = 0;
    m_PhaseTime = 0;
    m_PhaseDuration = m_UpTime;
    // Without a cap object the trip starts at the destination. The phases to and from the bar
    // still run their time, the one along it has no length, and the locks are checked as usual.
    m_From = m_Caps[cap] ? m_Caps[cap]->GetPosition() : m_Slots[slot].Position;
    m_PhaseEnd = {m_From.X, m_BarHeight};
    m_Target = m_Slots[slot].Position;
    m_MovingCap = cap;
}

void CPierParcelGame::Update()
{
    if (m_Solved)
        return;
    m_SkipButton.Update();
    const float dt = static_cast<float>(nf::core::CTimeManager::Instance().GetFrameDelta());
    switch (m_State)
    {
    case kMoving: {
        // Capped at the duration, so f ends at exactly 1 and the cap lands on the end point
        // however long the frame was.
        m_PhaseTime = std::min(m_PhaseTime + dt, m_PhaseDuration);
        float f = m_PhaseDuration > 0 ? m_PhaseTime / m_PhaseDuration : 1;
        const float eased = (1 - std::cos(f * 3.1415927f)) / 2;
        // The first phase eases only its start and the last only its end; the rest is linear. At f
        // = 0.25 the first phase is at about 0.15, and at 0.75 the last is at about 0.85. Both
        // curves pass through 0.5 at the middle, so the change between them there shows no jump.
        if ((m_MovementPhase == 0 && f < 0.505f) || (m_MovementPhase == 2 && f > 0.495f))
            f = eased;
        const nf::Vector2 at(m_From.X - (m_From.X - m_PhaseEnd.X) * f, m_From.Y - (m_From.Y - m_PhaseEnd.Y) * f);
        if (m_MovingCap >= 0 && m_Caps[m_MovingCap])
            m_Caps[m_MovingCap]->SetPosition(at.X, at.Y);
        if (m_PhaseTime < m_PhaseDuration)
            return;
        // m_From has to take the old end point before m_PhaseEnd is overwritten with the target.
        const auto downPhase = [this] {
            m_From = m_PhaseEnd;
            m_PhaseEnd = m_Target;
            m_PhaseDuration = m_DownTime;
            m_PhaseTime = 0;
            m_MovementPhase = 2;
        };
        if (m_MovementPhase == 0)
        {
            m_From = m_PhaseEnd;
            m_PhaseEnd = {m_Target.X, m_BarHeight};
            // From X 161 to X 361 at a speed of 0.4 the trip takes 500. Between slots 0 and 8,
            // both at X 161, it takes 0 and the phase is skipped.
            m_PhaseDuration = m_BarSpeed > 0 ? std::fabs(m_From.X - m_Target.X) / m_BarSpeed : 0;
            m_PhaseTime = 0;
            m_MovementPhase = 1;
            if (m_PhaseDuration <= kShortestBarMove)
                downPhase();
        }
        else if (m_MovementPhase == 1)
        {
            downPhase();
        }
        else
        {
            m_MovingCap = -1;
            // Must come before CheckLocks: OpenLock sets kLockOpening, and going idle afterwards
            // would cancel the opening.
            m_State = kIdle;
            StopMovingSound();
            CheckLocks();
        }
        return;
    }
    case kLockOpening:
    case kLockAnimation:
    case kFinalEffect:
        // The three timed stages share one timer; whoever enters a stage sets its duration and
        // starts the time at 0.
        m_PhaseTime += dt;
        if (m_PhaseTime <= m_PhaseDuration)
            return;
        m_PhaseTime = m_PhaseDuration;
        if (m_State == kLockOpening)
        {
            m_State = kLockAnimation;
            m_PhaseTime = 0;
            m_PhaseDuration = m_LockAnimationTime;
            if (m_OpeningLock >= 0)
            {
                Lock& lock = m_Locks[m_OpeningLock];
                // The still picture gives way to the animated object at the moment the animation
                // starts.
                if (lock.AnimationStart)
                {
                    ShowSceneObject(lock.Animation, true);
                    ShowSceneObject(lock.AnimationStart, false);
                }
                RewindAndPlay(lock.Animation);
            }
            m_OpeningLock = -1;
        }
        else if (m_State == kLockAnimation)
        {
            // CheckLocks settled this flag right after the lock opened, so it already covers the
            // lock whose animation has just ended. By default the final effect starts after stages
            // of 500 and 1000 and itself lasts 2000.
            if (m_AllOpen)
            {
                RewindAndPlay(m_FinalClip);
                m_State = kFinalEffect;
                m_PhaseTime = 0;
                m_PhaseDuration = m_FinalEffectTime;
            }
            else
            {
                m_State = kIdle;
            }
        }
        else
        {
            // Ends the work of Update as well, so the completion is reported from here once.
            m_Solved = true;
            Complete();
            m_State = kDone;
        }
        return;
    default:
        return;
    }
}

void CPierParcelGame::CheckLocks()
{
    for (int index = 0; index < m_LockCount; ++index)
    {
        const Lock& lock = m_Locks[index];
        // A lock with a place still at -2 is passed over and stays closed, which also keeps
        // m_AllOpen false. An open one must not start its effects a second time.
        if (lock.Open || lock.Slots[1] < 0 || lock.Caps[1] < 0 || lock.Slots[0] < 0 || lock.Caps[0] < 0)
            continue;
        // Either order will do: with caps 2 and 5, the first slot may hold 5 and the second 2. As
        // a cap sits in one slot at a time, two matching slots mean that both different caps are
        // there.
        const auto holdsPair = [&](int slot) {
            const int cap = m_Slots[slot].Cap;
            return cap != -1 && (cap == lock.Caps[0] || cap == lock.Caps[1]);
        };
        if (holdsPair(lock.Slots[0]) && holdsPair(lock.Slots[1]))
            OpenLock(index);
    }
    bool all = true;
    for (int index = 0; index < m_LockCount; ++index)
        all = all && m_Locks[index].Open;
    m_AllOpen = all;
}

void CPierParcelGame::OpenLock(int index)
{
    Lock& lock = m_Locks[index];
    lock.Open = true;
    for (const int slot : lock.Slots)
    {
        // From here on OnClick refuses to select the cap, so the pair stays in place and the lock
        // never has to close again.
        m_Slots[slot].Locked = true;
        if (qe::CSceneObject* target = m_Slots[slot].Target)
        {
            ShowSceneObject(target, true);
            if (auto* clip = dynamic_cast<qe::CClipObject*>(target))
            {
                clip->Stop();
                clip->Play();
            }
        }
    }
    Audio().Play(m_CorrectSound);
    // Remembered for Update, which plays this lock's animation once the opening time has passed.
    m_OpeningLock = index;
    m_State = kLockOpening;
    m_PhaseTime = 0;
    m_PhaseDuration = m_LockOpenTime;
    RewindAndPlay(lock.Object);
}

} // namespace game
