/*
 * Carries out what the kinds of script block have in common: recording inputs, running a command
 * tree, telling listeners and keeping the flags byte. StartTree makes a command and counts it with
 * the scene's scripts; once TakeFinishedCommand has deleted it, FinishAsDone marks the block,
 * tells the listeners and ends the count. The guid index is filled by Add, put in order by Seal
 * and only then searched by Find. CreateBlock turns a record into the block class of its kind.
 */
#include "quest/ScriptBlocks.h"

#include "quest/BinaryStream.h"
#include "quest/CommandRegistry.h"
#include "quest/QuestScripts.h"

#include <algorithm>
#include <bit>

namespace qe
{

bool CBlockInputs::Receive(uint64_t guid)
{
    if (!Contains(guid))
        return false;
    // IsComplete compares counts alone, so a guid that comes twice must be stored once. With A and
    // B expected, a second A would otherwise pass for B.
    const auto place = std::lower_bound(m_Received.begin(), m_Received.end(), guid);
    if (place == m_Received.end() || *place != guid)
        m_Received.insert(place, guid);
    return IsComplete();
}

CBlockBase::CBlockBase(const ScriptBlockView& record, CSceneScriptRuntime* scripts, CGameContext* context)
    : m_Record(record), m_Parts(record.GetParts()), m_Guid(record.GetGuid()), m_Scripts(scripts), m_Context(context)
{
}

CBlockBase::~CBlockBase() = default;

void CBlockBase::SaveState(CBinaryWriter& writer) const
{
    writer.WriteByte(m_Flags);
}

bool CBlockBase::LoadState(CBinaryReader& reader)
{
    // Read into a local first: after a failed read the old flags stay and OnLoaded is not called.
    const uint8_t flags = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_Flags = flags;
    OnLoaded();
    return true;
}

void CBlockGuidIndex::Seal()
{
    // Entries compare by guid, then position, so equal guids become neighbours with ascending
    // positions, and repeated pairs can be dropped by unique.
    std::sort(m_Entries.begin(), m_Entries.end());
    m_Entries.erase(std::unique(m_Entries.begin(), m_Entries.end()), m_Entries.end());
    m_Guids.clear();
    m_Positions.clear();
    m_Guids.reserve(m_Entries.size());
    m_Positions.reserve(m_Entries.size());
    size_t runCount = 0;
    for (const Entry& entry : m_Entries)
    {
        runCount += m_Guids.empty() || m_Guids.back() != entry.Guid;
        m_Guids.push_back(entry.Guid);
        m_Positions.push_back(entry.Position);
    }
    m_Entries = {};

    // At least twice as many slots as distinct guids, so a probe that finds no match still ends at
    // a free slot. Three guids ask for 6 slots and get 8; none get 2 free ones. The power of two
    // lets the mask replace a modulo.
    m_Runs.assign(std::bit_ceil(std::max<size_t>(runCount * 2, 2)), Run{});
    const size_t mask = m_Runs.size() - 1;
    for (size_t first = 0; first < m_Guids.size();)
    {
        size_t last = first + 1;
        while (last < m_Guids.size() && m_Guids[last] == m_Guids[first])
            ++last;
        size_t slot = GetRunSlot(m_Guids[first]) & mask;
        while (m_Runs[slot].Count != 0)
            slot = (slot + 1) & mask;
        m_Runs[slot] = {m_Guids[first], static_cast<uint32_t>(first), static_cast<uint32_t>(last - first)};
        first = last;
    }
}

size_t CBlockGuidIndex::GetRunSlot(uint64_t guid)
{
    // Guids are read from texts six bits a character, so their low bits are far from evenly spread.
    return static_cast<size_t>((guid * 0x9E3779B97F4A7C15u) >> 32);
}

std::span<const uint32_t> CBlockGuidIndex::Find(uint64_t guid) const
{
    // Before Seal there is no table, and the mask taken from a size of 0 would have all bits set.
    if (m_Runs.empty())
        return {};
    const size_t mask = m_Runs.size() - 1;
    for (size_t slot = GetRunSlot(guid) & mask; m_Runs[slot].Count != 0; slot = (slot + 1) & mask)
    {
        if (m_Runs[slot].Guid == guid)
            return std::span(m_Positions).subspan(m_Runs[slot].First, m_Runs[slot].Count);
    }
    return {};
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
    // Counted only once the command exists. A failed creation leaves m_Command null and the count
    // untouched, so the caller has nothing to end.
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
    // The order matters: listeners that look at this block already find it done, and a tree that
    // one of them starts is counted before this one's count ends, so the scripts do not seem idle
    // in between.
    m_Flags |= 1;
    NotifyListeners(false);
    EndCommand();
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
    // Reached for a kind that the switch does not list; the caller gets null instead of a block.
    return nullptr;
}

} // namespace qe
