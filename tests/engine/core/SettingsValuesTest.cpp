/*
 * Pins down how attribute text turns into booleans, numbers, colors and vectors, mainly for text
 * that is empty, malformed or out of range. Each test runs a table of texts through one or more of
 * the parsers and names the text when a row fails.
 */
#include "engine/core/SettingsValues.h"

#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"

namespace nf::core
{
namespace
{

TEST(SettingsValues, OnlyTheExactWordIsTrue)
{
    EXPECT_TRUE(ParseBool("true"));
    for (const char* text : {"True", "1", "true ", ""})
        EXPECT_FALSE(ParseBool(text)) << text;
}

TEST(SettingsValues, NumbersMustFillTheTextOrAreLoggedAndZero)
{
    const struct
    {
        const char* Text;
        int32_t Int;
        uint16_t UShort;
        float Float;
        // How many of the three number parsers log a warning for this text. Empty text gives zero
        // without one.
        int Complaints;
    } cases[] = {
        {"", 0, 0, 0, 0},
        {"+65535", 65535, 65535, 65535, 0},
        {"65536", 65536, 0, 65536, 1},
        {"-12", -12, 0, -12, 1},
        {"4294967296", INT32_MAX, 0, 4294967296.0f, 1},
        {"-1.5e1", 0, 0, -15, 2},
        {"12px", 0, 0, 0, 3},
        {"1,5", 0, 0, 0, 3},
        {"nan", 0, 0, 0, 3},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.Text);
        // A new capture for each row, so the count starts from zero.
        const test::CLogCapture log;
        EXPECT_EQ(ParseInt(row.Text), row.Int);
        EXPECT_EQ(ParseUShort(row.Text), row.UShort);
        EXPECT_EQ(ParseFloat(row.Text), row.Float);
        EXPECT_EQ(log.Count("[core][2]"), row.Complaints);
    }
}

// After # come up to four separate components, and those missing or unreadable are 255: in #1 2 x
// 4 reading stops at x, so the 4 is lost. A leading zero does not mean octal, as 010 gives 10.
// Without # the text is one number whose highest byte is the first component: 16909060 is
// 0x01020304 and gives 1, 2, 3, 4. A number above the int32 range is clamped to 0x7FFFFFFF, hence
// the first component 0x7F for 4294967295.
TEST(SettingsValues, ColorsAreComponentsOrOneClampedNumber)
{
    const std::pair<const char*, Color> cases[] = {
        {"", Color(0, 0, 0, 0)},
        {"#", Color(255, 255, 255, 255)},
        {"#128", Color(128, 255, 255, 255)},
        {"#1 300 -3 010", Color(1, 300, -3, 10)},
        {"#1 2 x 4", Color(1, 2, 255, 255)},
        {"-1", Color(255, 255, 255, 255)},
        {"4294967295", Color(0x7F, 255, 255, 255)},
        {" 16909060 rest", Color(1, 2, 3, 4)},
        {"red", Color(0, 0, 0, 0)},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(ParseColor(text), color) << text;
}

// Numbers are separated by spaces only, so in 4,5 reading ends at the comma. A third number is
// ignored, and a bad first component leaves both at zero.
TEST(SettingsValues, AVectorsMissingComponentsAreZero)
{
    const std::pair<const char*, Vector2> cases[] = {
        {" 1.5  -2 3", {1.5f, -2}}, {"4", {4, 0}}, {"4,5", {4, 0}}, {"x 5", {0, 0}}, {"", {0, 0}},
    };
    for (const auto& [text, vector] : cases)
        EXPECT_EQ(ParseVector2(text), vector) << text;
}

} // namespace
} // namespace nf::core
