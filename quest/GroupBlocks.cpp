/*
 * Runs the blocks that gate, repeat or merge other blocks. Group and cycle blocks gather the guids
 * of their inputs in sets; a complete set makes them act on their members and is then cleared so
 * that it can fill again. The or block keeps no set and fires once, on its first input that finds
 * it unblocked. `CollectMembers` has to run before blocking or resetting can reach a member. While
 * restoring, inputs are recorded without these effects.
 */
#include "quest/ScriptBlocks.h"

#include <algorithm>

namespace qe
{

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
    // Blockers come first, so an input that completes both sets leaves the members unblocked.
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

// Members found at positions 7, 2 and 2 are stored as 2, 2, 7, and the block at 2 then gets each
// `Block` and `Unblock` twice.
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
    // The members start out blocked unless the unblocking inputs are already complete.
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
    // Cleared after the notification too, so a listener that completes the loop inputs meanwhile
    // cannot start a nested reset.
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
    // `Receive` stands first so that an input arriving during a reset is still recorded.
    if (m_Loopers.Receive(block.GetGuid()) && !m_Resetting)
    {
        Reset();
        // Clearing after the reset also drops the loop inputs that arrived while it ran.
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

// Bit 4 means an input has come, bit 2 blocked, bit 1 fired. An input while blocked gives 6 and
// waits; `Unblock` makes it 4, which fires and becomes 5, and 5 never passes the test again.
void COrBlock::TryFire()
{
    if ((m_Flags & 4) == 0 || (m_Flags & 3) != 0)
        return;
    // Set before notifying, so an input that comes back during the call does not fire the block
    // twice.
    m_Flags |= 1;
    NotifyListeners(false);
}

void COrBlock::OnLoaded()
{
    NotifyIfDone();
}

} // namespace qe
