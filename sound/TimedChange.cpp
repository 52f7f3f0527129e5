/*
 * Hands out an amount in shares, each for the progress made since the previous call.
 */
#include "sound/TimedChange.h"

#include <algorithm>
#include <utility>

namespace nf::sound
{

CTimedChange::CTimedChange(core::CTimerGroup& clockGroup, float amount, float durationMs, float delayMs)
    : m_Clock(clockGroup.CreateTimer()), m_Start(delayMs), m_End(delayMs + std::max(0.0f, durationMs)), m_Amount(amount)
{
}

float CTimedChange::Step()
{
    const double now = m_Clock.GetTime();
    if (now < m_Start)
        return 0;
    // An amount of 10 over 100 ms, stepped at 40 and 130, gives 4 and then 6; after that 0.
    const double progress = now < m_End ? (now - m_Start) / (m_End - m_Start) : 1;
    return static_cast<float>(m_Amount * (progress - std::exchange(m_Progress, progress)));
}

} // namespace nf::sound
