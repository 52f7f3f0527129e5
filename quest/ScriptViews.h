#pragma once

#include "quest/QuestViews.h"
#include "quest/ScriptRecords.h"

#include <span>

// Views of the records of a script image that has passed `FindScriptImageFault`. They read in place, step from one
// record to the next by the image's own sizes, and never write.
namespace qe
{

/// A run of guids stored in an image.
class GuidRun
{
public:
    GuidRun() = default;
    GuidRun(const uint8_t* first, uint32_t count) : m_First(first), m_Count(count) {}

    uint32_t GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    uint64_t Get(uint32_t index) const { return nf::LoadLE<uint64_t>(m_First + size_t{index} * sizeof(uint64_t)); }
    bool Contains(uint64_t guid) const
    {
        for (uint32_t index = 0; index < m_Count; ++index)
        {
            if (Get(index) == guid)
                return true;
        }
        return false;
    }
    const uint8_t* GetEnd() const { return m_First + size_t{m_Count} * sizeof(uint64_t); }

private:
    const uint8_t* m_First = nullptr;
    uint32_t m_Count = 0;
};

/// One node of a command tree.
class CommandNodeView
{
public:
    explicit CommandNodeView(const uint8_t* node) : m_Node(node) {}

    const uint8_t* GetData() const { return m_Node; }
    uint32_t GetByteSize() const { return Load<uint32_t>(offsetof(CommandNodeHeader, ByteSize)); }
    uint32_t GetKindCode() const { return Load<uint32_t>(offsetof(CommandNodeHeader, Kind)); }
    bool IsParallel() const { return GetKindCode() == static_cast<uint32_t>(CommandKind::Parallel); }
    bool IsSequence() const { return GetKindCode() == static_cast<uint32_t>(CommandKind::Sequence); }
    /// Every kind but parallel and sequence.
    bool IsNamed() const { return !IsParallel() && !IsSequence(); }
    /// The next sibling.
    CommandNodeView GetNext() const { return CommandNodeView(m_Node + GetByteSize()); }

    // Parallel and sequence.
    uint32_t GetChildCount() const { return Load<uint32_t>(offsetof(CommandGroupRecord, ChildCount)); }
    CommandNodeView GetFirstChild() const { return CommandNodeView(m_Node + sizeof(CommandGroupRecord)); }

    // Named.
    std::string_view GetName() const { return GetStoredName(m_Node + offsetof(CommandRecord, Name)); }
    const uint8_t* GetStoredNameData() const { return m_Node + offsetof(CommandRecord, Name); }
    uint32_t GetArgumentCount() const { return Load<uint32_t>(offsetof(CommandRecord, ArgumentCount)); }
    std::string_view GetArgumentKey(uint32_t index) const { return GetStoredName(GetArgument(index)); }
    std::string_view GetArgumentValue(uint32_t index) const
    {
        return GetStoredName(GetArgument(index) + offsetof(CommandArgument, Value));
    }

private:
    const uint8_t* GetArgument(uint32_t index) const
    {
        return m_Node + sizeof(CommandRecord) + size_t{index} * sizeof(CommandArgument);
    }
    template <typename T>
    T Load(size_t offset) const
    {
        return nf::LoadLE<T>(m_Node + offset);
    }

    const uint8_t* m_Node;
};

/// An item entry of an action or environment block.
class CommandsEntryView
{
public:
    explicit CommandsEntryView(const uint8_t* entry) : m_Entry(entry) {}

    std::string_view GetItem() const { return GetStoredName(m_Entry + offsetof(CommandsEntry, Item)); }
    bool HasTree() const { return nf::LoadLE<uint32_t>(m_Entry + offsetof(CommandsEntry, HasTree)) != 0; }
    CommandNodeView GetTree() const { return CommandNodeView(m_Entry + sizeof(CommandsEntry)); }
    CommandsEntryView GetNext() const
    {
        return CommandsEntryView(m_Entry + nf::LoadLE<uint32_t>(m_Entry + offsetof(CommandsEntry, ByteSize)));
    }

private:
    const uint8_t* m_Entry;
};

/// Where every part of a block record lies, found from its counts, flags and sizes. Lists a kind does not have are
/// empty, trees it does not have are null.
struct ScriptBlockParts
{
    GuidRun Conditions;
    GuidRun Unblockers;
    GuidRun Blockers;
    GuidRun Loops;
    GuidRun Members;                    ///< Of a group or a cycle; the inputs of an or block.
    const uint8_t* Arguments = nullptr; ///< A minigame's `CommandArgument`s.
    uint32_t ArgumentCount = 0;
    const uint8_t* Trees[2] = {}; ///< Correct and incorrect, preopen and postopen, or the one tree in [0].
    const uint8_t* FirstEntry = nullptr;
    uint32_t EntryCount = 0;
};

/// One block record of a known kind.
class ScriptBlockView
{
public:
    ScriptBlockView(ScriptBlockKind kind, const uint8_t* record) : m_Kind(kind), m_Record(record) {}

    ScriptBlockKind GetKind() const { return m_Kind; }
    const uint8_t* GetData() const { return m_Record; }
    uint64_t GetGuid() const { return nf::LoadLE<uint64_t>(m_Record); }
    uint32_t GetByteSize() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(BlockRecord, ByteSize)); }
    std::string_view GetName() const { return GetStoredName(m_Record + offsetof(BlockRecord, Id)); }
    ScriptBlockView GetNext() const { return {m_Kind, m_Record + GetByteSize()}; }

    /// The whole fixed part of its kind, as a copy: `GetRecord<ActionBlockRecord>()`.
    template <typename Record>
    Record GetRecord() const
    {
        return LoadRecord<Record>(m_Record);
    }

    ScriptBlockParts GetParts() const;

private:
    ScriptBlockKind m_Kind;
    const uint8_t* m_Record;
};

class ScriptSceneView
{
public:
    explicit ScriptSceneView(const uint8_t* record) : m_Record(record) {}

    const uint8_t* GetData() const { return m_Record; }
    uint64_t GetGuid() const { return nf::LoadLE<uint64_t>(m_Record); }
    uint32_t GetByteSize() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(ScriptSceneRecord, ByteSize)); }
    uint32_t GetCount(ScriptBlockKind kind) const;
    /// From the start of the record.
    uint32_t GetOffset(ScriptBlockKind kind) const;
    uint32_t GetBlockCount() const;
    ScriptBlockView GetFirstBlock(ScriptBlockKind kind) const { return {kind, m_Record + GetOffset(kind)}; }
    ScriptSceneView GetNext() const { return ScriptSceneView(m_Record + GetByteSize()); }

private:
    const uint8_t* m_Record;
};

class ScriptLevelView
{
public:
    explicit ScriptLevelView(const uint8_t* record) : m_Record(record) {}

    const uint8_t* GetData() const { return m_Record; }
    std::string_view GetName() const { return GetStoredName(m_Record + offsetof(ScriptLevelRecord, Id)); }
    bool HasName(const nf::Name& name) const
    {
        return StoredNameEquals(m_Record + offsetof(ScriptLevelRecord, Id), name);
    }
    uint32_t GetSceneCount() const { return Load(offsetof(ScriptLevelRecord, SceneCount)); }
    uint32_t GetBlockCount() const { return Load(offsetof(ScriptLevelRecord, BlockCount)); }
    uint32_t GetByteSize() const { return Load(offsetof(ScriptLevelRecord, ByteSize)); }
    ScriptSceneView GetFirstScene() const { return ScriptSceneView(m_Record + sizeof(ScriptLevelRecord)); }
    ScriptLevelView GetNext() const { return ScriptLevelView(m_Record + GetByteSize()); }

private:
    uint32_t Load(size_t offset) const { return nf::LoadLE<uint32_t>(m_Record + offset); }

    const uint8_t* m_Record;
};

} // namespace qe

namespace qe
{

/// The parts that trail a block's fixed part, in their stored order.
enum class BlockPart : uint8_t
{
    Conditions,
    Unblockers,
    Blockers,
    Loops,
    Members,
    Arguments,
    FirstTree,
    SecondTree,
    Entries,
};

struct BlockPartStep
{
    BlockPart Part;
    uint32_t Count; ///< Guids, arguments or entries; 1 or 0 for a tree.
};

/// The steps of one block, read from its fixed part (which must lie in the bytes given).
struct BlockLayout
{
    BlockPartStep Steps[5];
    size_t StepCount = 0;
    /// The stored u16 offset of the tree it names, from the record's start; `SecondTree` for a scene block's
    /// postopen tree, `FirstTree` for a minigame's. None for the other kinds.
    bool HasTreeOffset = false;
    BlockPart OffsetTree = BlockPart::FirstTree;
    uint16_t TreeOffset = 0;
};

BlockLayout GetBlockLayout(ScriptBlockKind kind, const uint8_t* record);

} // namespace qe
