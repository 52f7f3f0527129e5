#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

constexpr std::time_t kWinter = 1388912820; // 2014-01-05 09:07:00 UTC
constexpr std::time_t kSummer = 1404551220; // 2014-07-05 09:07:00 UTC

TEST(Clock, TimestampsHoldRawLocalFieldsAndReadBackInBothSeasons)
{
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0", 1);
    tzset();
    EXPECT_EQ(FormatTimestamp(kWinter), "0114.00.05.10.07.00");
    EXPECT_EQ(FormatTimestamp(kSummer), "0114.06.05.11.07.00");
    EXPECT_EQ(ParseTimestamp("0114.00.05.10.07.00"), kWinter);
    EXPECT_EQ(ParseTimestamp("0114.06.05.11.07.00"), kSummer);
    EXPECT_EQ(ParseTimestamp("0114.06.05"), std::nullopt);
}

TEST(Clock, ShortDateSurvivesALocaleThatIsNotInstalled)
{
    setenv("LC_ALL", "xx_XX.UTF-8", 1);
    EXPECT_EQ(FormatShortDate(kWinter), "01/05/14");
    unsetenv("LC_ALL");
}

} // namespace
} // namespace nf::core
