#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace nf::mt
{

/// A thread whose crashes are reported. Closing or destroying the object does not wait for the thread.
class CThread
{
public:
    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    ~CThread() { Close(); }

    /// Starts a thread that nobody can join.
    static bool StartDetached(std::function<void()> function);

    /// False when already started or when the system refuses the thread.
    bool Start(std::function<void()> function);

    /// Waits for the thread's end, after which it may be started again. False when not started or called by the
    /// thread itself.
    bool Join();

    bool IsStarted() const { return m_Thread.joinable(); }

    /// Lets the thread run on by itself.
    void Close();

private:
    std::thread m_Thread;
};

/// Returns the new value.
int32_t AtomicIncrement(int32_t* value);
int32_t GetProcessorCount();
void SleepMs(uint32_t milliseconds);
void YieldThread();

} // namespace nf::mt
