#pragma once

#include <cstdint>

namespace nf::platform
{

/// A millisecond clock that never runs backwards; its zero is arbitrary.
class CClock
{
public:
    virtual ~CClock() = default;
    virtual int64_t NowMs() const = 0;
};

/// The clock the whole process reads: the system's monotonic clock unless another one is installed.
const CClock& GetProcessClock();

/// Makes `GetProcessClock` tell the time of `clock`, or of the system again for null. Returns the one it replaces.
const CClock* InstallProcessClock(const CClock* clock);

} // namespace nf::platform
