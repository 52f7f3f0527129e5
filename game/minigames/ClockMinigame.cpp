/*
 * Turns the two hands of a clock by button presses until they show the wanted time. OnClick picks
 * a direction and enters kTurning; Update then moves both hands through StepHand until each has
 * settled, and goes back to kIdle, where the angles are tested for a solution. A solved clock
 * passes through two more updates before it completes. Angles are stored in radians but stepped
 * and compared in degrees, and they are never wrapped at 360, so they also tell how many turns
 * were made. Init resets the hands, so LoadState has to come after it.
 */
#include "game/minigames/ClockMinigame.h"

#include "engine/core/Log.h"
#include "quest/BinaryStream.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "sound/AudioManager.h"

#include <cmath>

namespace game
{

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kOpaque = 100;
constexpr float kHidden = 0;
constexpr int kIdle = 0;
constexpr int kTurning = 1;
constexpr int kSolved = 2;
constexpr int kCompleting = 3;
} // namespace

float CClockMinigame::ToRadians(float degrees)
{
    return degrees * kPi / 180;
}

float CClockMinigame::ToDegrees(float radians)
{
    return radians * 180 / kPi;
}

float CClockMinigame::SnapToGrid(float degrees)
{
    // Takes out the rounding left by the trip through radians: 62.48 becomes 62.5, while 63.5 lies
    // outside the window around that mark and stays. Negative angles below -0.3 match no mark and
    // come back unchanged.
    for (int k = 0; k < 3000; ++k)
    {
        const float mark = static_cast<float>(k) * 2.5f;
        if (mark - 0.3f < degrees && degrees < mark + 0.9f)
            return mark;
    }
    return degrees;
}

float CClockMinigame::SnapToHour(float degrees)
{
    for (int k = 0; k < 12; ++k)
    {
        const float hour = static_cast<float>(k) * 30;
        // Ends a turn on a clean hour mark, as 89.9 becomes 90. Angles from about 360 up or well
        // below 0 stay as they are.
        if (std::fabs(degrees - hour) <= 0.34f)
            return hour;
    }
    return degrees;
}

float CClockMinigame::GetAngle(const Hand& hand)
{
    return hand.Object ? hand.Object->GetAngle() : hand.Angle;
}

void CClockMinigame::SetAngle(Hand& hand, float radians)
{
    hand.Angle = radians;
    if (hand.Object)
        hand.Object->SetAngle(radians);
}

float CClockMinigame::ReadDegrees(const Hand& hand)
{
    return SnapToGrid(ToDegrees(GetAngle(hand)));
}

float CClockMinigame::GetHourDegrees() const
{
    return ReadDegrees(m_Hour);
}

float CClockMinigame::GetMinuteDegrees() const
{
    return ReadDegrees(m_Minute);
}

void CClockMinigame::Init()
{
    m_Finished = false;
    if (const qe::CScene* scene = GetScene())
    {
        // The last object of each name wins.
        for (const auto& object : scene->GetObjects())
        {
            const std::string_view name = object->GetName();
            if (name == "right")
                m_Right = object.get();
            else if (name == "left")
                m_Left = object.get();
            else if (name == "hour")
                m_Hour.Object = object.get();
            else if (name == "minute")
                m_Minute.Object = object.get();
        }
    }
    // Looked up again only to log a missing name.
    if (!m_Right)
        m_Right = FindSceneObject("right");
    if (!m_Left)
        m_Left = FindSceneObject("left");
    if (!m_Hour.Object)
        m_Hour.Object = FindSceneObject("hour");
    if (!m_Minute.Object)
        m_Minute.Object = FindSceneObject("minute");
    m_Hour.Step = 2.5f;
    m_Minute.Step = 30;
    ResetHands();
    m_State = kIdle;
    m_Direction = 0;
    m_HintObject = m_Right;
}

void CClockMinigame::ResetHands()
{
    SetAngle(m_Hour, ToRadians(60));
    SetAngle(m_Minute, ToRadians(0));
    for (Hand* hand : {&m_Hour, &m_Minute})
    {
        hand->Start = ReadDegrees(*hand);
        hand->Current = 0;
        hand->Turning = false;
        // Makes the next StepHand read its start from the angle the hand then has, which is how a
        // loaded angle is taken up.
        hand->StartPending = true;
    }
}

void CClockMinigame::SetButtonsAlpha(float alpha)
{
    for (qe::CSceneObject* button : {m_Right, m_Left})
    {
        if (button)
            button->SetAlpha(alpha);
    }
}

bool CClockMinigame::OnClick(const nf::Point& point)
{
    if (!m_View)
        return false;
    const nf::Point local(point.X - kSceneOrigin.X, point.Y - kSceneOrigin.Y);
    // Clicks are swallowed during a turn, so the direction cannot change halfway.
    if (m_State == kTurning || m_State == kSolved)
        return true;
    bool hit = false;
    for (qe::CSceneObject* button : {m_Right, m_Left})
    {
        if (!button || !button->HitTest(local))
            continue;
        nf::sound::CAudioManager::Instance().PlayInGroup(nf::Name("click"), nf::Name("sound"));
        button->SetAlpha(kHidden);
        // The loop goes on after a hit; if both buttons lie under the point, the left one is
        // tested last and decides.
        m_Direction = button == m_Right ? 1 : -1;
        hit = true;
    }
    if (!hit)
        return false;
    // Both flags and a direction other than 0 are needed along with kTurning, because Update skips
    // a hand whose flag is off and does nothing without a direction.
    m_Hour.Turning = true;
    m_Minute.Turning = true;
    m_State = kTurning;
    return true;
}

// Moves a hand one step, or settles it once the target is reached. The minute hand starts at 0
// with a target of 30, gains 1 degree an update, stands at 30 after thirty updates and settles in
// the next.
void CClockMinigame::StepHand(Hand& hand)
{
    const float direction = static_cast<float>(m_Direction);
    if (hand.StartPending)
    {
        hand.Current = hand.Start = ReadDegrees(hand);
        hand.Turning = true;
        hand.StartPending = false;
    }
    const float target = hand.Start + direction * hand.Step;
    // Tested as reached or passed, not as equal, since the sum of many small float steps may miss
    // the target slightly.
    const bool reached = m_Direction > 0 ? hand.Current >= target : hand.Current <= target;
    if (reached)
    {
        hand.Start = SnapToHour(hand.Current);
        hand.Current = 0;
        hand.StartPending = true;
        SetAngle(hand, ToRadians(hand.Start));
        hand.Turning = false;
        return;
    }
    hand.Current += direction * hand.Step / kStepsPerTurn;
    SetAngle(hand, ToRadians(hand.Current));
}

void CClockMinigame::Update()
{
    if (m_Finished)
        return;
    switch (m_State)
    {
    case kIdle: {
        const float hour = GetHourDegrees();
        const float minute = GetMinuteDegrees();
        // Either solution shows 3:25. Forward the minute hand stands at 510, which is 150 on the
        // dial; backward at -3810, which is also 150 after eleven full turns are added.
        if ((hour > 100 && minute > 500) || (hour > -270 && minute < -3805))
            m_State = kSolved;
        // Brings back the button that OnClick hid for the length of the turn.
        SetButtonsAlpha(kOpaque);
        return;
    }
    case kTurning:
        if (m_Direction == 0)
            return;
        for (Hand* hand : {&m_Hour, &m_Minute})
        {
            // A hand that has settled must be left out: its StartPending is set again, so another
            // step would begin a new turn while the other hand is still moving.
            if (hand->Turning)
                StepHand(*hand);
        }
        if (!m_Hour.Turning && !m_Minute.Turning)
        {
            m_Direction = 0;
            // Points to the nearer solution: from -87.5 it takes 68 presses back to -257.5 but 76
            // forward to 102.5.
            m_HintObject = GetHourDegrees() < -85 ? m_Left : m_Right;
            m_State = kIdle;
        }
        return;
    case kSolved:
        m_State = kCompleting;
        return;
    case kCompleting:
        m_Finished = true;
        Complete();
        return;
    default:
        return;
    }
}

void CClockMinigame::SaveState(qe::CBinaryWriter& writer)
{
    // LoadState expects the same tag and check, then the hour and the minute angle in this order,
    // both in radians.
    WriteRecordHeader(writer, kTag, kCheck);
    writer.WriteFloat(GetAngle(m_Hour));
    writer.WriteFloat(GetAngle(m_Minute));
}

bool CClockMinigame::LoadState(qe::CBinaryReader& reader)
{
    if (!ReadRecordHeader(reader, kTag, kCheck))
        return false;
    const float hour = reader.ReadFloat();
    const float minute = reader.ReadFloat();
    // Checked after both reads; the hands are touched only when the whole record has proved
    // usable.
    if (reader.HasFailed())
        return false;
    // A hand beyond what play reaches (or no number) might never end its turn, and the clock swallows every click
    // while it turns.
    const float hourDegrees = ToDegrees(hour);
    const float minuteDegrees = ToDegrees(minute);
    // Written as a negated range test because comparisons with NaN are false: this form refuses
    // NaN, whereas testing for below or above the bounds would let it through.
    if (!(hourDegrees >= kLowestHourDegrees && hourDegrees <= kHighestHourDegrees &&
          minuteDegrees >= kLowestMinuteDegrees && minuteDegrees <= kHighestMinuteDegrees))
    {
        nf::core::LogError("minigame", "The clock refuses stored hands at %g and %g degrees.", hourDegrees,
                           minuteDegrees);
        return false;
    }
    SetAngle(m_Hour, hour);
    SetAngle(m_Minute, minute);
    return true;
}

} // namespace game
