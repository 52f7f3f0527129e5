/*
 * Runs three kinds of script block: one completed by using the right item on its object, one that
 * answers clicks for as long as it is open, and one that starts by itself. Each starts a command
 * tree with StartTree, advances it in Update and settles its end in CheckCommandFinished, which is
 * also called right after a start because a tree may finish at once. In m_Flags, 2 holds a block
 * back, while 1 marks an action block as done but an environment block as closed. Inputs received
 * while restoring are only recorded and start nothing.
 */
#include "quest/ScriptBlocks.h"

#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

namespace qe
{

namespace
{

/// The tree of the first entry for the held item; false when no entry takes it.
bool FindEntry(const ScriptBlockParts& parts, std::string_view item, const uint8_t** tree)
{
    CommandsEntryView entry(parts.FirstEntry);
    for (uint32_t index = 0; index < parts.EntryCount; ++index, entry = entry.GetNext())
    {
        if (entry.GetItem() == item)
        {
            *tree = entry.HasTree() ? entry.GetTree().GetData() : nullptr;
            // An entry without a tree still counts as a match: the tree is null, and the click
            // handlers report the click as taken.
            return true;
        }
    }
    return false;
}

} // namespace

// Action block.

CActionBlock::CActionBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Conditions(m_Parts.Conditions), m_Unblockers(m_Parts.Unblockers)
{
    const uint8_t* data = record.GetData();
    m_ObjectName = GetStoredName(data + offsetof(ActionBlockRecord, Object));
    m_ItemName = GetStoredName(data + offsetof(ActionBlockRecord, Item));
    m_RecordFlags = nf::LoadLE<uint16_t>(data + offsetof(ActionBlockRecord, Flags));
}

bool CActionBlock::IsUnblocked() const
{
    // A running command counts as blocked too, so a click cannot start a second tree while an
    // early or other one is playing.
    return m_Unblockers.IsComplete() && !m_Command && !m_Executed && (m_Flags & 2) == 0;
}

bool CActionBlock::IsActive() const
{
    return m_Conditions.IsComplete() && IsUnblocked() && (m_Flags & 1) == 0;
}

bool CActionBlock::IsWaitingForConditions() const
{
    return IsUnblocked() && !m_Conditions.IsComplete();
}

CSceneObject* CActionBlock::GetObject() const
{
    const CScene* scene = GetScene();
    return scene ? scene->FindObject(nf::Name(m_ObjectName)) : nullptr;
}

void CActionBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckCommandFinished();
}

void CActionBlock::Start()
{
    GetSceneScripts()->SetActionBlockActive(this, IsActive());
}

void CActionBlock::Reset()
{
    m_Conditions.Clear();
    m_Unblockers.Clear();
    m_Executed = false;
    // Only the done mark goes; a block held by Block stays held through a reset.
    m_Flags &= ~1;
    GetSceneScripts()->SetActionBlockActive(this, IsActive());
}

void CActionBlock::Execute()
{
    if ((m_RecordFlags & ActionCorrectTree) == 0 || !StartTree(m_Parts.Trees[0]))
    {
        // Nothing started: the block is as it was, and listed where the hint and the hover find it.
        GetSceneScripts()->SetActionBlockActive(this, IsActive());
        return;
    }
    // Set before the check below: a tree that has already finished would otherwise pass for an
    // early or other one and leave the block not done.
    m_Executed = true;
    CheckCommandFinished();
}

void CActionBlock::OnInput(const CBlockBase& block, bool restoring)
{
    m_Unblockers.Receive(block.GetGuid());
    m_Conditions.Receive(block.GetGuid());
    if (!restoring && IsActive())
        GetSceneScripts()->SetActionBlockActive(this, true);
}

void CActionBlock::Block()
{
    // Asked before the bit is set, since IsActive is false afterwards and the block would stay
    // listed. Unblock clears the bit first for the same reason.
    if (IsActive())
        GetSceneScripts()->SetActionBlockActive(this, false);
    m_Flags |= 2;
}

void CActionBlock::Unblock()
{
    m_Flags &= ~2;
    if (IsActive())
        GetSceneScripts()->SetActionBlockActive(this, true);
}

void CActionBlock::OnLoaded()
{
    if ((m_Flags & 1) == 0)
        return;
    m_Executed = true;
    NotifyListeners(true);
}

void CActionBlock::CheckCommandFinished()
{
    if (!TakeFinishedCommand())
        return;
    // Only the tree begun by Execute makes the block done and tells the listeners. An early or
    // other tree just ends, and m_Executed stays false.
    if (m_Executed)
    {
        m_Flags |= 1;
        NotifyListeners(false);
    }
    EndCommand();
}

bool CActionBlock::OnClickCorrect(const CSceneObject& object, std::string_view item)
{
    if (object.GetName() != m_ObjectName || (m_RecordFlags & ActionCorrectTree) == 0 || !IsActive() ||
        item != m_ItemName)
        return false;
    // Taken off the list before the tree starts; Execute puts it back when nothing started. The
    // click is taken either way.
    GetSceneScripts()->SetActionBlockActive(this, false);
    Execute();
    return true;
}

bool CActionBlock::OnClickEarly(const CSceneObject& object, std::string_view item)
{
    // The right item too soon: the unblockers are complete, the conditions are not. This answer
    // can be repeated until they are.
    if (object.GetName() != m_ObjectName || !IsWaitingForConditions() ||
        (m_RecordFlags & ActionIncorrectTree) == 0 || item != m_ItemName)
        return false;
    if (StartTree(m_Parts.Trees[1]))
        CheckCommandFinished();
    return true;
}

bool CActionBlock::OnClickOther(const CSceneObject& object, std::string_view item)
{
    // The block's own item is left to the two handlers above. The conditions play no part here, so
    // a wrong item is answered whether or not they are met.
    if (m_Parts.EntryCount == 0 || !IsUnblocked() || object.GetName() != m_ObjectName || item == m_ItemName)
        return false;
    const uint8_t* tree = nullptr;
    if (!FindEntry(m_Parts, item, &tree))
        return false;
    if (StartTree(tree))
        CheckCommandFinished();
    return true;
}

// Environment block.

CEnvironmentBlock::CEnvironmentBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Blockers(m_Parts.Blockers), m_Unblockers(m_Parts.Unblockers)
{
    m_ObjectName = GetStoredName(record.GetData() + offsetof(EnvironmentBlockRecord, Object));
    if (!m_Unblockers.IsComplete())
        m_Flags |= 1;
}

void CEnvironmentBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckCommandFinished();
}

void CEnvironmentBlock::Reset()
{
    m_Blockers.Clear();
    m_Unblockers.Clear();
    m_Flags &= ~1;
    if (!m_Unblockers.IsComplete())
        m_Flags |= 1;
}

void CEnvironmentBlock::OnInput(const CBlockBase& block, bool restoring)
{
    if (restoring)
    {
        m_Blockers.Receive(block.GetGuid());
        m_Unblockers.Receive(block.GetGuid());
        return;
    }
    // The blockers come first, so a guid for which both lists report true leaves the block open. A
    // list is cleared once it has acted, so that it can be collected anew.
    if (m_Blockers.Receive(block.GetGuid()))
    {
        m_Flags |= 1;
        m_Blockers.Clear();
    }
    if (m_Unblockers.Receive(block.GetGuid()))
    {
        m_Flags &= ~1;
        m_Unblockers.Clear();
    }
}

bool CEnvironmentBlock::OnClick(const CSceneObject& object, std::string_view item)
{
    if (object.GetName() != m_ObjectName || m_Command || (m_Flags & 3) != 0)
        return false;
    const uint8_t* tree = nullptr;
    if (!FindEntry(m_Parts, item, &tree))
        return false;
    if (StartTree(tree))
        CheckCommandFinished();
    return true;
}

void CEnvironmentBlock::CheckCommandFinished()
{
    if (!TakeFinishedCommand())
        return;
    // Nothing is marked as done, so a later click can start a tree again.
    NotifyListeners(false);
    EndCommand();
}

// Auto action block.

CAutoActionBlock::CAutoActionBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Unblockers(m_Parts.Unblockers)
{
}

void CAutoActionBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckCommandFinished();
}

void CAutoActionBlock::Reset()
{
    m_Unblockers.Clear();
    m_Flags &= ~1;
    TryRun();
}

void CAutoActionBlock::TryRun()
{
    // Reset, OnInput and Unblock call this without checks of their own; a tree starts only when
    // neither bit is set, no command is running and the unblockers are complete.
    if ((m_Flags & 3) != 0 || m_Command || !m_Unblockers.IsComplete())
        return;
    Execute();
}

void CAutoActionBlock::Execute()
{
    if (StartTree(m_Parts.Trees[0]))
        CheckCommandFinished();
}

void CAutoActionBlock::OnInput(const CBlockBase& block, bool restoring)
{
    m_Unblockers.Receive(block.GetGuid());
    if (!restoring)
        TryRun();
}

void CAutoActionBlock::Unblock()
{
    m_Flags &= ~2;
    TryRun();
}

void CAutoActionBlock::OnLoaded()
{
    NotifyIfDone();
}

void CAutoActionBlock::CheckCommandFinished()
{
    if (TakeFinishedCommand())
        FinishAsDone();
}

} // namespace qe
