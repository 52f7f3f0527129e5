/*
 * Checks how quest XML becomes the binary quest image, and the parts that the compiler is built
 * on: guid decoding, text padding and the chunked byte builder. Most tests compile a short XML
 * text, let FindQuestImageFault judge the bytes or compare them with the field writer's, and then
 * walk them through the views. The views point into the compiled vector, so each test keeps that
 * vector in a local variable while it reads. Limits are tested with input just past them, and the
 * log is captured where the compiler has to report what it dropped.
 */
#include "quest/QuestCompiler.h"
#include "quest/BindumpBuilder.h"
#include "quest/QuestImage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/quest/TestQuests.h"

#include <gmock/gmock.h>

namespace qe
{
namespace
{

using nf::test::CLogCapture;

// A parse failure marks the test as failed but still compiles what the document holds, so the
// caller always gets an image to look at.
std::vector<uint8_t> CompileText(std::string_view xml)
{
    nf::core::CSettings document;
    EXPECT_TRUE(document.ParseXml(xml));
    return CompileQuest(document);
}

/// The objects of the first scene of the first level.
std::vector<QuestObjectView> GetPierObjects(const std::vector<uint8_t>& image)
{
    // The image must hold a level with a scene, as neither is checked here. The returned views
    // point into the image, which has to outlive them.
    const QuestSceneView scene = QuestLevels(image).Get(0)->GetFirstScene();
    std::vector<QuestObjectView> objects;
    QuestObjectView object = scene.GetFirstObject();
    // Records vary in length, so each is reached from the one before it. The count ends the walk:
    // after the last object GetNext is called once more and its result is dropped unread.
    for (uint32_t number = 0; number < scene.GetObjectCount(); ++number, object = object.GetNext())
        objects.push_back(object);
    return objects;
}

// The expected bytes come from a description written field by field, not from the compiler, so a
// mistake in the compiler cannot hide in both sides.
TEST(QuestCompiler, CompilesTheSmallQuestToTheBytesOfTheFieldWriter)
{
    const std::vector<uint8_t> image = CompileText(nf::test::kSmallQuestXml);
    const nf::test::CQuestImageBytes expected = nf::test::WriteQuestImage(nf::test::MakeSmallQuestImage());
    EXPECT_EQ(nf::test::DescribeDifference(expected, image), "");
    EXPECT_EQ(FindQuestImageFault(image), std::nullopt);
}

TEST(QuestCompiler, NamesTheFieldOfADifference)
{
    const std::vector<uint8_t> image = CompileText(nf::test::kSmallQuestXml);
    nf::test::QuestImage content = nf::test::MakeSmallQuestImage();
    // Only the expected side is changed: the clip in the inner group, which is child 1 of the
    // outer group at object 4. The path in the message has to lead down through both groups.
    content.Levels[0].Scenes[0].Objects[4].Children[1].Children[0].Play = true;
    EXPECT_THAT(nf::test::DescribeDifference(nf::test::WriteQuestImage(content), image),
                testing::HasSubstr("level[0].scene[0].object[4].child[1].child[0].payload.play (byte 0)"));
}

TEST(QuestCompiler, GivesRecordsTheirSizes)
{
    const std::vector<uint8_t> image = CompileText(nf::test::kSmallQuestXml);
    const QuestLevels levels(image);
    ASSERT_EQ(levels.GetCount(), 2u);
    const std::vector<QuestObjectView> pier = GetPierObjects(image);
    ASSERT_EQ(pier.size(), 6u);
    const QuestObjectView buoys = pier[4];
    const QuestObjectView inner = buoys.GetFirstChild().GetNext();

    // Sizes are worked out from the parts of a record. A hint counts its NUL and is padded to a
    // multiple of 4, so 3 bytes take 4 and 4 bytes take 8. An object header takes 216 bytes. A
    // group's size covers its own 8 bytes and its children with their headers, but not the group's
    // own object header: the inner group has 8 + 216 + 128 = 352, and as a child of the outer one
    // it takes 216 + 352 = 568.
    const struct
    {
        const char* Case;
        size_t Size;
        size_t Expected;
    } rows[] = {
        {"a level without scenes", levels.Get(1)->GetByteSize(), 104},
        {"its scene count", levels.Get(1)->GetSceneCount(), 0},
        {"the scene of a level's group is the second", levels.Get(0)->GetSceneCount(), 3},
        {"a hint of 4 bytes", pier[0].GetHintLength(), 8},
        {"a hint of 3 bytes", pier[1].GetHintLength(), 4},
        {"no hint", pier[2].GetHintLength(), 0},
        {"an area of three points", size_t(pier[3].GetEnd() - pier[3].GetPayload()), 48},
        {"the inner group: payload, one clip", inner.GetGroup().ByteSize, 8 + 216 + 128},
        {"the outer group: payload, image, inner group, unknown with hint", buoys.GetGroup().ByteSize,
         8 + (216 + 128) + (216 + 352) + (216 + 4)},
        {"the outer group's children", buoys.GetGroup().ChildCount, 3},
        {"the unknown element has no payload", size_t(pier[5].GetEnd() - pier[5].GetData()), 216},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.Size, row.Expected) << row.Case;

    // The scene inside the level's group lies in the same chain as the others, so GetNext reaches
    // it from the first scene.
    EXPECT_EQ(levels.Get(0)->GetFirstScene().GetNext().GetName(), "Pier_Closeup_Box");
    EXPECT_EQ(pier[1].GetHint(), "Gul");
    EXPECT_EQ(pier[0].GetImage().Color, nf::Color(255, 10, 20, 30));
}

TEST(QuestCompiler, ReadsTheAttributesAsTheirDefaultsWhenTheyAreMissing)
{
    // A scene finds its objects through the guid that it shares with a scene_content element, here
    // 1.
    const std::vector<uint8_t> image = CompileText(R"(<?xml version="1.0"?>
<q><Structure><l id="L"><scene id="S" guid="1"/></l></Structure>
<scene_content guid="1"><objects><clip id="c"/><video id="v"/><image id="i"/></objects></scene_content></q>)");
    const std::vector<QuestObjectView> objects = GetPierObjects(image);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].GetClip().Play, 1) << "a clip plays unless told not to";
    EXPECT_EQ(objects[0].GetClip().Color, nf::Color(0, 0, 0, 0)) << "a missing colour is transparent";
    EXPECT_EQ(objects[1].GetVideo().Play, 0);
    EXPECT_EQ(objects[1].GetVideo().Loop, 0);
    EXPECT_EQ(objects[2].GetImage().Color, nf::Color(0, 0, 0, 0));
    EXPECT_EQ(objects[2].GetGuid(), 0u);
}

// An image without levels is still four bytes long, and the last of them is the version, 2.
TEST(QuestCompiler, GivesOnlyTheMagicForAMissingFile)
{
    CLogCapture log;
    EXPECT_EQ(CompileQuestFile("properties/quest.xml"), std::vector<uint8_t>({0x51, 0x53, 0x54, 0x02}));
    EXPECT_TRUE(log.Contains("CSettings::LoadXml failed on file properties/quest.xml"));
}

TEST(QuestCompiler, CompilesASceneWithoutContentWithoutObjects)
{
    // Both scenes end up empty, for different reasons: the content of S lies one element too deep,
    // under x, and the content of T has no objects element.
    const std::vector<uint8_t> image = CompileText(R"(<?xml version="1.0"?>
<q><Structure><l id="L"><scene id="S" guid="1"/><scene id="T" guid="2"/></l></Structure>
<scene_content guid="2"/><x><scene_content guid="1"><objects><image id="deep"/></objects></scene_content></x></q>)");
    const QuestSceneView first = QuestLevels(image).Get(0)->GetFirstScene();
    EXPECT_EQ(first.GetObjectCount(), 0u) << "content is looked for among the root's children only";
    EXPECT_EQ(first.GetNext().GetObjectCount(), 0u);
    EXPECT_EQ(FindQuestImageFault(image), std::nullopt);
}

TEST(QuestCompiler, TruncatesLongNamesAndHints)
{
    const std::string longName(100, 'n');
    // With the h in front of it in the XML, the hint is 70003 bytes long. It is cut to 65531,
    // which with its NUL makes 65532, the largest multiple of 4 that a 16-bit length can hold.
    const std::string longHint = std::string(70000, 'h') + "\xC3\xA9";
    CLogCapture log;
    const std::vector<uint8_t> image = CompileText(R"(<?xml version="1.0"?>
<q><Structure><l id="L"><scene id="S" guid="1"/></l></Structure><scene_content guid="1"><objects>
<image id=")" + longName + R"(" hint="h)" + longHint +
                                                   R"("/></objects></scene_content></q>)");
    // The walk below trusts the sizes in the records, so a faulty image has to end the test here.
    ASSERT_EQ(FindQuestImageFault(image), std::nullopt);
    const QuestObjectView object = GetPierObjects(image)[0];
    // 87 characters and a NUL fill the 88 bytes of a name's text.
    EXPECT_EQ(object.GetName(), longName.substr(0, 87));
    EXPECT_EQ(object.GetHintLength(), 65532);
    EXPECT_EQ(object.GetHint().size(), 65531u);
    EXPECT_TRUE(log.Contains("text truncated to 87 characters"));
    EXPECT_TRUE(log.Contains("cut to 65531"));
}

TEST(QuestCompiler, CutsAHintAtACharacterBoundary)
{
    CBindumpBuilder builder;
    // The two-byte character starts on the last byte that the limit allows. With a limit of 65531
    // there are 65530 letters, and the character's second byte would be the 65532nd, so the cut
    // moves back in front of its first byte.
    const std::string hint = std::string(kMaxPaddedTextLength - 1, 'h') + "\xC3\xA9";
    CLogCapture log;
    EXPECT_EQ(AppendPaddedText(builder, hint), 65532);
    builder.FlushChunk();
    const std::vector<uint8_t> bytes = builder.Finish();
    // The 65530 letters are followed by two zero bytes, the NUL and one of padding, which keeps
    // the length a multiple of 4.
    ASSERT_EQ(bytes.size(), 65532u);
    EXPECT_EQ(bytes[kMaxPaddedTextLength - 2], 'h');
    EXPECT_EQ(bytes[kMaxPaddedTextLength - 1], 0) << "half a character is left out";
}

TEST(QuestCompiler, LeavesOutGroupsNestedPastTheLimit)
{
    // The XML reader stops at a depth below the limit, so the chain is built in place.
    nf::core::CSettings document;
    ASSERT_TRUE(document.ParseXml(R"(<?xml version="1.0"?>
<q><Structure><l id="L"><scene id="S" guid="1"/></l></Structure><scene_content guid="1"><objects/></scene_content></q>)"));
    nf::core::CSettingsGroup* parent = document.FindChild("objects", true);
    // This makes the groups g0 to g65, two more than the limit of 64, each the only child of the
    // one before.
    for (int depth = 0; depth < kMaxGroupDepth + 2; ++depth)
    {
        auto group = std::make_shared<nf::core::CSettingsGroup>("group");
        group->AddAttribute("id", "g" + std::to_string(depth));
        parent->AddChild(group);
        // The local shared_ptr ends with each round, so the raw pointer relies on the tree keeping
        // the group that was just added.
        parent = group.get();
    }
    parent->AddChild(std::make_shared<nf::core::CSettingsGroup>("image"));

    CLogCapture log;
    const std::vector<uint8_t> image = CompileQuest(document);
    EXPECT_EQ(FindQuestImageFault(image), std::nullopt);
    EXPECT_TRUE(log.Contains("group 'g64' lies deeper than 64 groups"));

    QuestObjectView object = GetPierObjects(image)[0];
    int groups = 0;
    // Following first children is enough because each group in the chain has exactly one child;
    // the walk stops at the first object that is no group.
    for (; object.GetKind() == QuestObjectKind::Group; object = object.GetFirstChild())
        ++groups;
    EXPECT_EQ(groups, kMaxGroupDepth);
    // g0 to g63 stay groups. g64 is kept as an unknown object without its children, so g65 and the
    // image inside it are gone.
    EXPECT_EQ(object.GetName(), "g64");
    EXPECT_EQ(object.GetKind(), QuestObjectKind::Unknown);
    // Nothing follows the record of g64, which shows that no bytes of the dropped children were
    // written.
    EXPECT_EQ(object.GetEnd(), image.data() + image.size());
}

TEST(QuestCompiler, GivesAnAreaLargerThanAChunkAChunkOfItsOwn)
{
    // The points are numbered, so the last one, 19999, shows that the whole list arrived. The
    // image after the area shows that the next record starts at the right place.
    std::string points;
    for (int point = 0; point < 20000; ++point)
        points += "<point offset=\"" + std::to_string(point) + " 1\"/>";
    const std::vector<uint8_t> image = CompileText(R"(<?xml version="1.0"?>
<q><Structure><l id="L"><scene id="S" guid="1"/></l></Structure><scene_content guid="1"><objects>
<area id="coast">)" + points + "</area><image id=\"after\"/></objects></scene_content></q>");
    ASSERT_EQ(FindQuestImageFault(image), std::nullopt);
    const std::vector<QuestObjectView> objects = GetPierObjects(image);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].GetArea().PointCount, 20000u);
    EXPECT_EQ(objects[0].GetAreaPoint(19999).X, 19999);
    EXPECT_EQ(objects[1].GetName(), "after");
}

TEST(QuestGuid, DecodesSixBitsACharacter)
{
    // The first character holds the lowest six bits: "10" is 2 + 1 * 64 = 66, as the digit 1
    // stands for 2 and 0 for 1. The eleventh character lands at bit 60, where only its low four
    // bits fit, so z, which is 62, leaves 14 there. A twelfth character changes nothing, as the
    // last row shows.
    const struct
    {
        const char* Text;
        uint64_t Guid;
    } rows[] = {
        {"1", 2},
        {"A", 11},
        {"a", 37},
        {"10", 66},
        {"+", 63},
        {"-", 0},
        {"", 0},
        {"+++++++++++", UINT64_MAX},
        {"+++++++++++1", UINT64_MAX},
        {"0000000000z", 0x041041041041041 | (uint64_t{62 & 0xF} << 60)},
        {"00000000001z", 0x041041041041041 | (uint64_t{2} << 60)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseQuestGuid(row.Text), row.Guid) << '"' << row.Text << '"';
}

TEST(BindumpBuilder, JoinsUnitsAndPatchesThemLater)
{
    CBindumpBuilder builder;
    builder.Write(uint32_t{1});
    // Flushing closes the four bytes as a unit that can still be patched through the returned
    // handle, and leaves a whole empty chunk of room.
    const BindumpUnit first = builder.FlushChunk();
    EXPECT_EQ(builder.GetTotal(), 4u);
    EXPECT_EQ(builder.GetRoom(), CBindumpBuilder::kChunkSize);
    builder.Reserve(CBindumpBuilder::kChunkSize + 10); // Larger than a chunk: a chunk of its own.
    // The offset counts from the start of the unflushed unit, so these are the last four of its
    // kChunkSize + 10 bytes. In the finished bytes they lie four further on, behind the first
    // unit.
    builder.Patch(CBindumpBuilder::kChunkSize + 6, uint32_t{0xABCDEF01});
    builder.FlushChunk();
    first.Patch(0, uint32_t{7});
    const std::vector<uint8_t> bytes = builder.Finish();
    ASSERT_EQ(bytes.size(), CBindumpBuilder::kChunkSize + 14);
    EXPECT_EQ(nf::LoadLE<uint32_t>(bytes.data()), 7u);
    EXPECT_EQ(nf::LoadLE<uint32_t>(bytes.data() + 10 + CBindumpBuilder::kChunkSize), 0xABCDEF01);
    // Reserved bytes start as zeros: of the kChunkSize + 10 only the four patched ones differ, and
    // none of those four is zero.
    EXPECT_EQ(std::count(bytes.begin() + 4, bytes.end(), 0), static_cast<ptrdiff_t>(CBindumpBuilder::kChunkSize + 6));
}

TEST(BindumpBuilder, PadsTextsToAMultipleOfFour)
{
    // An empty text writes nothing, not even a NUL. The two others take 4 and 8 bytes, which add
    // up to the cursor's 12.
    CBindumpBuilder builder;
    EXPECT_EQ(AppendPaddedText(builder, ""), 0);
    EXPECT_EQ(builder.GetCursor(), 0u);
    EXPECT_EQ(AppendPaddedText(builder, "abc"), 4);
    EXPECT_EQ(AppendPaddedText(builder, "abcd"), 8);
    EXPECT_EQ(builder.GetCursor(), 12u);
}

} // namespace
} // namespace qe
