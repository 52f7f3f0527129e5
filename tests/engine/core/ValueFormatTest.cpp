/*
 * Pins down the text that the attribute formatters and FormatStringW write, down to malformed
 * formats and buffers that are too small. Except for one direct call with a null buffer, the
 * FormatStringW tests go through Format, which supplies a buffer of a chosen size and checks the
 * terminator.
 */
#include "engine/core/ValueFormat.h"

#include <gtest/gtest.h>

namespace nf
{
namespace
{

template <typename... Args>
std::u16string Format(size_t size, std::u16string_view format, const Args&... arguments)
{
    // Filled with '?' so that a missing terminator cannot hide in zeroed memory.
    std::vector<char16_t> buffer(size, u'?');
    const int length = FormatStringW(buffer.data(), size, format, arguments...);
    EXPECT_EQ(buffer.at(length), 0);
    return {buffer.data(), static_cast<size_t>(length)};
}

TEST(ValueFormat, WritesAttributeTexts)
{
    EXPECT_EQ(FloatToString(2), "2");
    EXPECT_EQ(FloatToString(-2.5f), "-2.500");
    EXPECT_EQ(Vector2ToString({1, 0.25f}), "1 0.250");
    EXPECT_EQ(ShortPairToString(-3, 4), "-3 4");
    EXPECT_EQ(Float4ToString(RectF(1, 2, 3.5f, 4)), "1 2 3.500 4");
    EXPECT_EQ(Float8ToString({1, 2, 3, 4, 5, 6, 7, 8}), "1 2 3 4 5 6 7 8");
    EXPECT_EQ(ColorToString(Color()), "-1");
    EXPECT_EQ(ColorToString(Color(0x7F000001)), "2130706433");
}

TEST(FormatStringW, ConvertsAndPads)
{
    EXPECT_EQ(Format(64, u"%i%% %ld", 105, INT32_MIN), u"105% -2147483648");
    EXPECT_EQ(Format(64, u"%05d|%5d|%05i|%1d", 42, 42, -42, -42), u"00042|   42|-0042|-42");
    EXPECT_EQ(Format(64, u"%s%ls|%03s", std::u16string(u"\u0416.save"), u".bp", u"a"), u"\u0416.save.bp|  a");
    EXPECT_EQ(Format(64, u"%f|%.1f|%07.2f", 1.5, 0.26f, -1.5), u"1.500000|0.3|-001.50");
    // 1e300 alone has 301 digits, yet the whole conversion ends at 30 characters.
    EXPECT_EQ(Format(64, u"%.99f", 1e300).size(), 30u);
}

TEST(FormatStringW, SurvivesBadFormats)
{
    // An unknown conversion leaves its letter and consumes no argument, so 7 is still there for
    // %d.
    EXPECT_EQ(Format(64, u"%5x%u%d", 7), u"xu7");
    EXPECT_EQ(Format(64, u"%s %d %d", 7), u"s 7 d");
    EXPECT_EQ(Format(64, u"a%05", 7), u"a");
}

TEST(FormatStringW, StopsWhenTheBufferIsFull)
{
    EXPECT_EQ(Format(4, u"%i", 123456), u"123");
    // Three units hold two padding spaces and the terminator.
    EXPECT_EQ(Format(3, u"%99999999999s", u"a"), u"  ");
    EXPECT_EQ(Format(1, u"abc"), u"");
    EXPECT_EQ(FormatStringW(nullptr, 0, u"abc"), 0);
}

} // namespace
} // namespace nf
