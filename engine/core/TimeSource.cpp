/*
 * Marks the clock reading from which the time source counts its milliseconds.
 */
#include "engine/core/TimeSource.h"

#include "engine/core/Log.h"

namespace nf::core
{

void CTimeSource::Init()
{
    m_Start = m_Clock.NowMs();
    LogInfo("core", "Time system choose monotonic clock");
}

} // namespace nf::core
