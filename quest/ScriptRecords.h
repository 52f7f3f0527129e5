#pragma once

#include "engine/core/FixedString.h"

#include <cstddef>

// The stored records of the script image, byte for byte. The image is the magic, then the level records up to its
// end; each level is followed by its scenes, each scene by its blocks grouped by kind, each block by its input lists,
// arguments, command trees and item entries. Records are little-endian and not aligned: they are read through copies
// (see ScriptViews.h), never by casting a pointer into the image.
namespace qe
{

/// "QSC" and, in the top byte, the version.
constexpr uint32_t kScriptMagic = 0x01435351;

/// How deep command nodes may nest: the root of a tree is at depth 1. Commands are made by recursion.
constexpr int kMaxCommandDepth = 128;

/// The block kinds in the order in which a scene record holds them.
enum class ScriptBlockKind : uint32_t
{
    Action = 0,
    Environment = 1,
    AutoAction = 2,
    Scene = 3,
    Minigame = 4,
    SceneEvent = 5,
    Group = 6,
    Cycle = 7,
    Or = 8,
};
constexpr size_t kScriptBlockKindCount = 9;

/// Node kinds of a command tree; any other value is a named command too.
enum class CommandKind : uint32_t
{
    Parallel = 0,
    Sequence = 1,
    Named = 2,
};

struct ScriptLevelRecord
{
    nf::Name Id;
    uint32_t SceneCount = 0;
    uint32_t BlockCount = 0; ///< Of all kinds in all its scenes.
    uint32_t ByteSize = 0;   ///< This record and all its scenes.
};

/// Where the blocks of one kind begin, from the start of the scene record.
struct ScriptKindRun
{
    uint32_t Count = 0;
    uint32_t Offset = 0;
};

struct ScriptSceneRecord
{
    uint64_t Guid = 0;
    uint32_t ActionCount = 0;                      ///< The action blocks start right after this record.
    ScriptKindRun Runs[kScriptBlockKindCount - 1]; ///< The other kinds, environment to or.
    uint32_t ByteSize = 0;                         ///< This record and all its blocks.
};

/// The common start of every block record.
struct BlockRecord
{
    uint64_t Guid = 0;
    uint32_t ByteSize = 0; ///< The whole record with all that trails it.
    nf::Name Id;
    uint32_t Padding = 0;
};

enum ActionBlockFlags : uint16_t
{
    ActionCorrectTree = 1,
    ActionIncorrectTree = 2,
    ActionIgnoredByHint = 4,
};

/// Followed by the condition and unblock guids, the correct tree, the incorrect tree and the item entries.
struct ActionBlockRecord
{
    BlockRecord Common;
    nf::Name Object;
    nf::Name Item;
    uint16_t ConditionCount = 0;
    uint16_t UnblockCount = 0;
    uint16_t Flags = 0; ///< ActionBlockFlags.
    uint16_t EntryCount = 0;
};

/// Followed by the unblock and block guids and the item entries.
struct EnvironmentBlockRecord
{
    BlockRecord Common;
    nf::Name Object;
    uint16_t UnblockCount = 0;
    uint16_t BlockCount = 0;
    uint32_t EntryCount = 0;
};

/// Followed by the command tree, then the unblock guids.
struct AutoActionBlockRecord
{
    BlockRecord Common;
    uint16_t UnblockCount = 0;
    uint16_t Flags = 0; ///< 1: a command tree follows.
    uint32_t Padding = 0;
};

enum SceneBlockFlags : uint16_t
{
    ScenePreopenTree = 1,
    ScenePostopenTree = 2,
};

/// Followed by the unblock and block guids, the preopen tree and the postopen tree.
struct SceneBlockRecord
{
    BlockRecord Common;
    nf::Name Object;
    nf::Name Target;
    uint16_t UnblockCount = 0;
    uint16_t Flags = 0; ///< SceneBlockFlags.
    uint16_t BlockCount = 0;
    uint16_t PostopenOffset = 0; ///< From the start of the record.
};

enum MinigameBlockFlags : uint32_t
{
    MinigameTree = 1,
    MinigameIgnoredByHint = 2,
};

/// Followed by the arguments, the condition and unblock guids and the command tree.
struct MinigameBlockRecord
{
    BlockRecord Common;
    nf::Name Minigame;
    uint16_t ConditionCount = 0;
    uint16_t UnblockCount = 0;
    uint16_t TreeOffset = 0; ///< From the start of the record.
    uint16_t ArgumentCount = 0;
    uint32_t Flags = 0; ///< MinigameBlockFlags.
    uint32_t Padding = 0;
};

enum SceneEventBlockFlags : uint16_t
{
    SceneEventTree = 1,
    SceneEventOnOpen = 2, ///< Clear: when the scene is closed.
};

/// Followed by the unblock guids and the command tree.
struct SceneEventBlockRecord
{
    BlockRecord Common;
    nf::Name Unused;
    uint16_t UnblockCount = 0;
    uint16_t Flags = 0; ///< SceneEventBlockFlags.
    uint32_t Padding = 0;
};

/// Followed by the unblock, block and member guids.
struct GroupBlockRecord
{
    BlockRecord Common;
    uint16_t UnblockCount = 0;
    uint16_t BlockCount = 0;
    uint32_t MemberCount = 0;
};

/// Followed by the unblock, block, loop and member guids.
struct CycleBlockRecord
{
    BlockRecord Common;
    uint16_t UnblockCount = 0;
    uint16_t BlockCount = 0;
    uint16_t LoopCount = 0;
    uint16_t MemberCount = 0;
};

/// Followed by the input guids.
struct OrBlockRecord
{
    BlockRecord Common;
    uint32_t InputCount = 0;
    uint32_t Padding = 0;
};

/// A tree for one held item; followed by the tree when there is one.
struct CommandsEntry
{
    nf::Name Item;         ///< Empty: no item held.
    uint32_t ByteSize = 0; ///< With the tree.
    uint32_t HasTree = 0;
};

/// The start of every command node.
struct CommandNodeHeader
{
    uint32_t ByteSize = 0; ///< With the whole subtree.
    uint32_t Kind = 0;     ///< CommandKind.
};

/// A parallel or sequence node; its children follow.
struct CommandGroupRecord
{
    CommandNodeHeader Header;
    uint32_t ChildCount = 0;
};

struct CommandArgument
{
    nf::Name Key;
    nf::Name Value;
};

/// A named command; its arguments follow, the first slot always present.
struct CommandRecord
{
    CommandNodeHeader Header;
    nf::Name Name;
    uint32_t ArgumentCount = 0;
};

static_assert(sizeof(ScriptLevelRecord) == 108 && sizeof(ScriptSceneRecord) == 80 && sizeof(BlockRecord) == 112);
static_assert(offsetof(BlockRecord, Id) == 12 && offsetof(ScriptSceneRecord, ByteSize) == 76);
static_assert(sizeof(ActionBlockRecord) == 312 && sizeof(EnvironmentBlockRecord) == 216);
static_assert(sizeof(AutoActionBlockRecord) == 120 && sizeof(SceneBlockRecord) == 312);
static_assert(sizeof(MinigameBlockRecord) == 224 && sizeof(SceneEventBlockRecord) == 216);
static_assert(sizeof(GroupBlockRecord) == 120 && sizeof(CycleBlockRecord) == 120 && sizeof(OrBlockRecord) == 120);
static_assert(sizeof(CommandsEntry) == 104 && sizeof(CommandGroupRecord) == 12 && sizeof(CommandRecord) == 108);
static_assert(sizeof(CommandArgument) == 192);

/// A named node's size with `count` arguments.
constexpr uint64_t GetCommandRecordSize(uint64_t count)
{
    return sizeof(CommandRecord) + sizeof(CommandArgument) * (count == 0 ? 1 : count);
}

constexpr size_t GetBlockFixedSize(ScriptBlockKind kind)
{
    constexpr size_t kSizes[kScriptBlockKindCount] = {
        sizeof(ActionBlockRecord), sizeof(EnvironmentBlockRecord), sizeof(AutoActionBlockRecord),
        sizeof(SceneBlockRecord),  sizeof(MinigameBlockRecord),    sizeof(SceneEventBlockRecord),
        sizeof(GroupBlockRecord),  sizeof(CycleBlockRecord),       sizeof(OrBlockRecord),
    };
    return kSizes[static_cast<size_t>(kind)];
}

} // namespace qe
