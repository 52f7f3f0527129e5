#include "engine/app/FrameStatistics.h"
#include "engine/app/FrameTimer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace nf::core
{
namespace
{

/// How long so many waits for a tick take.
std::chrono::milliseconds TimeWaits(CFrameTimer& timer, int waits)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < waits; ++i)
        timer.WaitForTick();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST(FrameTimer, WaitsAPeriodForEachTickAtAChangingRateAndNeverWhenStopped)
{
    constexpr int kWaits = 6;
    // The first wait may find a tick that nobody waited for, and a tick that came late is followed at once by the
    // next: every further wait takes a whole period.
    constexpr int kFullPeriods = kWaits - 3;
    CFrameTimer timer;
    TimeWaits(timer, kWaits); // Would never return if a stopped timer blocked.
    for (const auto& [fps, period] : {std::pair(60u, 16u), {30u, 33u}, {0u, 0u}, {500u, 2u}, {2000u, 0u}})
    {
        SCOPED_TRACE(fps);
        timer.SetFrameRate(fps);
        EXPECT_EQ(timer.GetPeriod(), period);
        EXPECT_GE(TimeWaits(timer, kWaits).count(), kFullPeriods * period);
    }
}

TEST(FrameStatistics, KeepsTheRateOfEachSecondNewestFirstWithoutStalls)
{
    CFrameStatistics statistics;
    int32_t time = 5000;
    const auto run = [&](int frames, int step) {
        for (int i = 0; i < frames; ++i)
            statistics.Update(time += step);
    };

    run(51, 20);
    run(2, 900);
    EXPECT_EQ(statistics.GetFps(), 1);
    run(63, 16);
    EXPECT_EQ(statistics.GetFpsHistory(), (CFrameStatistics::History{62, 51}));
}

} // namespace
} // namespace nf::core
