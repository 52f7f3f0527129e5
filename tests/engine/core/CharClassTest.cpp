#include "engine/core/CharClass.h"

#include <gtest/gtest.h>

namespace nf
{
namespace
{

TEST(CharClass, FollowsUnicodeInEveryScript)
{
    const std::pair<std::u16string_view, std::string_view> cases[] = {
        {u"AZaz\u00E9\u0416\u03A9\u4E2D\uD55C", "letter"},
        {u"09\u0663\uFF15", "digit"},
        {u"!,-._?\u00BF\u2014\u3002", "punctuation"},
        {u" \t\n\r\u2003\u3000", "space"},
        {u"\u00A0\u2007\u202F", ""}, // No-break spaces hold words together.
        {u"+$\u00D7\u00B2\b\xD83D\xFFFF", ""},
    };
    for (const auto& [units, expected] : cases)
    {
        for (const char16_t unit : units)
        {
            const std::string classes = std::string(IsLetter(unit) ? "letter" : "") + (IsDigit(unit) ? "digit" : "") +
                                        (IsPunctuation(unit) ? "punctuation" : "") + (IsSpace(unit) ? "space" : "");
            EXPECT_EQ(classes, expected) << "U+" << std::hex << int{unit};
        }
    }
}

} // namespace
} // namespace nf
