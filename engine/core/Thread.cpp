/*
 * Wraps std::thread so that an object can be started, joined or let go without throwing away a
 * running thread's handle by mistake.
 */
#include "engine/core/Thread.h"

#include "platform/system/Threads.h"

#include <algorithm>
#include <atomic>

namespace nf::mt
{

bool CThread::StartDetached(std::function<void()> function)
{
    // The temporary's destructor detaches the thread at the end of this statement.
    return CThread().Start(std::move(function));
}

bool CThread::Start(std::function<void()> function)
{
    if (IsStarted())
        return false;
    m_Thread = platform::StartThread(std::move(function));
    return IsStarted();
}

bool CThread::Join()
{
    // A thread that joined itself would wait for its own end.
    if (!IsStarted() || m_Thread.get_id() == std::this_thread::get_id())
        return false;
    m_Thread.join();
    return true;
}

void CThread::Close()
{
    if (IsStarted())
        m_Thread.detach();
}

int32_t AtomicIncrement(int32_t* value)
{
    return ++std::atomic_ref(*value);
}

int32_t GetProcessorCount()
{
    // The library may report 0 when the count is unknown.
    return std::max(static_cast<int32_t>(std::thread::hardware_concurrency()), 1);
}

void SleepMs(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void YieldThread()
{
    std::this_thread::yield();
}

} // namespace nf::mt
