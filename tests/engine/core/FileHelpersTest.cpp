#include "engine/core/FileHelpers.h"

#include "engine/core/Bytes.h"
#include "engine/core/Crc32.h"
#include "engine/core/Gzip.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

namespace nf::core
{
namespace
{

using testing::ElementsAre;

std::vector<std::u16string> Find(std::u16string_view pattern)
{
    std::vector<std::u16string> list;
    FindFiles(list, pattern);
    return list;
}

TEST(FileHelpers, FindFilesListsMatchingFilesAndFoldersInOrder)
{
    for (const char* path : {"p/clips/B.XML", "p/clips/a.xml", "p/clips/notes", "p/clips/é.xml/inner.xml", "top.xml"})
        test::WriteFile(path, "x");
    std::u16string here;
    ASSERT_TRUE(GetWorkingDirectory(here));

    EXPECT_THAT(Find(u"p/clips/*.xml"), ElementsAre(u"p/clips/a.xml", u"p/clips/B.XML", u"p/clips/é.xml"));
    EXPECT_THAT(Find(u"p\\clips\\n*.*"), ElementsAre(u"p/clips/notes"));
    EXPECT_THAT(Find(u"*.*"), ElementsAre(u"p", u"top.xml"));
    EXPECT_THAT(Find(here + u"/*.xml"), ElementsAre(here + u"/top.xml"));

    std::vector<std::u16string> list = {u"kept"};
    ListFiles(list, u"missing/*.xml");
    ListFiles(list, u"top.xml");
    EXPECT_THAT(list, ElementsAre(u"kept", u"top.xml"));
}

TEST(FileHelpers, EnumerateFilesLeavesOutFolders)
{
    for (const char* path : {"dir/a.txt", "dir/plain", "dir/sub/b.txt", "top.txt"})
        test::WriteFile(path, "x");
    const auto enumerate = [](std::string_view directory) {
        std::vector<std::string> paths;
        EnumerateFiles(directory, [&](const std::string& path) { paths.push_back(path); });
        return paths;
    };
    EXPECT_THAT(enumerate("dir"), ElementsAre("dir/a.txt", "dir/plain"));
    EXPECT_THAT(enumerate("dir/"), ElementsAre("dir/a.txt", "dir/plain"));
    EXPECT_THAT(enumerate(""), ElementsAre());
}

TEST(FileHelpers, CopyReplacesTheDestinationOnlyWhenTheSourceCanBeRead)
{
    const std::string content(100'000, 's');
    test::WriteFile("folder/game.save", content);
    test::WriteFile("empty", "");
    test::WriteFile("backup", "old");

    EXPECT_FALSE(CopyFileOverwrite(u"missing", u"backup"));
    EXPECT_FALSE(CopyFileOverwrite(u"folder", u"backup"));
    EXPECT_EQ(test::ReadFile("backup"), "old");
    EXPECT_TRUE(CopyFileOverwrite(u"folder/game.save", u"backup"));
    EXPECT_EQ(test::ReadFile("backup"), content);
    EXPECT_TRUE(CopyFileOverwrite(u"empty", u"backup"));
    EXPECT_EQ(test::ReadFile("backup"), "");
}

TEST(FileHelpers, CreatesSavesAndRemovesUnderNonAsciiNames)
{
    ASSERT_TRUE(CreateDirectoryTree(u"Zoë/saves"));
    EXPECT_TRUE(CreateDirectoryTree(u"Zoë/saves/"));
    EXPECT_TRUE(SaveFileW(u"Zoë/saves/1", AsBytes("a longer first version")));
    EXPECT_TRUE(SaveFileW(u"Zoë/saves/1", AsBytes("second")));
    EXPECT_EQ(test::ReadFile("Zoë/saves/1"), "second");
    EXPECT_EQ(FileAccessW(u"Zoë/saves/1", AccessRead | AccessWrite), 0);

    EXPECT_FALSE(CreateDirectoryTree(u"Zoë/saves/1/below-a-file"));
    EXPECT_FALSE(SaveFileW(u"Zoë/saves", AsBytes("over a folder")));
    EXPECT_THAT(Find(u"Zoë/*"), ElementsAre(u"Zoë/saves"));

    EXPECT_TRUE(RemoveFile(u"Zoë/saves/1"));
    EXPECT_FALSE(PathExists(u"Zoë/saves/1"));
    EXPECT_FALSE(RemoveFile(u"Zoë/saves"));
}

TEST(Crc32, GivesTheReferenceValues)
{
    EXPECT_EQ(Crc32("123456789", 9), 0x2DFD2D88u);
    EXPECT_EQ(Crc32("abc", 3), 0xCA6598D0u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
    EXPECT_EQ(Crc32Update('c', Crc32("ab", 2)), 0xCA6598D0u);

    test::WriteFile("digits", "123456789");
    EXPECT_EQ(FileCrc32(u"digits"), 0x2DFD2D88u);
    EXPECT_EQ(FileCrc32(u"missing"), 0xFFFFFFFFu);
}

TEST(Gzip, RoundTripsAndReportsEveryFailure)
{
    std::string content;
    for (int i = 0; i < 20'000; ++i)
        content += std::to_string(i * i);
    test::WriteFile("plain", content);
    ASSERT_TRUE(GzipFile(u"plain", u"packed.gz"));
    ASSERT_TRUE(GunzipFile(u"packed.gz", u"unpacked"));
    EXPECT_EQ(test::ReadFile("unpacked"), content);

    std::string packed = test::ReadFile("packed.gz");
    EXPECT_THAT(packed, testing::StartsWith("\x1F\x8B"));
    test::WriteFile("short.gz", packed.substr(0, packed.size() / 2));
    packed[packed.size() / 2] ^= 1;
    test::WriteFile("damaged.gz", packed);

    EXPECT_FALSE(GunzipFile(u"short.gz", u"out"));
    EXPECT_FALSE(GunzipFile(u"damaged.gz", u"out"));
    EXPECT_FALSE(GunzipFile(u"packed.gz", u"/dev/full"));
    EXPECT_FALSE(GzipFile(u"plain", u"/dev/full"));
    EXPECT_FALSE(GzipFile(u"missing", u"out"));
}

} // namespace
} // namespace nf::core
