/*
 * Checks how `CStringTable` picks its source, looks up texts, refuses bad images, exports itself
 * and expands references, and how `CLocalizedString` builds on it. The same three entries exist as
 * XML and as images assembled by `MakeImage`, so one set of lookups can be asserted after loading
 * from different sources. Tests on the fixture write files and call `Load`, or hand data straight
 * to `LoadXml` and `LoadImage`, then read texts through `Get` and messages through `m_Log`. The
 * last test fills the shared instance instead of the fixture's table.
 */
#include "engine/graphics/StringTable.h"

#include "engine/core/Bytes.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/LocalizedString.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tools/pack/PackWriter.h"

#include <gtest/gtest.h>

namespace nf::graphics
{
namespace
{

constexpr const char* kXmlPath = "properties/strings.xml";
constexpr const char* kBindumpPath = "properties/strings.bindump";
constexpr const char* kUtf16Path = "properties/strings.xml.bin_utf16le";

// The same three entries as XML and as images made by hand.
constexpr std::string_view kXml = "<?xml encoding='utf-8'?><strings><s id='30'>\xF0\x9F\x94\x91</s><s>no id</s>"
                                  "<s ID='-10'>a&amp;b</s><s id='20'></s></strings>";

template <typename Unit>
std::vector<uint8_t> MakeImage(std::string_view magic)
{
    // The texts start at byte 32, after 4 bytes of magic, 4 of count and 3 entries of 8, each an
    // id and a text offset counted from the start of the image. With 2-byte units the offsets are
    // 32, 40 and 42.
    constexpr uint32_t kTexts = 32;
    constexpr uint32_t kUnit = sizeof(Unit);
    CByteWriter image;
    image.WriteBytes(AsBytes(magic));
    for (const uint32_t field :
         {3u, static_cast<uint32_t>(-10), kTexts, 20u, kTexts + 4 * kUnit, 30u, kTexts + 5 * kUnit})
        image.Write(field);
    // The loop also copies the literal's closing zero, which ends the third text. U+1F511 is a
    // surrogate pair in the literal, so the 32-bit form holds it as two units too, not as one code
    // point.
    for (const Unit unit : u"a&b\0\0\U0001F511")
        image.Write(unit);
    return image.TakeBytes();
}

class StringTable : public testing::Test
{
protected:
    // The table lets go of its data before the file system goes. As a member it would otherwise be
    // destroyed only after this body, when the file system no longer exists.
    ~StringTable() override
    {
        m_Table.Release();
        core::CFileSystem::DestroyInstance();
    }

    std::u16string Get(int32_t id) const { return m_Table.GetString(id); }

    // Besides the hits, this asks below the lowest id, between two ids and above the highest. The
    // XML lists its ids out of order and has one entry without an id; neither may change the
    // answers.
    void ExpectTheThreeEntries() const
    {
        EXPECT_EQ(Get(-10), u"a&b");
        EXPECT_EQ(Get(20), u"");
        EXPECT_EQ(Get(30), u"\U0001F511");
        EXPECT_EQ(Get(INT32_MIN), u"! string -2147483648 is not found !");
        EXPECT_EQ(Get(-1), u"! string -1 is not found !");
        EXPECT_EQ(Get(31), u"! string 31 is not found !");
    }

    CStringTable m_Table;
    test::CLogCapture m_Log;
};

TEST_F(StringTable, EachSourceGivesTheSameLookupsAndWinsOverTheOneBefore)
{
    test::WriteFile(kXmlPath, kXml);
    m_Table.Load();
    ExpectTheThreeEntries();

    // Each step spoils the source used before and adds the one that outranks it: the XML, then the
    // 16-bit image, then the bindump. A table that still read the old file would miss the entries.
    test::WriteFile(kXmlPath, "not read");
    test::WriteFile(kUtf16Path, MakeImage<char16_t>("S16L"));
    m_Table.Load();
    ExpectTheThreeEntries();

    m_Table.Release();
    test::WriteFile(kUtf16Path, "not read");
    test::WriteFile(kBindumpPath, MakeImage<char16_t>("S16\1"));
    m_Table.Load();
    ExpectTheThreeEntries();
}

TEST_F(StringTable, ReadsATableAtAnOddOffsetOfAPack)
{
    std::vector<uint8_t> shifted = MakeImage<char16_t>("S16\1");
    // The extra byte makes the stored data 49 bytes long. Lowering the entry's size to 48 and
    // raising its offset by one leaves exactly the intact image, one byte later than the writer
    // placed it.
    shifted.insert(shifted.begin(), 0);
    tools::CPackWriter writer;
    writer.Add(kBindumpPath, shifted);
    std::vector<uint8_t> pack = writer.Build();
    --pack[12 + 120]; // The entry's size
    ++pack[12 + 124]; // and offset.
    test::WriteFile("game.pack", pack);

    m_Table.Load();
    ExpectTheThreeEntries();
}

TEST_F(StringTable, ADamagedBindumpIsReportedAndFallsBackToTheXmlNotToTheOtherBinary)
{
    // The magic of the other binary form is what damages this bindump. The 16-bit file beside it
    // is intact but has a different text for 30, so "from xml" proves that it was passed over.
    test::WriteFile(kBindumpPath, MakeImage<char16_t>("S16L"));
    test::WriteFile(kUtf16Path, MakeImage<char16_t>("S16L"));
    test::WriteFile(kXmlPath, "<?xml?><s id='30'>from xml</s>");
    m_Table.Load();
    EXPECT_EQ(Get(30), u"from xml");
    EXPECT_TRUE(m_Log.Contains("caption: Error\nmessage: strings.bindump is corrupted or contains wrong encoding."));
}

TEST_F(StringTable, WithoutAnyFileEveryLookupMisses)
{
    m_Table.Load();
    EXPECT_TRUE(m_Log.Contains("[StringTable][3]: Failed to load StringTable data"));
    EXPECT_EQ(Get(0), u"! string 0 is not found !");
    EXPECT_FALSE(m_Table.Export());
}

TEST_F(StringTable, RefusesDamagedAndTruncatedImages)
{
    const std::vector<uint8_t> intact = MakeImage<char16_t>("S16L");
    // Each row overwrites four bytes. 0x20000000 entries of 8 bytes need 2^32 bytes, which is 0 in
    // 32 bits; a first id of 25 exceeds the 20 after it; UINT32_MAX - 1 is even, so it cannot be
    // refused merely for being odd.
    const struct
    {
        const char* Damage;
        size_t Offset;
        uint32_t Value;
    } cases[] = {
        {"a count whose table size wraps to 0", 4, 0x20000000},
        {"unsorted ids", 8, 25},
        {"a text inside the entry table", 12, 8},
        {"a text at an odd offset", 12, 33},
        {"a text past the end", 12, UINT32_MAX - 1},
        {"an unterminated text", intact.size() - 4, 0x00410041},
    };
    for (const auto& row : cases)
    {
        std::vector<uint8_t> image = intact;
        StoreLE(&image[row.Offset], row.Value);
        EXPECT_FALSE(m_Table.LoadImage(image, CStringTable::kUtf16Magic)) << row.Damage;
    }
    // Any cut loses at least the closing zero of the last text, so only the full size may load.
    for (size_t size = 0; size <= intact.size(); ++size)
    {
        const std::vector<uint8_t> image(intact.begin(), intact.begin() + size);
        EXPECT_EQ(m_Table.LoadImage(image, CStringTable::kUtf16Magic), size == intact.size()) << size;
    }
}

TEST_F(StringTable, RefusesAnOverlongXmlTextAndKeepsTheOthers)
{
    // A text of 16381 characters is still accepted. One more drops that entry with a single log
    // line, and loading goes on with the next.
    m_Table.LoadXml("<?xml?><t><s id='1'>" + std::string(16382, 'x') + "</s><s id='2'>" + std::string(16381, 'x') +
                    "</s></t>");
    EXPECT_EQ(Get(1), u"! string 1 is not found !");
    EXPECT_EQ(Get(2).size(), 16381u);
    EXPECT_EQ(m_Log.Count("[StringTable][3]"), 1);
}

TEST_F(StringTable, ExportsBothBinaryFormsFromEitherSource)
{
    const auto expectExport = [this] {
        ASSERT_TRUE(m_Table.Export());
        EXPECT_EQ(test::ReadFile("strings.xml.bin_utf16le"), AsText(MakeImage<char16_t>("S16L")));
        EXPECT_EQ(test::ReadFile("strings.xml.bin_utf32le"), AsText(MakeImage<char32_t>("S32L")));
    };
    m_Table.LoadXml(kXml);
    expectExport();
    // This image carries the bindump's magic, yet the export must write the magics of its own two
    // forms, so the loaded bytes cannot simply be copied out.
    m_Table.LoadImage(MakeImage<char16_t>("S16\1"), CStringTable::kBindumpMagic);
    expectExport();
}

TEST_F(StringTable, ExpandsReferences)
{
    m_Table.LoadXml("<?xml?><t><s id='0'>zero</s><s id='7'>seven</s><s id='8'>$7</s><s id='12'>high</s>"
                    "<s id='214748364'>near</s><s id='2147483647'>last</s></t>");
    // A `$` without digits stands for id 0, a doubled one gives a plain `$`, and leading zeros do
    // not matter. `$$$7$$` reads as `$$`, `$7`, `$$`. Text 8 is itself `$7` and comes out
    // unchanged, because an expansion is not expanded again.
    const std::pair<const char*, std::u16string> cases[] = {
        {"", u""},
        {"plain \xC3\xA9", u"plain \u00E9"},
        {"a $12 b", u"a high b"},
        {"$$5", u"$5"},
        {"$$$7$$", u"$seven$"},
        {"end$", u"endzero"},
        {"$x", u"zerox"},
        {"$007$8", u"seven$7"},
        {"$99$98", u"! string 99 is not found !! string 98 is not found !"},
        {"$2147483647", u"last"},
        {"$2147483648000.", u"! string 214748364 is not found !."},
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(m_Table.ExpandCString(text), expanded) << text;
    EXPECT_EQ(m_Table.ExpandCString(nullptr), u"");
}

TEST(LocalizedString, ShowsASetTextUnexpandedUntilTheSourceIsExpandedAgain)
{
    // `CLocalizedString` is given no table and resolves through the shared instance, so that one
    // has to be loaded first.
    CStringTable::Instance().LoadXml("<?xml?><s id='3'>three</s>");
    CLocalizedString text = CLocalizedString::FromText(u"$3!");
    EXPECT_TRUE(text.EqualsText(u"three!"));

    // `SetText` replaces only what is shown. The source stays `$3!`, so `Update` brings back the
    // text with the exclamation mark, not the question mark.
    text.SetText(u"$3?");
    EXPECT_EQ(text.GetText(), u"$3?");
    text.Update();
    EXPECT_EQ(text.GetText(), u"three!");
    text.SetSource(text.GetText());
    EXPECT_EQ(text.GetSource(), u"three!");
}

} // namespace
} // namespace nf::graphics
