#pragma once

#include "platform/system/Clock.h"

namespace nf::core
{

/// The time system's millisecond source; it keeps running while the application is paused.
class CTimeSource
{
public:
    explicit CTimeSource(const platform::CClock& clock) : m_Clock(clock) {}

    /// Makes the present moment time 0.
    void Init();

    /// Milliseconds since `Init`.
    float Now() const { return static_cast<float>(m_Clock.NowMs() - m_Start); }

private:
    const platform::CClock& m_Clock;
    int64_t m_Start = 0;
};

} // namespace nf::core
