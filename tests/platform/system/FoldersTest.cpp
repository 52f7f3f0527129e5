/*
 * Checks file name patterns, the choice of the application data folder from the environment, and
 * the folder of the running program.
 */
#include "platform/system/Folders.h"

#include "platform/system/Files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace nf::platform
{
namespace
{

TEST(Folders, PatternsMatchWithoutRegardToCase)
{
    // "*.*" also matches names without a dot, and "save.*" matches "save", but "*.prf" needs its
    // dot. A "?" stands for exactly one character, and "é" counts as one although it takes two
    // bytes in UTF-8. Square brackets are ordinary characters, and an empty pattern does not match
    // "abc".
    const struct
    {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Anna.PRF", "*.prf", true},      {"anna.prf.tmp", "*.prf", false}, {"prf", "*.prf", false},
        {"a.prf.prf", "*.prf", true},     {"README", "*.*", true},          {"a.b.c", "*.*", true},
        {"save", "save.*", true},         {"saved", "save.*", false},       {"save1.dat", "save?.dat", true},
        {"save.dat", "save?.dat", false}, {"saveé.dat", "save?.dat", true}, {"[a].xml", "[a].xml", true},
        {"a.xml", "[a].xml", false},      {"abc", "a**c*", true},           {"abc", "", false},
    };
    for (const auto& [name, pattern, matches] : cases)
        EXPECT_EQ(MatchesPattern(name, pattern), matches) << name << " against " << pattern;
}

TEST(Folders, DataFolderFollowsTheXdgConvention)
{
    setenv("HOME", "/home/anna", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(GetApplicationDataFolder(), "/data");

    // An empty or relative value is ignored, and the folder falls back to .local/share under HOME.
    for (const char* unusable : {"", "relative/data"})
    {
        setenv("XDG_DATA_HOME", unusable, 1);
        EXPECT_EQ(GetApplicationDataFolder(), "/home/anna/.local/share");
    }
}

TEST(Folders, ExecutableFolderHoldsTheProgram)
{
    EXPECT_TRUE(CanAccess(GetExecutableFolder() + "/" + program_invocation_short_name, 0));
}

} // namespace
} // namespace nf::platform
