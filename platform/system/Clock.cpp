/*
 * Gives the process one clock object that looks up the installed clock on each reading, so
 * references already handed out follow a later install.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <ctime>

namespace nf::platform
{
namespace
{

std::atomic<const CClock*> g_InstalledClock = nullptr;

class CProcessClock : public CClock
{
public:
    int64_t NowMs() const override
    {
        if (const CClock* installed = g_InstalledClock)
            return installed->NowMs();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // 2 s and 345,678,901 ns give 2345.
        return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
    }
};

} // namespace

const CClock& GetProcessClock()
{
    // Never destroyed, so static destructors can still read it.
    static const auto* clock = new CProcessClock;
    return *clock;
}

const CClock* InstallProcessClock(const CClock* clock)
{
    return g_InstalledClock.exchange(clock);
}

} // namespace nf::platform
