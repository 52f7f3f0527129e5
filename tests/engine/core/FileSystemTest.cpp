#include "engine/core/FileSystem.h"

#include "engine/core/MappedFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tools/pack/PackWriter.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace nf::core
{
namespace
{

using testing::ElementsAre;

void WritePack(const std::string& path, const std::map<std::string, std::string>& files)
{
    tools::CPackWriter writer;
    for (const auto& [name, text] : files)
        ASSERT_TRUE(writer.Add(name, text));
    ASSERT_TRUE(writer.Save(path));
}

std::string Read(const CFileSystem& files, std::string_view path)
{
    const CFileBlock block = files.Read(path);
    return block ? std::string(block.GetText()) : "missing";
}

std::vector<std::string> List(const CFileSystem& files, std::string_view prefix)
{
    std::vector<std::string> names;
    files.EnumerateFiles(prefix, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}

TEST(FileSystem, PrefersPackedOverlayThenPackThenLooseOverlayThenLooseFile)
{
    WritePack("game.pack",
              {{"!langs/de/a", "packed overlay"}, {"a", "packed"}, {"b", "packed"}, {"!langs/de/e", "packed overlay"}});
    for (const std::string name : {"a", "b", "c", "f"})
        test::WriteFile("!langs/de/" + name, "loose overlay");
    for (const std::string name : {"a", "b", "c", "d"})
        test::WriteFile(name, "loose");
    CFileSystem german("de");
    CFileSystem plain;
    ASSERT_TRUE(german.MountPack("game.pack") && plain.MountPack("game.pack"));

    const struct
    {
        const char* Path;
        std::string German;
        std::string Plain;
        bool IsLocalized;
    } cases[] = {
        {"a", "packed overlay", "packed", true},  {"b", "packed", "packed", true},
        {"c", "loose overlay", "loose", true},    {"d", "loose", "loose", false},
        {"e", "packed overlay", "missing", true}, {"f", "loose overlay", "missing", true},
        {"A", "missing", "missing", false},       {"", "missing", "missing", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.Path);
        EXPECT_EQ(Read(german, row.Path), row.German);
        EXPECT_EQ(Read(plain, row.Path), row.Plain);
        EXPECT_EQ(german.FileExists(row.Path), row.German != "missing");
        EXPECT_EQ(plain.FileExists(row.Path), row.Plain != "missing");
        EXPECT_EQ(german.HasLocalizedFile(row.Path), row.IsLocalized);
        EXPECT_FALSE(plain.HasLocalizedFile(row.Path));
    }
}

TEST(FileSystem, TheInstanceTakesTheLanguageFromTheEnvironmentAndMountsTheGamePack)
{
    CFileSystem::DestroyInstance();
    WritePack("game.pack", {{"!langs/de/x", "Hallo"}, {"x", "Hello"}});
    const test::CLogCapture log;

    setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(Read(CFileSystem::Instance(), "x"), "Hallo");
    EXPECT_TRUE(log.Contains("[gamepack][1]: User preferred language: de"));
    CFileSystem::DestroyInstance();

    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Read(CFileSystem::Instance(), "x"), "Hello");
    EXPECT_TRUE(log.Contains("GetCurrentUserPreferredLanguage() returned false"));
    CFileSystem::DestroyInstance();
}

TEST(FileSystem, RunsOnLooseFilesWhenThePackIsMissingOrDamaged)
{
    const test::CLogCapture log;
    test::WriteFile("x", "loose");
    CFileSystem files;
    EXPECT_FALSE(files.MountPack("game.pack"));
    EXPECT_EQ(log.GetText(), "");

    WritePack("game.pack", {{"x", "packed"}});
    test::WriteFile("game.pack", test::ReadFile("game.pack") + "!");
    EXPECT_FALSE(files.MountPack("game.pack"));
    EXPECT_TRUE(log.Contains("game.pack is invalid"));
    EXPECT_EQ(Read(files, "x"), "loose");
}

TEST(FileSystem, SearchesPacksByNameAndUnmountsThemEvenWhilePrefetching)
{
    WritePack("a.pack", {{"x", "first"}, {"large", std::string(1 << 20, 'x')}});
    WritePack("b.pack", {{"x", "second"}});
    CFileSystem files;
    ASSERT_TRUE(files.MountPack("b.pack"));
    files.EnablePrefetch();
    ASSERT_TRUE(files.MountPack("a.pack") && files.MountPack("a.pack"));
    EXPECT_EQ(Read(files, "x"), "first");

    files.UnmountPack("a.pack");
    EXPECT_FALSE(files.IsPackMounted("a.pack"));
    EXPECT_EQ(Read(files, "x"), "second");
}

TEST(FileSystem, ReleasesLooseFilesAndLeavesPacksMapped)
{
    WritePack("game.pack", {{"packed", "1234567"}});
    test::WriteFile("loose", "123");
    CFileSystem files;
    files.MountPack("game.pack");
    const void* packed = files.ReadFile("packed");
    const void* loose = files.ReadFile("loose");
    EXPECT_EQ(files.GetFileSize(loose), 3u);

    EXPECT_TRUE(files.ReleaseFile(packed) && files.ReleaseFile(loose));
    EXPECT_EQ(files.GetFileSize(packed), 7u);
    EXPECT_EQ(files.GetFileSize(loose), 0u);
    EXPECT_FALSE(files.ReleaseFile(loose) || files.ReleaseFile(nullptr));
}

TEST(FileSystem, LooseReadsFailWhileEverySlotIsTaken)
{
    const test::CLogCapture log;
    test::WriteFile("x", "text");
    const CFileSystem files;
    std::vector<CFileBlock> blocks;
    while (CFileBlock block = files.Read("x"))
        blocks.push_back(std::move(block));
    ASSERT_EQ(blocks.size(), kMappedFileSlotCount);
    EXPECT_TRUE(log.Contains("Cannot map x: 256 files are mapped already")) << log.GetText();

    blocks.front() = std::move(blocks.back());
    EXPECT_EQ(blocks.front().GetText(), "text");
    EXPECT_EQ(Read(files, "x"), "text");
}

TEST(FileSystem, ReadsNeitherEmptyFilesNorFoldersNorAnythingOutsideItsFolder)
{
    const test::CLogCapture log;
    test::WriteFile("dir/empty", "");
    test::WriteFile("dir/a..b", "text");
    const CFileSystem files("de");
    EXPECT_EQ(Read(files, "dir/empty"), "missing");
    EXPECT_EQ(Read(files, "dir"), "missing");
    EXPECT_EQ(Read(files, "dir/a..b"), "text");

    for (const std::string& path : {std::string("dir/../dir/a..b"), std::filesystem::absolute("dir/a..b").string()})
    {
        EXPECT_EQ(Read(files, path), "missing") << path;
        EXPECT_FALSE(files.FileExists(path)) << path;
        EXPECT_TRUE(log.Contains(path));
    }
}

TEST(FileSystem, OpensAStreamAtAPackedFileOnly)
{
    WritePack("game.pack", {{"!langs/de/video", "Film"}, {"video", "movie"}});
    test::WriteFile("loose", "text");
    CFileSystem files("de");
    files.MountPack("game.pack");

    uint32_t offset = 0;
    uint32_t size = 0;
    const FilePtr stream = files.OpenFileStream("video", &offset, &size);
    ASSERT_TRUE(stream);
    EXPECT_EQ(test::ReadFile("game.pack").substr(offset, size), "Film");
    EXPECT_EQ(std::fgetc(stream.get()), 'F');
    EXPECT_EQ(files.GetFileLocation("video"), offset);

    EXPECT_FALSE(files.OpenFileStream("loose", &offset, &size));
    EXPECT_EQ(files.GetFileLocation("loose"), -1);
}

TEST(FileSystem, EnumeratesLooseFilesOnlyWhileNoPackIsMounted)
{
    WritePack("game.pack", {{"art/packed", "x"}, {"other", "x"}});
    test::WriteFile("art/loose", "x");
    CFileSystem files;
    EXPECT_THAT(List(files, "art"), ElementsAre("art/loose"));
    EXPECT_THAT(List(files, ""), ElementsAre());

    files.MountPack("game.pack");
    EXPECT_THAT(List(files, "art"), ElementsAre("art/packed"));
}

} // namespace
} // namespace nf::core
