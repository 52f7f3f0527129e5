/*
 * Checks that a minor number of 999 cannot hold back an old major one, nor 0 admit 999.
 */
#include "platform/system/OsVersion.h"

#include <gtest/gtest.h>

namespace nf::platform
{
namespace
{

TEST(OsVersion, MajorNumberDecidesBeforeTheMinorOne)
{
    EXPECT_TRUE(IsOsVersionAtLeast(2, 999));
    EXPECT_FALSE(IsOsVersionAtLeast(999, 0));
}

} // namespace
} // namespace nf::platform
