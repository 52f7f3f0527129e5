/*
 * Turns nodes of a command tree into running commands: compound nodes become a parallel or a
 * sequence, and named ones go to the factory stored under their name. The one map is built on the
 * first use of `Instance`, which fills it with the built-ins before a name can be looked up.
 */
#include "quest/CommandRegistry.h"

#include "engine/core/MessageBox.h"
#include "quest/BuiltinCommands.h"

namespace qe
{
namespace
{

template <typename Command>
void RegisterCommand(CCommandRegistry& registry, std::string_view name)
{
    registry.Register(name, [](const CommandNodeView& node, CScene* scene, CGameContext* context) {
        return std::make_unique<Command>(node, scene, context);
    });
}

} // namespace

void RegisterBuiltinCommands(CCommandRegistry& registry)
{
    RegisterCommand<CHideCommand>(registry, "hide");
    RegisterCommand<CShowCommand>(registry, "show");
    RegisterCommand<CSleepCommand>(registry, "sleep");
    RegisterCommand<CPlaySoundCommand>(registry, "play_sound");
    RegisterCommand<CPlayAnimationCommand>(registry, "play_animation");
    RegisterCommand<CStopVideoCommand>(registry, "stop_video");
}

CCommandRegistry::CCommandRegistry()
{
    // Passes itself on, because a call of `Instance` here would re-enter the initialization of its
    // own static.
    RegisterBuiltinCommands(*this);
}

CCommandRegistry& CCommandRegistry::Instance()
{
    static CCommandRegistry registry;
    return registry;
}

void CCommandRegistry::Register(std::string_view name, CommandFactory factory)
{
    m_Factories.insert_or_assign(std::string(name), std::move(factory));
}

std::unique_ptr<CCommandBase> CCommandRegistry::Create(const CommandNodeView& node, CScene* scene,
                                                       CGameContext* context) const
{
    // The node's kind is tested before its name, so no registered factory can take over these two
    // kinds.
    if (node.IsParallel())
        return std::make_unique<CParallelCommand>(node, scene, context);
    if (node.IsSequence())
        return std::make_unique<CSequenceCommand>(node, scene, context);
    const std::string_view name = node.GetName();
    const auto factory = m_Factories.find(name);
    // An empty `std::function` counts as unregistered, since calling it would throw.
    if (factory == m_Factories.end() || !factory->second)
    {
        nf::core::ShowMessageBoxFormat("Error", "Command is not registered: '%s'", std::string(name).c_str());
        return nullptr;
    }
    return factory->second(node, scene, context);
}

} // namespace qe
