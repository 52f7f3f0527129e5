/*
 * Links minigame code to the script block that started it, and keeps the factories that make
 * minigames by name. `Create` runs the factory, sets the block and then calls the creation
 * callback; after that the minigame's questions and its report of completion go through the block.
 * Without a block the questions get neutral answers such as null, 0 or an empty text.
 */
#include "quest/Minigame.h"

#include "engine/core/MessageBox.h"
#include "quest/Scene.h"
#include "quest/ScriptBlocks.h"

namespace qe
{

void CMinigameBase::Complete()
{
    if (m_Block)
        m_Block->OnMinigameComplete();
}

const uint8_t* CMinigameBase::GetArguments() const
{
    return m_Block ? m_Block->GetArguments() : nullptr;
}

int CMinigameBase::GetArgumentCount() const
{
    return m_Block ? static_cast<int>(m_Block->GetArgumentCount()) : 0;
}

std::string_view CMinigameBase::GetArgument(std::string_view key) const
{
    const uint8_t* arguments = GetArguments();
    for (int index = 0; index < GetArgumentCount(); ++index)
    {
        // The records lie side by side, so index 2 starts two record sizes in. Without a block the
        // count is 0 and the null pointer is never used; with repeated keys the first one wins.
        const uint8_t* argument = arguments + size_t(index) * sizeof(CommandArgument);
        if (GetStoredName(argument + offsetof(CommandArgument, Key)) == key)
            return GetStoredName(argument + offsetof(CommandArgument, Value));
    }
    return {};
}

std::string_view CMinigameBase::GetName() const
{
    return m_Block ? m_Block->GetMinigameName() : std::string_view();
}

CScene* CMinigameBase::GetScene() const
{
    return m_Block ? m_Block->GetScene() : nullptr;
}

bool CMinigameBase::IsDone() const
{
    return m_Block && m_Block->IsDone();
}

bool CMinigameBase::IsInMainScene() const
{
    const CScene* scene = GetScene();
    return scene && !scene->HasFlag(SceneMini);
}

bool CMinigameBase::AreConditionsMet() const
{
    return m_Block && m_Block->AreConditionsMet();
}

void CMinigameBase::RunBlockCommands()
{
    if (m_Block)
        m_Block->RunCommands();
}

bool CMinigameBase::AreBlockCommandsFinished() const
{
    // True without a block, unlike the other yes-or-no questions: there are no commands to wait
    // for.
    return !m_Block || m_Block->AreCommandsFinished();
}

uint64_t CMinigameBase::GetGuid() const
{
    return m_Block ? m_Block->GetGuid() : 0;
}

CMinigameRegistry& CMinigameRegistry::Instance()
{
    // Made on the first call, so the registry is ready even for registrations from the
    // constructors of static objects.
    static CMinigameRegistry registry;
    return registry;
}

void CMinigameRegistry::Register(std::string_view name, Factory factory)
{
    m_Factories[std::string(name)] = std::move(factory);
}

void CMinigameRegistry::SetCreationCallback(CreationCallback callback, void* userData)
{
    m_Callback = callback;
    m_UserData = userData;
}

CMinigameBase* CMinigameRegistry::Create(CMinigameBlock* block, std::string_view name) const
{
    const auto found = m_Factories.find(name);
    if (found == m_Factories.end())
    {
        nf::core::ShowMessageBoxFormat("Error", "Minigame is not registered: '%s'", std::string(name).c_str());
        return nullptr;
    }
    // A name may be registered with an empty factory; calling that would throw, so it counts as
    // making no minigame.
    CMinigameBase* minigame = found->second ? found->second(name) : nullptr;
    if (!minigame)
        return nullptr;
    // Set before the callback runs, so the callback can already ask the minigame for its scene and
    // arguments. `Init` has not run by then: the block calls it after `Create` returns.
    minigame->SetBlock(block);
    if (m_Callback)
        m_Callback(name, minigame, m_UserData);
    return minigame;
}

} // namespace qe
