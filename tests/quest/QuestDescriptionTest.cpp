/*
 * Follows CQuestDescription through loading, saving and unloading with real files under
 * properties. Load takes quest.bindump if there is one and otherwise compiles quest.xml, and
 * IsBuilt tells the two apart. A missing or cut-off XML leaves a valid image of four bytes without
 * levels, while a refused bindump leaves no image at all and does not fall back to the XML. Tests
 * often write both files, so that a wrong choice between them shows.
 */
#include "quest/QuestDescription.h"
#include "engine/core/FileSystem.h"
#include "engine/core/TimeManager.h"
#include "quest/QuestCompiler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/QuestVisit.h"
#include "tests/support/quest/TestQuests.h"
#include "tools/pack/PackWriter.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace qe
{
namespace
{

using nf::test::CLogCapture;
using testing::HasSubstr;

// The reference bytes come from the field writer, so comparing with them does not depend on the
// compiler.
std::vector<uint8_t> GetSmallQuestImage()
{
    return nf::test::WriteQuestImage(nf::test::MakeSmallQuestImage()).Bytes;
}

// Copies the bytes, so that they can be compared with a vector.
std::vector<uint8_t> ToVector(nf::ByteSpan bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Returns the number of objects visited at every depth. For the small quest that is 10: six at the
// top of the first scene, three in the outer group and one in the inner group.
size_t VisitEveryObject(const CQuestDescription& quest)
{
    return nf::test::VisitQuestImage(quest.GetImage());
}

TEST(QuestDescription, CreatesTheClockGroupOfTheActions)
{
    // Load is never called here, so the group has to exist from construction on, and a level index
    // has to be harmless on an empty holder.
    const CQuestDescription quest;
    EXPECT_NE(nf::core::CTimeManager::Instance().FindGroup(nf::core::TimerGroupName("qe_actions")), nullptr);
    EXPECT_EQ(quest.GetLevelCount(), 0);
    EXPECT_EQ(quest.GetLevelRecord(0), std::nullopt);
}

TEST(QuestDescription, CompilesTheXmlWhenThereIsNoImageFile)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    CQuestDescription quest;
    quest.Load();
    EXPECT_TRUE(quest.IsBuilt());
    EXPECT_EQ(ToVector(quest.GetImage()), GetSmallQuestImage());

    ASSERT_EQ(quest.GetLevelCount(), 2);
    EXPECT_EQ(quest.GetLevelRecord(0)->GetName(), "harbour");
    EXPECT_EQ(quest.GetLevelRecord(1)->GetName(), "empty");
    // Indexes outside 0 to 1 give an empty optional, on both sides of the range.
    EXPECT_EQ(quest.GetLevelRecord(2), std::nullopt);
    EXPECT_EQ(quest.GetLevelRecord(-1), std::nullopt);
    EXPECT_TRUE(quest.GetLevelRecord(0)->HasName(nf::Name("harbour")));
    // Names are compared with their case.
    EXPECT_FALSE(quest.GetLevelRecord(0)->HasName(nf::Name("harbouR")));
    EXPECT_EQ(VisitEveryObject(quest), 10u);

    quest.Unload();
    EXPECT_EQ(quest.GetLevelCount(), 0);
    EXPECT_TRUE(quest.GetImage().empty());
}

TEST(QuestDescription, HoldsOnlyTheMagicWithoutAnyFile)
{
    CLogCapture log;
    CQuestDescription quest;
    quest.Load();
    // The magic alone is a valid image without levels, so the image is not empty here, unlike
    // after a refused bindump.
    EXPECT_EQ(quest.GetImage().size(), 4u);
    EXPECT_EQ(quest.GetLevelCount(), 0);
    EXPECT_TRUE(log.Contains("CSettings::LoadXml failed on file properties/quest.xml"));
}

TEST(QuestDescription, CompilesNothingOfAFileCutOffAndSaysWhy)
{
    // Cut inside the second level's tag: the first level was read whole.
    const std::string_view whole = nf::test::kSmallQuestXml;
    // Eight characters are the length of "<chapter", so the file ends right before the tag's
    // attributes.
    const size_t cut = whole.find("<chapter id=\"empty\"") + 8;
    ASSERT_LT(cut, whole.size());
    nf::test::WriteFile("properties/quest.xml", whole.substr(0, cut));
    CQuestDescription quest;
    quest.Load();
    EXPECT_EQ(quest.GetImage().size(), 4u) << "only the magic";
    EXPECT_EQ(quest.GetLevelCount(), 0);
    EXPECT_THAT(quest.GetLoadFailure(), HasSubstr("properties/quest.xml: the file is cut off at byte"));

    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    // The same object loads again without an Unload; the new result replaces the old one and
    // clears the failure text.
    quest.Load();
    EXPECT_EQ(quest.GetLevelCount(), 2);
    EXPECT_EQ(quest.GetLoadFailure(), "");
}

TEST(QuestDescription, CreatesNoLevelForAnUnknownName)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    CQuestDescription quest;
    EXPECT_EQ(quest.CreateLevel("harbour", nullptr, nullptr), nullptr) << "nothing loaded";
    quest.Load();
    EXPECT_EQ(quest.CreateLevel("Harbour", nullptr, nullptr), nullptr);
    EXPECT_EQ(quest.CreateLevel("", nullptr, nullptr), nullptr);
}

TEST(QuestDescription, SavesTheImageThatItLoadsAsAFileByteForByte)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    CQuestDescription built;
    built.Load();
    // The XML stays in place, so the second Load below shows that the saved file is preferred to
    // it.
    ASSERT_TRUE(built.Save());
    EXPECT_EQ(ToVector(nf::AsBytes(nf::test::ReadFile("properties/quest.bindump"))), GetSmallQuestImage());

    CQuestDescription stored;
    stored.Load();
    EXPECT_FALSE(stored.IsBuilt());
    EXPECT_EQ(ToVector(stored.GetImage()), GetSmallQuestImage());
    EXPECT_EQ(stored.GetLevelCount(), 2);
    const nf::core::CFileSystem& files = nf::core::CFileSystem::Instance();
    // The address is kept to ask the file system about the block again after Unload, when the
    // image no longer gives it.
    const uint8_t* block = stored.GetImage().data();
    EXPECT_EQ(files.GetFileSize(block), stored.GetImage().size()) << "the file system's own block";
    EXPECT_FALSE(stored.Save()) << "an image read from a file is not written";

    stored.Unload();
    EXPECT_EQ(files.GetFileSize(block), 0u) << "given back";
}

TEST(QuestDescription, ReportsAFailedSave)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    CQuestDescription quest;
    quest.Load();
    // On Linux /dev/full can be opened but every write to it fails for lack of space, which
    // reaches the error after a successful open.
    std::filesystem::create_symlink("/dev/full", "properties/quest.bindump");
    CLogCapture log;
    EXPECT_FALSE(quest.Save()) << "the write fails";
    EXPECT_TRUE(log.Contains("cannot write properties/quest.bindump"));

    // This removes the link and not the device; the directory then takes the same name, so that
    // opening it for writing fails.
    std::filesystem::remove("properties/quest.bindump");
    std::filesystem::create_directory("properties/quest.bindump");
    EXPECT_FALSE(quest.Save()) << "the file cannot be opened";
}

TEST(QuestDescription, ReadsTheImageAtAnOddOffsetOfAPack)
{
    // The pack writer aligns its blocks; one byte in front and a moved entry take that away.
    std::vector<uint8_t> block = GetSmallQuestImage();
    // The extra byte is not part of the image. The entry is changed below to start one byte later
    // and be one byte shorter, which skips it.
    block.insert(block.begin(), 0xEE);
    nf::tools::CPackWriter writer;
    ASSERT_TRUE(writer.Add("properties/quest.bindump", block));
    std::vector<uint8_t> pack = writer.Build();
    constexpr size_t kEntrySize = 12 + 120;
    constexpr size_t kEntryOffset = 12 + 124;
    nf::StoreLE(pack.data() + kEntrySize, nf::LoadLE<uint32_t>(pack.data() + kEntrySize) - 1);
    nf::StoreLE(pack.data() + kEntryOffset, nf::LoadLE<uint32_t>(pack.data() + kEntryOffset) + 1);
    nf::test::WriteFile("game.pack", pack);
    // This text is no quest, so the two levels expected below can only come from the pack.
    nf::test::WriteFile("properties/quest.xml", "not read");

    CQuestDescription quest;
    quest.Load();
    ASSERT_TRUE(nf::core::CFileSystem::Instance().IsPackMounted("game.pack"));
    ASSERT_EQ(quest.GetImage().size(), block.size() - 1);
    // The odd address is checked first, as the reads below prove nothing about alignment without
    // it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(quest.GetImage().data()) % 2, 1u);
    EXPECT_FALSE(quest.IsBuilt());
    EXPECT_EQ(quest.GetLevelCount(), 2);
    EXPECT_EQ(VisitEveryObject(quest), 10u);
    const QuestObjectView lantern = quest.GetLevelRecord(0)->GetFirstScene().GetFirstObject();
    // The guid and the float are wider than a byte, so they are read here from addresses that do
    // not suit their types.
    EXPECT_EQ(lantern.GetGuid(), 3u);
    EXPECT_EQ(lantern.GetImage().Position.X, 100.5f);
    quest.Unload();
}

TEST(QuestDescription, RefusesAnotherVersionWithoutTryingTheXml)
{
    std::vector<uint8_t> image = GetSmallQuestImage();
    // The fourth byte of the magic is the version; the rest of the image stays as it was.
    image[3] = 1;
    nf::test::WriteFile("properties/quest.bindump", image);
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    CLogCapture log;
    CQuestDescription quest;
    quest.Load();
    EXPECT_TRUE(quest.GetImage().empty());
    EXPECT_EQ(quest.GetLevelCount(), 0);
    EXPECT_EQ(quest.CreateLevel("harbour", nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("[message][1]: caption: Error\nmessage: quest.bindump is corrupted or has incompatible "
                             "version.Supported version 2, version in bindump 1.\n"));
    // The XML on disk is good and would have given two levels, so an image without levels and a
    // log without its name show that it was left alone.
    EXPECT_FALSE(log.Contains("quest.xml"));
}

} // namespace
} // namespace qe
