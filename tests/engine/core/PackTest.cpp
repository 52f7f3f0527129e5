/*
 * Builds packs in memory with CPackWriter, or byte by byte, and checks that CPack finds, lists and
 * refuses what it should. A pack is a 12-byte header, a directory of 128-byte entries sorted by
 * name, and data blocks that each follow their own size. Validation happens in the constructor, so
 * a damaged pack never opens, and it logs the reason. A language given to the constructor makes
 * lookups prefer the entries below "!langs/" for that language.
 */
#include "engine/core/Pack.h"

#include "engine/core/Bytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tools/pack/PackWriter.h"

#include <gmock/gmock.h>

namespace nf::core
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// A pack in which every file holds its own name.
std::vector<uint8_t> MakePack(const std::vector<std::string>& names)
{
    tools::CPackWriter writer;
    for (const std::string& name : names)
        EXPECT_TRUE(writer.Add(name, name));
    return writer.Build();
}

std::string Find(const CPack& pack, std::string_view path)
{
    uint32_t size = 0;
    const auto* data = static_cast<const char*>(pack.Find(path, &size));
    // An empty file has a non-null pointer and size 0, so it gives "" and stays distinct from
    // "missing".
    return data ? std::string(data, size) : "missing";
}

std::vector<std::string> List(const CPack& pack, std::string_view prefix)
{
    std::vector<std::string> names;
    pack.Enumerate(prefix, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}

TEST(Pack, ReadsAPackLaidOutByteByByteAsTheWriterWritesIt)
{
    using namespace std::string_literals;
    // The header: mark, entry count, total size.
    std::string bytes = "NFP\1"
                        "\3\0\0\0"
                        "\xA4\1\0\0"s;
    // Each directory entry: name length, capacity, hash, a reserved word, 112 bytes of name, then size and offset.
    const auto entry = [&bytes](const std::string& head, const std::string& name, const std::string& sizeAndOffset) {
        // An entry takes 8 + 112 + 8 = 128 bytes, so three of them end at 12 + 384 = 396.
        bytes += head + name + std::string(112 - name.size(), '\0') + sizeAndOffset;
    };
    // The offset points at the data, past its four-byte size: 396 + 4 = 400, or 0x190. The next
    // block begins at 408, which puts "hi" at 412.
    entry("\x0F\0\x70\0\xA2\x9C\0\0"s, "!langs/de/a.txt", "\5\0\0\0\x90\1\0\0"s);
    entry("\5\0\x70\0\x46\x08\0\0"s, "a.txt", "\2\0\0\0\x9C\1\0\0"s);
    entry("\5\0\x70\0\x0A\x16\0\0"s, "empty", "\0\0\0\0\xA4\1\0\0"s);
    // Each block: its size, then the data padded to four bytes.
    bytes += "\5\0\0\0hallo\0\0\0"
             "\2\0\0\0hi\0\0"
             "\0\0\0\0"s;
    ASSERT_EQ(bytes.size(), 420u);

    const std::vector<uint8_t> image(bytes.begin(), bytes.end());
    const CPack plain(image, "");
    ASSERT_TRUE(plain.IsOpen());
    EXPECT_EQ(Find(plain, "a.txt"), "hi");
    EXPECT_EQ(Find(plain, "empty"), "");
    EXPECT_EQ(plain.GetLocation("a.txt", nullptr), 412);
    EXPECT_EQ(Find(CPack(image, "de"), "a.txt"), "hallo");
    EXPECT_THAT(List(plain, ""), ElementsAre("!langs/de/a.txt", "a.txt", "empty"));

    // The files are added in reverse, so equal bytes also show that Build sorts them.
    tools::CPackWriter writer;
    writer.Add("empty", "");
    writer.Add("a.txt", "hi");
    writer.Add("!langs/de/a.txt", "hallo");
    EXPECT_EQ(writer.Build(), image);
}

TEST(Pack, FindsExactlyItsEntriesWhateverTheirNumber)
{
    // "é" starts with a byte above 0x7F and tests that names sort by unsigned bytes. 111
    // characters is the longest name that leaves room for the NUL.
    const std::vector<std::string> all = {"b", "a", "\xC3\xA9", "ab", "B", "dir/z", std::string(111, 'n')};
    for (size_t count = 0; count <= all.size(); ++count)
    {
        // Taking the first 0 to 7 names gives the lookup directories of each size, with both
        // present and absent names to search for.
        const auto image = MakePack({all.begin(), all.begin() + count});
        const CPack pack(image, "");
        ASSERT_TRUE(pack.IsOpen());
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(Find(pack, all[i]), i < count ? all[i] : "missing") << count << " entries";
        // These lie before the first name, between names, on a bare prefix of "dir/z", after the
        // last name, and one character over the limit.
        for (const std::string& absent : std::vector<std::string>{"", "A", "dir", "\xFF", std::string(112, 'n')})
            EXPECT_FALSE(pack.Contains(absent)) << absent;
    }
}

TEST(Pack, UsesOnlyTheOverlayOfItsLanguageAndOnlyForKeysOfUpTo110Characters)
{
    // The prefix "!langs/de/" has 10 characters, so this key makes an overlay name of 110. The
    // next makes 111, which the pack can still store but the lookup does not use.
    const std::string fits(100, 'f');
    const std::string tooLong(101, 't');
    const auto image =
        MakePack({"x", "!langs/deu/x", "!langs/da/x", fits, "!langs/de/" + fits, tooLong, "!langs/de/" + tooLong});
    const CPack pack(image, "de");

    EXPECT_EQ(Find(pack, "x"), "x");
    EXPECT_EQ(Find(pack, fits), "!langs/de/" + fits);
    EXPECT_EQ(Find(pack, tooLong), tooLong);
}

TEST(Pack, EnumeratesNamesThatStartWithThePrefixNotThoseThatContainIt)
{
    const auto image = MakePack({"!langs/de/art/a", "!langs/de/art/b", "!langs/de/art/c", "art/a", "art/b", "b/art/c"});
    const CPack pack(image, "de");

    // Enumeration gives the names as stored: the language is not applied, so "!langs/de/art/c" is
    // not listed as "art/c".
    EXPECT_THAT(List(pack, "art/"), ElementsAre("art/a", "art/b"));
    EXPECT_THAT(List(pack, "de/"), IsEmpty());
    EXPECT_THAT(List(pack, "zz"), IsEmpty());
    EXPECT_EQ(List(pack, "").size(), 6u);
}

TEST(Pack, OwnsAnEmptyFileAtItsVeryEnd)
{
    tools::CPackWriter writer;
    writer.Add("a", "data");
    writer.Add("z", "");
    const auto image = writer.Build();
    const CPack pack(image, "");

    const void* data = pack.Find("z", nullptr);
    EXPECT_TRUE(pack.OwnsPointer(data));
    EXPECT_EQ(pack.GetBlockSize(data), 0u);
    EXPECT_FALSE(pack.OwnsPointer(image.data() + image.size()));
}

TEST(Pack, ABlockSizeThatLeavesThePackIsNotHandedOut)
{
    auto image = MakePack({"aaaa"});
    const CPack pack(image, "");
    const void* data = pack.Find("aaaa", nullptr);
    ASSERT_EQ(pack.GetBlockSize(data), 4u);

    const test::CLogCapture log;
    // The pack reads the caller's bytes without a copy, so a change to the image shows at once and
    // the image must outlive the pack. The data starts at 12 + 128 + 4 = 144 and the pack ends at
    // 148, so a size of 5 is one too many.
    StoreLE<uint32_t>(&image[pack.GetLocation("aaaa", nullptr) - sizeof(uint32_t)], 5);
    EXPECT_EQ(pack.GetBlockSize(data), 0u);
    EXPECT_TRUE(log.Contains("game.pack is invalid: the size before the block at 144 goes past the end of the pack"));
}

TEST(Pack, RefusesEveryKindOfDamageAndSaysWhich)
{
    constexpr size_t kFirstEntry = 12;
    constexpr size_t kSecondEntry = kFirstEntry + 128;
    // Two blocks of 4 + 4 bytes follow the directory, which ends at 268, so "bbbb" lies at 280 and
    // the pack has 284 bytes.
    const auto intact = MakePack({"aaaa", "bbbb"});
    const auto size = static_cast<uint32_t>(intact.size());
    const std::string outside = "entry 1: its data goes past the end of the pack";
    // Each row overwrites one 32-bit value of an intact pack. Within an entry, the name starts at
    // 8, the data size is at 120 and the offset at 124. A count of 0x02000000 times 128 is 2^32,
    // which is 0 in 32 bits. Likewise 280 + UINT32_MAX wraps to 279, so a plain sum would pass the
    // check.
    const struct
    {
        const char* Damage;
        size_t Offset;
        uint32_t Value;
        std::string Fault;
    } cases[] = {
        {"another version", 0, 0x0250464E, "it does not start with the mark of a pack of this version"},
        {"one entry too many", 4, 3, "a directory of 3 entries does not fit in it"},
        {"a count whose directory size wraps to 0", 4, 0x02000000, "a directory of 33554432 entries does not fit"},
        {"the largest count", 4, UINT32_MAX, "a directory of 4294967295 entries does not fit"},
        {"a wrong total size", 8, size + 1, "its header gives a size of 285 bytes, the file has 284"},
        {"a name longer than its capacity", kFirstEntry, 0x00700070, "entry 0: its name record is damaged"},
        {"a name that goes on after its length", kFirstEntry + 12, 'x', "entry 0: its name record is damaged"},
        {"an unsorted directory", kFirstEntry + 8, 0x63636363, "entry 1: the directory is not sorted by name"},
        {"data one byte past the end", kSecondEntry + 120, 5, outside},
        {"a size that wraps around", kSecondEntry + 120, UINT32_MAX, outside},
        {"an offset past the end", kSecondEntry + 124, size + 1, outside},
        {"an offset inside the directory", kSecondEntry + 124, 0, "entry 1: its data starts inside the directory"},
    };
    for (const auto& row : cases)
    {
        test::CLogCapture log;
        auto image = intact;
        StoreLE(&image[row.Offset], row.Value);
        const CPack pack(image, "de");
        // One bad entry refuses the whole pack, so even an undamaged entry must not be found.
        EXPECT_FALSE(pack.IsOpen() || pack.Contains("bbbb")) << row.Damage;
        EXPECT_TRUE(log.Contains("[gamepack][3]: game.pack is invalid: " + row.Fault)) << row.Damage;
        EXPECT_THAT(pack.GetFault(), testing::StartsWith(row.Fault)) << row.Damage;
    }
}

TEST(Pack, NamesTheFileThatIsInvalid)
{
    test::WriteFile("other.bin", "NFP");
    const test::CLogCapture log;
    EXPECT_FALSE(CPack("other.bin", "").IsOpen());
    EXPECT_TRUE(log.Contains("[gamepack][3]: other.bin is invalid: it is shorter than a pack header"));
}

TEST(Pack, RefusesEveryTruncationEvenWithAMatchingTotalSize)
{
    const test::CLogCapture log;
    const auto intact = MakePack({"aaaa", "bbbb"});
    for (uint32_t size = 0; size < intact.size(); ++size)
    {
        std::vector<uint8_t> image(intact.begin(), intact.begin() + size);
        // With the size in the header matching, the later checks have to catch the cut. Below 12
        // bytes there is no complete header to patch.
        if (size >= 12)
            StoreLE(&image[8], size);
        EXPECT_FALSE(CPack(image, "").IsOpen()) << size;
    }
}

} // namespace
} // namespace nf::core
