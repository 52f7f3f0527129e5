/*
 * Runs a script block that waits for its unblockers, starts a minigame and tells its listeners
 * once it is solved. Completion takes two steps: `OnMinigameComplete` only marks it and begins a
 * command, and the next `Update` finishes the block and ends that command. In `m_Flags`, 1 stands
 * for finished, 2 for blocked and 4 for completion reported.
 */
#include "quest/ScriptBlocks.h"

#include "quest/Minigame.h"
#include "quest/QuestScripts.h"

namespace qe
{

// Minigame block.

CMinigameBlock::CMinigameBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Conditions(m_Parts.Conditions), m_Unblockers(m_Parts.Unblockers)
{
    m_RecordFlags = nf::LoadLE<uint32_t>(record.GetData() + offsetof(MinigameBlockRecord, Flags));
}

std::string_view CMinigameBlock::GetMinigameName() const
{
    return GetStoredName(m_Record.GetData() + offsetof(MinigameBlockRecord, Minigame));
}

bool CMinigameBlock::CanStart() const
{
    // The mask 3 joins finished and blocked, so either one prevents a start.
    return (m_Flags & 3) == 0 && m_Unblockers.IsComplete();
}

void CMinigameBlock::StartMinigame()
{
    // Done even when the minigame already exists, so a block that was unblocked again becomes
    // active without a second minigame.
    GetSceneScripts()->SetMinigameBlockActive(this, true);
    if (m_Minigame)
        return;
    m_Minigame = CMinigameRegistry::Instance().Create(this, GetMinigameName());
    if (m_Minigame)
    {
        m_Minigame->Init();
        // Listed before the minigame existed: now its cheat target is known.
        GetSceneScripts()->SetMinigameBlockActive(this, true);
    }
}

void CMinigameBlock::OnMinigameComplete()
{
    // The mask 5 joins finished and reported, so a repeated report is ignored and does not begin a
    // second command.
    if ((m_Flags & 5) != 0)
        return;
    m_Flags |= 4;
    BeginCommand();
}

void CMinigameBlock::Update()
{
    if ((m_Flags & 1) == 0 && (m_Flags & 4) != 0)
    {
        // Forgotten first: the save that the end of the command asks for lets the game delete finished minigames.
        m_Minigame = nullptr;
        // Set before the listeners are told, so a report that arrives during their calls is
        // ignored.
        m_Flags |= 1;
        GetSceneScripts()->SetMinigameBlockActive(this, false);
        NotifyListeners(false);
        EndCommand();
    }
    if (m_Command)
    {
        m_Command->Update();
        if (TakeFinishedCommand())
            EndCommand();
    }
}

void CMinigameBlock::Start()
{
    if (m_Flags & 1)
        return;
    if (CanStart())
        StartMinigame();
    else
        GetSceneScripts()->SetMinigameBlockActive(this, false);
}

void CMinigameBlock::Execute()
{
    if (m_Minigame)
        m_Minigame->Skip();
    // Covers a block that has no minigame yet. If `Skip` has already reported completion, this
    // call does nothing.
    OnMinigameComplete();
}

void CMinigameBlock::OnInput(const CBlockBase& block, bool restoring)
{
    // Both sets receive the input even while restoring, so their progress is kept; only the start
    // of the minigame is held back then.
    const bool unblocked = m_Unblockers.Receive(block.GetGuid());
    m_Conditions.Receive(block.GetGuid());
    if (!restoring && unblocked && CanStart())
        StartMinigame();
}

void CMinigameBlock::Block()
{
    // Asked before the blocked bit is set, because `CanStart` is false from then on.
    if (CanStart())
        GetSceneScripts()->SetMinigameBlockActive(this, false);
    m_Flags |= 2;
}

void CMinigameBlock::Unblock()
{
    m_Flags &= ~2;
    if (CanStart())
        StartMinigame();
}

void CMinigameBlock::RunCommands()
{
    if (m_Command || (m_RecordFlags & MinigameTree) == 0)
        return;
    // The tree may finish within its first step; the command is then ended here instead of in a
    // later `Update`.
    if (StartTree(m_Parts.Trees[0]) && TakeFinishedCommand())
        EndCommand();
}

CSceneObject* CMinigameBlock::GetHintObject(std::string_view item) const
{
    return m_Minigame ? m_Minigame->GetHintObject(item) : nullptr;
}

CSceneObject* CMinigameBlock::GetCheatTarget() const
{
    return m_Minigame ? m_Minigame->GetCheatTarget() : nullptr;
}

void CMinigameBlock::OnLoaded()
{
    NotifyIfDone();
}

} // namespace qe
