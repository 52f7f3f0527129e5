/*
 * Checks joining, splitting and naming of UTF-16 paths as pure text, without touching the disk.
 * Both slashes count as separators on input, while joined paths come out with forward slashes.
 */
#include "engine/core/Path.h"

#include "engine/core/TextConversion.h"

#include <gtest/gtest.h>

namespace nf::core
{
namespace
{

TEST(Path, JoinsWithExactlyOneSeparator)
{
    // Each row is base, addition and result. An empty part adds no separator, so "a" stays "a".
    const std::u16string_view cases[][3] = {
        {u"a", u"b", u"a/b"}, {u"a/", u"b", u"a/b"}, {u"a\\", u"b\\c", u"a/b/c"}, {u"a/", u"/b", u"a/b"},
        {u"/", u"b", u"/b"},  {u"", u"b", u"b"},     {u"", u"/b", u"/b"},         {u"a", u"", u"a"},
    };
    for (const auto& [base, more, joined] : cases)
        EXPECT_EQ(AppendPath(base, more), joined) << WideToUtf8(base) << " + " << WideToUtf8(more);

    std::u16string path;
    EXPECT_TRUE(CombinePath(path, u"/game", u"clips/a.xml"));
    EXPECT_EQ(path, u"/game/clips/a.xml");
    // The output is also the base here, so it must not be overwritten before it has been read. A
    // second path that is absolute replaces the base.
    EXPECT_TRUE(CombinePath(path, path, u"/elsewhere/b.xml"));
    EXPECT_EQ(path, u"/elsewhere/b.xml");
}

TEST(Path, RefusesAJoinBeyondTheLimit)
{
    // The separator counts too: limit - 2 + 1 + 2 is one over, while adding a single character
    // ends exactly at the limit. The refused append leaves the path unchanged, as the next one
    // shows.
    std::u16string path(kMaxPathLength - 2, u'x');
    EXPECT_EQ(AppendPath(path, u"ab"), u"");
    EXPECT_FALSE(AppendPathComponent(path, u"ab"));
    EXPECT_TRUE(AppendPathComponent(path, u"a"));
    EXPECT_EQ(path.size(), kMaxPathLength);
}

TEST(Path, StripsTheLastComponent)
{
    const struct
    {
        std::u16string_view path;
        bool stripped;
        std::u16string_view rest;
    } cases[] = {
        {u"a/b/c", true, u"a/b"}, {u"clips\\*.xml", true, u"clips"},
        {u"*.xml", true, u""},    {u"/a", true, u""},
        {u"a/", false, u"a/"},    {u"a", false, u"a"},
        {u"", false, u""},
    };
    for (const auto& row : cases)
    {
        std::u16string path(row.path);
        EXPECT_EQ(StripLastPathComponent(path), row.stripped) << WideToUtf8(row.path);
        EXPECT_EQ(path, row.rest);
    }
}

TEST(Path, FindsNameAndExtension)
{
    // The name keeps a trailing separator, and a dot in a directory does not start an extension.
    const std::u16string_view cases[][3] = {
        {u"a/b.tar.gz", u"b.tar.gz", u".gz"},
        {u"a.d/b", u"b", u""},
        {u"b.png", u"b.png", u".png"},
        {u"a/b/", u"b/", u""},
        {u"/", u"/", u""},
        {u"", u"", u""},
    };
    for (const auto& [path, name, extension] : cases)
    {
        EXPECT_EQ(FindPathFileName(path), name) << WideToUtf8(path);
        EXPECT_EQ(FindPathExtension(path), extension) << WideToUtf8(path);
    }
}

} // namespace
} // namespace nf::core
