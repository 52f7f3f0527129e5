#include "engine/app/FrameStatistics.h"
#include "engine/app/FrameTimer.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

TEST(FrameTimer, TicksAtAChangingRateAndNeverBlocksWhenStopped)
{
    CFrameTimer timer;
    timer.WaitForTick();
    for (const auto& [fps, period] : {std::pair(60u, 16u), {30u, 33u}, {0u, 0u}, {500u, 2u}, {2000u, 0u}})
    {
        timer.SetFrameRate(fps);
        EXPECT_EQ(timer.GetPeriod(), period);
        timer.WaitForTick();
        timer.WaitForTick();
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
