/*
 * Wraps a function so that its thread has a signal stack while it runs, and asks the scheduler for
 * round-robin real-time priority.
 */
#include "platform/system/Threads.h"

#include "platform/system/SignalStack.h"

#include <system_error>

#include <pthread.h>

namespace nf::platform
{

std::thread StartThread(std::function<void()> function)
{
    try
    {
        return std::thread([function = std::move(function)] {
            // Constructed inside the new thread, because a signal stack belongs to the thread that
            // installs it.
            const CSignalStack signalStack;
            function();
        });
    }
    catch (const std::system_error&)
    {
        return {};
    }
}

bool RequestTimeCriticalPriority()
{
    sched_param parameters{};
    parameters.sched_priority = sched_get_priority_min(SCHED_RR);
    return pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) == 0;
}

} // namespace nf::platform
