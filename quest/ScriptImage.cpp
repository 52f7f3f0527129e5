/*
 * Checks a script image from its first byte to its last and finds levels in it by name. The check
 * descends from level to scene, block, entry and command tree, giving each sized record a cursor
 * of its own and requiring its contents to account for its bytes. Faults found at any depth end up
 * in one shared check, which stops the loops and supplies the text returned. FindScriptLevel
 * follows the stored sizes without repeating these tests, so an image has to pass
 * FindScriptImageFault first.
 */
#include "quest/ScriptImage.h"

#include "quest/ImageCursor.h"

namespace qe
{
namespace
{

constexpr uint16_t kNameCapacity = nf::Name::kMaxLength + 1;

bool CheckName(CImageCursor& cursor, const uint8_t* name, const char* what)
{
    return cursor.ExpectName(nf::ByteSpan(name, sizeof(nf::Name)), kNameCapacity, what);
}

void CheckTree(CImageCursor& parent, int depth)
{
    // Trees are checked by recursion, so this limit also bounds the stack that an image can use.
    // The root of a tree has depth 1, and a child has one more than its parent.
    if (!parent.Expect(depth <= kMaxCommandDepth, "command", "nested too deep"))
        return;
    CImageCursor node = parent.TakeSized(sizeof(CommandNodeHeader), offsetof(CommandNodeHeader, ByteSize), "command");
    if (node.HasFailed())
        return;
    const auto header = node.Read<CommandNodeHeader>("command");
    if (header.Kind == static_cast<uint32_t>(CommandKind::Parallel) ||
        header.Kind == static_cast<uint32_t>(CommandKind::Sequence))
    {
        const uint32_t children = node.Read<uint32_t>("command child count");
        // The count comes from the image and may be far larger than the data behind it; stopping
        // at the first fault keeps such a count from running the loop to its end.
        for (uint32_t child = 0; child < children && !node.HasFailed(); ++child)
            CheckTree(node, depth + 1);
        node.ExpectEnd("command");
        return;
    }
    const nf::ByteSpan name = node.Take(sizeof(nf::Name), "command name");
    const uint32_t count = node.Read<uint32_t>("command argument count");
    if (node.HasFailed())
        return;
    CheckName(node, name.data(), "command name");
    // A command may be larger than its arguments need, but not smaller. The bytes left after the
    // last argument are taken below without being looked at.
    node.Expect(header.ByteSize >= GetCommandRecordSize(count), "command", "too small for its arguments",
                node.GetStart());
    for (uint32_t index = 0; index < count && !node.HasFailed(); ++index)
    {
        const nf::ByteSpan argument = node.Take(sizeof(CommandArgument), "command argument");
        if (argument.empty())
            return;
        CheckName(node, argument.data(), "argument key");
        CheckName(node, argument.data() + offsetof(CommandArgument, Value), "argument value");
    }
    node.Take(node.GetRemaining(), "command");
}

void CheckEntry(CImageCursor& block)
{
    CImageCursor entry = block.TakeSized(sizeof(CommandsEntry), offsetof(CommandsEntry, ByteSize), "entry");
    const nf::ByteSpan bytes = entry.Take(sizeof(CommandsEntry), "entry");
    if (bytes.empty())
        return;
    CheckName(entry, bytes.data(), "entry item");
    const auto hasTree = nf::LoadLE<uint32_t>(bytes.data() + offsetof(CommandsEntry, HasTree));
    // Only 0 and 1 are valid. An entry without a tree has to end right after its fixed part, which
    // ExpectEnd below enforces.
    entry.Expect(hasTree <= 1, "entry", "tree flag neither 0 nor 1", entry.GetStart());
    if (hasTree != 0)
        CheckTree(entry, 1);
    entry.ExpectEnd("entry");
}

void CheckBlock(CImageCursor& block, ScriptBlockKind kind)
{
    const nf::ByteSpan fixed = block.Take(GetBlockFixedSize(kind), "block");
    if (fixed.empty())
        return;
    const uint8_t* record = fixed.data();
    CheckName(block, record + offsetof(BlockRecord, Id), "block id");
    switch (kind)
    {
    case ScriptBlockKind::Action:
        CheckName(block, record + offsetof(ActionBlockRecord, Object), "block object");
        CheckName(block, record + offsetof(ActionBlockRecord, Item), "block item");
        break;
    case ScriptBlockKind::Environment:
        CheckName(block, record + offsetof(EnvironmentBlockRecord, Object), "block object");
        break;
    case ScriptBlockKind::Scene:
        CheckName(block, record + offsetof(SceneBlockRecord, Object), "block object");
        CheckName(block, record + offsetof(SceneBlockRecord, Target), "block target scene");
        break;
    case ScriptBlockKind::Minigame:
        CheckName(block, record + offsetof(MinigameBlockRecord, Minigame), "block minigame");
        break;
    case ScriptBlockKind::SceneEvent:
        CheckName(block, record + offsetof(SceneEventBlockRecord, Unused), "block name");
        break;
    default:
        break;
    }

    // The order and sizes of the parts that follow are worked out from the record itself, so its
    // fixed part must have been taken whole before this.
    const BlockLayout layout = GetBlockLayout(kind, record);
    for (size_t index = 0; index < layout.StepCount && !block.HasFailed(); ++index)
    {
        const BlockPartStep step = layout.Steps[index];
        switch (step.Part)
        {
        case BlockPart::Arguments:
            for (uint32_t argument = 0; argument < step.Count && !block.HasFailed(); ++argument)
            {
                const nf::ByteSpan bytes = block.Take(sizeof(CommandArgument), "block argument");
                if (bytes.empty())
                    break;
                CheckName(block, bytes.data(), "argument key");
                CheckName(block, bytes.data() + offsetof(CommandArgument, Value), "argument value");
            }
            break;
        case BlockPart::FirstTree:
        case BlockPart::SecondTree:
            // The stored offset counts from the start of the block and has to match the place the
            // walk has reached. If the fixed part had 200 bytes and two guids of 8 bytes stood
            // before the tree, it would have to be 216. Without a tree the offset is not compared.
            if (layout.HasTreeOffset && layout.OffsetTree == step.Part && step.Count != 0)
            {
                block.Expect(layout.TreeOffset == block.GetOffset() - block.GetStart(), "block tree offset",
                             "does not name its tree", block.GetStart());
            }
            if (step.Count != 0)
                CheckTree(block, 1);
            break;
        case BlockPart::Entries:
            for (uint32_t entry = 0; entry < step.Count && !block.HasFailed(); ++entry)
                CheckEntry(block);
            break;
        default:
            // Widened before multiplying: in 32 bits, 536870912 guids of 8 bytes would come to 0
            // and seem to need no data at all.
            block.Take(uint64_t{step.Count} * sizeof(uint64_t), "block guids");
            break;
        }
    }
    block.ExpectEnd("block");
}

uint64_t CheckScene(CImageCursor& scene)
{
    const nf::ByteSpan bytes = scene.Take(sizeof(ScriptSceneRecord), "scene");
    if (bytes.empty())
        return 0;
    const ScriptSceneView view(bytes.data());
    uint64_t blocks = 0;
    for (size_t number = 0; number < kScriptBlockKindCount && !scene.HasFailed(); ++number)
    {
        const auto kind = static_cast<ScriptBlockKind>(number);
        // The kinds lie in the order of their enum values, without gaps. The first offset must
        // equal the size of the scene record, and each later one the place where the blocks of the
        // kind before it ended, even when a kind has no blocks.
        scene.Expect(view.GetOffset(kind) == scene.GetOffset() - scene.GetStart(), "scene kind offset",
                     "does not follow the kind before it", scene.GetStart());
        const uint32_t count = view.GetCount(kind);
        blocks += count;
        for (uint32_t index = 0; index < count && !scene.HasFailed(); ++index)
        {
            CImageCursor block = scene.TakeSized(GetBlockFixedSize(kind), offsetof(BlockRecord, ByteSize), "block");
            CheckBlock(block, kind);
        }
    }
    scene.ExpectEnd("scene");
    return blocks;
}

void CheckLevel(CImageCursor& level)
{
    const nf::ByteSpan bytes = level.Take(sizeof(ScriptLevelRecord), "level");
    if (bytes.empty())
        return;
    const ScriptLevelView view(bytes.data());
    CheckName(level, bytes.data() + offsetof(ScriptLevelRecord, Id), "level id");
    uint64_t blocks = 0;
    for (uint32_t number = 0; number < view.GetSceneCount() && !level.HasFailed(); ++number)
    {
        CImageCursor scene = level.TakeSized(sizeof(ScriptSceneRecord), offsetof(ScriptSceneRecord, ByteSize), "scene");
        blocks += CheckScene(scene);
    }
    // The stored total has to agree with the scenes: 3 blocks in one and 4 in another need a total
    // of 7. The sum is kept in 64 bits so that large counts cannot wrap round to a matching value.
    level.Expect(blocks == view.GetBlockCount(), "level", "block total is not the sum of its scenes' counts",
                 level.GetStart());
    level.ExpectEnd("level");
}

} // namespace

std::optional<std::string> FindScriptImageFault(nf::ByteSpan image)
{
    CImageCheck check(image);
    CImageCursor cursor(check);
    if (cursor.Read<uint32_t>("magic") != kScriptMagic)
        check.Fail("magic", 0, "not a script image of version 1");
    // A wrong magic has already failed the check, so no level is then read. An image that holds
    // nothing but the magic passes, as one without levels.
    while (!cursor.IsAtEnd() && !check.HasFailed())
    {
        CImageCursor level =
            cursor.TakeSized(sizeof(ScriptLevelRecord), offsetof(ScriptLevelRecord, ByteSize), "level");
        CheckLevel(level);
    }
    if (check.HasFailed())
        return check.GetFault();
    return std::nullopt;
}

std::optional<ScriptLevelView> FindScriptLevel(nf::ByteSpan image, const nf::Name& name)
{
    // With no bytes after the magic there is no level record for the first view to read.
    if (image.size() <= sizeof(kScriptMagic))
        return std::nullopt;
    const uint8_t* end = image.data() + image.size();
    // A linear walk in which each level's byte size leads to the next. If two levels share a name,
    // the first one is returned. The view reads from the image's own bytes, so these must outlive
    // it.
    for (ScriptLevelView level(image.data() + sizeof(kScriptMagic)); level.GetData() < end; level = level.GetNext())
    {
        if (level.GetByteSize() == 0)
            break; // Only a checked image comes here; this guards the walk all the same.
        if (level.HasName(name))
            return level;
    }
    return std::nullopt;
}

} // namespace qe
