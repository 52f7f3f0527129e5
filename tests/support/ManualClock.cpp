#include "tests/support/ManualClock.h"

#include "engine/core/TimeManager.h"

namespace nf::test
{
namespace
{

/// Makes the time system's next frame count from now, whatever the previous clock did.
void SkipElapsedTime()
{
    core::CTimeManager::Instance().Pause(true);
    core::CTimeManager::Instance().Pause(false);
}

} // namespace

CManualClock::CManualClock()
    : m_Now(platform::GetProcessClock().NowMs()), m_Previous(platform::InstallProcessClock(this))
{
    SkipElapsedTime();
}

CManualClock::~CManualClock()
{
    platform::InstallProcessClock(m_Previous);
    SkipElapsedTime();
}

void CManualClock::AdvanceFrame(int64_t milliseconds)
{
    Advance(milliseconds);
    core::CTimeManager::Instance().Update();
}

} // namespace nf::test
