#pragma once

#include <functional>
#include <thread>

namespace nf::platform
{

/// Starts a thread that has its own signal stack, so that even its stack overflow is reported. The result is not
/// joinable when the system refuses the thread.
std::thread StartThread(std::function<void()> function);

/// Asks for time-critical priority for the calling thread. Unprivileged processes are usually refused.
bool RequestTimeCriticalPriority();

} // namespace nf::platform
