#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace nf::mt
{

enum class WaitResult
{
    TimedOut = -1,
    Failed = 0,
    Signalled = 1,
};

/// An auto-reset event: it stays set until it has let one waiter through. It starts out clear.
class CEvent
{
public:
    /// False when the event is closed.
    bool Set();
    bool Wait();
    WaitResult Wait(uint32_t milliseconds);

    /// Makes every present and later wait fail.
    void Close();
    bool IsValid() const;

private:
    bool EndsWait() const { return m_Signalled || !m_Valid; }
    bool Consume();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Signalled = false;
    bool m_Valid = true;
};

} // namespace nf::mt
