#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Timer.h"

#include <set>

namespace nf::core
{

class CTimeManager;

using TimerGroupName = FixedString<char, 24>;

/// A node of the time system's tree; its pause and its speed apply to every timer and group below it.
class CTimerGroup : public CTimeAccumulator
{
public:
    CTimerGroup(const CTimerGroup&) = delete;
    CTimerGroup& operator=(const CTimerGroup&) = delete;

    const TimerGroupName& GetName() const { return m_Name; }
    CTimeManager& GetManager() const { return m_Manager; }

    /// Null for the root.
    CTimerGroup* GetParent() const { return m_Parent; }

    /// Moves the group; null is the root. A move below itself is ignored.
    void SetParent(CTimerGroup* parent);

    /// The direct child of that name; null when there is none or the name is empty.
    CTimerGroup* FindChild(const TimerGroupName& name) const;

    /// The pauses of this group and of all its ancestors together.
    int GetPauseDepth() const;

    /// Advances this group, then everything below it by what that added.
    void Advance(int32_t delta);

    CTimer* CreateTimer();
    CTimerGroup* CreateGroup(const TimerGroupName& name);

    /// An unnamed deep copy under `parent` or, for null, under this group's parent.
    CTimerGroup* Clone(CTimerGroup* parent = nullptr) const;

    /// Destroys the group with everything below it.
    void Destroy();

private:
    friend class CTimeManager;
    friend class CTimer;

    CTimerGroup(CTimeManager& manager, const TimerGroupName& name);

    void AddTimer(CTimer* timer) { m_Timers.insert(timer); }
    void RemoveTimer(CTimer* timer) { m_Timers.erase(timer); }
    void AddChild(CTimerGroup* child) { m_Children.insert(child); }
    void RemoveChild(CTimerGroup* child) { m_Children.erase(child); }

    CTimeManager& m_Manager;
    TimerGroupName m_Name;
    CTimerGroup* m_Parent = nullptr;
    std::set<CTimerGroup*> m_Children;
    std::set<CTimer*> m_Timers;
};

} // namespace nf::core
