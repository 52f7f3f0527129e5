/*
 * Pins down FixedString as a stored binary record as well as a string, so its byte layout, 16-bit
 * hash and truncation cannot drift. RecordOf exposes an object's raw bytes and CachedHash reads
 * the hash out of them, which lets the tests see state that comparing texts would hide. Comparing
 * two strings of the same type fills that cache, and a change of the text has to invalidate it.
 */
#include "engine/core/FixedString.h"

#include "tests/support/Printers.h"

namespace nf
{
namespace
{

using namespace std::string_view_literals;
using Short = FixedString<char, 8>;

template <typename T>
ByteSpan RecordOf(const T& text)
{
    return {reinterpret_cast<const uint8_t*>(&text), sizeof(text)};
}

uint16_t CachedHash(const Short& text)
{
    // The hash follows the 16-bit length and capacity, hence offset 4. A stored 0 means that none
    // is cached; the empty text hashes to 1, so it is not mistaken for that.
    return LoadLE<uint16_t>(RecordOf(text).data() + 4);
}

TEST(FixedString, HashesMatchThoseOfStoredFiles)
{
    EXPECT_EQ(Name("abc").ComputeHash(), 0xB193);
    EXPECT_EQ(FixedWString(u"abc").ComputeHash(), 0x40AC);
    EXPECT_EQ(Name().ComputeHash(), 1);
    EXPECT_EQ(FixedStringHash("abcX", 3), 0xB193) << "the padding is a NUL, not the next byte";
}

TEST(FixedString, RecordDependsOnlyOnTheText)
{
    const std::pair<const char*, void (*)(Short&)> edits[] = {
        {"assign", [](Short& text) { text.Assign("ab"); }},
        {"assign from itself", [](Short& text) { text.Assign(text.GetText(), 4, 2); }},
        {"resize", [](Short& text) { text.Resize(2); }},
        {"erase", [](Short& text) { text.Erase(1, 5); }},
        {"clear and append", [](Short& text) { text.Clear(), text += "ab"; }},
    };
    for (const auto& [name, edit] : edits)
    {
        // The longer text and its computed hash leave bytes behind that each edit must wipe:
        // length 2, capacity 8, hash 0, then "ab" and zeros.
        Short text("abxyab");
        text.ComputeHash();
        edit(text);
        EXPECT_EQ(AsText(RecordOf(text)), "\2\0\x08\0\0\0\0\0ab\0\0\0\0\0\0"sv) << name;
    }
}

TEST(FixedString, CachesTheHashOnlyWhenComparedWithItsOwnKind)
{
    Short left("abc");
    const Short right("abc");
    EXPECT_TRUE(left == "abc");
    EXPECT_EQ(CachedHash(left), 0);

    EXPECT_TRUE(left == right);
    left.Resize(3);
    EXPECT_EQ(CachedHash(left), 0xB193);
    EXPECT_EQ(CachedHash(right), 0xB193);

    // With the old hash 0xB193 left in place, the equal texts below would compare as different.
    left.SetAt(0, 'x');
    EXPECT_EQ(left, Short("xbc"));
}

TEST(FixedString, TextsWithTheSameHashDiffer)
{
    const Name left("aaba");
    const Name right("caaa");
    ASSERT_EQ(left.GetHash(), right.GetHash());
    EXPECT_NE(left, right);
}

TEST(FixedString, OrdersByUnsignedCharacters)
{
    EXPECT_EQ(Name("ab").Compare("abc"), -1);
    EXPECT_EQ(Name("abc").Compare("abc"), 0);
    EXPECT_EQ(Name("\xE9").Compare("z"), 1);
    EXPECT_LT(Name("Z"), Name("a"));
    EXPECT_GT(FixedWString(u"\uFF21"), FixedWString(u"z"));
}

TEST(FixedString, FindsAndJoins)
{
    const Name text = Name("ab") + Name("cb");
    EXPECT_EQ(text.Find("b", 1), 1);
    EXPECT_EQ(text.Find("b", 2), 3);
    EXPECT_EQ(text.Find("x"), -1);
}

TEST(FixedString, TruncatesAtWholeCharacters)
{
    EXPECT_EQ(Short("0123456789"), "0123456");
    EXPECT_EQ(Short("01234") + "56789", "0123456");
    // Seven bytes fit before the NUL. The euro sign takes three and 6 + 3 = 9, so it is dropped
    // whole instead of being split.
    EXPECT_EQ(Short("012345\u20AC"), "012345");
    EXPECT_EQ((FixedString<char16_t, 4>(u"ab\U0001F600")), u"ab");

    Short filled;
    filled.Resize(100, '-');
    EXPECT_EQ(filled, "-------");
}

TEST(FixedString, ReadsOnlySoundStoredRecords)
{
    const std::string_view sound = "\3\0\x08\0\x34\x12\0\0abc\0junk"sv;
    EXPECT_EQ(ViewStoredString(AsBytes(sound)), "abc");
    EXPECT_EQ(Short::FromRecord(AsBytes(sound)), Short("abc")) << "the stored hash is not trusted";

    // In turn: a length of 8 that leaves no room for the NUL, a length beyond the capacity, a text
    // that goes on after its length of 2, and a record shorter than its header.
    for (const std::string_view damaged : {"\x08\0\x08\0\0\0\0\0abcdefgh"sv, "\xFF\xFF\x08\0\0\0\0\0abc\0\0\0\0\0"sv,
                                           "\2\0\x08\0\0\0\0\0abc\0\0\0\0\0"sv, "\0\0\x08"sv})
    {
        EXPECT_FALSE(ViewStoredString(AsBytes(damaged))) << testing::PrintToString(damaged);
        EXPECT_FALSE(Short::FromRecord(AsBytes(damaged))) << testing::PrintToString(damaged);
    }
}

} // namespace
} // namespace nf
