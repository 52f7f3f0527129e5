/*
 * Checks the pack writer at the level of bytes, names and folders. One test spells out a whole
 * pack by hand, another tries names at the limits, and the last packs a folder and lists it
 * through the engine's reader.
 */
#include "tools/pack/PackWriter.h"

#include "engine/core/Bytes.h"
#include "engine/core/Pack.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

namespace nf::tools
{
namespace
{

using namespace std::string_literals;

TEST(PackWriter, WritesTheStoredLayoutByteForByte)
{
    CPackWriter writer;
    ASSERT_TRUE(writer.Add("abc", "hello"));

    // The last word is the size of the whole pack: 12 + 120 + 8 + 12 = 152, or 0x98. The s suffix
    // keeps the zero bytes, at which a plain C string would end.
    const std::string header = "NFP\1"
                               "\1\0\0\0"
                               "\x98\0\0\0"s;
    const std::string name = "\3\0"
                             "\x70\0"
                             "\x93\xB1"
                             "\0\0"
                             "abc"s +
                             std::string(109, '\0');
    // The offset 0x90, or 144, points past the block's own size word to the text: 12 + 120 + 8 +
    // 4.
    const std::string sizeAndOffset = "\5\0\0\0"
                                      "\x90\0\0\0"s;
    const std::string block = "\5\0\0\0"
                              "hello\0\0\0"s;
    EXPECT_EQ(AsText(writer.Build()), header + name + sizeAndOffset + block);
}

TEST(PackWriter, RefusesNamesThatAPackCannotHold)
{
    CPackWriter writer;
    EXPECT_TRUE(writer.Add(std::string(111, 'a'), "x"));
    // In turn a duplicate, a name one character too long, an empty one and one with a zero inside.
    for (const std::string& name : {std::string(111, 'a'), std::string(112, 'b'), ""s, "a\0b"s})
        EXPECT_FALSE(writer.Add(name, "x")) << name;
    EXPECT_EQ(writer.GetFileCount(), 1u);
}

TEST(PackWriter, PacksAFolderTreeWithoutThePackItself)
{
    test::WriteFile("content/b/deep/file.txt", "deep");
    test::WriteFile("content/empty", "");
    test::WriteFile("content/game.pack", "from an earlier run");

    CPackWriter writer;
    // The pack's path is spelled differently from the folder's, and must still be recognized as
    // the file to leave out.
    ASSERT_TRUE(writer.AddFolder("content/", "./content/game.pack")) << writer.GetError();
    ASSERT_TRUE(writer.Save("content/game.pack"));

    std::vector<std::string> names;
    core::CPack("content/game.pack", "").Enumerate("", [&](std::string_view name) { names.emplace_back(name); });
    EXPECT_THAT(names, testing::ElementsAre("b/deep/file.txt", "empty"));

    EXPECT_FALSE(writer.AddFolder("missing"));
    EXPECT_FALSE(writer.Save("missing/game.pack"));
}

} // namespace
} // namespace nf::tools
