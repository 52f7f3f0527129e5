#pragma once

#include "platform/system/Clock.h"

#include <atomic>

namespace nf::test
{

/// Is the process clock while it lives, so that the tick count and the time system move only when the test says so.
class CManualClock : public platform::CClock
{
public:
    CManualClock();
    ~CManualClock() override;

    int64_t NowMs() const override { return m_Now; }

    /// Lets time pass; timers see it at the next frame.
    void Advance(int64_t milliseconds) { m_Now += milliseconds; }

    /// Lets time pass and updates the time system: every running timer gains exactly that much.
    void AdvanceFrame(int64_t milliseconds);

private:
    std::atomic<int64_t> m_Now;
    const platform::CClock* m_Previous;
};

} // namespace nf::test
