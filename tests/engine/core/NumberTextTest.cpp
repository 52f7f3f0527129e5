/*
 * Checks that text from outside turns into a number without failing: parsing stops at the first
 * character that does not fit, and values out of range are clamped.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace nf
{
namespace
{

TEST(NumberText, IntegersClampTo32Bits)
{
    // 4294967295 must become INT32_MAX; wrapping would make it -1. A space after the sign leaves
    // no number, hence 0.
    const std::pair<const char*, int32_t> cases[] = {
        {" +12px", 12},
        {"-7.9", -7},
        {"", 0},
        {"- 1", 0},
        {"0x10", 0},
        {"4294967295", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextToInt(text), value) << text;
}

TEST(NumberText, FloatsAreAlwaysFinite)
{
    const std::pair<const char*, float> cases[] = {
        {"\t-1.5e2x", -150}, {"+.5", 0.5f},     {"2,5", 2},           {"1e", 1},     {".", 0}, {"nan", 0},
        {"inf", 0},          {"1e39", FLT_MAX}, {"-1e999", -FLT_MAX}, {"1e-999", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextToFloat(text), value) << text;
}

TEST(NumberText, ScanningTakesOneNumberAtATime)
{
    // Each successful scan removes what it read. A failed one leaves the text as it was, including
    // the leading space.
    std::string_view text = "1 2.5 -x";
    EXPECT_EQ(ScanInt(text), 1);
    EXPECT_EQ(ScanFloat(text), 2.5f);
    EXPECT_EQ(ScanInt(text), std::nullopt);
    EXPECT_EQ(text, " -x");
}

} // namespace
} // namespace nf
