/*
 * Counts frames until at least a second has passed, then turns the count into a rate and begins
 * the next period.
 */
#include "engine/app/FrameStatistics.h"

#include <algorithm>

namespace nf::core
{

namespace
{
constexpr int64_t kSecondMs = 1000;
constexpr int16_t kLowestRecordedFps = 3;
} // namespace

void CFrameStatistics::Update(int32_t time)
{
    ++m_FrameCount;
    if (!m_PeriodStart)
        m_PeriodStart = time;
    const int64_t elapsed = int64_t{time} - *m_PeriodStart;
    if (elapsed < kSecondMs)
        return;

    // Dividing by the time really elapsed evens out long periods: 90 frames in 1500 ms give 60.
    m_Fps = static_cast<int16_t>(std::min<int64_t>(m_FrameCount * kSecondMs / elapsed, INT16_MAX));
    m_FrameCount = 0;
    m_PeriodStart = time;
    if (m_Fps >= kLowestRecordedFps)
    {
        std::shift_right(m_History.begin(), m_History.end(), 1);
        m_History.front() = m_Fps;
    }
}

} // namespace nf::core
