/*
 * Turns the packed records of a script image into counts, offsets and pointers without copying
 * what trails them. A scene's counts and offsets lead to the first block of a kind, and from there
 * blocks are stepped by their own sizes. For one block, `GetBlockLayout` lists the trailing parts
 * in stored order, and `GetParts` walks that list with a cursor to find where each part lies.
 * Nothing here checks bounds, so the sizes and counts must already be known to be sound.
 */
#include "quest/ScriptViews.h"

namespace qe
{

uint32_t ScriptSceneView::GetCount(ScriptBlockKind kind) const
{
    if (kind == ScriptBlockKind::Action)
        return nf::LoadLE<uint32_t>(m_Record + offsetof(ScriptSceneRecord, ActionCount));
    // Actions have no entry in `Runs`, so each other kind sits one place below its enum value:
    // environment (1) is `Runs[0]`, and or (8) is `Runs[7]`, at byte 12 + 7 * 8 = 68.
    const size_t run = offsetof(ScriptSceneRecord, Runs) + (static_cast<size_t>(kind) - 1) * sizeof(ScriptKindRun);
    return nf::LoadLE<uint32_t>(m_Record + run + offsetof(ScriptKindRun, Count));
}

uint32_t ScriptSceneView::GetOffset(ScriptBlockKind kind) const
{
    // The action offset is not stored: those blocks start right after the 80-byte scene record.
    if (kind == ScriptBlockKind::Action)
        return sizeof(ScriptSceneRecord);
    const size_t run = offsetof(ScriptSceneRecord, Runs) + (static_cast<size_t>(kind) - 1) * sizeof(ScriptKindRun);
    return nf::LoadLE<uint32_t>(m_Record + run + offsetof(ScriptKindRun, Offset));
}

uint32_t ScriptSceneView::GetBlockCount() const
{
    uint32_t count = 0;
    for (size_t kind = 0; kind < kScriptBlockKindCount; ++kind)
        count += GetCount(static_cast<ScriptBlockKind>(kind));
    return count;
}

// Reads only the fixed part, so it can be called before the trailing bytes are known to be sound.
// The order of the `add` calls is the stored order; swapping two of them would misplace every part
// from there on. A value outside the enum gives a layout with no steps.
BlockLayout GetBlockLayout(ScriptBlockKind kind, const uint8_t* record)
{
    BlockLayout layout;
    // Unchecked: `Steps` holds five, and an action block uses all of them.
    const auto add = [&layout](BlockPart part, uint32_t count) { layout.Steps[layout.StepCount++] = {part, count}; };
    // Gives a tree step a count of 1 or 0 whatever the bit's value: flags 6 give 0 for bit 1 and 1
    // for bit 2.
    const auto flag = [](uint32_t flags, uint32_t bit) { return (flags & bit) != 0 ? 1u : 0u; };
    switch (kind)
    {
    case ScriptBlockKind::Action: {
        const auto block = LoadRecord<ActionBlockRecord>(record);
        add(BlockPart::Conditions, block.ConditionCount);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::FirstTree, flag(block.Flags, ActionCorrectTree));
        add(BlockPart::SecondTree, flag(block.Flags, ActionIncorrectTree));
        add(BlockPart::Entries, block.EntryCount);
        break;
    }
    case ScriptBlockKind::Environment: {
        const auto block = LoadRecord<EnvironmentBlockRecord>(record);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::Blockers, block.BlockCount);
        add(BlockPart::Entries, block.EntryCount);
        break;
    }
    case ScriptBlockKind::AutoAction: {
        const auto block = LoadRecord<AutoActionBlockRecord>(record);
        // Here the tree comes before the guids, so the unblockers can only be found through the
        // tree's size.
        add(BlockPart::FirstTree, flag(block.Flags, 1));
        add(BlockPart::Unblockers, block.UnblockCount);
        break;
    }
    case ScriptBlockKind::Scene: {
        const auto block = LoadRecord<SceneBlockRecord>(record);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::Blockers, block.BlockCount);
        add(BlockPart::FirstTree, flag(block.Flags, ScenePreopenTree));
        add(BlockPart::SecondTree, flag(block.Flags, ScenePostopenTree));
        // The stored offset is passed on even when the tree's flag is clear; the step's count
        // tells whether there is a tree.
        layout.HasTreeOffset = true;
        layout.OffsetTree = BlockPart::SecondTree;
        layout.TreeOffset = block.PostopenOffset;
        break;
    }
    case ScriptBlockKind::Minigame: {
        const auto block = LoadRecord<MinigameBlockRecord>(record);
        add(BlockPart::Arguments, block.ArgumentCount);
        add(BlockPart::Conditions, block.ConditionCount);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::FirstTree, flag(block.Flags, MinigameTree));
        layout.HasTreeOffset = true;
        layout.OffsetTree = BlockPart::FirstTree;
        layout.TreeOffset = block.TreeOffset;
        break;
    }
    case ScriptBlockKind::SceneEvent: {
        const auto block = LoadRecord<SceneEventBlockRecord>(record);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::FirstTree, flag(block.Flags, SceneEventTree));
        break;
    }
    case ScriptBlockKind::Group: {
        const auto block = LoadRecord<GroupBlockRecord>(record);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::Blockers, block.BlockCount);
        add(BlockPart::Members, block.MemberCount);
        break;
    }
    case ScriptBlockKind::Cycle: {
        const auto block = LoadRecord<CycleBlockRecord>(record);
        add(BlockPart::Unblockers, block.UnblockCount);
        add(BlockPart::Blockers, block.BlockCount);
        add(BlockPart::Loops, block.LoopCount);
        add(BlockPart::Members, block.MemberCount);
        break;
    }
    case ScriptBlockKind::Or:
        add(BlockPart::Members, LoadRecord<OrBlockRecord>(record).InputCount);
        break;
    }
    return layout;
}

ScriptBlockParts ScriptBlockView::GetParts() const
{
    ScriptBlockParts parts;
    const BlockLayout layout = GetBlockLayout(m_Kind, m_Record);
    // For a minigame with 2 arguments, 1 condition and 3 unblockers the cursor goes 224, 608, 616,
    // 640, and the tree starts at 640.
    const uint8_t* cursor = m_Record + GetBlockFixedSize(m_Kind);
    for (size_t index = 0; index < layout.StepCount; ++index)
    {
        const BlockPartStep step = layout.Steps[index];
        switch (step.Part)
        {
        case BlockPart::Conditions:
        case BlockPart::Unblockers:
        case BlockPart::Blockers:
        case BlockPart::Loops:
        case BlockPart::Members: {
            // Indexed by the enum value, so this order must match the first five values of
            // `BlockPart`.
            GuidRun* runs[] = {&parts.Conditions, &parts.Unblockers, &parts.Blockers, &parts.Loops, &parts.Members};
            GuidRun& run = *runs[static_cast<size_t>(step.Part)];
            run = GuidRun(cursor, step.Count);
            cursor = run.GetEnd();
            break;
        }
        case BlockPart::Arguments:
            parts.Arguments = cursor;
            parts.ArgumentCount = step.Count;
            cursor += size_t{step.Count} * sizeof(CommandArgument);
            break;
        case BlockPart::FirstTree:
        case BlockPart::SecondTree:
            // An absent tree takes no bytes and its pointer stays null.
            if (step.Count != 0)
            {
                parts.Trees[step.Part == BlockPart::FirstTree ? 0 : 1] = cursor;
                // The root's size covers its whole subtree, so one step passes the tree.
                cursor += CommandNodeView(cursor).GetByteSize();
            }
            break;
        case BlockPart::Entries:
            // Entries vary in size and the cursor is not moved past them, so they must remain the
            // last step of a layout. The pointer is set even for a count of 0; go by `EntryCount`.
            parts.FirstEntry = cursor;
            parts.EntryCount = step.Count;
            break;
        }
    }
    return parts;
}

} // namespace qe
