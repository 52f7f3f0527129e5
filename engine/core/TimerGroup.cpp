/*
 * Forms the tree through which time flows: each group scales or stops the step it gets and hands
 * the result to its timers and child groups. The manager owns the objects, while groups hold plain
 * pointers, so creating and destroying go through it.
 */
#include "engine/core/TimerGroup.h"

#include "engine/core/TimeManager.h"

namespace nf::core
{

CTimerGroup::CTimerGroup(CTimeManager& manager, const TimerGroupName& name) : m_Manager(manager), m_Name(name) {}

void CTimerGroup::SetParent(CTimerGroup* parent)
{
    if (!parent)
        parent = m_Manager.GetRootGroup();
    // A parent that is this group or lies below it would close a loop, so the move is dropped.
    for (const CTimerGroup* ancestor = parent; ancestor; ancestor = ancestor->m_Parent)
    {
        if (ancestor == this)
            return;
    }
    if (m_Parent)
        m_Parent->RemoveChild(this);
    m_Parent = parent;
    m_Parent->AddChild(this);
}

CTimerGroup* CTimerGroup::FindChild(const TimerGroupName& name) const
{
    // Unnamed groups share the empty name, so it identifies none.
    if (name.IsEmpty())
        return nullptr;
    const auto found = std::find_if(m_Children.begin(), m_Children.end(),
                                    [&](const CTimerGroup* child) { return child->m_Name == name; });
    return found != m_Children.end() ? *found : nullptr;
}

int CTimerGroup::GetPauseDepth() const
{
    return GetPauseCount() + (m_Parent ? m_Parent->GetPauseDepth() : 0);
}

void CTimerGroup::Advance(int32_t delta)
{
    Accumulate(delta);
    // Passes on the scaled increment, not delta: a step of 16 at speed 2 gives 32, and a child at
    // speed 3 adds 96. A paused group passes 0.
    for (CTimer* timer : m_Timers)
        timer->Advance(GetLastIncrement());
    for (CTimerGroup* child : m_Children)
        child->Advance(GetLastIncrement());
}

CTimer* CTimerGroup::CreateTimer()
{
    return m_Manager.CreateTimer(this);
}

CTimerGroup* CTimerGroup::CreateGroup(const TimerGroupName& name)
{
    return m_Manager.CreateGroup(name, this);
}

CTimerGroup* CTimerGroup::Clone(CTimerGroup* parent) const
{
    // The copy joins the tree only when it is complete: under a part of this group it would be copied again and again.
    CTimerGroup* clone = m_Manager.CreateDetachedGroup({});
    // The name is not copied, so a lookup by name still finds the original.
    static_cast<CTimeAccumulator&>(*clone) = *this;
    for (const CTimer* timer : m_Timers)
        timer->Clone(clone);
    for (const CTimerGroup* child : m_Children)
        child->Clone(clone);
    // The root has no parent, so its copy goes below the root itself.
    clone->SetParent(parent ? parent : m_Parent);
    return clone;
}

void CTimerGroup::Destroy()
{
    // Unless this is the root, the object is gone after the call.
    m_Manager.DestroyGroup(this);
}

} // namespace nf::core
