/*
 * Checks that script XML compiles into one binary image with the expected bytes, and that input
 * too large for the format is refused. Most tests send XML text through one helper, then compare
 * the image with bytes written field by field, pass it to the validator, or read it through views.
 * The views hold addresses inside the image, so the vector has to stay alive while they are in
 * use. A failed compile shows as an empty vector plus a log line, whereas a document without
 * scripts still gives the four magic bytes. The last test compiles the sample's quest XML and
 * walks its command trees.
 */
#include "engine/core/Settings.h"
#include "quest/QuestScriptDescription.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/ScriptVisit.h"
#include "tests/support/quest/TestScripts.h"

#include <gmock/gmock.h>

namespace qe
{
namespace
{

using nf::test::CLogCapture;
using nf::test::MakeScriptXml;

std::vector<uint8_t> CompileText(std::string_view xml)
{
    nf::core::CSettings document;
    // EXPECT_TRUE, since ASSERT_TRUE returns without a value and does not compile in a function
    // that returns a vector. Text that does not parse marks the test as failed, yet is still
    // compiled.
    EXPECT_TRUE(document.ParseXml(xml));
    return CQuestScriptDescription::Compile(document);
}

ScriptBlockView GetFirstBlock(const std::vector<uint8_t>& image, ScriptBlockKind kind)
{
    // The first level starts right after the four magic bytes. The scene must hold a block of the
    // asked kind: an empty kind has the offset of the next kind, so the view would show a block of
    // another kind. The result points into the image, so do not pass a temporary.
    return ScriptLevelView(image.data() + 4).GetFirstScene().GetFirstBlock(kind);
}

std::string Repeat(std::string_view text, size_t count)
{
    std::string result;
    for (size_t index = 0; index < count; ++index)
        result += text;
    return result;
}

TEST(ScriptCompiler, CompilesEveryKindOfBlockToTheBytesOfTheFieldWriter)
{
    const std::vector<uint8_t> image = CompileText(nf::test::kSmallScriptXml);
    // Built field by field and not by Compile, so a layout mistake in the compiler cannot hide in
    // both sides. The writer also records where each named field lies, which the offset checks
    // below use.
    const nf::test::CQuestImageBytes expected = nf::test::WriteScriptImage(nf::test::MakeSmallScriptImage());
    EXPECT_EQ(nf::test::DescribeDifference(expected, image), "");
    EXPECT_EQ(FindScriptImageFault(image), std::nullopt);
    EXPECT_EQ(nf::test::VisitScriptImage(image), 2 * 11u) << "every node of both levels";

    // Empty kinds: their offsets are those of the next kind, and a scene without scripts ends at its header.
    EXPECT_EQ(nf::LoadLE<uint32_t>(&image[expected.GetOffset("level[0].scene[1].or_offset")]), 80u);
    // A scene header takes 80 bytes, so a byte size of 80 leaves no room for a block.
    EXPECT_EQ(nf::LoadLE<uint32_t>(&image[expected.GetOffset("level[0].scene[1].byte_size")]), 80u);
    // The scene listed in two levels is in both.
    EXPECT_EQ(nf::LoadLE<uint32_t>(&image[expected.GetOffset("level[1].block_count")]), 11u);
}

TEST(ScriptCompiler, ReadsTheImageBackThroughTheViews)
{
    const std::vector<uint8_t> image = CompileText(nf::test::kSmallScriptXml);
    const ScriptLevelView level(image.data() + 4);
    EXPECT_EQ(level.GetName(), "harbour");
    EXPECT_EQ(level.GetNext().GetName(), "second");
    EXPECT_TRUE(FindScriptLevel(image, nf::Name("second")));
    // Level names are matched with their case: the level is called "second".
    EXPECT_FALSE(FindScriptLevel(image, nf::Name("Second")));

    const ScriptBlockView action = GetFirstBlock(image, ScriptBlockKind::Action);
    EXPECT_EQ(action.GetName(), "take_lantern");
    EXPECT_EQ(action.GetNext().GetName(), "member");
    const ScriptBlockParts parts = action.GetParts();
    EXPECT_EQ(parts.Conditions.GetCount(), 1u);
    EXPECT_TRUE(parts.Unblockers.Contains(6));
    ASSERT_NE(parts.Trees[0], nullptr);
    EXPECT_EQ(parts.Trees[1], nullptr);

    const CommandNodeView sequence(parts.Trees[0]);
    EXPECT_TRUE(sequence.IsSequence());
    ASSERT_EQ(sequence.GetChildCount(), 2u);
    const CommandNodeView hide = sequence.GetFirstChild();
    EXPECT_EQ(hide.GetName(), "hide");
    ASSERT_EQ(hide.GetArgumentCount(), 2u);
    EXPECT_EQ(hide.GetArgumentKey(0), "a") << "attributes by name, not by document order";
    EXPECT_EQ(hide.GetArgumentValue(1), "2");
    const CommandNodeView sleep = hide.GetNext();
    ASSERT_EQ(sleep.GetArgumentCount(), 1u) << "a child's single attribute";
    EXPECT_EQ(sleep.GetArgumentKey(0), "time");
    EXPECT_EQ(sleep.GetArgumentValue(0), "500");

    // The entries follow the correct tree directly; the second has no tree.
    ASSERT_EQ(parts.EntryCount, 2u);
    const CommandsEntryView entry(parts.FirstEntry);
    // A sequence's byte size includes its children, so the tree's start plus that size is the
    // address just behind the whole tree. Padding between tree and entries would break this.
    EXPECT_EQ(parts.FirstEntry, parts.Trees[0] + sequence.GetByteSize());
    EXPECT_EQ(entry.GetItem(), "pier/key");
    EXPECT_TRUE(entry.HasTree());
    EXPECT_EQ(entry.GetTree().GetName(), "show");
    EXPECT_FALSE(entry.GetNext().HasTree());

    const CommandNodeView mark(GetFirstBlock(image, ScriptBlockKind::SceneEvent).GetParts().Trees[0]);
    // 300 is the 108 bytes of a named node plus one argument slot of 192.
    EXPECT_EQ(mark.GetByteSize(), 300u) << "a named node without arguments keeps its first slot";
    EXPECT_EQ(mark.GetArgumentCount(), 0u);

    const ScriptBlockView scene = GetFirstBlock(image, ScriptBlockKind::Scene);
    const auto record = scene.GetRecord<SceneBlockRecord>();
    EXPECT_EQ(record.PostopenOffset, 312u) << "no lists, no preopen tree";
    EXPECT_EQ(scene.GetParts().Trees[1], scene.GetData() + 312);
    const ScriptBlockView minigame = GetFirstBlock(image, ScriptBlockKind::Minigame);
    // The offset grows with what precedes the tree: 224 bytes, two argument slots of 192 bytes and
    // 8 bytes more, 616 in all.
    EXPECT_EQ(minigame.GetRecord<MinigameBlockRecord>().TreeOffset, 224u + 2 * 192 + 8);
    EXPECT_EQ(GetFirstBlock(image, ScriptBlockKind::Group).GetNext().GetName(), "inner");
}

TEST(ScriptCompiler, HoldsOnlyTheMagicForADocumentWithoutStructure)
{
    EXPECT_EQ(CompileText("<?xml version='1.0'?><quest/>"), (std::vector<uint8_t>{0x51, 0x53, 0x43, 0x01}));
    nf::core::CSettings empty;
    EXPECT_EQ(CQuestScriptDescription::Compile(empty).size(), 4u);
}

TEST(ScriptCompiler, FailsWhenACountOrAnOffsetOutgrowsItsField)
{
    struct Case
    {
        const char* Name;
        std::string Blocks;
        const char* Log;
    };
    // The count field has 16 bits, so 65535 is its largest value and this is one more. The guids
    // are all the same, which shows that duplicates are counted and not merged.
    const std::string inputs = "<unblock_inputs>" + Repeat("<x guid='1'/>", 65536) + "</unblock_inputs>";
    // 224 + 341 × 192 = 65696 no longer fits a 16-bit offset; with 340 arguments it would be 65504
    // and fit.
    const std::string arguments = "<arguments>" + Repeat("<a key='k' value='v'/>", 341) + "</arguments>";
    // The postopen tree follows the preopen tree, which starts at 312. The sequence takes 12 bytes
    // and each mark 300, so the offset becomes 312 + 12 + 220 × 300 = 66324.
    const std::string preopen =
        "<preopen_commands><sequence>" + Repeat("<mark/>", 220) + "</sequence></preopen_commands>";
    const Case cases[] = {
        {"65536 unblock inputs", "<auto_action_block guid='1' id='big'>" + inputs + "</auto_action_block>",
         "unblock input count of block 'big' is 65536"},
        {"a minigame's tree past 64 KB", "<minigame_block guid='1' id='mg'>" + arguments + "</minigame_block>",
         "command tree offset of block 'mg' is 65696"},
        {"a postopen tree past 64 KB",
         "<scene_block guid='1' id='sb'>" + preopen + "<postopen_commands><mark/></postopen_commands></scene_block>",
         "postopen tree offset of block 'sb' is 66324"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        CLogCapture log;
        // Failure gives no bytes at all, not even the magic, so a caller can tell it from a
        // document without scripts.
        EXPECT_TRUE(CompileText(MakeScriptXml(test.Blocks)).empty());
        EXPECT_TRUE(log.Contains(test.Log)) << log.GetText();
    }
    // Just below the limits.
    const std::string most = "<unblock_inputs>" + Repeat("<x guid='1'/>", 65535) + "</unblock_inputs>";
    // 65535 inputs still fit. The validator also faults an image cut inside the magic, so a
    // nullopt here means that something was compiled.
    EXPECT_EQ(FindScriptImageFault(CompileText(MakeScriptXml("<or_block guid='1' id='or'/><auto_action_block guid='1' "
                                                             "id='a'>" +
                                                             most + "</auto_action_block>"))),
              std::nullopt);
}

TEST(ScriptCompiler, WritesARecordLargerThanAChunkWhole)
{
    // 700 arguments: 108 + 700 × 192 bytes, more than the builder's chunk of 128 KB.
    const std::string attributes = Repeat("<a k='v'/>", 700);
    const std::vector<uint8_t> image =
        CompileText(MakeScriptXml("<auto_action_block guid='1' id='big'><commands><wide>" + attributes +
                                  "</wide></commands></auto_action_block>"));
    ASSERT_EQ(FindScriptImageFault(image), std::nullopt);
    const CommandNodeView node(GetFirstBlock(image, ScriptBlockKind::AutoAction).GetParts().Trees[0]);
    // 134508 bytes against a chunk of 131072. A node's byte size is a 32-bit field, so the 64 KB
    // limits on block offsets do not apply to it.
    EXPECT_EQ(node.GetByteSize(), 108u + 700 * 192);
    EXPECT_EQ(node.GetArgumentCount(), 700u);
    EXPECT_EQ(node.GetArgumentValue(699), "v");
}

TEST(ScriptCompiler, CutsLongNamesWithALogLine)
{
    CLogCapture log;
    const std::string id(100, 'n');
    const std::vector<uint8_t> image = CompileText(MakeScriptXml("<or_block guid='1' id='" + id + "'/>"));
    ASSERT_EQ(FindScriptImageFault(image), std::nullopt);
    // The text field holds 88 characters with its NUL, which leaves 87 for the name. The cut is
    // logged but does not fail the compile.
    EXPECT_EQ(GetFirstBlock(image, ScriptBlockKind::Or).GetName(), id.substr(0, 87));
    EXPECT_TRUE(log.Contains("text truncated to 87 characters"));
}

TEST(ScriptCompiler, ComparesTheSceneContentGuidAsText)
{
    // "A" and "A-" parse to the same guid, but only the same text finds the scripts.
    const std::vector<uint8_t> image =
        CompileText(R"(<?xml version="1.0"?><quest><Structure><level id="l"><scene guid="A-"/></level>
        </Structure><scene_content guid="A"><scripts><or_block guid="1"/></scripts></scene_content></quest>)");
    ASSERT_EQ(FindScriptImageFault(image), std::nullopt);
    // A scene whose text matches no content still gets its record and its parsed guid, just with
    // no blocks.
    EXPECT_EQ(ScriptLevelView(image.data() + 4).GetBlockCount(), 0u);
    EXPECT_EQ(ScriptLevelView(image.data() + 4).GetFirstScene().GetGuid(), 11u);
}

TEST(ScriptCompiler, RefusesCommandsNestedPastTheLimit)
{
    // The XML reader stops far earlier; a tree built in code can go deeper.
    nf::core::CSettings document;
    ASSERT_TRUE(
        document.ParseXml(MakeScriptXml("<auto_action_block guid='1' id='deep'><commands/></auto_action_block>")));
    // The accessors give const groups, so the cast is what lets the test lengthen the tree inside
    // the document. The pointer belongs to the document and must not outlive it.
    auto* commands = const_cast<nf::core::CSettingsGroup*>(
        document.GetFirstChild().GetChild("scene_content").GetChild("scripts").GetFirstChild().FindChild("commands"));
    ASSERT_NE(commands, nullptr);
    nf::core::CSettingsGroup* parent = commands;
    for (int depth = 0; depth < kMaxCommandDepth; ++depth)
    {
        auto child = std::make_shared<nf::core::CSettingsGroup>("sequence");
        // Taken before the move, which leaves child null; the parent then keeps the new group
        // alive.
        nf::core::CSettingsGroup* next = child.get();
        parent->AddChild(std::move(child));
        parent = next;
    }
    // The commands element itself does not count as a level: 128 sequences below it pass, and the
    // innermost one may be empty.
    EXPECT_EQ(FindScriptImageFault(CQuestScriptDescription::Compile(document)), std::nullopt) << "at the limit";
    // The mark becomes level 129, the first one past the limit.
    parent->AddChild(std::make_shared<nf::core::CSettingsGroup>("mark"));
    CLogCapture log;
    EXPECT_TRUE(CQuestScriptDescription::Compile(document).empty());
    EXPECT_TRUE(log.Contains("commands of block 'deep' nest deeper than 128"));
}

} // namespace
} // namespace qe

namespace qe
{
namespace
{

// Walks a command tree depth first and appends the name of each named node. The flag stays set for
// everything below a parallel, so a sequence is noted there even with other groups in between. A
// parallel holding a sequence with "hide" gives "sequence in a parallel", then "hide".
void CollectNames(const CommandNodeView& node, std::vector<std::string>& names, bool insideParallel = false)
{
    if (node.IsNamed())
    {
        names.emplace_back(node.GetName());
        return;
    }
    if (node.IsSequence() && insideParallel)
        names.emplace_back("sequence in a parallel");
    CommandNodeView child = node.GetFirstChild();
    // GetNext also runs once after the last child, but the loop ends before that view is read.
    // Siblings lie one behind the other, so they can only be reached in order.
    for (uint32_t index = 0; index < node.GetChildCount(); ++index, child = child.GetNext())
        CollectNames(child, names, insideParallel || node.IsParallel());
}

TEST(ScriptCompiler, TheSampleHasAnAutoActionPerSceneThatUsesTheBuiltins)
{
    nf::core::CSettings sample;
    // The u prefix of the empty literal carries over to the joined literals, which makes the whole
    // path UTF-16 whatever the macro's own literal is.
    ASSERT_TRUE(sample.LoadXml(std::u16string(u"" NF_SAMPLE_FOLDER "/properties/quest.xml")));
    const std::vector<uint8_t> image = CQuestScriptDescription::Compile(sample);
    ASSERT_EQ(FindScriptImageFault(image), std::nullopt);
    const std::optional<ScriptLevelView> level = FindScriptLevel(image, nf::Name("sample"));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->GetSceneCount(), nf::test::CountSampleScenes());
    std::vector<std::string> names;
    ScriptSceneView scene = level->GetFirstScene();
    // The names of the first two scenes go into one list, so the commands expected below may be
    // spread over both. The sample therefore needs at least two scenes, each with an auto action
    // that has a tree.
    for (uint32_t number = 0; number < 2; ++number, scene = scene.GetNext())
    {
        ASSERT_GE(scene.GetCount(ScriptBlockKind::AutoAction), 1u) << "the first one uses the built-ins";
        const ScriptBlockParts parts = scene.GetFirstBlock(ScriptBlockKind::AutoAction).GetParts();
        ASSERT_NE(parts.Trees[0], nullptr);
        CollectNames(CommandNodeView(parts.Trees[0]), names);
    }
    for (const char* expected : {"hide", "show", "sleep", "play_sound", "play_animation", "sequence in a parallel"})
        EXPECT_THAT(names, testing::Contains(expected));
    EXPECT_GT(nf::test::VisitScriptImage(image), 15u) << "the other blocks add theirs";
}

} // namespace
} // namespace qe
