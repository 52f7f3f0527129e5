#pragma once

#include "engine/core/Event.h"
#include "engine/core/Thread.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace nf::core
{

/// Paces the frames: a thread of its own ticks once per period, and ticks that nobody waited for collapse into one.
class CFrameTimer
{
public:
    ~CFrameTimer() { Stop(); }

    /// The period is 1000 / fps in whole milliseconds; 0 stops the timer.
    void SetFrameRate(uint32_t fps);
    void Stop() { SetFrameRate(0); }
    uint32_t GetPeriod() const { return m_Period; }

    /// Returns at once while the timer is stopped.
    void WaitForTick();

private:
    void FrameTimerProc();

    std::atomic<uint32_t> m_Period = 0;
    std::optional<mt::CEvent> m_Tick;
    mt::CThread m_Thread;
};

} // namespace nf::core
