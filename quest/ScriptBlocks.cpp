#include "quest/ScriptBlocks.h"

#include "quest/BinaryStream.h"
#include "quest/CommandRegistry.h"
#include "quest/Minigame.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <algorithm>
#include <cstring>

namespace qe
{

bool CBlockInputs::Receive(uint64_t guid)
{
    if (!Contains(guid))
        return false;
    const auto place = std::lower_bound(m_Received.begin(), m_Received.end(), guid);
    if (place == m_Received.end() || *place != guid)
        m_Received.insert(place, guid);
    return IsComplete();
}

CBlockBase::CBlockBase(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : m_Record(record), m_Parts(record.GetParts()), m_Scripts(scripts), m_Context(context)
{
}

CBlockBase::~CBlockBase() = default;

void CBlockBase::SaveState(CBinaryWriter& writer) const
{
    writer.WriteByte(m_Flags);
}

bool CBlockBase::LoadState(CBinaryReader& reader)
{
    const uint8_t flags = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_Flags = flags;
    OnLoaded();
    return true;
}

void CBlockGuidIndex::Seal()
{
    std::sort(m_Entries.begin(), m_Entries.end());
    m_Entries.erase(std::unique(m_Entries.begin(), m_Entries.end()), m_Entries.end());
    m_Guids.clear();
    m_Positions.clear();
    m_Guids.reserve(m_Entries.size());
    m_Positions.reserve(m_Entries.size());
    for (const Entry& entry : m_Entries)
    {
        m_Guids.push_back(entry.Guid);
        m_Positions.push_back(entry.Position);
    }
    m_Entries = {};
}

std::span<const uint32_t> CBlockGuidIndex::Find(uint64_t guid) const
{
    const auto [first, last] = std::equal_range(m_Guids.begin(), m_Guids.end(), guid);
    return std::span(m_Positions)
        .subspan(static_cast<size_t>(first - m_Guids.begin()), static_cast<size_t>(last - first));
}

bool CBlockBase::IsInput(const CBlockBase& block) const
{
    const InputRuns runs = GetInputRuns();
    return std::any_of(runs.begin(), runs.end(), [&](const GuidRun& run) { return run.Contains(block.GetGuid()); });
}

void CBlockBase::NotifyListeners(bool restoring)
{
    // By index: the array is fixed, and a listener may notify others (or this block) while we walk.
    for (size_t index = 0; index < m_Listeners.size(); ++index)
        m_Listeners[index]->OnInput(*this, restoring);
}

CScene* CBlockBase::GetScene() const
{
    return m_Scripts ? m_Scripts->GetScene() : nullptr;
}

bool CBlockBase::StartTree(const uint8_t* tree)
{
    if (!tree)
        return false;
    m_Command = CCommandRegistry::Instance().Create(CommandNodeView(tree), GetScene(), m_Context);
    if (!m_Command)
        return false;
    BeginCommand();
    return true;
}

bool CBlockBase::TakeFinishedCommand()
{
    if (!m_Command || !m_Command->IsFinished())
        return false;
    m_Command.reset();
    return true;
}

void CBlockBase::BeginCommand()
{
    if (m_Scripts)
        m_Scripts->BeginCommand();
}

void CBlockBase::EndCommand()
{
    if (m_Scripts)
        m_Scripts->EndCommand();
}

void CBlockBase::NotifyIfDone()
{
    if (m_Flags & 1)
        NotifyListeners(true);
}

void CBlockBase::FinishAsDone()
{
    m_Flags |= 1;
    NotifyListeners(false);
    EndCommand();
}

namespace
{

bool SameText(std::string_view a, std::string_view b)
{
    return a == b;
}

/// The tree of the first entry for the held item; false when no entry takes it.
bool FindEntry(const ScriptBlockParts& parts, std::string_view item, const uint8_t** tree)
{
    CommandsEntryView entry(parts.FirstEntry);
    for (uint32_t index = 0; index < parts.EntryCount; ++index, entry = entry.GetNext())
    {
        if (entry.GetItem() == item)
        {
            *tree = entry.HasTree() ? entry.GetTree().GetData() : nullptr;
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
    if (m_Executed)
    {
        m_Flags |= 1;
        NotifyListeners(false);
    }
    EndCommand();
}

bool CActionBlock::OnClickCorrect(const CSceneObject& object, std::string_view item)
{
    if (!SameText(object.GetName(), m_ObjectName) || (m_RecordFlags & ActionCorrectTree) == 0 || !IsActive() ||
        item != m_ItemName)
        return false;
    GetSceneScripts()->SetActionBlockActive(this, false);
    Execute();
    return true;
}

bool CActionBlock::OnClickEarly(const CSceneObject& object, std::string_view item)
{
    if (!SameText(object.GetName(), m_ObjectName) || !IsWaitingForConditions() ||
        (m_RecordFlags & ActionIncorrectTree) == 0 || item != m_ItemName)
        return false;
    if (StartTree(m_Parts.Trees[1]))
        CheckCommandFinished();
    return true;
}

bool CActionBlock::OnClickOther(const CSceneObject& object, std::string_view item)
{
    if (m_Parts.EntryCount == 0 || !IsUnblocked() || !SameText(object.GetName(), m_ObjectName) || item == m_ItemName)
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
    if (!SameText(object.GetName(), m_ObjectName) || m_Command || (m_Flags & 3) != 0)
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
    m_Blockers.Clear();
    m_Unblockers.Clear();
    m_Flags &= ~Locked;
    if (!m_Unblockers.IsComplete())
        m_Flags |= Locked;
    GetSceneScripts()->SetSceneBlockActive(this, IsAvailable());
}

void CSceneBlock::OnInput(const CBlockBase& block, bool restoring)
{
    if (restoring)
    {
        m_Blockers.Receive(block.GetGuid());
        m_Unblockers.Receive(block.GetGuid());
        return;
    }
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
    if (!IsAvailable() || m_Command || !SameText(object.GetName(), m_ObjectName))
        return false;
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
    static_assert(sizeof(node) == 300);
    node.Record.Header.ByteSize = sizeof(node);
    node.Record.Header.Kind = static_cast<uint32_t>(CommandKind::Named);
    node.Record.Name = nf::Name("open_scene");
    node.Record.ArgumentCount = 1;
    node.Argument.Key = nf::Name("scene");
    node.Argument.Value = nf::Name(m_Target);
    SetPhase(Opening);
    m_Command = CCommandRegistry::Instance().Create(CommandNodeView(reinterpret_cast<const uint8_t*>(&node)),
                                                    GetScene(), GetContext());
    Advance();
}

void CSceneBlock::Advance()
{
    while (TakeFinishedCommand())
    {
        switch (GetPhase())
        {
        case Preopen:
            EndCommand();
            Open();
            return;
        case Opening:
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

// Group block.

CGroupBlock::CGroupBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context), m_Blockers(m_Parts.Blockers), m_Unblockers(m_Parts.Unblockers)
{
}

void CGroupBlock::OnInput(const CBlockBase& block, bool restoring)
{
    if (restoring)
    {
        m_Blockers.Receive(block.GetGuid());
        m_Unblockers.Receive(block.GetGuid());
        return;
    }
    if (m_Blockers.Receive(block.GetGuid()))
    {
        BlockMembers();
        m_Blockers.Clear();
    }
    if (m_Unblockers.Receive(block.GetGuid()))
    {
        UnblockMembers();
        m_Unblockers.Clear();
    }
}

void CGroupBlock::CollectMembers(const std::vector<CBlockBase*>& blocks, const CBlockGuidIndex& positions)
{
    const GuidRun& members = m_Parts.Members;
    std::vector<uint32_t> found;
    for (uint32_t index = 0; index < members.GetCount(); ++index)
    {
        const std::span<const uint32_t> same = positions.Find(members.Get(index));
        found.insert(found.end(), same.begin(), same.end());
    }
    // Level order; a block listed twice stays twice.
    std::sort(found.begin(), found.end());
    m_Members.reserve(found.size());
    for (const uint32_t position : found)
        m_Members.push_back(blocks[position]);
    if (!m_Unblockers.IsComplete())
        BlockMembers();
}

void CGroupBlock::BlockMembers()
{
    m_Flags |= 1;
    for (size_t index = 0; index < m_Members.size(); ++index)
        m_Members[index]->Block();
}

void CGroupBlock::UnblockMembers()
{
    m_Flags &= ~1;
    for (size_t index = 0; index < m_Members.size(); ++index)
        m_Members[index]->Unblock();
}

// Cycle block.

CCycleBlock::CCycleBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CGroupBlock(record, scripts, context), m_Loopers(m_Parts.Loops)
{
}

void CCycleBlock::Notify()
{
    // A cycle among its own unblockers would notify itself again from inside this call, without end.
    if (m_Notifying)
        return;
    m_Notifying = true;
    NotifyListeners(false);
    m_Notifying = false;
}

void CCycleBlock::Start()
{
    if ((m_Flags & 1) == 0)
        Notify();
}

void CCycleBlock::Reset()
{
    // A member that completes while it is re-armed may complete the loop inputs again: that starts no second reset.
    if (m_Resetting)
        return;
    m_Resetting = true;
    for (size_t index = 0; index < m_Members.size(); ++index)
        m_Members[index]->Reset();
    if ((m_Flags & 1) == 0)
        Notify();
    m_Resetting = false;
}

void CCycleBlock::OnInput(const CBlockBase& block, bool restoring)
{
    if (restoring)
    {
        m_Blockers.Receive(block.GetGuid());
        m_Unblockers.Receive(block.GetGuid());
        m_Loopers.Receive(block.GetGuid());
        return;
    }
    if (m_Blockers.Receive(block.GetGuid()))
    {
        BlockMembers();
        m_Blockers.Clear();
    }
    if (m_Unblockers.Receive(block.GetGuid()))
    {
        UnblockMembers();
        m_Unblockers.Clear();
        Notify();
    }
    if (m_Loopers.Receive(block.GetGuid()) && !m_Resetting)
    {
        Reset();
        m_Loopers.Clear();
    }
}

// Or block.

COrBlock::COrBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : CBlockBase(record, scripts, context)
{
}

void COrBlock::OnInput(const CBlockBase& /*block*/, bool restoring)
{
    m_Flags |= 4;
    if (!restoring)
        TryFire();
}

void COrBlock::Unblock()
{
    m_Flags &= ~2;
    TryFire();
}

void COrBlock::TryFire()
{
    if ((m_Flags & 4) == 0 || (m_Flags & 3) != 0)
        return;
    m_Flags |= 1;
    NotifyListeners(false);
}

void COrBlock::OnLoaded()
{
    NotifyIfDone();
}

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
    return (m_Flags & 3) == 0 && m_Unblockers.IsComplete();
}

void CMinigameBlock::StartMinigame()
{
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
    OnMinigameComplete();
}

void CMinigameBlock::OnInput(const CBlockBase& block, bool restoring)
{
    const bool unblocked = m_Unblockers.Receive(block.GetGuid());
    m_Conditions.Receive(block.GetGuid());
    if (!restoring && unblocked && CanStart())
        StartMinigame();
}

void CMinigameBlock::Block()
{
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

std::unique_ptr<CBlockBase> CreateBlock(const ScriptBlockView& record, CSceneScriptRuntime* scripts,
                                        CGameContext* context)
{
    switch (record.GetKind())
    {
    case ScriptBlockKind::Action:
        return std::make_unique<CActionBlock>(record, scripts, context);
    case ScriptBlockKind::Environment:
        return std::make_unique<CEnvironmentBlock>(record, scripts, context);
    case ScriptBlockKind::AutoAction:
        return std::make_unique<CAutoActionBlock>(record, scripts, context);
    case ScriptBlockKind::Scene:
        return std::make_unique<CSceneBlock>(record, scripts, context);
    case ScriptBlockKind::Minigame:
        return std::make_unique<CMinigameBlock>(record, scripts, context);
    case ScriptBlockKind::SceneEvent:
        return std::make_unique<CSceneEventBlock>(record, scripts, context);
    case ScriptBlockKind::Group:
        return std::make_unique<CGroupBlock>(record, scripts, context);
    case ScriptBlockKind::Cycle:
        return std::make_unique<CCycleBlock>(record, scripts, context);
    case ScriptBlockKind::Or:
        return std::make_unique<COrBlock>(record, scripts, context);
    }
    return nullptr;
}

} // namespace qe
