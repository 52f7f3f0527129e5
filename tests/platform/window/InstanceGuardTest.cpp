/*
 * Checks that one guard at a time holds an id and that a refused second guard leaves a wake
 * request for the holder.
 */
#include "platform/window/InstanceGuard.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace nf::platform
{
namespace
{

/// Tests run side by side, so each process has ids of its own.
std::string MakeId(const std::string& name)
{
    return "guard-test-" + std::to_string(getpid()) + name;
}

TEST(InstanceGuard, SecondInstanceWakesTheFirstAndMayStartOnceThatHasGone)
{
    CInstanceGuard first, second;
    ASSERT_TRUE(first.Acquire(MakeId("Game")));
    EXPECT_FALSE(first.TakeWakeRequest());

    EXPECT_FALSE(second.Acquire(MakeId("Game")));
    EXPECT_TRUE(first.TakeWakeRequest());
    // Taking the request clears it, so one failed attempt wakes the first instance once.
    EXPECT_FALSE(first.TakeWakeRequest());

    first.Release();
    EXPECT_TRUE(second.Acquire(MakeId("Game")));
}

TEST(InstanceGuard, IdsTooLongForASocketNameStayApart)
{
    // A Unix socket name holds about a hundred bytes. These ids differ in their last character
    // alone, so cutting them short would make them equal.
    const std::string stem = MakeId(std::string(200, 'x'));
    CInstanceGuard first, other, again;
    EXPECT_TRUE(first.Acquire(stem + "1"));
    EXPECT_TRUE(other.Acquire(stem + "2"));
    EXPECT_FALSE(again.Acquire(stem + "1"));
}

} // namespace
} // namespace nf::platform
