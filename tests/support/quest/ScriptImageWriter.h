#pragma once

#include "tests/support/quest/QuestImageWriter.h"

#include <optional>
#include <string>
#include <vector>

// A writer of script images that lays out every field by hand, sharing nothing with the engine's records, and names
// the field of each byte, such as "level[0].scene[1].block[2].tree[0].child[1].argument[0].value". Sizes, counts and
// offsets are computed from the content; tests damage them afterwards by name.
namespace nf::test
{

struct ScriptImage
{
    enum Kind : uint32_t
    {
        Action,
        Environment,
        AutoAction,
        SceneBlock,
        Minigame,
        SceneEvent,
        Group,
        Cycle,
        Or,
    };

    struct Argument
    {
        std::string Key;
        std::string Value;
    };

    /// Kind 0 parallel, 1 sequence, anything else a named command.
    struct Command
    {
        uint32_t Kind = 2;
        std::string Name;
        std::vector<Argument> Arguments;
        std::vector<Command> Children;
    };

    struct Entry
    {
        std::string Item;
        std::optional<Command> Tree;
    };

    struct Block
    {
        Kind BlockKind = Action;
        uint64_t Guid = 0;
        std::string Id;
        std::string Object;
        std::string Name2;       ///< Action: item; scene block: target scene; minigame: the minigame's name.
        uint32_t ExtraFlags = 0; ///< Beyond the tree bits: ignored by hint, the scene event's open.
        std::vector<uint64_t> Conditions;
        std::vector<uint64_t> Unblockers;
        std::vector<uint64_t> Blockers;
        std::vector<uint64_t> Loops;
        std::vector<uint64_t> Members; ///< Also an or block's inputs.
        std::vector<Argument> Arguments;
        std::optional<Command> Trees[2]; ///< Correct/incorrect, preopen/postopen, or the one tree in [0].
        std::vector<Entry> Entries;
    };

    /// Blocks in any order: they are written kind by kind, each kind in the order given.
    struct Scene
    {
        uint64_t Guid = 0;
        std::vector<Block> Blocks;
    };

    struct Level
    {
        std::string Id;
        std::vector<Scene> Scenes;
    };

    std::vector<Level> Levels;
};

ScriptImage::Block MakeBlock(ScriptImage::Kind kind, uint64_t guid, std::string id, std::string object = {});
/// Named commands, to shorten tables.
ScriptImage::Command MakeCommand(std::string name, std::vector<ScriptImage::Argument> arguments = {});
ScriptImage::Command MakeSequence(std::vector<ScriptImage::Command> children);
ScriptImage::Command MakeParallel(std::vector<ScriptImage::Command> children);

CQuestImageBytes WriteScriptImage(const ScriptImage& content);

/// A command tree alone, as a block record holds it.
CQuestImageBytes WriteCommandTree(const ScriptImage::Command& tree);

} // namespace nf::test
