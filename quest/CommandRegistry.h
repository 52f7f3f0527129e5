#pragma once

#include "quest/Command.h"

#include <functional>
#include <map>
#include <string>

namespace qe
{

/// Makes a command for a named node of a tree, or null.
using CommandFactory =
    std::function<std::unique_ptr<CCommandBase>(const CommandNodeView& node, CScene* scene, CGameContext* context)>;

/// The process-wide map from command names (exact, case-sensitive) to their factories, created with the six built-in
/// commands: "hide", "show", "sleep", "play_sound", "play_animation" and "stop_video".
class CCommandRegistry
{
public:
    static CCommandRegistry& Instance();

    /// A second registration of a name replaces the first.
    void Register(std::string_view name, CommandFactory factory);
    bool IsRegistered(std::string_view name) const { return m_Factories.find(name) != m_Factories.end(); }

    /// A parallel or a sequence for those kinds, otherwise what the factory of the node's name makes. An unknown name
    /// shows the "Error" box and gives null.
    std::unique_ptr<CCommandBase> Create(const CommandNodeView& node, CScene* scene, CGameContext* context) const;

private:
    CCommandRegistry();

    std::map<std::string, CommandFactory, std::less<>> m_Factories;
};

/// Registers the built-in commands again, replacing any of the same names.
void RegisterBuiltinCommands(CCommandRegistry& registry);

} // namespace qe
