#pragma once

#include <cstdint>

namespace nf::core
{

class CTimerGroup;
class TimerPtr;

/// What timers and timer groups share: a time in milliseconds that can be paused and sped up.
class CTimeAccumulator
{
public:
    int32_t GetTime() const { return m_Time; }

    /// What the latest frame added; 0 when it found this paused.
    int32_t GetLastIncrement() const { return m_LastIncrement; }

    /// Pauses nest, up to 255 deep; resuming what runs does nothing.
    void Pause(bool pause);
    bool IsPaused() const { return m_PauseCount != 0; }
    int GetPauseCount() const { return m_PauseCount; }

    /// The factor is truncated to a whole number from -128 to 127.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }

protected:
    void Accumulate(int32_t delta);

    int32_t m_Time = 0;

private:
    int32_t m_LastIncrement = 0;
    uint8_t m_PauseCount = 0;
    int8_t m_Speed = 1;
};

/// A clock that advances with its group once per frame. The time manager makes and owns it; hold it in a `TimerPtr`.
class CTimer : public CTimeAccumulator
{
public:
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;
    ~CTimer();

    void Advance(int32_t delta) { Accumulate(delta); }
    void SetTime(int32_t time) { m_Time = time; }

    CTimerGroup* GetGroup() const { return m_Group; }

    /// Moves the timer; null is the root group.
    void SetGroup(CTimerGroup* group);

    /// A new timer in the same state, in `group` or, for null, in this timer's group.
    CTimer* Clone(CTimerGroup* group = nullptr) const;

    void Destroy();

private:
    friend class CTimeManager;
    friend class TimerPtr;

    explicit CTimer(CTimerGroup* group) : m_Group(group) {}

    CTimerGroup* m_Group;
    TimerPtr* m_Handle = nullptr; ///< Emptied when the timer is destroyed.
};

/// Owns a timer; a copy owns a clone. Every operation on an empty handle does nothing,
/// and a handle becomes empty when its timer is destroyed with its group.
class TimerPtr
{
public:
    TimerPtr() = default;
    explicit TimerPtr(CTimer* timer) { Reset(timer); }
    TimerPtr(const TimerPtr& other) { Assign(other); }
    TimerPtr(TimerPtr&& other) noexcept { Reset(other.Release()); }
    ~TimerPtr() { Reset(); }

    TimerPtr& operator=(const TimerPtr& other);
    TimerPtr& operator=(TimerPtr&& other) noexcept;

    /// Destroys the held timer and holds `timer`.
    void Reset(CTimer* timer = nullptr);

    /// Destroys the held timer and holds a clone of the other's.
    void Assign(const TimerPtr& other);

    CTimer* Get() const { return m_Timer; }
    CTimer* operator->() const { return m_Timer; }
    explicit operator bool() const { return m_Timer != nullptr; }

    /// 0 without a timer.
    int32_t GetTime() const { return m_Timer ? m_Timer->GetTime() : 0; }
    void SetTime(int32_t time);
    void SetPaused(bool paused);
    void SetSpeed(float speed);
    /// 1 without a timer.
    float GetSpeed() const { return m_Timer ? m_Timer->GetSpeed() : 1.0f; }

private:
    friend class CTimer;
    CTimer* Release();

    CTimer* m_Timer = nullptr;
};

} // namespace nf::core
