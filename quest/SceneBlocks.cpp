/*
 * Runs two kinds of script block: one opens a target scene when its object is clicked, the other
 * reacts to a scene event. A click goes through `OnClick` and `Execute`, then through up to three
 * phases: an optional tree before opening, the "open_scene" command and an optional tree after it.
 * Both blocks keep the running command in `m_Command`; `Update` drives it and then checks whether
 * it has finished. The scene block also reports each change of its availability to the scene
 * scripts through `SetSceneBlockActive`.
 */
#include "quest/ScriptBlocks.h"

#include "quest/CommandRegistry.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

namespace qe
{

// Scene block.

CSceneBlock::CSceneBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Blockers(m_Parts.Blockers), m_Unblockers(m_Parts.Unblockers)
{
    const uint8_t* data = record.GetData();
    m_ObjectName = GetStoredName(data + offsetof(SceneBlockRecord, Object));
    m_Target = GetStoredName(data + offsetof(SceneBlockRecord, Target));
    m_RecordFlags = nf::LoadLE<uint16_t>(data + offsetof(SceneBlockRecord, Flags));
    m_Flags = Ready;
}

void CSceneBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    Advance();
}

void CSceneBlock::Start()
{
    if (!m_Unblockers.IsComplete())
        m_Flags |= Locked;
    GetSceneScripts()->SetSceneBlockActive(this, IsAvailable());
}

void CSceneBlock::Reset()
{
    // Both lists are emptied before `IsComplete` is asked, so `Locked` follows from a block that
    // has received nothing. `Blocked` is not touched here.
    m_Blockers.Clear();
    m_Unblockers.Clear();
    m_Flags &= ~Locked;
    if (!m_Unblockers.IsComplete())
        m_Flags |= Locked;
    GetSceneScripts()->SetSceneBlockActive(this, IsAvailable());
}

void CSceneBlock::OnInput(const CBlockBase& block, bool restoring)
{
    // While restoring, inputs are only recorded: neither the flags nor the runtime's active state
    // change, and a completed list is not cleared.
    if (restoring)
    {
        m_Blockers.Receive(block.GetGuid());
        m_Unblockers.Receive(block.GetGuid());
        return;
    }
    // Blockers go first, so an input that completes both lists locks the block and then unlocks it
    // within the same call.
    if (m_Blockers.Receive(block.GetGuid()))
    {
        if (IsAvailable())
            GetSceneScripts()->SetSceneBlockActive(this, false);
        m_Flags |= Locked;
        m_Blockers.Clear();
    }
    if (m_Unblockers.Receive(block.GetGuid()))
    {
        m_Flags &= ~Locked;
        m_Unblockers.Clear();
        if (IsAvailable())
            GetSceneScripts()->SetSceneBlockActive(this, true);
    }
}

void CSceneBlock::Block()
{
    // Availability is asked before the flag is set, so the runtime hears only of a block that was
    // available until now.
    if (IsAvailable())
        GetSceneScripts()->SetSceneBlockActive(this, false);
    m_Flags |= Blocked;
}

void CSceneBlock::Unblock()
{
    m_Flags &= ~Blocked;
    if (IsAvailable())
        GetSceneScripts()->SetSceneBlockActive(this, true);
}

CSceneObject* CSceneBlock::GetObject() const
{
    const CScene* scene = GetScene();
    return scene ? scene->FindObject(nf::Name(m_ObjectName)) : nullptr;
}

bool CSceneBlock::OnClick(const CSceneObject& object)
{
    if (!IsAvailable() || m_Command || object.GetName() != m_ObjectName)
        return false;
    // Deactivated before anything runs; `Finish`, or a preopen tree that does not start, reports
    // the availability again.
    GetSceneScripts()->SetSceneBlockActive(this, false);
    Execute();
    return true;
}

void CSceneBlock::Execute()
{
    if ((m_RecordFlags & ScenePreopenTree) != 0)
    {
        if (!StartTree(m_Parts.Trees[0]))
        {
            // Nothing started: the block is as it was.
            GetSceneScripts()->SetSceneBlockActive(this, IsAvailable());
            return;
        }
        SetPhase(Preopen);
        Advance();
        return;
    }
    Open();
}

void CSceneBlock::Open()
{
    // The game's "open_scene" reads its argument while it is made, so the node lives only for this call.
    struct
    {
        CommandRecord Record;
        CommandArgument Argument;
    } node{};
    // The command view reads the node as raw bytes, so the argument must follow the record without
    // unexpected padding; `ByteSize` covers both.
    static_assert(sizeof(node) == 300);
    node.Record.Header.ByteSize = sizeof(node);
    node.Record.Header.Kind = static_cast<uint32_t>(CommandKind::Named);
    node.Record.Name = nf::Name("open_scene");
    node.Record.ArgumentCount = 1;
    node.Argument.Key = nf::Name("scene");
    node.Argument.Value = nf::Name(m_Target);
    // The phase is set before `Advance` runs, because that is what tells it which step has just
    // finished.
    SetPhase(Opening);
    m_Command = CCommandRegistry::Instance().Create(CommandNodeView(reinterpret_cast<const uint8_t*>(&node)),
                                                    GetScene(), GetContext());
    Advance();
}

void CSceneBlock::Advance()
{
    // Loops so that a tree which finishes as soon as it starts is handled in this call instead of
    // waiting for the next `Update`.
    while (TakeFinishedCommand())
    {
        switch (GetPhase())
        {
        case Preopen:
            EndCommand();
            // `Open` calls `Advance` itself for the new command, so this call must return and not
            // loop on.
            Open();
            return;
        case Opening:
            // Without a postopen tree, or when it does not start, the block finishes right after
            // the opening.
            if ((m_RecordFlags & ScenePostopenTree) != 0 && StartTree(m_Parts.Trees[1]))
            {
                SetPhase(Postopen);
                continue;
            }
            Finish(false);
            return;
        default:
            Finish(true);
            return;
        }
    }
}

void CSceneBlock::Finish(bool counted)
{
    SetPhase(Ready);
    NotifyListeners(false);
    // Listeners have run by now and may have changed the block, so availability and `m_Command`
    // are read afresh.
    GetSceneScripts()->SetSceneBlockActive(this, IsAvailable() && !m_Command);
    if (counted)
        EndCommand();
}

// Scene event block.

CSceneEventBlock::CSceneEventBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Unblockers(m_Parts.Unblockers)
{
    m_RecordFlags = nf::LoadLE<uint16_t>(record.GetData() + offsetof(SceneEventBlockRecord, Flags));
}

void CSceneEventBlock::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckCommandFinished();
}

void CSceneEventBlock::Reset()
{
    m_Unblockers.Clear();
    // Clears bit 0 only: with bit 1 set, `OnSceneEvent` goes on ignoring events after a reset.
    m_Flags &= ~1;
}

void CSceneEventBlock::OnInput(const CBlockBase& block, bool /*restoring*/)
{
    m_Unblockers.Receive(block.GetGuid());
}

void CSceneEventBlock::OnSceneEvent(bool opened)
{
    const bool onOpen = (m_RecordFlags & SceneEventOnOpen) != 0;
    if ((m_Flags & 3) != 0 || opened != onOpen || !m_Unblockers.IsComplete() || m_Command)
        return;
    Execute();
}

void CSceneEventBlock::Execute()
{
    // A block without a tree has no command to wait for, so its listeners are told at once.
    if ((m_RecordFlags & SceneEventTree) == 0)
    {
        NotifyListeners(false);
        return;
    }
    if (StartTree(m_Parts.Trees[0]))
        CheckCommandFinished();
}

void CSceneEventBlock::OnLoaded()
{
    NotifyIfDone();
}

void CSceneEventBlock::CheckCommandFinished()
{
    if (TakeFinishedCommand())
        FinishAsDone();
}

} // namespace qe
