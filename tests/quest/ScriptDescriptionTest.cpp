/*
 * Checks where the script description gets its image from and which images it refuses. Load takes
 * properties/quest_script.bindump when that file exists and otherwise compiles
 * properties/quest.xml; a refused image file leaves nothing loaded and does not fall back to the
 * XML. Level lookup and the making of level scripts then work on the loaded image until Unload.
 * Only a compiled image can be saved. A table of single damages to a good image pins down the
 * validator's messages, and the last test makes a level that takes its scripts from the shared
 * instance.
 */
#include "engine/core/FileSystem.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScriptDescription.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/TestScripts.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace qe
{
namespace
{

using nf::test::CLogCapture;
using nf::test::CQuestImageBytes;
using nf::test::ScriptImage;

// The same text is logged for each refusal, be it another version, a damaged image or an empty
// file. The precise fault goes into a log line of its own.
constexpr std::string_view kBoxText =
    "[message][1]: caption: Error\nmessage: quest_script.bindump has incompatible version.";

std::vector<uint8_t> ToVector(nf::ByteSpan bytes)
{
    // Copies the bytes, so they can be compared with a vector and do not depend on a later Unload.
    return {bytes.begin(), bytes.end()};
}

CQuestImageBytes GetSmallImage()
{
    // The reference image, written without the compiler. Besides its bytes it lists the fields by
    // name and offset, which lets the tests below patch a single field.
    return nf::test::WriteScriptImage(nf::test::MakeSmallScriptImage());
}

TEST(QuestScriptDescription, CompilesTheScriptsOfTheQuestXmlWhenThereIsNoImageFile)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallScriptXml);
    CQuestScriptDescription& scripts = CQuestScriptDescription::Instance();
    EXPECT_EQ(&scripts, &CQuestScriptDescription::Instance());
    // The instance is shared by the whole process, so this test needs it empty at the start and
    // unloads it at the end.
    EXPECT_TRUE(scripts.GetImage().empty());
    test::CLevelMaker maker;
    const std::unique_ptr<CLevel> harbour = maker.Make({"harbour", {}});
    const std::unique_ptr<CLevel> nowhere = maker.Make({"nowhere", {}});
    // Without an image the answer is null, not an error; the same call succeeds once Load has run.
    EXPECT_EQ(scripts.CreateLevelScripts(*harbour, nullptr), nullptr) << "nothing loaded";

    scripts.Load();
    EXPECT_TRUE(scripts.IsBuilt());
    EXPECT_EQ(ToVector(scripts.GetImage()), GetSmallImage().Bytes);
    ASSERT_TRUE(scripts.FindLevelRecord(nf::Name("second")));
    EXPECT_EQ(scripts.FindLevelRecord(nf::Name("second"))->GetSceneCount(), 1u);
    // Only the case of the last letter differs from the level's name, and that is enough for no
    // match.
    EXPECT_EQ(scripts.FindLevelRecord(nf::Name("harbouR")), std::nullopt);

    CLogCapture log;
    // A level without a record is normal and gets null without a log line. The capture starts
    // after Load, so it sees just these calls.
    EXPECT_EQ(scripts.CreateLevelScripts(*nowhere, nullptr), nullptr);
    EXPECT_FALSE(log.Contains("CreateLevelScripts"));
    // The caller owns the returned object. A record whose scenes are absent from the level still
    // gives scripts; each mismatch is only logged.
    const std::unique_ptr<CQuestScripts> runtime(scripts.CreateLevelScripts(*harbour, nullptr));
    EXPECT_NE(runtime, nullptr);
    EXPECT_TRUE(log.Contains("no scene of guid")) << "the maker's level has none of the record's scenes";

    scripts.Unload();
    EXPECT_TRUE(scripts.GetImage().empty());
    EXPECT_FALSE(scripts.IsBuilt());
}

TEST(QuestScriptDescription, HoldsOnlyTheMagicWithoutAnyFile)
{
    CLogCapture log;
    CQuestScriptDescription scripts;
    scripts.Load();
    // A missing XML is logged, yet Load still ends with a valid image that has no levels, so
    // lookups work and find nothing.
    EXPECT_EQ(ToVector(scripts.GetImage()), (std::vector<uint8_t>{0x51, 0x53, 0x43, 0x01}));
    EXPECT_TRUE(log.Contains("CSettings::LoadXml failed on file properties/quest.xml"));
    EXPECT_EQ(scripts.FindLevelRecord(nf::Name("")), std::nullopt);
}

TEST(QuestScriptDescription, CompilesNothingOfAFileCutOff)
{
    const std::string_view whole = nf::test::kSmallScriptXml;
    // The cut leaves the first two characters of the last tag. Everything before it is complete,
    // and still none of it may be compiled.
    nf::test::WriteFile("properties/quest.xml", whole.substr(0, whole.rfind('<') + 2));
    CLogCapture log;
    CQuestScriptDescription scripts;
    scripts.Load();
    EXPECT_EQ(ToVector(scripts.GetImage()), (std::vector<uint8_t>{0x51, 0x53, 0x43, 0x01})) << "only the magic";
    EXPECT_TRUE(log.Contains("CSettings::LoadXml failed on file properties/quest.xml: the file is cut off"));
}

TEST(QuestScriptDescription, SavesTheImageItCompiledAndReadsItBackInPlace)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallScriptXml);
    CQuestScriptDescription built;
    built.Load();
    ASSERT_TRUE(built.Save());
    EXPECT_EQ(ToVector(nf::AsBytes(nf::test::ReadFile("properties/quest_script.bindump"))), GetSmallImage().Bytes);

    // The XML is now text that cannot be parsed, so getting the right bytes proves that the image
    // file was read instead.
    nf::test::WriteFile("properties/quest.xml", "not read");
    CQuestScriptDescription stored;
    stored.Load();
    EXPECT_FALSE(stored.IsBuilt());
    EXPECT_EQ(ToVector(stored.GetImage()), GetSmallImage().Bytes);
    const nf::core::CFileSystem& files = nf::core::CFileSystem::Instance();
    // The file system knows its blocks by address. A size for this pointer means that the
    // description uses the loaded file directly and made no copy; after Unload the pointer serves
    // only as a key and is not read.
    const uint8_t* block = stored.GetImage().data();
    EXPECT_EQ(files.GetFileSize(block), stored.GetImage().size()) << "the file system's own block";
    EXPECT_FALSE(stored.Save()) << "an image read from a file is not written";
    stored.Unload();
    EXPECT_EQ(files.GetFileSize(block), 0u) << "given back";
}

TEST(QuestScriptDescription, ReportsAFailedSave)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallScriptXml);
    CQuestScriptDescription scripts;
    scripts.Load();
    // On Linux /dev/full can be opened, but writing to it fails for lack of space. This reaches
    // the failure after the open.
    std::filesystem::create_symlink("/dev/full", "properties/quest_script.bindump");
    CLogCapture log;
    EXPECT_FALSE(scripts.Save());
    EXPECT_TRUE(log.Contains("cannot write properties/quest_script.bindump"));
    // Removes the link, not its target. A directory in its place then makes the open itself fail.
    std::filesystem::remove("properties/quest_script.bindump");
    std::filesystem::create_directory("properties/quest_script.bindump");
    EXPECT_FALSE(scripts.Save());
}

TEST(QuestScriptDescription, UsesAnImageWithoutHashesAsItIs)
{
    CQuestImageBytes image = GetSmallImage();
    for (const CQuestImageBytes::Field& field : image.Fields)
    {
        // With the stored hashes at zero, a lookup by name must still succeed, so it cannot rely
        // on them. The comparison after the lookup shows that the missing hashes are not filled in
        // either.
        if (field.Name.ends_with(".hash"))
            nf::StoreLE(image.Bytes.data() + field.Offset, uint16_t{0});
    }
    nf::test::WriteFile("properties/quest_script.bindump", image.Bytes);
    CQuestScriptDescription scripts;
    scripts.Load();
    ASSERT_EQ(ToVector(scripts.GetImage()), image.Bytes);
    EXPECT_TRUE(scripts.FindLevelRecord(nf::Name("second")));
    EXPECT_EQ(ToVector(scripts.GetImage()), image.Bytes) << "nothing written into the mapped file";
}

TEST(QuestScriptDescription, RefusesAnotherVersionWithoutTryingTheXml)
{
    std::vector<uint8_t> image = GetSmallImage().Bytes;
    // The fourth byte of the magic is 1 in the images the compiler writes; another value counts as
    // another version.
    image[3] = 2;
    nf::test::WriteFile("properties/quest_script.bindump", image);
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallScriptXml);
    CLogCapture log;
    CQuestScriptDescription scripts;
    scripts.Load();
    EXPECT_TRUE(scripts.GetImage().empty());
    test::CLevelMaker maker;
    EXPECT_EQ(scripts.CreateLevelScripts(*maker.Make({"harbour", {}}), nullptr), nullptr);
    EXPECT_TRUE(log.Contains(kBoxText));
    // A good XML lies next to the refused image. No log line about it shows that it was not tried,
    // and the empty image shows that it was not compiled.
    EXPECT_FALSE(log.Contains("quest.xml"));
}

/// Sequences nested `depth` deep around a named command.
ScriptImage::Command MakeDeepTree(int depth)
{
    // The command counts as a level itself, so the loop adds depth − 1 sequences: a depth of 3
    // gives a sequence in a sequence around the mark, and a depth of 1 the bare mark.
    ScriptImage::Command tree = nf::test::MakeCommand("mark");
    for (int level = 1; level < depth; ++level)
        tree = nf::test::MakeSequence({tree});
    return tree;
}

ScriptImage MakeImageWithTree(ScriptImage::Command tree)
{
    // The smallest image that can carry a tree: one level with one scene and one auto action
    // block. The tree's depth is then the one thing that can be at fault.
    ScriptImage::Block block = nf::test::MakeBlock(ScriptImage::AutoAction, 1, "auto");
    block.Trees[0] = std::move(tree);
    ScriptImage image;
    image.Levels = {{"level", {{1, {block}}}}};
    return image;
}

// One way to spoil the reference image. Fault is a part of the expected message, so it need not
// repeat positions that depend on the layout.
struct Damage
{
    const char* Name;
    std::function<void(CQuestImageBytes&)> Apply;
    const char* Fault;
};

// Field paths as the image writer names them. kAction is built from kPier and has to stay below
// it, because globals of one source file are initialized from top to bottom.
const std::string kPier = "level[0].scene[0]";
const std::string kAction = kPier + ".block[0]";

// Many cases sit right at a limit. The scene header has 80 bytes, so 79 is too small and 81 runs
// over its level by one. Two arguments need 108 + 2 × 192 = 492 bytes in a node of 300. "hide" has
// four characters, so a length of 5 contradicts its text. The values of UINT32_MAX matter because
// a 32-bit sum of start and size would wrap round to a small number. Outer records are checked
// before inner ones, so a cut inside a block is reported at its level.
const Damage kDamages[] = {
    {"cut inside the magic", [](auto& image) { image.Bytes.resize(3); }, "magic at 0"},
    {"cut inside a level header", [](auto& image) { image.Bytes.resize(100); }, "level at 4: header cut off"},
    {"cut inside a block", [](auto& image) { image.Bytes.resize(image.GetOffset(kAction + ".id.text")); },
     "level at 4: byte size"},
    {"four bytes after the last level", [](auto& image) { image.Bytes.resize(image.Bytes.size() + 4); },
     "header cut off"},
    {"a level of size 0", [](auto& image) { image.Patch("level[0].byte_size", uint32_t{0}); },
     "byte size 0 is smaller than its header"},
    {"a huge level", [](auto& image) { image.Patch("level[1].byte_size", UINT32_MAX); }, "runs past the end"},
    {"a level with a scene less", [](auto& image) { image.Patch("level[0].scene_count", uint32_t{1}); },
     "its records do not fill it"},
    {"a wrong block total", [](auto& image) { image.Patch("level[0].block_count", uint32_t{12}); },
     "block total is not the sum"},
    {"a block total of 0", [](auto& image) { image.Patch("level[1].block_count", uint32_t{0}); },
     "block total is not the sum"},
    {"a scene under its header", [](auto& image) { image.Patch(kPier + ".byte_size", uint32_t{79}); },
     "smaller than its header"},
    {"a scene past its level", [](auto& image) { image.Patch("level[0].scene[1].byte_size", uint32_t{81}); },
     "runs past the end of its parent"},
    {"an environment offset off its kind", [](auto& image) { image.Patch(kPier + ".environment_offset", 8u); },
     "scene kind offset"},
    {"an empty kind's offset off", [](auto& image) { image.Patch("level[0].scene[1].or_offset", uint32_t{84}); },
     "scene kind offset"},
    {"a huge kind count", [](auto& image) { image.Patch(kPier + ".or_count", UINT32_MAX); }, "block at"},
    {"a block of size 0", [](auto& image) { image.Patch(kAction + ".byte_size", uint32_t{0}); },
     "smaller than its header"},
    {"a block past its scene", [](auto& image) { image.Patch(kAction + ".byte_size", 0x7FFFFFFFu); },
     "runs past the end"},
    {"guids past the block", [](auto& image) { image.Patch(kAction + ".unblock_count", uint16_t{0xFFFF}); },
     "runs past the end"},
    {"a tree flag without its tree", [](auto& image) { image.Patch(kAction + ".flags", uint16_t{7}); }, "command at"},
    {"an entry of size 0", [](auto& image) { image.Patch(kAction + ".entry[0].byte_size", uint32_t{0}); }, "entry at"},
    {"an entry tree flag of 2", [](auto& image) { image.Patch(kAction + ".entry[1].has_tree", uint32_t{2}); },
     "tree flag neither 0 nor 1"},
    {"a node of size 0", [](auto& image) { image.Patch(kAction + ".tree[0].byte_size", uint32_t{0}); }, "command at"},
    {"a node past its block", [](auto& image) { image.Patch(kAction + ".tree[0].byte_size", 100000u); },
     "runs past the end"},
    {"a sequence with a child more", [](auto& image) { image.Patch(kAction + ".tree[0].child_count", uint32_t{3}); },
     "command"},
    {"arguments past the node",
     [](auto& image) { image.Patch(kAction + ".tree[0].child[1].argument_count", uint32_t{2}); },
     "too small for its arguments"},
    {"a huge argument count",
     [](auto& image) { image.Patch(kAction + ".tree[0].child[1].argument_count", UINT32_MAX); },
     "too small for its arguments"},
    {"a named node under 300 bytes", [](auto& image) { image.Patch(kPier + ".block[6].tree[0].byte_size", 299u); },
     "too small for its arguments"},
    {"a name without its NUL", [](auto& image) { image.Patch(kAction + ".id.length", uint16_t{88}); },
     "name without its NUL"},
    {"a name longer than its text",
     [](auto& image) { image.Patch(kAction + ".tree[0].child[0].name.length", uint16_t{5}); }, "name without its NUL"},
    {"an argument value unterminated",
     [](auto& image) {
         // Fills all 88 characters, which leaves no NUL to end the value.
         std::array<char, 88> text;
         text.fill('x');
         image.Patch(kAction + ".tree[0].child[0].argument[0].value.text", text);
     },
     "argument value"},
    {"a name of another capacity", [](auto& image) { image.Patch("level[0].id.capacity", uint16_t{24}); },
     "name of another capacity"},
    {"a postopen offset off its tree",
     [](auto& image) { image.Patch(kPier + ".block[4].postopen_offset", uint16_t{316}); }, "block tree offset"},
    {"a minigame tree offset off its tree",
     [](auto& image) { image.Patch(kPier + ".block[5].tree_offset", uint16_t{0}); }, "block tree offset"},
    {"member guids past the group", [](auto& image) { image.Patch(kPier + ".block[7].member_count", 3u); },
     "runs past the end"},
    {"a tree too deep",
     [](auto& image) { image = nf::test::WriteScriptImage(MakeImageWithTree(MakeDeepTree(kMaxCommandDepth + 1))); },
     "nested too deep"},
};

TEST(QuestScriptDescription, RefusesDamagedImagesWithTheBoxAndTheRecord)
{
    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.Name);
        CQuestImageBytes image = GetSmallImage();
        // Each case starts from a fresh image that is known to be good, so the fault found below
        // comes from this one damage.
        ASSERT_EQ(FindScriptImageFault(image.Bytes), std::nullopt);
        damage.Apply(image);
        const std::optional<std::string> fault = FindScriptImageFault(image.Bytes);
        ASSERT_NE(fault, std::nullopt);
        EXPECT_THAT(*fault, testing::HasSubstr(damage.Fault));

        nf::test::WriteFile("properties/quest_script.bindump", image.Bytes);
        // A new capture for each case, so a message from an earlier damage cannot satisfy the
        // checks.
        CLogCapture log;
        CQuestScriptDescription scripts;
        scripts.Load();
        EXPECT_TRUE(scripts.GetImage().empty());
        EXPECT_TRUE(log.Contains(kBoxText));
        // Load must report the very fault the validator finds, so the log alone tells what is
        // wrong with a file.
        EXPECT_TRUE(log.Contains("quest_script.bindump refused: " + *fault));
    }
}

TEST(QuestScriptDescription, TakesTreesUpToTheDepthLimit)
{
    // The counterpart of the "a tree too deep" damage: the limit itself is accepted, one level
    // more is not.
    EXPECT_EQ(FindScriptImageFault(nf::test::WriteScriptImage(MakeImageWithTree(MakeDeepTree(kMaxCommandDepth))).Bytes),
              std::nullopt);
}

TEST(QuestScriptDescription, RefusesAnEmptyImageFile)
{
    // An empty file is not the same as no file. It counts as an image and is refused, and the good
    // XML beside it is not compiled.
    nf::test::WriteFile("properties/quest_script.bindump", std::string());
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallScriptXml);
    CLogCapture log;
    CQuestScriptDescription scripts;
    scripts.Load();
    EXPECT_TRUE(scripts.GetImage().empty());
    EXPECT_TRUE(log.Contains(kBoxText));
}

} // namespace
} // namespace qe

namespace qe
{
namespace
{

TEST(QuestScriptDescription, IsAskedForTheScriptsOfEveryLevelMade)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallScriptXml);
    CQuestDescription quest;
    quest.Load();
    // Has to come before CreateLevel, which takes the level's scripts from this instance; with
    // nothing loaded there would be none to give.
    CQuestScriptDescription::Instance().Load();
    CLogCapture log;
    const std::unique_ptr<CLevel> level(quest.CreateLevel("second", nullptr, nullptr));
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->GetScripts(), nullptr);
    // Level and script image come from the same XML, so each scene in the record finds its scene
    // in the level.
    EXPECT_FALSE(log.Contains("no scene of guid")) << log.GetText();
    EXPECT_EQ(level->GetScene(0)->GetScripts() != nullptr, true) << "the shared scene has its blocks";
}

} // namespace
} // namespace qe
