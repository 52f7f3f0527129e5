/*
 * Checks that a quest image with one damaged field is refused, and that the fault names the right
 * place. Each row of a table damages a fresh copy of the small quest's image, either by resizing
 * it or by patching a field found by its path. The test then asks FindQuestImageFault directly and
 * also loads the bytes as a file, where the fault has to appear in the log and the quest has to
 * stay empty. Group nesting is tested on both sides of its limit.
 */
#include "quest/QuestDescription.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/TestQuests.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>

namespace qe
{
namespace
{

using nf::test::CQuestImageBytes;

// The later paths are built from the earlier ones, so their order matters: objects of one file are
// initialised from top to bottom.
const std::string kPier = "level[0].scene[0]";
const std::string kLantern = kPier + ".object[0]";
const std::string kBuoys = kPier + ".object[4]";

// Puts a chain of groups into the second level, which has no scenes of its own; the innermost
// group is empty.
CQuestImageBytes MakeNestedGroups(int depth)
{
    nf::test::QuestImage content = nf::test::MakeSmallQuestImage();
    nf::test::QuestImage::Object group;
    group.Kind = nf::test::QuestImage::Group;
    // Each round wraps the chain once more, which leaves depth + 1 groups.
    for (int level = 0; level < depth; ++level)
    {
        nf::test::QuestImage::Object outer;
        outer.Kind = nf::test::QuestImage::Group;
        outer.Children = {group};
        group = outer;
    }
    // Taking the children of the outermost group drops that one, so the scene holds exactly depth
    // groups inside each other.
    content.Levels[1].Scenes = {{"deep", 1, 0, {}, {}, {group.Children}}};
    return nf::test::WriteQuestImage(content);
}

struct Damage
{
    const char* Case;
    std::function<void(CQuestImageBytes&)> Apply;
    const char* Fault; ///< Part of the log line that says what is wrong.
    // The version that the message box reports. It is 0 for an image that ends before its fourth
    // byte, where the version lies.
    int Version = 2;
};

// Changes the bytes only and leaves the sizes stored in the records as they were, so they no
// longer match the length.
void Cut(CQuestImageBytes& image, size_t size)
{
    image.Bytes.resize(size);
}

// The offsets in the faults add up from the headers: the first level lies at 4, behind the magic,
// its first scene at 4 + 104 = 108, the first object at 108 + 144 = 252 and that object's hint at
// 252 + 216 = 468. Counts are moved by one in both directions from 3 scenes, 6 objects and 3
// children. Some rows sit right at an edge: 105 is one more than the last level's 104 bytes, and a
// tail of 103 is one too short for a level header.
const Damage kDamages[] = {
    {"empty", [](auto& image) { Cut(image, 0); }, "magic at 0", 0},
    {"1 byte", [](auto& image) { Cut(image, 1); }, "magic at 0", 0},
    {"3 bytes", [](auto& image) { Cut(image, 3); }, "magic at 0: runs past", 0},
    {"version 1", [](auto& image) { image.Bytes[3] = 1; }, "magic at 0: not a quest image of version 2", 1},
    {"level size 0", [](auto& image) { image.Patch("level[0].byte_size", uint32_t{0}); },
     "level at 4: byte size 0 is smaller than its header"},
    {"level size past the end", [](auto& image) { image.Patch("level[1].byte_size", uint32_t{105}); },
     "runs past the end of its parent"},
    {"a short tail", [](auto& image) { image.Bytes.resize(image.Bytes.size() + 103); }, "level", 2},
    {"more scenes than the level holds", [](auto& image) { image.Patch("level[0].scene_count", uint32_t{4}); },
     "scene"},
    {"fewer scenes than the level holds", [](auto& image) { image.Patch("level[0].scene_count", uint32_t{2}); },
     "level at "},
    {"more objects than the scene holds", [](auto& image) { image.Patch(kPier + ".object_count", uint32_t{7}); },
     "object at "},
    {"fewer objects than the scene holds", [](auto& image) { image.Patch(kPier + ".object_count", uint32_t{5}); },
     "scene at 108: its records do not fill it"},
    {"a scene under 144 bytes", [](auto& image) { image.Patch(kPier + ".byte_size", uint32_t{143}); },
     "scene at 108: byte size 143 is smaller than its header"},
    {"a hint without NUL", [](auto& image) { image.Patch(kLantern + ".hint", uint64_t{0x7878787878787878}); },
     "hint at 468: no NUL inside"},
    {"a hint length not a multiple of 4", [](auto& image) { image.Patch(kLantern + ".hint_length", uint16_t{6}); },
     "hint at 468: length not a multiple of 4"},
    {"kind 6", [](auto& image) { image.Patch(kPier + ".object[5].kind", uint16_t{6}); }, "unknown kind code"},
    {"area points leaving the scene",
     [](auto& image) { image.Patch(kPier + ".object[3].payload.point_count", uint32_t{1000}); }, "area points at "},
    {"a huge point count", [](auto& image) { image.Patch(kPier + ".object[3].payload.point_count", UINT32_MAX); },
     "area points at "},
    {"a group under 8 bytes", [](auto& image) { image.Patch(kBuoys + ".payload.byte_size", uint32_t{7}); },
     "byte size 7 is smaller than its header"},
    {"a group past its parent", [](auto& image) { image.Patch(kBuoys + ".payload.byte_size", uint32_t{5000}); },
     "group at "},
    {"a group with more children", [](auto& image) { image.Patch(kBuoys + ".payload.child_count", uint32_t{4}); },
     "object at "},
    {"a group with fewer children", [](auto& image) { image.Patch(kBuoys + ".payload.child_count", uint32_t{2}); },
     "group at "},
    {"a name of length 88", [](auto& image) { image.Patch(kLantern + ".id.length", uint16_t{88}); },
     "object id at 252: name without its NUL at its length"},
    {"a name of another length", [](auto& image) { image.Patch("level[0].id.length", uint16_t{3}); },
     "level id at 4: name without its NUL"},
    {"a name without NUL",
     [](auto& image) {
         // The array is as long as the name's text field, so filling it overwrites the NUL and
         // every byte where another could stand.
         std::array<char, 88> text;
         text.fill('n');
         image.Patch(kPier + ".object[1].payload.clip_id.text", text);
     },
     "payload name at "},
    {"a name of another capacity", [](auto& image) { image.Patch(kPier + ".id.capacity", uint16_t{120}); },
     "scene id at 108: name of another capacity"},
    {"a video's alpha name",
     [](auto& image) { image.Patch(kPier + ".object[2].payload.alpha_video_id.length", uint16_t{1}); },
     "alpha video id at "},
    {"nesting past the limit", [](auto& image) { image = MakeNestedGroups(kMaxGroupDepth + 1); }, "nested too deep"},
};

TEST(QuestImageCheck, RefusesADamagedImageWithTheBoxAndAnEmptyHolder)
{
    for (const Damage& damage : kDamages)
    {
        SCOPED_TRACE(damage.Case);
        // A new image for each row keeps the damage of one row out of the next.
        CQuestImageBytes image = nf::test::WriteQuestImage(nf::test::MakeSmallQuestImage());
        damage.Apply(image);
        // Optional also fails on an empty result, so a damage that goes unnoticed is reported and
        // not dereferenced.
        EXPECT_THAT(FindQuestImageFault(image.Bytes), testing::Optional(testing::HasSubstr(damage.Fault)));

        nf::test::WriteFile("properties/quest.bindump", image.Bytes);
        // A good XML lies beside the damaged image, so the empty quest below also shows that it is
        // not used instead.
        nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
        nf::test::CLogCapture log;
        CQuestDescription quest;
        quest.Load();
        EXPECT_TRUE(quest.GetImage().empty());
        EXPECT_EQ(quest.GetLevelCount(), 0);
        EXPECT_EQ(quest.GetLevelRecord(0), std::nullopt);
        EXPECT_TRUE(log.Contains("Supported version 2, version in bindump " + std::to_string(damage.Version) + ".\n"))
            << log.GetText();
        // The log has to carry the same fault as the direct call, not just the box with the
        // version.
        EXPECT_TRUE(log.Contains(damage.Fault)) << log.GetText();
    }
}

TEST(QuestImageCheck, AcceptsGroupsNestedToTheLimit)
{
    // Exactly at the limit is allowed; the last row of the table has one group more and is
    // refused.
    EXPECT_EQ(FindQuestImageFault(MakeNestedGroups(kMaxGroupDepth).Bytes), std::nullopt);
}

} // namespace
} // namespace qe
