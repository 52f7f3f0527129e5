/*
 * Guards two flags with one mutex: a wait ends when the event is set or closed, and Consume clears
 * the signal for the one waiter let through.
 */
#include "engine/core/Event.h"

namespace nf::mt
{

bool CEvent::Set()
{
    const std::lock_guard lock(m_Mutex);
    // Several calls before a wait count as one.
    m_Signalled = true;
    m_Changed.notify_one();
    return m_Valid;
}

bool CEvent::Wait()
{
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, [this] { return EndsWait(); });
    return Consume();
}

WaitResult CEvent::Wait(uint32_t milliseconds)
{
    std::unique_lock lock(m_Mutex);
    if (!m_Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return EndsWait(); }))
        return WaitResult::TimedOut;
    return Consume() ? WaitResult::Signalled : WaitResult::Failed;
}

void CEvent::Close()
{
    const std::lock_guard lock(m_Mutex);
    m_Valid = false;
    // Closing ends every wait, so all waiters must wake.
    m_Changed.notify_all();
}

bool CEvent::IsValid() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Valid;
}

bool CEvent::Consume()
{
    m_Signalled = false;
    return m_Valid;
}

} // namespace nf::mt
