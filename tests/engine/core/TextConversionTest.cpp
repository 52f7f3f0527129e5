/*
 * Checks the conversions between UTF-8, UTF-16 and the ANSI form, which is UTF-8 as well here.
 * Valid text must survive both directions, ill-formed input becomes U+FFFD without swallowing what
 * follows, and a NUL ends the text.
 */
#include "engine/core/TextConversion.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

using namespace std::literals;

TEST(TextConversion, ConvertsBothWaysAtEveryEncodingBoundary)
{
    // The pairs sit on both sides of each change in encoded length: U+007F and U+0080, U+07FF and
    // U+0800, U+FFFF and U+10000. U+D7FF and U+E000 enclose the surrogate range, and U+10FFFF is
    // the last code point.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"", u""},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\x7F\xC2\x80", u"\x7F\x80"},
        {"\xDF\xBF\xE0\xA0\x80", u"\u07FF\u0800"},
        {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
        {"\xEF\xBF\xBF\xF0\x90\x80\x80", u"\xFFFF\U00010000"},
        {"a\xF0\x9F\x94\x91z\xF4\x8F\xBF\xBF", u"a\U0001F511z\U0010FFFF"},
    };
    for (const auto& [utf8, wide] : cases)
    {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Utf8ToWide(utf8), wide);
        EXPECT_EQ(WideToUtf8(wide), utf8);
        EXPECT_EQ(Utf8ToAnsi(utf8), utf8);
    }
}

// A sequence that starts correctly and is cut short gives one replacement for all its bytes. Where
// the second byte is already impossible after the first, each byte is replaced on its own: E0 80
// AF gives three.
TEST(TextConversion, ReplacesWhatIsIllFormedAndKeepsWhatFollows)
{
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"\x80z", u"\uFFFDz"},                             // a stray continuation byte
        {"\xE2\x82z", u"\uFFFDz"},                         // cut short by a character
        {"\xF0\x9F\x94", u"\uFFFD"},                       // cut short by the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // '/' in two bytes
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // '/' in three bytes
        {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // '/' in four bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const auto& [utf8, wide] : cases)
        EXPECT_EQ(Utf8ToWide(utf8), wide) << testing::PrintToString(utf8);
    // The input has a high surrogate before z, then a low one followed by a high one. Neither
    // order forms a pair, so three units are replaced and z stays.
    EXPECT_EQ(WideToUtf8(u"\xD83Dz\xDD11\xD83D"), "\uFFFDz\uFFFD\uFFFD");
}

TEST(TextConversion, ReadsUpToTheFirstNulHoweverFar)
{
    // The sv suffix keeps the length beyond the NUL, so it is the conversion that stops there and
    // not the literal.
    EXPECT_EQ(Utf8ToWide("ab\0cd"sv), u"ab");
    EXPECT_EQ(WideToUtf8(u"ab\0cd"sv), "ab");
    // Each euro sign takes three bytes, so the narrow text is 210,000 bytes long.
    const std::u16string longText(70'000, u'\u20AC');
    EXPECT_EQ(AnsiToWide(WideToAnsi(longText)), longText);
}

} // namespace
} // namespace nf::core
