/*
 * Pins down the binary layout that a level's state is saved in, first for the low-level writer and
 * reader, then for whole quests. Most quest tests build small XML, let a runner turn it into a
 * level, and either compare the captured bytes with a layout written by hand or damage a captured
 * copy and hand it to LoadState. The byte offsets used throughout follow one order: scene count,
 * scene guid, object count, visits, a guid and depth per top-level object, the object states, then
 * the script scenes with their blocks. A change to that order breaks the offsets as well as the
 * layouts.
 */
#include "engine/core/Bytes.h"
#include "quest/BinaryStream.h"
#include "quest/ClipObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/VideoObject.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace qe
{
namespace
{

using nf::test::CQuestRunner;

std::vector<uint8_t> Bytes(const CBinaryWriter& writer)
{
    // The two pointers pick the vector's range constructor, because a pointer cannot become a
    // uint8_t element. The result is a copy that a later Reset or Allocate of the writer leaves
    // alone.
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

TEST(BinaryWriter, EncodesLittleEndianAndFailsPastItsCapacity)
{
    CBinaryWriter writer;
    writer.Allocate(128);
    writer.WriteBool(true);
    writer.WriteUInt64(0x0000000200000001ull);
    writer.WriteFloat(1.0f);
    writer.WriteByte(0x1FF);
    // The bool takes four bytes, not one, so the total is 4 + 8 + 4 + 1 = 17. Of 0x1FF the byte
    // write keeps only the low 0xFF.
    EXPECT_THAT(Bytes(writer), testing::ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0xFF));
    writer.Reset();
    writer.WriteName(nf::Name("rope"));
    // A name takes 96 bytes whatever its length: a 16-bit length at 0 and the text from byte 8.
    // Comparing five bytes below covers the terminating NUL of "rope" too.
    ASSERT_EQ(writer.GetLength(), 96u);
    EXPECT_EQ(nf::LoadLE<uint16_t>(writer.GetBuffer()), 4);
    EXPECT_EQ(std::memcmp(writer.GetBuffer() + 8, "rope", 5), 0);

    CBinaryReader reader(writer.GetBuffer(), writer.GetLength());
    const uint8_t* name = reader.ReadName();
    EXPECT_EQ(name, writer.GetBuffer()) << "in place";
    // The name used up all 96 bytes, so this read runs past the end. It yields 0 and marks the
    // reader as failed, and the ReadInt below yields 0 as well.
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_TRUE(reader.HasFailed()) << "at its end";
    EXPECT_EQ(reader.ReadInt(), 0);

    // 104 bytes hold the name (96) and one int (4), which leaves 4: too few for the 8 bytes of a
    // uint64.
    writer.Allocate(104);
    writer.Reset();
    writer.WriteName(nf::Name("x"));
    writer.WriteInt(7);
    EXPECT_FALSE(writer.HasFailed());
    writer.WriteUInt64(1);
    EXPECT_TRUE(writer.HasFailed()) << "4 bytes left of 104";
    EXPECT_EQ(writer.GetLength(), 100u) << "nothing written";
    // One byte would still fit into the 4 that are left, so the unchanged length shows that the
    // earlier failure blocks it, not the capacity.
    writer.WriteByte(1);
    EXPECT_EQ(writer.GetLength(), 100u) << "failed for good until Reset";
}

TEST(BinaryReader, RefusesBadNamesAndCounts)
{
    uint8_t bad[96] = {};
    bad[0] = 3;
    bad[8] = 'a';
    bad[9] = 0;
    EXPECT_EQ(CBinaryReader(bad, 96).ReadName(), nullptr) << "a NUL inside the length";
    // The text starts at byte 8 of 96, so there are 88 bytes for it. A length of 88 would fill
    // them all and leave none for the NUL.
    bad[0] = 88;
    EXPECT_EQ(CBinaryReader(bad, 96).ReadName(), nullptr) << "no room for the terminator";
    const uint8_t counted[] = {5, 0, 0, 0, 1, 2};
    // Starts at -1 so that the 0 expected after the refused read must have been written by
    // ReadBytes. The record claims 5 bytes and only 2 follow.
    int count = -1;
    CBinaryReader reader(counted, sizeof(counted));
    EXPECT_EQ(reader.ReadBytes(&count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(reader.HasFailed());
    // The count matches the 2 bytes behind it exactly, the largest count that this buffer can
    // satisfy.
    const uint8_t fits[] = {2, 0, 0, 0, 7, 9};
    CBinaryReader good(fits, sizeof(fits));
    const std::unique_ptr<uint8_t[]> copy = good.ReadBytes(&count);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(copy[1], 9);
}

// The images are 10 pixels wide, so offsets of 0, 20 and 40 keep them apart, while equal offsets
// stack them. The id and the guid are separate arguments because scripts name the id and the saved
// state holds the guid.
std::string Image(std::string_view id, std::string_view guid, int x)
{
    return "<image id=\"" + std::string(id) + "\" guid=\"" + std::string(guid) + "\" image_id=\"none\" offset=\"" +
           std::to_string(x) + " 0\" size=\"10 10\"/>";
}

// Builds a quest of one level and one scene; the guid "P" ties the scene's entry to its content.
// `scripts` has to bring its own scripts element, since it is pasted in as it stands after the
// objects.
std::string MakeQuest(std::string_view objects, std::string_view scripts)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
  <scene id="pier" guid="P" flags="1" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="P"><objects>)" +
           std::string(objects) + "</objects>" + std::string(scripts) + "</scene_content></quest>\n";
}

/// The bytes that a quest state is laid out in, written field by field.
struct CLayout
{
    std::vector<uint8_t> Bytes;
    void U32(uint32_t value) { Put(&value, 4); }
    void U64(uint64_t value) { Put(&value, 8); }
    void F32(float value) { Put(&value, 4); }
    void U8(uint8_t value) { Put(&value, 1); }
    // Appends the value as it lies in memory, so the expected bytes are little endian, like the
    // writer's, on a little-endian machine.
    void Put(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        Bytes.insert(Bytes.end(), bytes, bytes + size);
    }
};

// Packs a short text into 64 bits, six per character with the first one lowest. Digits give 1 to
// 10, capitals 11 to 36 and small letters 37 to 62, so 0 is left for "no character". "P" becomes
// 26, and "ab" becomes 37 + 38 * 64 = 2469. Ten characters use 60 bits; more would lose bits.
// Other characters are not told apart from letters and must not be passed.
uint64_t Guid(std::string_view text)
{
    uint64_t guid = 0;
    for (size_t index = 0; index < text.size(); ++index)
    {
        const char c = text[index];
        const uint64_t value = c >= '0' && c <= '9' ? c - '0' + 1 : c >= 'A' && c <= 'Z' ? c - 'A' + 11 : c - 'a' + 37;
        guid |= value << (6 * index);
    }
    return guid;
}

const std::string kThreeImages = Image("a", "a", 0) + Image("b", "b", 20) + Image("c", "c", 40);

// The 108 bytes are 20 for the head (4 + 8 + 4 + 4), 3 * 12 for the depths, 3 * 12 for the object
// states and 16 for a script scene without blocks (4 + 8 + 4).
TEST(QuestState, OneSceneOfThreeImagesAndNoBlocksTakes108Bytes)
{
    CQuestRunner runner(MakeQuest(kThreeImages, "<scripts/>"));
    ASSERT_NE(runner.GetScripts(), nullptr);
    EXPECT_EQ(runner.GetLevel().GetSaveSize(), 108u);
    CLayout layout;
    layout.U32(1);
    layout.U64(Guid("P"));
    layout.U32(3);
    // The visits are still 0, because the runner has not been started.
    layout.U32(0);
    for (const char* guid : {"a", "b", "c"})
    {
        layout.U64(Guid(guid));
        // Depths go down by one in the order of the XML: a gets -1, b -2 and c -3.
        layout.F32(-1.0f - static_cast<float>(guid[0] - 'a'));
    }
    for (const char* guid : {"a", "b", "c"})
    {
        layout.U64(Guid(guid));
        layout.U32(0);
    }
    // An empty scripts element still counts as one script scene, with 0 blocks. Only a level with
    // no scripts at all stores a 0 here.
    layout.U32(1);
    layout.U64(Guid("P"));
    layout.U32(0);
    EXPECT_EQ(runner.Capture(), layout.Bytes);
}

TEST(QuestState, GroupsAndBlocksAfterAWalkMatchTheirLayout)
{
    const std::string objects = Image("a", "a", 0) + "<group id=\"g\" guid=\"g\">" + Image("b", "b", 20) +
                                "<group id=\"n\" guid=\"n\">" + Image("c", "c", 40) +
                                "</group></group><area id=\"d\" guid=\"d\" object_flags=\"2\"><point offset=\"0 0\"/>"
                                "<point offset=\"10 0\"/><point offset=\"0 10\"/></area>";
    CQuestRunner runner(MakeQuest(objects, R"(<scripts>
<action_block guid="1" id="take" object="a"><correct_commands><hide object="a"/></correct_commands></action_block>
<or_block guid="2" id="or"><inputs><i guid="1"/></inputs></or_block></scripts>)"));
    runner.Start();
    runner.Frame();
    ASSERT_TRUE(runner.Click("a"));
    runner.Settle();
    ASSERT_FALSE(runner.GetCaptures().empty());
    CLayout layout;
    layout.U32(1);
    layout.U64(Guid("P"));
    // Only a, g and d are counted and given depths. The objects inside the groups appear later,
    // within the state of their group.
    layout.U32(3);
    // Start has entered the scene once, which makes this 1 where an unstarted runner saves 0.
    layout.U32(1);
    layout.U64(Guid("a"));
    layout.F32(-1);
    layout.U64(Guid("g"));
    layout.F32(-2);
    layout.U64(Guid("d"));
    layout.F32(-3);
    layout.U64(Guid("a"));
    // Taken from the live level, so this line alone would accept any flags. The check for
    // ObjectHidden further down is what proves that the hide command reached the saved word.
    layout.U32(runner.GetLevel().FindObject(nf::Name("pier/a"))->GetFlags());
    layout.U64(Guid("g"));
    layout.U32(0);
    // After its own flags a group stores its child count and then each child in full. The nested
    // group n does the same, so its count and c come before the state of d.
    layout.U32(2);
    layout.U64(Guid("b"));
    layout.U32(0);
    layout.U64(Guid("n"));
    layout.U32(0);
    layout.U32(1);
    layout.U64(Guid("c"));
    layout.U32(0);
    layout.U64(Guid("d"));
    layout.U32(2);
    layout.U32(1);
    layout.U64(Guid("P"));
    layout.U32(2);
    layout.U64(Guid("1"));
    layout.U8(1);
    layout.U64(Guid("2"));
    layout.U8(5);
    EXPECT_EQ(runner.GetLevel().FindObject(nf::Name("pier/a"))->GetFlags() & ObjectHidden, ObjectHidden);
    // This capture was made by the runner during play, not requested here, so it also shows that
    // the state was saved after the last change.
    EXPECT_EQ(runner.GetCaptures().back(), layout.Bytes);
    EXPECT_EQ(runner.GetLevel().GetSaveSize(), layout.Bytes.size());
    ASSERT_TRUE(runner.Reload());
    EXPECT_EQ(runner.Capture(), layout.Bytes) << "a reload keeps every byte";
}

TEST(QuestState, ClipAndVideoObjectsSaveTheirPlayBitBesideTheirFlags)
{
    const std::string objects =
        R"(<clip id="k" guid="k" clip_id="none" offset="0 0" size="10 10"/>)"
        R"(<clip id="l" guid="l" clip_id="none" offset="0 0" size="10 10" animation_flags="0" object_flags="1"/>)"
        R"(<video id="v" guid="v" video_id="videos/none.ogv" offset="0 0" size="10 10" animation_flags="1"/>)"
        R"(<video id="w" guid="w" video_id="videos/none.ogv" offset="0 0" size="10 10" animation_flags="0")"
        R"( object_flags="2"/>)";
    CQuestRunner runner(MakeQuest(objects, "<scripts/>"));
    // Everything but the four flag words is the same in each state of this quest. `words` must
    // hold four values, in the order k, l, v, w.
    const auto layout = [](std::vector<uint32_t> words) {
        CLayout bytes;
        bytes.U32(1);
        bytes.U64(Guid("P"));
        bytes.U32(4);
        bytes.U32(0);
        const char* guids[] = {"k", "l", "v", "w"};
        for (size_t index = 0; index < 4; ++index)
        {
            bytes.U64(Guid(guids[index]));
            bytes.F32(-1.0f - static_cast<float>(index));
        }
        for (size_t index = 0; index < 4; ++index)
        {
            bytes.U64(Guid(guids[index]));
            bytes.U32(words[index]);
        }
        bytes.U32(1);
        bytes.U64(Guid("P"));
        bytes.U32(0);
        return bytes.Bytes;
    };
    // The play bit 0x40000000 shares one word with the object flags. k names no animation flags
    // and plays all the same; l and w turn playing off and keep only their object flags, 1 and 2.
    EXPECT_EQ(runner.Capture(), layout({0x40000000, 1, 0x40000000, 2})) << "as the records say";
    EXPECT_EQ(runner.GetLevel().GetSaveSize(), runner.Capture().size());

    // The clips swap, the playing video stops; a reload brings back exactly that.
    CScene& scene = *runner.GetLevel().GetStartScene();
    scene.FindClip(nf::Name("k"))->Stop();
    scene.FindClip(nf::Name("l"))->Play();
    scene.FindVideo(nf::Name("v"))->Stop();
    // l now has both its old flag and the play bit, 0x40000000 + 1, while k and v drop to 0.
    const std::vector<uint8_t> changed = layout({0, 0x40000001, 0, 2});
    EXPECT_EQ(runner.Capture(), changed);
    ASSERT_TRUE(runner.Reload());
    // Asked for anew after the reload, because `scene` was bound before it.
    CScene& loaded = *runner.GetLevel().GetStartScene();
    EXPECT_FALSE(loaded.FindClip(nf::Name("k"))->IsPlaying());
    EXPECT_TRUE(loaded.FindClip(nf::Name("l"))->IsPlaying());
    // The word saved for l is 0x40000001, yet its flags are the inactive bit alone: loading splits
    // the play bit off again.
    EXPECT_EQ(loaded.FindClip(nf::Name("l"))->GetFlags(), ObjectInactive);
    EXPECT_FALSE(loaded.FindVideo(nf::Name("v"))->IsPlayFlagSet());
    EXPECT_EQ(runner.Capture(), changed) << "a reload keeps every byte";
}

TEST(QuestState, RefusesEveryWrongCountGuidVisitDepthAndCut)
{
    CQuestRunner runner(MakeQuest(kThreeImages, R"(<scripts>
<action_block guid="1" id="take" object="a"><correct_commands><mark v="x"/></correct_commands></action_block>
</scripts>)"));
    const std::vector<uint8_t> good = runner.Capture();
    // The 80 are the object count and visits (8) and two runs of three 12-byte entries (72). The
    // final 9 are the single block, a guid and one byte of flags.
    ASSERT_EQ(good.size(), 4u + 8 + 80 + 4 + 8 + 4 + 9);
    struct Case
    {
        const char* What;
        size_t Offset;
        uint8_t Value;
    };
    const float nan = std::nanf("");
    uint8_t nanBytes[4];
    std::memcpy(nanBytes, &nan, 4);
    // Each offset is the first, lowest byte of its field, apart from the NaN entry. The guids used
    // here are one character long and fit in that byte, so writing 0 there clears the whole guid.
    const Case cases[] = {
        {"scene count", 0, 2},         {"scene guid", 4, 0},           {"object count", 12, 2},
        {"visits 3", 16, 3},           {"NaN depth", 31, nanBytes[3]}, {"object state guid", 56, 0},
        {"script scene count", 92, 0}, {"script scene guid", 96, 0},   {"script block count", 104, 2},
        {"script block guid", 108, 0},
    };
    for (const Case& damage : cases)
    {
        std::vector<uint8_t> bytes = good;
        // The top byte alone would not do: it would turn -1.0f (0xBF800000) into 0x7F800000, which
        // is infinity. All four bytes of the depth at 28 are replaced instead.
        if (std::string_view(damage.What) == "NaN depth")
            std::memcpy(&bytes[28], nanBytes, 4);
        else
            bytes[damage.Offset] = damage.Value;
        // Each damaged state goes to a new level, so no case can pass or fail because of what an
        // earlier one left behind.
        CQuestRunner fresh(MakeQuest(kThreeImages, R"(<scripts>
<action_block guid="1" id="take" object="a"><correct_commands><mark v="x"/></correct_commands></action_block>
</scripts>)"));
        EXPECT_FALSE(fresh.GetLevel().LoadState(bytes.data(), static_cast<uint32_t>(bytes.size()))) << damage.What;
    }
    // Tries each length from 0 to 116 on one level. The full state loading into that same level
    // afterwards shows that 117 refusals do not spoil it for a correct one.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(runner.GetLevel().LoadState(good.data(), static_cast<uint32_t>(size))) << "cut at " << size;
    EXPECT_TRUE(runner.GetLevel().LoadState(good.data(), static_cast<uint32_t>(good.size())));
}

TEST(QuestState, RefusesAWrongGroupChildCount)
{
    const std::string objects = Image("a", "a", 0) + "<group id=\"g\" guid=\"g\">" + Image("b", "b", 20) + "</group>";
    CQuestRunner runner(MakeQuest(objects, "<scripts/>"));
    const std::vector<uint8_t> good = runner.Capture();
    // Scene count and guid, object count, visits, two depths, then "a" and the group's guid and flags.
    const size_t childCount = 4 + 8 + 4 + 4 + 2 * 12 + 12 + 12;
    ASSERT_GT(good.size(), childCount + 4);
    // Guards the offset, which comes to 68: the byte there must be the 1 that stands for the
    // group's only child, b. Otherwise the loop would damage some other field.
    ASSERT_EQ(good[childCount], 1);
    // One too few, one too many, and a count far beyond what the remaining bytes could hold.
    for (const uint8_t count : {0, 2, 255})
    {
        std::vector<uint8_t> bytes = good;
        bytes[childCount] = count;
        CQuestRunner fresh(MakeQuest(objects, "<scripts/>"));
        EXPECT_FALSE(fresh.GetLevel().LoadState(bytes.data(), static_cast<uint32_t>(bytes.size())))
            << "child count " << int(count);
    }
    EXPECT_TRUE(runner.GetLevel().LoadState(good.data(), static_cast<uint32_t>(good.size())));
}

TEST(QuestState, SwappedDepthsReorderDrawingAndClicks)
{
    CQuestRunner runner(MakeQuest(Image("a", "a", 0) + Image("b", "b", 0), "<scripts/>"));
    // With two objects the pairs start at 20 and 32, which puts their depths at 28 and 40, and the
    // states run from 44 to 68.
    std::vector<uint8_t> bytes = runner.Capture();
    // The depth of the first pair (a, -1) and of the second (b, -2), swapped.
    std::swap_ranges(bytes.begin() + 28, bytes.begin() + 32, bytes.begin() + 40);
    // The object states follow the new order.
    std::swap_ranges(bytes.begin() + 44, bytes.begin() + 56, bytes.begin() + 56);
    ASSERT_TRUE(runner.GetLevel().LoadState(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const CScene& scene = *runner.GetLevel().GetScene(0);
    // The list is kept front first, so b, now at -1, comes before a at -2. Both images lie at the
    // same place, where this order decides which one is on top.
    EXPECT_EQ(scene.GetObjects()[0]->GetName(), "b") << "the larger depth in front";
    EXPECT_FLOAT_EQ(scene.GetObjects()[0]->GetDepth(), -1.0f);
    EXPECT_EQ(scene.GetObjects()[1]->GetName(), "a");
}

TEST(QuestState, ARepeatedGuidKeepsItsLaterDepthAndAMissingOneComesToTheFront)
{
    CQuestRunner runner(MakeQuest(kThreeImages, "<scripts/>"));
    std::vector<uint8_t> bytes = runner.Capture();
    // The pairs (a, -1), (b, -2), (c, -3) from byte 20, twelve bytes each, become (a, -4), (a, -2), (c, -3): b has
    // no depth, and a has two.
    const auto pair = [&bytes](size_t index) { return bytes.begin() + 20 + 12 * static_cast<ptrdiff_t>(index); };
    const float first = -4.0f;
    // Writes the depth behind the 8-byte guid of the first pair. The copy below moves only that
    // guid into the second pair, whose own depth of -2 stays.
    std::memcpy(&*pair(0) + 8, &first, 4);
    std::copy(pair(0), pair(0) + 8, pair(1));
    // The object states, from byte 56, follow the order b (0), a (-2), c (-3).
    const auto state = [&bytes](size_t index) { return bytes.begin() + 56 + 12 * static_cast<ptrdiff_t>(index); };
    // b is sorted to the front at depth 0, so its state has to come before that of a; a state in
    // the old order would meet the wrong guid.
    std::swap_ranges(state(0), state(1), state(1));
    ASSERT_TRUE(runner.GetLevel().LoadState(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const CScene& scene = *runner.GetLevel().GetScene(0);
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    const std::pair<std::string_view, float> expected[] = {{"b", 0.0f}, {"a", -2.0f}, {"c", -3.0f}};
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(scene.GetObjects()[index]->GetName(), expected[index].first) << index;
        EXPECT_FLOAT_EQ(scene.GetObjects()[index]->GetDepth(), expected[index].second) << index;
    }
}

TEST(QuestState, ALevelWithoutScriptsStoresNoScenesOfScripts)
{
    test::CLevelMaker maker;
    const std::unique_ptr<CLevel> level = maker.Make({"harbour", {test::MakeScene("pier", {})}});
    ASSERT_EQ(level->GetScripts(), nullptr);
    EXPECT_FALSE(level->IsBusy());
    // Scene count, scene guid, object count with visits, and the count of script scenes, which
    // therefore lies at byte 20.
    EXPECT_EQ(level->GetSaveSize(), 4u + 8 + 8 + 4);
    CBinaryWriter writer;
    // The buffer is exactly as large as announced. A size that is too small makes the save fail,
    // and one that is too large leaves the length below the capacity.
    writer.Allocate(level->GetSaveSize());
    ASSERT_TRUE(level->SaveState(&writer));
    EXPECT_EQ(writer.GetLength(), writer.GetCapacity());
    EXPECT_EQ(nf::LoadLE<uint32_t>(writer.GetBuffer() + 20), 0u);
    EXPECT_TRUE(level->LoadState(writer.GetBuffer(), writer.GetLength()));
    std::vector<uint8_t> other = Bytes(writer);
    other[20] = 1;
    EXPECT_FALSE(level->LoadState(other.data(), static_cast<uint32_t>(other.size()))) << "a load requires the 0";
}

} // namespace
} // namespace qe
