/*
 * Compiles the script blocks of a quest document into a binary script image, holds the image in
 * use and makes a level's scripts from it. The compiler goes from level to scene to block to
 * command tree; it writes a record first, then its parts, and patches the sizes and offsets it
 * learns on the way into the record through the unit that FlushChunk returned. A value that does
 * not fit or a tree nested too deep marks the compile as failed, and the whole image is dropped.
 * Loading prefers the stored image to compiling, and checks the bytes in both cases before they
 * are held.
 */
#include "quest/QuestScriptDescription.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "quest/BindumpBuilder.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScripts.h"
#include "quest/SceneContentIndex.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qe
{

using nf::core::CSettingsGroup;

void GetQuestEngineVersionString(std::u16string& banner)
{
    banner = u"Norvane Framework Quest Engine 2.1.2:14090 (stable, branches)";
}

namespace
{

/// A stored name ends at its first NUL, so a text is cut there; one too long is cut with the core's log line.
nf::Name MakeName(std::string_view text)
{
    // Without a NUL, `find` gives npos and `substr` keeps the whole text; "door\0left" becomes
    // "door".
    nf::Name name(text.substr(0, text.find('\0')));
    name.ComputeHash();
    return name;
}

nf::Name GetName(const CSettingsGroup& element, std::string_view attribute)
{
    return MakeName(element.GetAttribute(attribute));
}

// Indexed by ScriptBlockKind: a position in this table is cast to a kind, and scenes write their
// blocks in this order. The action element must stay first, because actions have no run and the
// runs of the other kinds are numbered from 1 down to 0.
constexpr std::string_view kKindElements[kScriptBlockKindCount] = {
    "action_block",
    "environment_block",
    "auto_action_block",
    "scene_block",
    "minigame_block",
    "scene_event_block",
    "group",
    "cycle",
    "or_block",
};

} // namespace

// Appends to `guids` without clearing it and returns how many were added, so a caller that reuses
// a list must empty it first. Order and duplicates are kept as in the document.
size_t ReadQuestInputs(std::string_view listName, const CSettingsGroup& block, std::vector<uint64_t>& guids)
{
    const CSettingsGroup* list = block.FindChild(listName);
    if (!list)
        return 0;
    for (const auto& child : list->GetChildren())
        guids.push_back(ParseQuestGuid(child->GetAttribute("guid")));
    return list->GetChildren().size();
}

namespace
{

// Prefetching. A quest many times larger than the cache is read from memory at every element; the elements of a
// loaded document lie in their document order, each with its attributes just behind it and its array of children
// just behind its last descendant, so the addresses of what will be read next are known before it is read.

constexpr size_t kPrefetchDistance = 8;

// Fetches the first 192 bytes, three steps of 64, which take in the element and the start of what
// lies behind it. A prefetch is a hint and does not fault, so the address may run past the
// element.
void PrefetchElement(const CSettingsGroup* element)
{
    if (!element)
        return;
    const char* at = reinterpret_cast<const char*>(element);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
}

/// The first children of an element whose own bytes have been fetched.
void PrefetchChildren(const CSettingsGroup* element)
{
    if (!element)
        return;
    const auto children = element->GetChildren();
    for (size_t index = 0; index < std::min<size_t>(children.size(), 4); ++index)
        __builtin_prefetch(children[index].get());
}

/// The whole subtree of an element, which lies from the element to the end of its array of children; a span that is
/// not that small is no such subtree and is left alone.
void PrefetchSubtree(const CSettingsGroup* element)
{
    // Without children there is no array whose end could mark the end of the subtree.
    if (!element || element->GetChildren().empty())
        return;
    // 64 KiB. The bound also catches elements that were not laid out together, where the distance
    // between the two addresses says nothing about a subtree.
    constexpr ptrdiff_t kLargest = 64 << 10;
    const char* begin = reinterpret_cast<const char*>(element);
    const char* end = reinterpret_cast<const char*>(element->GetChildren().data() + element->GetChildren().size());
    if (end <= begin || end - begin > kLargest)
        return;
    for (const char* at = begin; at < end; at += 64)
        __builtin_prefetch(at);
}

/// The stored values of the attributes of a subtree whose elements have been fetched.
void PrefetchValues(const CSettingsGroup* element)
{
    if (!element)
        return;
    // Takes the address of the string object without reading its text, so this loop waits for the
    // attributes at most, not for their values.
    for (const nf::core::SettingsAttribute& attribute : element->GetAttributes())
        __builtin_prefetch(&attribute.Value.GetString());
    for (const auto& child : element->GetChildren())
        PrefetchValues(child.get());
}

} // namespace

/// Writes the image in the order in which it is read. A count or offset that does not fit its field fails the whole
/// compile: a cut one would make the record lie about its parts.
class CQuestScriptDescription::CCompiler
{
public:
    // Keeps a reference to `root`, so the document must outlive the compiler. The kind names are
    // pooled once here, and blocks are then matched by comparing pooled names.
    explicit CCompiler(const CSettingsGroup& root) : m_Root(root), m_Contents(root)
    {
        for (size_t number = 0; number < kScriptBlockKindCount; ++number)
            m_KindNames[number] = nf::PooledName(kKindElements[number]);
    }

    // Meant to run once per compiler, since the builder goes on from what it already holds. An
    // empty result stands for failure: a successful compile has at least the magic, even for a
    // quest without levels.
    std::vector<uint8_t> Compile()
    {
        m_Builder.Write(kScriptMagic);
        m_Builder.FlushChunk();
        for (const auto& level : m_Root.GetChild("Structure").GetChildren())
        {
            CompileLevel(*level);
            // Looked at between levels only. The rest of a failed level is still compiled, but its
            // bytes are thrown away here.
            if (m_Failed)
                return {};
        }
        return m_Builder.Finish();
    }

private:
    // Positions are taken as differences of this total: the value before a record is written,
    // subtracted from a later one, gives a size or offset that includes the record itself.
    uint64_t Total() const { return m_Builder.GetTotal(); }

    /// Whether `value` fits a field of `bits` bits; when not, the compile fails.
    bool Fits(uint64_t value, int bits, const char* field)
    {
        // `bits` is 16 or 32; any other number would be treated as 32. With 16, a value of 65535
        // passes and 65536 fails the compile.
        const uint64_t limit = bits == 16 ? UINT16_MAX : UINT32_MAX;
        if (value <= limit)
            return true;
        // Logs the first failure only, since later ones may just follow from it.
        if (!m_Failed)
        {
            nf::core::LogError("game", "quest.xml scripts: %s of block '%s' is %llu, more than its field holds", field,
                               m_BlockName.GetText(), static_cast<unsigned long long>(value));
        }
        m_Failed = true;
        return false;
    }
    // The 0 given for a value that does not fit reaches no finished image, because Fits has
    // already failed the compile.
    uint16_t U16(uint64_t value, const char* field) { return Fits(value, 16, field) ? uint16_t(value) : 0; }
    uint32_t U32(uint64_t value, const char* field) { return Fits(value, 32, field) ? uint32_t(value) : 0; }

    void CompileLevel(const CSettingsGroup& element)
    {
        // Taken before the record is written, so that the level's byte size covers the record and
        // all its scenes.
        const uint64_t start = Total();
        ScriptLevelRecord record;
        record.Id = GetName(element, "id");
        m_Builder.Write(record);
        // Kept to the end of the method: the counts and the byte size are known only after the
        // last scene and are patched in through it.
        const BindumpUnit unit = m_Builder.FlushChunk();

        // The scenes' scripts are found for the whole level before any is compiled, one step for all scenes at a
        // time: the lookups of different scenes do not wait on each other, so in a quest too large for the cache
        // their misses overlap instead of queuing up a chain for each scene.
        m_LevelScenes.clear();
        for (const auto& child : element.GetChildren())
        {
            // Scenes stand directly in the level or one group down. A level with scene A, a group
            // of B and C, and scene D gives A, B, C, D. The children of a group are taken as
            // scenes whatever their element name is, and a group inside a group is not opened.
            if (child->HasName("scene"))
                m_LevelScenes.push_back({child.get(), {}, nullptr, nullptr});
            else if (child->HasName("group"))
            {
                for (const auto& scene : child->GetChildren())
                    m_LevelScenes.push_back({scene.get(), {}, nullptr, nullptr});
            }
        }
        const size_t count = m_LevelScenes.size();
        for (size_t number = 0; number < count; ++number)
        {
            if (number + kPrefetchDistance < count)
                PrefetchElement(m_LevelScenes[number + kPrefetchDistance].Element);
            m_LevelScenes[number].Guid = m_LevelScenes[number].Element->GetAttribute("guid");
        }
        // A scene without content keeps a null pointer here, which the next loop turns into null
        // scripts.
        for (LevelScene& scene : m_LevelScenes)
            scene.Content = m_Contents.Find(scene.Guid);
        for (size_t number = 0; number < count; ++number)
        {
            if (number + kPrefetchDistance < count)
                PrefetchElement(m_LevelScenes[number + kPrefetchDistance].Content);
            // Half the distance, because reading an element's children needs the element itself,
            // which the line above asked for four rounds earlier.
            if (number + kPrefetchDistance / 2 < count)
                PrefetchChildren(m_LevelScenes[number + kPrefetchDistance / 2].Content);
            const CSettingsGroup* content = m_LevelScenes[number].Content;
            m_LevelScenes[number].Scripts = content ? content->FindChild("scripts") : nullptr;
        }
        // Then the scripts themselves: two scenes ahead their elements, one scene ahead the values of those.
        for (size_t number = 0; number < std::min<size_t>(count, 2); ++number)
            PrefetchSubtree(m_LevelScenes[number].Scripts);
        if (count > 0)
            PrefetchValues(m_LevelScenes[0].Scripts);

        const auto sceneCount = static_cast<uint32_t>(m_LevelScenes.size());
        // Summed in 64 bits, so that a total beyond 32 bits is caught by U32 below instead of
        // wrapping unseen.
        uint64_t blockCount = 0;
        for (size_t number = 0; number < count; ++number)
        {
            if (number + 2 < count)
                PrefetchSubtree(m_LevelScenes[number + 2].Scripts);
            if (number + 1 < count)
                PrefetchValues(m_LevelScenes[number + 1].Scripts);
            blockCount += CompileScene(m_LevelScenes[number].Guid, m_LevelScenes[number].Scripts);
        }
        // The checks below concern the level as a whole, so a failure is logged under the level's
        // id rather than that of the last block compiled.
        m_BlockName = record.Id;
        unit.Patch(offsetof(ScriptLevelRecord, SceneCount), sceneCount);
        unit.Patch(offsetof(ScriptLevelRecord, BlockCount), U32(blockCount, "level block total"));
        unit.Patch(offsetof(ScriptLevelRecord, ByteSize), U32(Total() - start, "level byte size"));
    }

public:
    /// Returns the scene's block count.
    uint64_t CompileScene(std::string_view guid, const CSettingsGroup* scripts)
    {
        const uint64_t start = Total();
        ScriptSceneRecord record;
        record.Guid = ParseQuestGuid(guid);
        m_Builder.Write(record);
        const BindumpUnit unit = m_Builder.FlushChunk();

        // The blocks in the order in which those of each kind are written: each child of "scripts", then the
        // members of its "column" children.
        m_SceneBlocks.clear();
        if (scripts)
        {
            for (const auto& child : scripts->GetChildren())
            {
                // An element that is no block gets the number kScriptBlockKindCount, which no pass
                // below asks for, so it is never written; its columns are still searched.
                m_SceneBlocks.push_back({GetKindNumber(*child), child.get()});
                for (const auto& column : child->GetChildren())
                {
                    // Goes one step down only. A group with two columns of two actions each gives
                    // five entries, the group and its four members, but columns inside those
                    // members are not opened.
                    if (column->GetName() != m_ColumnName)
                        continue;
                    for (const auto& member : column->GetChildren())
                        m_SceneBlocks.push_back({GetKindNumber(*member), member.get()});
                }
            }
        }

        uint64_t blocks = 0;
        // One pass over the collected blocks for each kind. Blocks of one kind therefore lie
        // together in the image, and keep their collected order among themselves.
        for (size_t number = 0; number < kScriptBlockKindCount; ++number)
        {
            const auto kind = static_cast<ScriptBlockKind>(number);
            // Counted from the start of the scene record and taken before the kind's blocks are
            // written. A kind without blocks gets the place where the next kind begins.
            const uint64_t offset = Total() - start;
            uint32_t count = 0;
            for (const auto& [blockKind, block] : m_SceneBlocks)
            {
                if (blockKind == number)
                    count += CompileBlock(kind, *block);
            }
            blocks += count;
            // Actions need no offset: they are written first, directly behind the scene record, so
            // only their count is stored.
            if (kind == ScriptBlockKind::Action)
            {
                unit.Patch(offsetof(ScriptSceneRecord, ActionCount), count);
                continue;
            }
            // Runs begin with the kind after Action, hence the minus 1: kind 1 patches run 0 and
            // kind 8 patches run 7.
            const size_t run = offsetof(ScriptSceneRecord, Runs) + (number - 1) * sizeof(ScriptKindRun);
            unit.Patch(run + offsetof(ScriptKindRun, Count), count);
            unit.Patch(run + offsetof(ScriptKindRun, Offset), U32(offset, "scene kind offset"));
        }
        unit.Patch(offsetof(ScriptSceneRecord, ByteSize), U32(Total() - start, "scene byte size"));
        return blocks;
    }

    /// Returns 1, for the count of its kind.
    uint32_t CompileBlock(ScriptBlockKind kind, const CSettingsGroup& element)
    {
        const uint64_t start = Total();
        // Set before anything is measured, so that a failure in this block or its commands is
        // logged under its id.
        m_BlockName = GetName(element, "id");
        BlockRecord common;
        common.Guid = ParseQuestGuid(element.GetAttribute("guid"));
        common.Id = m_BlockName;

        // The lists belong to the compiler and keep their memory from block to block. They have to
        // be cleared here because the readers append. Sharing them works because compiling a
        // command tree never comes back to CompileBlock.
        std::vector<uint64_t>(&lists)[4] = m_Lists;
        for (std::vector<uint64_t>& list : lists)
            list.clear();
        // Fills one list and returns its length for a 16-bit count field. The guids themselves are
        // written later by WriteGuids, so each case must write the same lists that it counted.
        const auto inputs = [&](size_t list, std::string_view name, const char* field) {
            return U16(ReadQuestInputs(name, element, lists[list]), field);
        };
        const CSettingsGroup* trees[2] = {};
        // Only the first child of the named element is the tree; its further children are not
        // compiled. The result is null when the element is missing or has no child.
        const auto firstChild = [&element](std::string_view name) {
            const CSettingsGroup* commands = element.FindChild(name);
            return commands ? commands->FindFirstChild() : nullptr;
        };
        BindumpUnit unit;

        switch (kind)
        {
        case ScriptBlockKind::Action: {
            ActionBlockRecord record;
            record.Common = common;
            record.Object = GetName(element, "object");
            record.Item = GetName(element, "active_object");
            record.ConditionCount = inputs(0, "condition_inputs", "condition input count");
            record.UnblockCount = inputs(1, "unblock_inputs", "unblock input count");
            trees[0] = firstChild("correct_commands");
            trees[1] = firstChild("incorrect_commands");
            // The flags tell which trees follow. A missing tree leaves no bytes behind, so a
            // reader can find the parts after it only by these bits.
            record.Flags = (trees[0] ? uint32_t{ActionCorrectTree} : 0u) |
                           (trees[1] ? uint32_t{ActionIncorrectTree} : 0u) |
                           (element.GetAttribute("ignored_by_hint") == "true" ? uint32_t{ActionIgnoredByHint} : 0u);
            // Counts the same "commands" children for which WriteEntries writes an entry; the two
            // must agree, or the count would not match the entries that follow.
            record.EntryCount = U16(element.GetChildCount("commands"), "item entry count");
            unit = WriteFixed(record);
            WriteGuids(lists[0]);
            WriteGuids(lists[1]);
            CompileTree(trees[0]);
            CompileTree(trees[1]);
            WriteEntries(element);
            break;
        }
        case ScriptBlockKind::Environment: {
            EnvironmentBlockRecord record;
            record.Common = common;
            record.Object = GetName(element, "object");
            record.UnblockCount = inputs(0, "unblock_inputs", "unblock input count");
            record.BlockCount = inputs(1, "block_inputs", "block input count");
            record.EntryCount = U32(element.GetChildCount("commands"), "item entry count");
            unit = WriteFixed(record);
            WriteGuids(lists[0]);
            WriteGuids(lists[1]);
            WriteEntries(element);
            break;
        }
        case ScriptBlockKind::AutoAction: {
            AutoActionBlockRecord record;
            record.Common = common;
            record.UnblockCount = inputs(0, "unblock_inputs", "unblock input count");
            trees[0] = firstChild("commands");
            record.Flags = trees[0] ? 1 : 0;
            unit = WriteFixed(record);
            // Here the tree comes before the guids, the other way round from the kinds that write
            // their lists first.
            CompileTree(trees[0]);
            WriteGuids(lists[0]);
            break;
        }
        case ScriptBlockKind::Scene: {
            SceneBlockRecord record;
            record.Common = common;
            record.Object = GetName(element, "object");
            record.Target = GetName(element, "scene");
            record.UnblockCount = inputs(0, "unblock_inputs", "unblock input count");
            record.BlockCount = inputs(1, "block_inputs", "block input count");
            trees[0] = firstChild("preopen_commands");
            trees[1] = firstChild("postopen_commands");
            record.Flags = (trees[0] ? uint32_t{ScenePreopenTree} : 0u) | (trees[1] ? uint32_t{ScenePostopenTree} : 0u);
            unit = WriteFixed(record);
            WriteGuids(lists[0]);
            WriteGuids(lists[1]);
            CompileTree(trees[0]);
            // The length of the first tree is not known until it is written, so the offset is
            // patched between the two. It counts from the block's start and is set even without a
            // postopen tree. As the field has 16 bits, the guids and the preopen tree must end
            // within 65535 bytes of that start.
            unit.Patch(offsetof(SceneBlockRecord, PostopenOffset), U16(Total() - start, "postopen tree offset"));
            CompileTree(trees[1]);
            break;
        }
        case ScriptBlockKind::Minigame: {
            MinigameBlockRecord record;
            record.Common = common;
            record.Minigame = GetName(element, "minigame");
            record.ConditionCount = inputs(0, "condition_inputs", "condition input count");
            record.UnblockCount = inputs(1, "unblock_inputs", "unblock input count");
            trees[0] = firstChild("commands");
            record.Flags = (trees[0] ? uint32_t{MinigameTree} : 0u) |
                           (element.GetAttribute("ignored_by_hint") == "true" ? uint32_t{MinigameIgnoredByHint} : 0u);
            const CSettingsGroup* arguments = element.FindChild("arguments");
            const size_t argumentCount = arguments ? arguments->GetChildren().size() : 0;
            record.ArgumentCount = U16(argumentCount, "argument count");
            // WriteFixed is not used because the arguments belong in the same chunk as the record:
            // the flush must wait until they are written.
            m_Builder.Write(record);
            if (arguments)
            {
                for (const auto& argument : arguments->GetChildren())
                    WriteArgument(argument->GetAttribute("key"), argument->GetAttribute("value"));
            }
            unit = m_Builder.FlushChunk();
            WriteGuids(lists[0]);
            WriteGuids(lists[1]);
            // Set whether or not a tree follows; the flag says if there is one. It too must stay
            // within 65535 bytes of the block's start.
            unit.Patch(offsetof(MinigameBlockRecord, TreeOffset), U16(Total() - start, "command tree offset"));
            CompileTree(trees[0]);
            break;
        }
        case ScriptBlockKind::SceneEvent: {
            SceneEventBlockRecord record;
            record.Common = common;
            record.Unused = MakeName("");
            record.UnblockCount = inputs(0, "unblock_inputs", "unblock input count");
            trees[0] = firstChild("commands");
            // Only the exact text "open" sets the event bit; a missing attribute or any other
            // event leaves it clear.
            record.Flags = (trees[0] ? uint32_t{SceneEventTree} : 0u) |
                           (element.GetAttribute("event") == "open" ? uint32_t{SceneEventOnOpen} : 0u);
            unit = WriteFixed(record);
            WriteGuids(lists[0]);
            CompileTree(trees[0]);
            break;
        }
        case ScriptBlockKind::Group: {
            GroupBlockRecord record;
            record.Common = common;
            record.UnblockCount = inputs(0, "unblock_inputs", "unblock input count");
            record.BlockCount = inputs(1, "block_inputs", "block input count");
            // List 2 holds the members here, whereas a cycle uses it for its loop inputs and list
            // 3 for the members.
            record.MemberCount = U32(ReadMembers(element, lists[2]), "member count");
            unit = WriteFixed(record);
            WriteGuids(lists[0]);
            WriteGuids(lists[1]);
            WriteGuids(lists[2]);
            break;
        }
        case ScriptBlockKind::Cycle: {
            CycleBlockRecord record;
            record.Common = common;
            record.UnblockCount = inputs(0, "unblock_inputs", "unblock input count");
            record.BlockCount = inputs(1, "block_inputs", "block input count");
            record.LoopCount = inputs(2, "loop_blocks", "loop input count");
            record.MemberCount = U16(ReadMembers(element, lists[3]), "member count");
            unit = WriteFixed(record);
            // The list numbers are the stored order: unblock, block, loop, members. Empty lists
            // write nothing.
            for (const auto& list : lists)
                WriteGuids(list);
            break;
        }
        case ScriptBlockKind::Or: {
            OrBlockRecord record;
            record.Common = common;
            // Calls the reader directly instead of `inputs`, because this count has 32 bits and
            // the lambda would refuse more than 65535.
            record.InputCount = U32(ReadQuestInputs("inputs", element, lists[0]), "input count");
            unit = WriteFixed(record);
            WriteGuids(lists[0]);
            break;
        }
        }
        // Serves every kind with one offset, which relies on the common part standing at the very
        // start of each block record.
        unit.Patch(offsetof(BlockRecord, ByteSize), U32(Total() - start, "byte size"));
        return 1;
    }

    /// Writes one node with its subtree; `depth` counts the nodes around it.
    void CompileCommand(const CSettingsGroup& element, int depth = 1)
    {
        // The root of a tree is at depth 1, so a node at exactly kMaxCommandDepth is still
        // written. The limit also bounds this recursion.
        if (depth > kMaxCommandDepth)
        {
            if (!m_Failed)
            {
                nf::core::LogError("game", "quest.xml scripts: commands of block '%s' nest deeper than %d",
                                   m_BlockName.GetText(), kMaxCommandDepth);
            }
            m_Failed = true;
            return;
        }
        const uint64_t start = Total();
        const std::string_view name = element.GetName().GetView();
        // These two element names make a node that holds other nodes; any other name is a command,
        // whose children are read as arguments and not as nodes.
        if (name == "parallel" || name == "sequence")
        {
            CommandGroupRecord record;
            record.Header.Kind =
                static_cast<uint32_t>(name == "parallel" ? CommandKind::Parallel : CommandKind::Sequence);
            record.ChildCount = static_cast<uint32_t>(element.GetChildren().size());
            m_Builder.Write(record);
            const BindumpUnit unit = m_Builder.FlushChunk();
            for (const auto& child : element.GetChildren())
                CompileCommand(*child, depth + 1);
            // Patched after the children, since a group's size depends on its whole subtree. A
            // named command can work out its size before it is written.
            unit.Patch(offsetof(CommandNodeHeader, ByteSize), U32(Total() - start, "command byte size"));
            return;
        }

        CommandRecord record;
        record.Header.Kind = static_cast<uint32_t>(CommandKind::Named);
        record.Name = MakeName(name);
        // Attributes and children both count as arguments: a command with two attributes and three
        // children has five.
        const uint64_t count = uint64_t(element.GetAttributeCount()) + element.GetChildren().size();
        record.ArgumentCount = U32(count, "command argument count");
        record.Header.ByteSize = U32(GetCommandRecordSize(count), "command byte size");
        m_Builder.Write(record);
        for (int index = 0; index < element.GetAttributeCount(); ++index)
        {
            const std::string_view key = element.GetAttributeName(index).GetView();
            WriteArgument(key, element.GetAttribute(key));
        }
        for (const auto& child : element.GetChildren())
        {
            // A child stands for one argument, taken from its first attribute: <arg speed="3"/>
            // gives the key "speed" and the value "3". The child's element name and further
            // attributes are not stored.
            const std::string_view key = child->GetAttributeName(0).GetView();
            WriteArgument(key, child->GetAttribute(key));
        }
        // A command without arguments still takes the room of one, and the size from
        // GetCommandRecordSize has to allow for that.
        if (count == 0)
            m_Builder.Reserve(sizeof(CommandArgument));
        m_Builder.FlushChunk();
    }

private:
    // Writes a record as a chunk of its own and returns the unit for later patches. It must come
    // before the block's lists and trees, which follow the record in the image.
    template <typename Record>
    BindumpUnit WriteFixed(const Record& record)
    {
        m_Builder.Write(record);
        return m_Builder.FlushChunk();
    }

    // Does not flush, so the arguments stay in the chunk of the record they belong to; the caller
    // flushes after the last one.
    void WriteArgument(std::string_view key, std::string_view value)
    {
        CommandArgument argument;
        argument.Key = MakeName(key);
        argument.Value = MakeName(value);
        m_Builder.Write(argument);
    }

    void WriteGuids(const std::vector<uint64_t>& guids)
    {
        // An empty list must not produce a chunk; the count of 0 in the record already tells that
        // nothing follows.
        if (guids.empty())
            return;
        for (const uint64_t guid : guids)
            m_Builder.Write(guid);
        m_Builder.FlushChunk();
    }

    void CompileTree(const CSettingsGroup* root)
    {
        if (root)
            CompileCommand(*root);
    }

    /// An entry per "commands" child, each with the tree of its first child.
    void WriteEntries(const CSettingsGroup& element)
    {
        for (const auto& commands : element.GetChildren())
        {
            // Skips the block's other children, such as its input lists, which lie among the
            // entries.
            if (!commands->HasName("commands"))
                continue;
            const uint64_t start = Total();
            const CSettingsGroup* tree = commands->FindFirstChild();
            CommandsEntry entry;
            entry.Item = GetName(*commands, "active_object");
            // Entries without a tree are written too, so the number of entries stays equal to the
            // count in the record.
            entry.HasTree = tree ? 1 : 0;
            const BindumpUnit unit = WriteFixed(entry);
            CompileTree(tree);
            unit.Patch(offsetof(CommandsEntry, ByteSize), U32(Total() - start, "item entry byte size"));
        }
    }

    /// The guids of the children of its "column" children.
    static size_t ReadMembers(const CSettingsGroup& element, std::vector<uint64_t>& guids)
    {
        // The list may already hold guids, so only the growth is returned.
        const size_t before = guids.size();
        for (const auto& column : element.GetChildren())
        {
            if (!column->HasName("column"))
                continue;
            for (const auto& member : column->GetChildren())
                guids.push_back(ParseQuestGuid(member->GetAttribute("guid")));
        }
        return guids.size() - before;
    }

    /// The kind of a block element; kScriptBlockKindCount for another element.
    size_t GetKindNumber(const CSettingsGroup& element) const
    {
        const auto found = std::find(m_KindNames.begin(), m_KindNames.end(), element.GetName());
        return static_cast<size_t>(found - m_KindNames.begin());
    }

    const CSettingsGroup& m_Root;
    const CSceneContentIndex m_Contents;
    CBindumpBuilder m_Builder;
    nf::Name m_BlockName; ///< For the log.
    // Once set it is never cleared, so a compiler that failed cannot give an image any more.
    bool m_Failed = false;
    // Names compared by their pooled records, and lists kept from scene to scene and block to block.
    std::array<nf::PooledName, kScriptBlockKindCount> m_KindNames;
    const nf::PooledName m_ColumnName{"column"};
    // One scene on its way through CompileLevel, filled a field at a time by successive loops: the
    // element, its guid, the content found by that guid, then the content's scripts. The last two
    // stay null when nothing is found.
    struct LevelScene
    {
        const CSettingsGroup* Element = nullptr;
        std::string_view Guid;
        const CSettingsGroup* Content = nullptr;
        const CSettingsGroup* Scripts = nullptr;
    };
    std::vector<LevelScene> m_LevelScenes;
    // Kind number and element of each block of the scene being compiled; the passes over the kinds
    // select from it.
    std::vector<std::pair<size_t, const CSettingsGroup*>> m_SceneBlocks;
    // What a list holds depends on the block kind being compiled, so its contents mean nothing
    // outside one CompileBlock call.
    std::vector<uint64_t> m_Lists[4];
};

CQuestScriptDescription& CQuestScriptDescription::Instance()
{
    // Created on first use and never deleted, so the destructor does not run for it at program
    // exit and an image still held then is not given back.
    static auto* instance = new CQuestScriptDescription;
    return *instance;
}

CQuestScriptDescription::~CQuestScriptDescription()
{
    Unload();
}

std::vector<uint8_t> CQuestScriptDescription::Compile(const CSettingsGroup& document)
{
    return CCompiler(document.GetFirstChild()).Compile();
}

std::vector<uint8_t> CQuestScriptDescription::CompileFile(std::string_view path)
{
    nf::core::CSettings document;
    // A document that failed to load may hold a part of the file, so an empty one is compiled in
    // its place.
    if (!document.LoadXml(path))
        return Compile(nf::core::CSettings());
    return Compile(document);
}

void CQuestScriptDescription::Load()
{
    Unload();
    const nf::core::CFileSystem& files = nf::core::CFileSystem::Instance();
    uint32_t size = 0;
    const auto* file = static_cast<const uint8_t*>(files.ReadFile(kQuestScriptBindumpPath, &size));
    if (file || files.FileExists(kQuestScriptBindumpPath))
    {
        // An empty loose file reads as missing, but it is there, and damaged.
        const std::optional<std::string> fault = FindScriptImageFault({file, file ? size : 0});
        if (!fault)
        {
            // The file's bytes are used in place. m_Built stays false from Unload, which is how
            // the next Unload knows to release the file.
            m_Image = file;
            m_Size = size;
            return;
        }
        if (file)
            files.ReleaseFile(file);
        nf::core::LogError("game", "quest_script.bindump refused: %s", fault->c_str());
        nf::core::ShowMessageBox("Error", "quest_script.bindump has incompatible version.");
        // A refused file does not fall back to the XML: the holder stays empty and levels get no
        // scripts.
        return;
    }

    m_BuiltImage = CompileFile(kQuestXmlPath);
    if (m_BuiltImage.empty())
        return; // The compiler has said why.
    // The built image is checked like a stored one, and m_Image is set only afterwards, so the
    // lookups never see an image that failed.
    if (const std::optional<std::string> fault = FindScriptImageFault(m_BuiltImage))
    {
        // The compiler makes sound images only; this guards the blocks against a fault of its own.
        nf::core::LogError("game", "quest.xml scripts compiled to a damaged image: %s", fault->c_str());
        m_BuiltImage = {};
        return;
    }
    // Points into the vector, which therefore must not change while the image is held.
    m_Image = m_BuiltImage.data();
    m_Size = static_cast<uint32_t>(m_BuiltImage.size());
    m_Built = true;
}

void CQuestScriptDescription::Unload()
{
    // Must come before the resets below: it needs the old pointer, and the old flag to tell a
    // file's bytes from those owned by m_BuiltImage.
    if (m_Image && !m_Built)
        nf::core::CFileSystem::Instance().ReleaseFile(m_Image);
    m_Image = nullptr;
    m_Size = 0;
    m_Built = false;
    m_BuiltImage = {};
}

bool CQuestScriptDescription::Save() const
{
    // An image read from the file is not written back; only one compiled here is saved.
    if (!m_Image || !m_Built)
        return false;
    std::FILE* file = std::fopen(std::string(kQuestScriptBindumpPath).c_str(), "wb");
    if (!file)
    {
        nf::core::LogError("game", "cannot open %s to save the script image", kQuestScriptBindumpPath.data());
        return false;
    }
    const bool written = std::fwrite(m_Image, 1, m_Size, file) == m_Size;
    // Closed even after a short write, and checked because buffered bytes may fail to reach the
    // disk only now.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        nf::core::LogError("game", "cannot write %s", kQuestScriptBindumpPath.data());
    return written && closed;
}

std::optional<ScriptLevelView> CQuestScriptDescription::FindLevelRecord(const nf::Name& levelName) const
{
    return FindScriptLevel(GetImage(), levelName);
}

CQuestScripts* CQuestScriptDescription::CreateLevelScripts(CLevel& level, CGameContext* context) const
{
    const std::optional<ScriptLevelView> record = FindLevelRecord(level.GetName());
    // A level without a script record is no error: null is returned. Otherwise the caller owns the
    // new object, which CQuestDescription::CreateLevel puts into a unique_ptr.
    if (!record)
        return nullptr;
    return new CQuestScriptRuntime(*record, &level, context);
}

} // namespace qe
