/*
 * A worker thread sets an event once per period and the frame loop waits on it; the atomic period
 * is both the thread's pace and its signal to end.
 */
#include "engine/app/FrameTimer.h"

#include "engine/core/Log.h"
#include "platform/system/Threads.h"

#include <algorithm>
#include <chrono>

namespace nf::core
{

void CFrameTimer::SetFrameRate(uint32_t fps)
{
    constexpr uint32_t kMillisecondsPerSecond = 1000;
    m_Period = fps == 0 ? 0 : kMillisecondsPerSecond / fps;
    if (m_Period == 0)
    {
        // The thread still uses the event until it has ended, so the join comes before the reset.
        m_Thread.Join();
        m_Tick.reset();
    }
    else if (!m_Thread.IsStarted())
    {
        m_Tick.emplace();
        if (!m_Thread.Start([this] { FrameTimerProc(); }))
        {
            LogError("app", "the frame timer's thread cannot be started: frames are not paced");
            m_Tick.reset();
        }
    }
}

void CFrameTimer::WaitForTick()
{
    if (m_Tick)
        m_Tick->Wait();
}

void CFrameTimer::FrameTimerProc()
{
    using Clock = std::chrono::steady_clock;
    platform::RequestTimeCriticalPriority();

    // Counting from the previous deadline keeps late wake-ups from adding up; after a stall nothing is made up for.
    Clock::time_point deadline = Clock::now();
    while (const uint32_t period = m_Period)
    {
        // With a period of 16 and a deadline of 100, waking at 103 still gives 116 next; after a
        // stall until 150 it is 150.
        deadline = std::max(deadline + std::chrono::milliseconds(period), Clock::now());
        std::this_thread::sleep_until(deadline);
        m_Tick->Set();
    }
}

} // namespace nf::core
