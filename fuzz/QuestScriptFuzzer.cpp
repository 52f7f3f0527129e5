/*
 * Checks quest script images, then reads and runs the ones that pass. The repair class can first
 * mend an image front to back in a single pass, lowering counts to what fits and writing sizes
 * once the contents have been walked. The target notes whether the check refuses an image; if not,
 * it visits the command trees and runs them on a scratch level, then plays the levels' scripts
 * over the same scenes. That scratch level, with its clock, renderer and registered commands, is
 * built once and shared by the trees and levels that run on it.
 */
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "quest/CommandRegistry.h"
#include "quest/Level.h"
#include "quest/QuestImage.h"
#include "quest/QuestScriptDescription.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/ScriptVisit.h"
#include "tests/support/quest/TestScripts.h"

#include <cstring>

namespace nf::fuzz
{
namespace
{

using Object = test::QuestImage::Object;

// Gives an object both a size and a triangle of points whatever its kind, so one helper makes
// areas, images and groups alike.
Object MakeObject(uint16_t kind, const std::string& id, const std::string& image = {})
{
    Object object;
    object.Kind = kind;
    object.Id = id;
    object.Resource = image;
    object.Size = {8, 8};
    object.Points = {{0, 0}, {4, 0}, {0, 4}};
    return object;
}

/// Mends what a mutation broke in the counts, flags, sizes, offsets and names of a script image, so that mutated
/// contents get past the check: counts shrink to what fits, a tree that does not fit loses its flag, and sizes and
/// offsets become those of what the records hold. A tail that no record holds stays and is refused.
class CScriptRepair
{
public:
    explicit CScriptRepair(std::span<uint8_t> image) : m_Image(image) {}

    // One pass is enough, as nothing is moved: counts, sizes and offsets are written when the
    // contents behind them have been walked. It ends where no further level record fits.
    void Repair()
    {
        if (m_Image.size() < sizeof(qe::kScriptMagic))
            return;
        StoreLE(m_Image.data(), qe::kScriptMagic);
        size_t position = sizeof(qe::kScriptMagic);
        while (const std::optional<size_t> end = RepairLevel(position))
            position = *end;
    }

private:
    // Neither this nor Set checks bounds; callers make sure with Room that the record fits.
    template <typename T>
    T Get(size_t at) const
    {
        return LoadLE<T>(m_Image.data() + at);
    }
    // Callers name T explicitly, because it decides how many bytes are written; a deduced int
    // would overwrite the field next to a 16-bit one.
    template <typename T>
    void Set(size_t at, T value)
    {
        StoreLE(m_Image.data() + at, value);
    }
    // Gives 0 for a position past the limit, where a plain subtraction would wrap to a huge
    // number.
    size_t Room(size_t at, size_t limit) const { return at <= limit ? limit - at : 0; }

    // Writes the capacity at offset 2, the length at offset 0, and a terminator. The 88 bytes of
    // text hold at most 87 characters: a zero at index 5 gives length 5, and without any zero the
    // last byte, index 87, is overwritten with one.
    void RepairName(size_t at)
    {
        Set<uint16_t>(at + 2, 88);
        uint8_t* text = m_Image.data() + at + kFixedStringHeaderSize;
        const auto* nul = static_cast<const uint8_t*>(std::memchr(text, 0, 88));
        const size_t length = nul ? size_t(nul - text) : 87;
        text[length] = 0;
        Set<uint16_t>(at, static_cast<uint16_t>(length));
    }

    /// Where the node ends; nothing when not even its header fits.
    std::optional<size_t> RepairNode(size_t at, size_t limit, int depth)
    {
        // Trees start at depth 1, so kMaxCommandDepth is the deepest level kept. A deeper node
        // counts as not fitting: its parent ends before it, and its bytes are read as whatever
        // comes next.
        if (depth > qe::kMaxCommandDepth || Room(at, limit) < sizeof(qe::CommandGroupRecord))
            return std::nullopt;
        const uint32_t kind = Get<uint32_t>(at + 4);
        // Kinds 0 and 1 are groups, with a child count at offset 8 and the children right behind
        // the record. Any other value is taken as a command.
        if (kind == 0 || kind == 1)
        {
            const uint32_t count = Get<uint32_t>(at + 8);
            size_t position = at + sizeof(qe::CommandGroupRecord);
            uint32_t children = 0;
            for (; children < count; ++children)
            {
                const std::optional<size_t> end = RepairNode(position, limit, depth + 1);
                if (!end)
                    break;
                position = *end;
            }
            // A group that claims 6 children of which 3 fit keeps 3, and its size runs to the end
            // of the third. A group left with no children is still a valid end for the walk.
            Set<uint32_t>(at + 8, children);
            Set<uint32_t>(at, static_cast<uint32_t>(position - at));
            return position;
        }
        // A command has a larger fixed part than what was checked above, so it needs its own test
        // before its name and argument count are touched.
        if (Room(at, limit) < qe::GetCommandRecordSize(0))
            return std::nullopt;
        RepairName(at + offsetof(qe::CommandRecord, Name));
        // The count is limited before the loop, so each argument visited lies within the limit. A
        // claim of 9 with room for 2 becomes 2.
        const uint32_t arguments = static_cast<uint32_t>(
            std::min<uint64_t>(Get<uint32_t>(at + offsetof(qe::CommandRecord, ArgumentCount)),
                               (Room(at, limit) - sizeof(qe::CommandRecord)) / sizeof(qe::CommandArgument)));
        Set<uint32_t>(at + offsetof(qe::CommandRecord, ArgumentCount), arguments);
        for (uint32_t index = 0; index < arguments; ++index)
        {
            const size_t argument = at + sizeof(qe::CommandRecord) + index * sizeof(qe::CommandArgument);
            // An argument holds two fixed strings, one at its start and one at Value, and both
            // need mending.
            RepairName(argument);
            RepairName(argument + offsetof(qe::CommandArgument, Value));
        }
        const auto size = static_cast<uint32_t>(qe::GetCommandRecordSize(arguments));
        Set<uint32_t>(at, size);
        return at + size;
    }

    /// A count field of 2 or 4 bytes, shrunk to `most`.
    uint32_t ClampCount(size_t at, int width, uint64_t most)
    {
        // Widened to 64 bits so that it compares with the room as it is. The result is never above
        // the stored count, so writing it back to a 2-byte field loses nothing.
        const uint64_t count = width == 2 ? Get<uint16_t>(at) : Get<uint32_t>(at);
        const auto clamped = static_cast<uint32_t>(std::min(count, most));
        if (width == 2)
            Set<uint16_t>(at, static_cast<uint16_t>(clamped));
        else
            Set<uint32_t>(at, clamped);
        return clamped;
    }

    // One variable part of a block. The parts lie behind the fixed record in the order of the
    // list, while the fields that describe them lie inside the fixed record.
    struct Step
    {
        enum
        {
            // A run of 8-byte values. Their contents are not touched, just counted and stepped
            // over.
            Guids,
            // A run of command arguments, each with two names.
            Arguments,
            // A single command tree, there only if its bit is set in the flags.
            Tree,
            // A run of named entries, each with a tree of its own or none, so their sizes differ.
            Entries,
        } What;
        // Counted from the start of the block.
        size_t Field; ///< The count, or the flags of a tree.
        // Of the field, in bytes; anything but 2 is handled as 4.
        int Width;
        uint32_t Bit = 0; ///< Of a tree.
    };

    // The order of the steps is the order of the data in the image, not that of the fields: in an
    // AutoAction the tree comes first although its flags, at 114, lie behind the count at 112. Two
    // trees can share one flags field, as at 308 of an Action, where bits 1 and 2 stand for one
    // tree each. The offsets are plain numbers, so a change of a record's layout has to be
    // repeated here.
    static std::vector<Step> GetSteps(qe::ScriptBlockKind kind)
    {
        using K = qe::ScriptBlockKind;
        switch (kind)
        {
        case K::Action:
            return {{Step::Guids, 304, 2},
                    {Step::Guids, 306, 2},
                    {Step::Tree, 308, 2, 1},
                    {Step::Tree, 308, 2, 2},
                    {Step::Entries, 310, 2}};
        case K::Environment:
            return {{Step::Guids, 208, 2}, {Step::Guids, 210, 2}, {Step::Entries, 212, 4}};
        case K::AutoAction:
            return {{Step::Tree, 114, 2, 1}, {Step::Guids, 112, 2}};
        case K::Scene:
            return {{Step::Guids, 304, 2}, {Step::Guids, 308, 2}, {Step::Tree, 306, 2, 1}, {Step::Tree, 306, 2, 2}};
        case K::Minigame:
            return {{Step::Arguments, 214, 2}, {Step::Guids, 208, 2}, {Step::Guids, 210, 2}, {Step::Tree, 216, 4, 1}};
        case K::SceneEvent:
            return {{Step::Guids, 208, 2}, {Step::Tree, 210, 2, 1}};
        case K::Group:
            return {{Step::Guids, 112, 2}, {Step::Guids, 114, 2}, {Step::Guids, 116, 4}};
        case K::Cycle:
            return {{Step::Guids, 112, 2}, {Step::Guids, 114, 2}, {Step::Guids, 116, 2}, {Step::Guids, 118, 2}};
        case K::Or:
            return {{Step::Guids, 112, 4}};
        }
        // A kind without steps consists of its fixed record.
        return {};
    }

    // Returns nothing only when the fixed record does not fit. After that, position moves over the
    // variable parts, and whatever does not fit is taken out of its count or flags.
    std::optional<size_t> RepairBlock(qe::ScriptBlockKind kind, size_t at, size_t limit)
    {
        const size_t fixed = qe::GetBlockFixedSize(kind);
        if (Room(at, limit) < fixed)
            return std::nullopt;
        RepairName(at + offsetof(qe::BlockRecord, Id));
        for (const size_t name : GetNameOffsets(kind))
            RepairName(at + name);
        size_t position = at + fixed;
        for (const Step& step : GetSteps(kind))
        {
            switch (step.What)
            {
            case Step::Guids:
                // With 20 bytes of room at most 2 values fit, so a claim of 7 becomes 2 and
                // position moves on by 16.
                position += 8 * ClampCount(at + step.Field, step.Width, Room(position, limit) / 8);
                break;
            case Step::Arguments: {
                const uint32_t count =
                    ClampCount(at + step.Field, step.Width, Room(position, limit) / sizeof(qe::CommandArgument));
                for (uint32_t index = 0; index < count; ++index, position += sizeof(qe::CommandArgument))
                {
                    RepairName(position);
                    RepairName(position + offsetof(qe::CommandArgument, Value));
                }
                break;
            }
            case Step::Tree: {
                const uint32_t flags =
                    step.Width == 2 ? Get<uint16_t>(at + step.Field) : Get<uint32_t>(at + step.Field);
                // A tree without its flag takes no bytes, so position stays and the next step
                // starts right here.
                if ((flags & step.Bit) == 0)
                    break;
                // The second tree of a scene and the tree of a minigame are also found through a
                // stored offset, counted from the start of the block. It depends on the parts
                // before the tree, so it can only be set at this point.
                if (kind == qe::ScriptBlockKind::Scene && step.Bit == 2)
                    Set<uint16_t>(at + offsetof(qe::SceneBlockRecord, PostopenOffset), uint16_t(position - at));
                if (kind == qe::ScriptBlockKind::Minigame)
                    Set<uint16_t>(at + offsetof(qe::MinigameBlockRecord, TreeOffset), uint16_t(position - at));
                // When the tree does not fit, only its own bit goes: flags of 3 lose bit 2 and
                // become 1, and the other tree stays. The next step reads the flags afresh and so
                // sees the change.
                if (const std::optional<size_t> end = RepairNode(position, limit, 1))
                    position = *end;
                else if (step.Width == 2)
                    Set<uint16_t>(at + step.Field, static_cast<uint16_t>(flags & ~step.Bit));
                else
                    Set<uint32_t>(at + step.Field, flags & ~step.Bit);
                break;
            }
            case Step::Entries: {
                const uint32_t count =
                    step.Width == 2 ? Get<uint16_t>(at + step.Field) : Get<uint32_t>(at + step.Field);
                uint32_t entries = 0;
                // Entries vary in size, so their count cannot be limited by a division up front.
                // They are walked one by one, and the count is lowered afterwards to those that
                // fit.
                for (; entries < count && Room(position, limit) >= sizeof(qe::CommandsEntry); ++entries)
                {
                    const size_t entry = position;
                    RepairName(entry);
                    position += sizeof(qe::CommandsEntry);
                    // Any nonzero value becomes 1, so 7 turns into 1. An entry whose tree does not
                    // fit stays in the list with 0.
                    uint32_t hasTree = Get<uint32_t>(entry + offsetof(qe::CommandsEntry, HasTree)) != 0 ? 1 : 0;
                    if (hasTree)
                    {
                        if (const std::optional<size_t> end = RepairNode(position, limit, 1))
                            position = *end;
                        else
                            hasTree = 0;
                    }
                    Set<uint32_t>(entry + offsetof(qe::CommandsEntry, HasTree), hasTree);
                    // Set last, because it includes the tree.
                    Set<uint32_t>(entry + offsetof(qe::CommandsEntry, ByteSize), uint32_t(position - entry));
                }
                ClampCount(at + step.Field, step.Width, entries);
                break;
            }
            }
        }
        Set<uint32_t>(at + offsetof(qe::BlockRecord, ByteSize), static_cast<uint32_t>(position - at));
        return position;
    }

    // Where a kind has names besides the Id that RepairBlock mends for every block. Offsets count
    // from the start of the block.
    static std::vector<size_t> GetNameOffsets(qe::ScriptBlockKind kind)
    {
        using K = qe::ScriptBlockKind;
        switch (kind)
        {
        case K::Action:
        case K::Scene:
            return {112, 208};
        case K::Environment:
        case K::Minigame:
        case K::SceneEvent:
            return {112};
        default:
            return {};
        }
    }

    /// Returns the scene's end and adds its blocks to `blocks`.
    std::optional<size_t> RepairScene(size_t at, size_t limit, uint64_t& blocks)
    {
        if (Room(at, limit) < sizeof(qe::ScriptSceneRecord))
            return std::nullopt;
        size_t position = at + sizeof(qe::ScriptSceneRecord);
        // The blocks lie in runs by kind, in the order of the kinds' numbers, so the loop index
        // doubles as the kind.
        for (size_t number = 0; number < qe::kScriptBlockKindCount; ++number)
        {
            const size_t run = offsetof(qe::ScriptSceneRecord, Runs) + (number - 1) * sizeof(qe::ScriptKindRun);
            // Kind 0 has its count in a field of its own. The others use the run table, shifted by
            // one, so kind 3 uses the third run; the count is at the start of a run.
            const size_t countField = number == 0 ? offsetof(qe::ScriptSceneRecord, ActionCount) : at + run - at;
            // Written for empty runs too, where it equals the place at which the next run begins.
            if (number > 0)
                Set<uint32_t>(at + run + offsetof(qe::ScriptKindRun, Offset), static_cast<uint32_t>(position - at));
            const uint32_t count = Get<uint32_t>(at + countField);
            uint32_t made = 0;
            for (; made < count; ++made)
            {
                const std::optional<size_t> end =
                    RepairBlock(static_cast<qe::ScriptBlockKind>(number), position, limit);
                if (!end)
                    break;
                position = *end;
            }
            Set<uint32_t>(at + countField, made);
            // Adds up over the scenes, since the level record stores one total.
            blocks += made;
        }
        Set<uint32_t>(at + offsetof(qe::ScriptSceneRecord, ByteSize), static_cast<uint32_t>(position - at));
        return position;
    }

    // Like the scenes and blocks below it, bounded by the end of the image and not by the stored
    // byte size, which may be broken and is rewritten at the end.
    std::optional<size_t> RepairLevel(size_t at)
    {
        const size_t limit = m_Image.size();
        if (Room(at, limit) < sizeof(qe::ScriptLevelRecord))
            return std::nullopt;
        RepairName(at);
        const uint32_t count = Get<uint32_t>(at + offsetof(qe::ScriptLevelRecord, SceneCount));
        size_t position = at + sizeof(qe::ScriptLevelRecord);
        uint64_t blocks = 0;
        uint32_t scenes = 0;
        for (; scenes < count; ++scenes)
        {
            const std::optional<size_t> end = RepairScene(position, limit, blocks);
            if (!end)
                break;
            position = *end;
        }
        Set<uint32_t>(at + offsetof(qe::ScriptLevelRecord, SceneCount), scenes);
        Set<uint32_t>(at + offsetof(qe::ScriptLevelRecord, BlockCount), static_cast<uint32_t>(blocks));
        Set<uint32_t>(at + offsetof(qe::ScriptLevelRecord, ByteSize), static_cast<uint32_t>(position - at));
        return position;
    }

    std::span<uint8_t> m_Image;
};

/// Two scenes with the objects that the seeds' commands name, for the trees to act on.
class CScratchLevel
{
public:
    CScratchLevel()
    {
        test::DeclareAnimation("quest_lantern", 8, 8, {0xFFFFFFFF, 0, 0xFF808080}, 50);
        test::BuildTextures();
        // Sounds are left out: "play_sound" only writes the journal.
        test::RegisterProbeCommands();
        // Stands in for the sound command with one that is finished as soon as it is made, so a
        // tree that contains it moves on.
        qe::CCommandRegistry::Instance().Register(
            "play_sound", [](const qe::CommandNodeView& node, qe::CScene* scene, qe::CGameContext* context) {
                auto command = std::make_unique<qe::CCommandBase>(scene, context);
                command->SetFinished();
                // Marks the parameter as deliberately unused.
                static_cast<void>(node);
                return command;
            });

        Object group = MakeObject(test::QuestImage::Group, "buoys");
        group.Children = {MakeObject(test::QuestImage::Area, "red"),
                          MakeObject(test::QuestImage::Image, "blue", "quest_lantern")};
        Object hidden = MakeObject(test::QuestImage::Image, "bell", "quest_lantern");
        // One hidden object, so that commands and clicks also meet an object that is not shown.
        hidden.Flags = qe::ObjectHidden;
        test::QuestImage quest;
        quest.Levels = {{"scratch",
                         {{"pier",
                           11,
                           qe::SceneStart,
                           {1024, 768},
                           {0, 0, 1024, 768},
                           {MakeObject(test::QuestImage::Image, "lantern", "quest_lantern"), hidden, group,
                            MakeObject(test::QuestImage::Area, "door_area")}},
                          {"boathouse",
                           12,
                           0,
                           {1024, 768},
                           {0, 0, 1024, 768},
                           {MakeObject(test::QuestImage::Area, "door"), MakeObject(test::QuestImage::Image, "v")}}}}};
        // The scenes go through the binary form and are read back by the views, the way a level
        // gets them from an image.
        m_Image = test::WriteQuestImage(quest).Bytes;
        m_Level.Init(*qe::QuestLevels(m_Image).Get(0), nullptr, nullptr);
    }

    /// A few frames of the tree, then it goes, finished or not.
    void Run(const qe::CommandNodeView& tree)
    {
        // Creation may yield no command, in which case the loop below does not start. The tree
        // acts on the first scene and has no context.
        std::unique_ptr<qe::CCommandBase> command =
            qe::CCommandRegistry::Instance().Create(tree, m_Level.GetScene(0), nullptr);
        for (int frame = 0; frame < 4 && command && !command->IsFinished(); ++frame)
        {
            // Steps of 0, 150, 300 and 450, so the first update sees no time pass.
            m_Clock.AdvanceFrame(frame * 150);
            // Comes before the third update, so a tree has two updates before the release and up
            // to two after it.
            if (frame == 2)
                test::CProbeJournal::Instance().Release("");
            command->Update();
        }
        // The journal is one for the whole program; what a tree wrote must not pile up over many
        // trees.
        test::CProbeJournal::Instance().Clear();
    }

    /// The level's runtime over the scratch scenes (the record's scenes that name none are skipped): starts it,
    /// clicks every object of every scene with and without an item, and runs a few frames.
    void Play(const qe::ScriptLevelView& record)
    {
        // Local, so it is gone before the level it works on, which is a member and stays for the
        // next record.
        qe::CQuestScriptRuntime scripts(record, &m_Level, nullptr);
        scripts.StartAll();
        for (int frame = 0; frame < 3; ++frame)
        {
            for (uint32_t index = 0; index < m_Level.GetSceneCount(); ++index)
            {
                qe::CScene& scene = *m_Level.GetScene(index);
                // Scenes that the record does not name have no scripts to click.
                if (!scene.GetScripts())
                    continue;
                for (size_t object = 0; object < scene.GetObjects().size(); ++object)
                {
                    scene.GetScripts()->OnClick(*scene.GetObjects()[object], "");
                    scene.GetScripts()->OnClick(*scene.GetObjects()[object], "item");
                }
                scene.GetScripts()->OnSceneEvent(true);
                scene.GetScripts()->OnSceneEvent(false);
            }
            m_Clock.AdvanceFrame(150);
            if (frame == 1)
                test::CProbeJournal::Instance().Release("");
            // Follows the clicks and scene events of the same frame, so what they start gets its
            // first update at once. The release falls before the second of the three updates.
            scripts.Update();
        }
        test::CProbeJournal::Instance().Clear();
    }

private:
    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
    // Declared before the level, so the bytes it was set up from are destroyed after it.
    std::vector<uint8_t> m_Image;
    qe::CLevel m_Level;
};

/// "properties/quest_script.bindump": an image that passes the check must be read by the views without leaving its
/// records, and every tree of it must run.
class CQuestScriptTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds = {{"small.bin", test::WriteScriptImage(test::MakeSmallScriptImage()).Bytes}};
        core::CSettings sample;
        if (sample.LoadXml(std::u16string(u"" NF_SAMPLE_QUEST)))
            seeds["sample.bin"] = qe::CQuestScriptDescription::Compile(sample);
        return seeds;
    }

    /// Every record is a multiple of 4 bytes.
    size_t GetRepairedSize(size_t size) const override { return size / 4 * 4; }

    void Repair(std::span<uint8_t> file) override { CScriptRepair(file).Repair(); }

    // Only an image without a fault is read any further, as the views rely on the counts and sizes
    // that the check has verified.
    void Run(ByteSpan file) override
    {
        const std::optional<std::string> fault = qe::FindScriptImageFault(file);
        NoteOutcome(fault ? "refused" : "taken");
        if (fault)
            return;
        int trees = 0;
        test::VisitScriptImage(file, [&](const qe::CommandNodeView& tree) {
            // The counter goes on past the maximum: later trees are still visited and read, but
            // not run.
            if (++trees <= kMaxTrees)
                m_Level.Run(tree);
        });
        // Every level's runtime, as far as the scratch level's scenes carry it.
        const uint8_t* end = file.data() + file.size();
        int levels = 0;
        // The order of the conditions matters. An image that holds just the magic starts at its
        // end, and the first test stops before a size is read there. The size test ends the walk
        // at a level of zero length, and the last one caps how many are played.
        for (qe::ScriptLevelView level(file.data() + sizeof(qe::kScriptMagic));
             level.GetData() < end && level.GetByteSize() > 0 && ++levels <= kMaxLevels; level = level.GetNext())
            m_Level.Play(level);
    }

private:
    // These two bound the time a single input can take, however many trees or levels it holds.
    static constexpr int kMaxTrees = 256;
    static constexpr int kMaxLevels = 8;

    CScratchLevel m_Level;
};

} // namespace

// Building the target also builds the scratch level, so the textures and commands are ready before
// the first input.
std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CQuestScriptTarget>();
}

} // namespace nf::fuzz
