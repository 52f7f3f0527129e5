/*
 * Implements pausable, scalable time and the link between a timer and its owning handle. CTimer
 * and TimerPtr point at each other: destroying the timer empties the handle, and resetting the
 * handle destroys the timer through the manager. Both sides of the link must change together.
 */
#include "engine/core/Timer.h"

#include "engine/core/Geometry.h"
#include "engine/core/TimeManager.h"

#include <algorithm>
#include <utility>

namespace nf::core
{

void CTimeAccumulator::Pause(bool pause)
{
    // The sum is an int, so clamping keeps 255 from wrapping to 0 and 0 from wrapping to 255.
    m_PauseCount = static_cast<uint8_t>(std::clamp(m_PauseCount + (pause ? 1 : -1), 0, UINT8_MAX));
}

void CTimeAccumulator::SetSpeed(float speed)
{
    m_Speed = static_cast<int8_t>(std::clamp(Truncate(speed), INT8_MIN, INT8_MAX));
}

void CTimeAccumulator::Accumulate(int32_t delta)
{
    // Through 64 bits, so that a time that outgrows its range wraps instead of overflowing.
    m_LastIncrement = IsPaused() ? 0 : static_cast<int32_t>(int64_t{delta} * m_Speed);
    m_Time = static_cast<int32_t>(int64_t{m_Time} + m_LastIncrement);
}

CTimer::~CTimer()
{
    // Keeps the handle from pointing at a destroyed timer.
    if (m_Handle)
        m_Handle->Release();
}

void CTimer::SetGroup(CTimerGroup* group)
{
    m_Group->RemoveTimer(this);
    m_Group = group ? group : m_Group->GetManager().GetRootGroup();
    m_Group->AddTimer(this);
}

CTimer* CTimer::Clone(CTimerGroup* group) const
{
    CTimer* clone = (group ? group : m_Group)->CreateTimer();
    // Copies only time, last increment, pauses and speed; the clone keeps its own group and has no
    // handle yet.
    static_cast<CTimeAccumulator&>(*clone) = *this;
    return clone;
}

void CTimer::Destroy()
{
    m_Group->GetManager().DestroyTimer(this);
}

TimerPtr& TimerPtr::operator=(const TimerPtr& other)
{
    Assign(other);
    return *this;
}

TimerPtr& TimerPtr::operator=(TimerPtr&& other) noexcept
{
    // The source is emptied first, so moving a handle onto itself keeps the timer.
    Reset(other.Release());
    return *this;
}

void TimerPtr::Reset(CTimer* timer)
{
    // Without this, resetting to the held timer would destroy it and then keep it.
    if (timer == m_Timer)
        return;
    if (m_Timer)
        Release()->Destroy();
    if (!timer)
        return;
    assert(!timer->m_Handle && "a timer has one owner");
    m_Timer = timer;
    m_Timer->m_Handle = this;
}

void TimerPtr::Assign(const TimerPtr& other)
{
    // The clone is made before Reset destroys the held timer.
    if (&other != this)
        Reset(other ? other->Clone() : nullptr);
}

void TimerPtr::SetTime(int32_t time)
{
    if (m_Timer)
        m_Timer->SetTime(time);
}

void TimerPtr::SetPaused(bool paused)
{
    if (m_Timer)
        m_Timer->Pause(paused);
}

void TimerPtr::SetSpeed(float speed)
{
    if (m_Timer)
        m_Timer->SetSpeed(speed);
}

CTimer* TimerPtr::Release()
{
    if (m_Timer)
        m_Timer->m_Handle = nullptr;
    return std::exchange(m_Timer, nullptr);
}

} // namespace nf::core
