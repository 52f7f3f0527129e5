/*
 * Builds script images by appending one named field after another, so that the list of fields
 * covers the bytes in order and without gaps. Levels write their scenes, scenes their blocks
 * grouped by kind, and blocks their command trees, with each step passing its field name down as
 * the prefix for its parts. Sizes, offsets and some counts are known only after the content is
 * written: they are first put as zero and later overwritten by name.
 */
#include "tests/support/quest/ScriptImageWriter.h"

#include "engine/core/FixedString.h"

#include <algorithm>
#include <cstring>

namespace nf::test
{
namespace
{

// A name takes this many text bytes whatever its length, so fields behind a name keep a fixed
// distance from it.
constexpr uint16_t kNameCapacity = 88;

// Holds a reference to the caller's image, which must outlive the writer.
class CWriter
{
public:
    explicit CWriter(CQuestImageBytes& image) : m_Image(image) {}

    // Also the offset of the next field, so a record's size is this value at its end minus the
    // value at its start.
    size_t GetSize() const { return m_Image.Bytes.size(); }

    // The type of the value decides the width of the field, which is why callers spell out types
    // such as uint32_t{0}. The bytes are in the machine's own order.
    template <typename T>
    void Put(const std::string& field, T value)
    {
        const size_t offset = Begin(field, sizeof(T));
        std::memcpy(m_Image.Bytes.data() + offset, &value, sizeof(T));
    }

    // Overwrites a field already put and adds none. T must have the width the field was put with,
    // since a wider one would reach into the next field.
    template <typename T>
    void Set(const std::string& field, T value)
    {
        std::memcpy(m_Image.Bytes.data() + m_Image.GetOffset(field), &value, sizeof(T));
    }

    // The text may be at most kNameCapacity bytes long. For "door" the length is 4, the capacity
    // 88, and the text is four letters followed by 84 zero bytes.
    void PutName(const std::string& field, const std::string& text)
    {
        Put(field + ".length", static_cast<uint16_t>(text.size()));
        Put(field + ".capacity", kNameCapacity);
        Put(field + ".hash", FixedStringHash(text.data(), text.size()));
        Put(field + ".reserved", uint16_t{0});
        const size_t offset = Begin(field + ".text", kNameCapacity);
        std::memcpy(m_Image.Bytes.data() + offset, text.data(), text.size());
    }

    // Growing the vector zeroes the new bytes, so nothing needs to be copied.
    void PutZeros(const std::string& field, size_t size) { Begin(field, size); }

    // Writes no count: that is a separate field put earlier by the caller. An empty list adds
    // neither bytes nor fields.
    void PutGuids(const std::string& field, const std::vector<uint64_t>& guids)
    {
        for (size_t index = 0; index < guids.size(); ++index)
            Put(field + "[" + std::to_string(index) + "]", guids[index]);
    }

    void PutArgument(const std::string& field, const ScriptImage::Argument& argument)
    {
        PutName(field + ".key", argument.Key);
        PutName(field + ".value", argument.Value);
    }

    void PutCommand(const std::string& field, const ScriptImage::Command& command)
    {
        const size_t start = GetSize();
        Put(field + ".byte_size", uint32_t{0});
        Put(field + ".kind", command.Kind);
        // Kinds 0 and 1 are what MakeParallel and MakeSequence produce: they hold only children,
        // while other kinds hold a name and arguments.
        if (command.Kind == 0 || command.Kind == 1)
        {
            Put(field + ".child_count", static_cast<uint32_t>(command.Children.size()));
            for (size_t index = 0; index < command.Children.size(); ++index)
                PutCommand(field + ".child[" + std::to_string(index) + "]", command.Children[index]);
        }
        else
        {
            PutName(field + ".name", command.Name);
            Put(field + ".argument_count", static_cast<uint32_t>(command.Arguments.size()));
            for (size_t index = 0; index < command.Arguments.size(); ++index)
                PutArgument(field + ".argument[" + std::to_string(index) + "]", command.Arguments[index]);
            // A command without arguments still carries 192 zero bytes here, although its
            // argument_count is 0.
            if (command.Arguments.empty())
                PutZeros(field + ".empty_argument", 192);
        }
        // Counted from the byte_size field itself and including all nested children, so start plus
        // size is where the next sibling begins.
        Set(field + ".byte_size", static_cast<uint32_t>(GetSize() - start));
    }

    // An absent tree leaves no bytes, so its presence has to be told elsewhere: by a flag bit in a
    // block, or by has_tree in an entry.
    void PutTree(const std::string& field, const std::optional<ScriptImage::Command>& tree)
    {
        if (tree)
            PutCommand(field, *tree);
    }

    void PutEntries(const std::string& field, const std::vector<ScriptImage::Entry>& entries)
    {
        for (size_t index = 0; index < entries.size(); ++index)
        {
            const std::string name = field + "[" + std::to_string(index) + "]";
            // Taken before the item name, so byte_size also counts the name that stands in front
            // of it.
            const size_t start = GetSize();
            PutName(name + ".item", entries[index].Item);
            Put(name + ".byte_size", uint32_t{0});
            Put(name + ".has_tree", uint32_t{entries[index].Tree ? 1u : 0u});
            PutTree(name + ".tree", entries[index].Tree);
            Set(name + ".byte_size", static_cast<uint32_t>(GetSize() - start));
        }
    }

    // Gives the bit when the tree exists, else 0. Combined for two trees, the first alone gives 1,
    // the second alone 2 and both 3.
    static uint32_t TreeBit(const std::optional<ScriptImage::Command>& tree, uint32_t bit) { return tree ? bit : 0; }

    // Puts the header common to all kinds, then the part that belongs to the kind. The kind itself
    // is not written; it follows from the counts and offsets of the scene. Lists that a kind's
    // case does not name are left out even when they are filled.
    void PutBlock(const std::string& field, const ScriptImage::Block& block)
    {
        const size_t start = GetSize();
        Put(field + ".guid", block.Guid);
        Put(field + ".byte_size", uint32_t{0});
        PutName(field + ".id", block.Id);
        Put(field + ".padding", uint32_t{0});
        // The width of a count is part of the layout and differs between kinds: entry_count has 16
        // bits in an action and 32 in an environment.
        const auto count16 = [](const auto& list) { return static_cast<uint16_t>(list.size()); };
        const auto count32 = [](const auto& list) { return static_cast<uint32_t>(list.size()); };
        switch (block.BlockKind)
        {
        case ScriptImage::Action: {
            PutName(field + ".object", block.Object);
            PutName(field + ".item", block.Name2);
            Put(field + ".condition_count", count16(block.Conditions));
            Put(field + ".unblock_count", count16(block.Unblockers));
            // ExtraFlags can add bits to those derived from the trees but cannot clear them.
            const uint32_t flags = TreeBit(block.Trees[0], 1) | TreeBit(block.Trees[1], 2) | block.ExtraFlags;
            Put(field + ".flags", static_cast<uint16_t>(flags));
            Put(field + ".entry_count", count16(block.Entries));
            PutGuids(field + ".condition", block.Conditions);
            PutGuids(field + ".unblock", block.Unblockers);
            PutTree(field + ".tree[0]", block.Trees[0]);
            PutTree(field + ".tree[1]", block.Trees[1]);
            PutEntries(field + ".entry", block.Entries);
            break;
        }
        case ScriptImage::Environment:
            PutName(field + ".object", block.Object);
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".block_count", count16(block.Blockers));
            Put(field + ".entry_count", count32(block.Entries));
            PutGuids(field + ".unblock", block.Unblockers);
            PutGuids(field + ".block", block.Blockers);
            PutEntries(field + ".entry", block.Entries);
            break;
        case ScriptImage::AutoAction:
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".flags", static_cast<uint16_t>(TreeBit(block.Trees[0], 1)));
            // Named apart from the padding of the common header, because fields are looked up by
            // name.
            Put(field + ".padding2", uint32_t{0});
            // The tree comes before the guids here, the reverse of the other kinds that have
            // trees.
            PutTree(field + ".tree[0]", block.Trees[0]);
            PutGuids(field + ".unblock", block.Unblockers);
            break;
        case ScriptImage::SceneBlock: {
            PutName(field + ".object", block.Object);
            PutName(field + ".target", block.Name2);
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".flags", static_cast<uint16_t>(TreeBit(block.Trees[0], 1) | TreeBit(block.Trees[1], 2)));
            Put(field + ".block_count", count16(block.Blockers));
            Put(field + ".postopen_offset", uint16_t{0});
            PutGuids(field + ".unblock", block.Unblockers);
            PutGuids(field + ".block", block.Blockers);
            PutTree(field + ".tree[0]", block.Trees[0]);
            // The first tree varies in size, so the place of the second is known only now, counted
            // from the block's start. It is set even without a second tree and then equals the
            // block's byte_size; flag bit 2 tells the cases apart.
            Set(field + ".postopen_offset", static_cast<uint16_t>(GetSize() - start));
            PutTree(field + ".tree[1]", block.Trees[1]);
            break;
        }
        case ScriptImage::Minigame:
            PutName(field + ".minigame", block.Name2);
            Put(field + ".condition_count", count16(block.Conditions));
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".tree_offset", uint16_t{0});
            Put(field + ".argument_count", count16(block.Arguments));
            // Left uncast and therefore wider than the 16-bit flags of the other kinds.
            Put(field + ".flags", TreeBit(block.Trees[0], 1) | block.ExtraFlags);
            Put(field + ".padding2", uint32_t{0});
            for (size_t index = 0; index < block.Arguments.size(); ++index)
                PutArgument(field + ".argument[" + std::to_string(index) + "]", block.Arguments[index]);
            PutGuids(field + ".condition", block.Conditions);
            PutGuids(field + ".unblock", block.Unblockers);
            // The tree follows the arguments and both guid lists, so its offset depends on their
            // counts. Without a tree it equals the block's byte_size.
            Set(field + ".tree_offset", static_cast<uint16_t>(GetSize() - start));
            PutTree(field + ".tree[0]", block.Trees[0]);
            break;
        case ScriptImage::SceneEvent:
            // An empty name still takes up a full name record, which keeps the later fields in
            // place.
            PutName(field + ".unused", "");
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".flags", static_cast<uint16_t>(TreeBit(block.Trees[0], 1) | block.ExtraFlags));
            Put(field + ".padding2", uint32_t{0});
            PutGuids(field + ".unblock", block.Unblockers);
            PutTree(field + ".tree[0]", block.Trees[0]);
            break;
        case ScriptImage::Group:
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".block_count", count16(block.Blockers));
            Put(field + ".member_count", count32(block.Members));
            PutGuids(field + ".unblock", block.Unblockers);
            PutGuids(field + ".block", block.Blockers);
            PutGuids(field + ".member", block.Members);
            break;
        case ScriptImage::Cycle:
            Put(field + ".unblock_count", count16(block.Unblockers));
            Put(field + ".block_count", count16(block.Blockers));
            Put(field + ".loop_count", count16(block.Loops));
            Put(field + ".member_count", count16(block.Members));
            PutGuids(field + ".unblock", block.Unblockers);
            PutGuids(field + ".block", block.Blockers);
            PutGuids(field + ".loop", block.Loops);
            PutGuids(field + ".member", block.Members);
            break;
        case ScriptImage::Or:
            Put(field + ".input_count", count32(block.Members));
            Put(field + ".padding2", uint32_t{0});
            PutGuids(field + ".input", block.Members);
            break;
        }
        Set(field + ".byte_size", static_cast<uint32_t>(GetSize() - start));
    }

    /// Returns the scene's block count.
    uint32_t PutScene(const std::string& field, const ScriptImage::Scene& scene)
    {
        const size_t start = GetSize();
        Put(field + ".guid", scene.Guid);
        // The order must follow the values of ScriptImage::Kind, since the index is compared with
        // BlockKind below.
        static const char* const kKinds[] = {"action",      "environment", "auto_action", "scene_block", "minigame",
                                             "scene_event", "group",       "cycle",       "or"};
        for (size_t kind = 0; kind < 9; ++kind)
        {
            Put(field + "." + kKinds[kind] + "_count", uint32_t{0});
            // The first kind has a count but no offset: its blocks start right behind this header.
            if (kind > 0)
                Put(field + "." + kKinds[kind] + "_offset", uint32_t{0});
        }
        Put(field + ".byte_size", uint32_t{0});
        uint32_t number = 0;
        for (uint32_t kind = 0; kind < 9; ++kind)
        {
            // Set for kinds without blocks too, where it equals the start of the next kind. In a
            // scene with only actions all these offsets equal the scene's byte_size.
            if (kind > 0)
                Set(field + "." + kKinds[kind] + "_offset", static_cast<uint32_t>(GetSize() - start));
            uint32_t count = 0;
            // One pass per kind groups the blocks while keeping their given order within a kind.
            // The number runs on across kinds, so field names follow the written order: a group
            // listed before an action becomes block[1] and the action block[0].
            for (const ScriptImage::Block& block : scene.Blocks)
            {
                if (block.BlockKind != kind)
                    continue;
                PutBlock(field + ".block[" + std::to_string(number++) + "]", block);
                ++count;
            }
            Set(field + "." + kKinds[kind] + "_count", count);
        }
        Set(field + ".byte_size", static_cast<uint32_t>(GetSize() - start));
        return number;
    }

    void PutLevel(const std::string& field, const ScriptImage::Level& level)
    {
        const size_t start = GetSize();
        PutName(field + ".id", level.Id);
        Put(field + ".scene_count", static_cast<uint32_t>(level.Scenes.size()));
        Put(field + ".block_count", uint32_t{0});
        Put(field + ".byte_size", uint32_t{0});
        uint32_t blocks = 0;
        for (size_t index = 0; index < level.Scenes.size(); ++index)
            blocks += PutScene(field + ".scene[" + std::to_string(index) + "]", level.Scenes[index]);
        // The sum over all scenes: scenes with 3 and 2 blocks give 5.
        Set(field + ".block_count", blocks);
        Set(field + ".byte_size", static_cast<uint32_t>(GetSize() - start));
    }

private:
    // The only place where the image grows. Returns an offset because the resize may move the
    // buffer and leave earlier pointers dangling.
    size_t Begin(const std::string& field, size_t size)
    {
        const size_t offset = GetSize();
        m_Image.Fields.push_back({offset, size, field});
        m_Image.Bytes.resize(offset + size);
        return offset;
    }

    CQuestImageBytes& m_Image;
};

} // namespace

// Fills only what is common; lists, trees and flags are the caller's to add. The object is written
// only for actions, environments and scene blocks.
ScriptImage::Block MakeBlock(ScriptImage::Kind kind, uint64_t guid, std::string id, std::string object)
{
    ScriptImage::Block block;
    block.BlockKind = kind;
    block.Guid = guid;
    block.Id = std::move(id);
    block.Object = std::move(object);
    return block;
}

ScriptImage::Command MakeCommand(std::string name, std::vector<ScriptImage::Argument> arguments)
{
    // The values go by position: kind, name, arguments, children.
    return {2, std::move(name), std::move(arguments), {}};
}

ScriptImage::Command MakeSequence(std::vector<ScriptImage::Command> children)
{
    return {1, {}, {}, std::move(children)};
}

ScriptImage::Command MakeParallel(std::vector<ScriptImage::Command> children)
{
    return {0, {}, {}, std::move(children)};
}

// The magic is followed by the levels back to back, with no count of them; content without levels
// gives just the 4 bytes of the magic.
CQuestImageBytes WriteScriptImage(const ScriptImage& content)
{
    CQuestImageBytes image;
    CWriter writer(image);
    writer.Put("magic", uint32_t{0x01435351});
    for (size_t index = 0; index < content.Levels.size(); ++index)
        writer.PutLevel("level[" + std::to_string(index) + "]", content.Levels[index]);
    return image;
}

// A lone tree begins at offset 0 without a magic, and its fields have names such as
// "tree.child[0].kind".
CQuestImageBytes WriteCommandTree(const ScriptImage::Command& tree)
{
    CQuestImageBytes image;
    CWriter writer(image);
    writer.PutCommand("tree", tree);
    return image;
}

} // namespace nf::test
