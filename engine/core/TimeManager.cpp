#include "engine/core/TimeManager.h"

#include "engine/core/Geometry.h"

namespace nf::core
{

int32_t g_FrameStamp = 0;

CTimeManager& CTimeManager::Instance()
{
    static auto* manager = new CTimeManager(platform::GetProcessClock());
    return *manager;
}

CTimeManager::CTimeManager(const platform::CClock& clock) : m_Source(clock)
{
    m_Source.Init();
    m_Root = CreateDetachedGroup({});
    SetNow(static_cast<int64_t>(m_Source.Now()));
}

void CTimeManager::Update()
{
    // The step comes from a time that is not limited to 32 bits: one that stood still at its limit would stop every
    // clock of a game left running for 24.8 days.
    const float now = m_Source.Now() - m_Offset;
    const int32_t delta = Truncate(now - static_cast<float>(m_Now));
    SetNow(static_cast<int64_t>(now));
    g_FrameStamp = m_CurrentTime;
    m_Root->Advance(delta);
}

void CTimeManager::UpdateBy(int32_t step)
{
    SetNow(m_Now + step);
    m_Offset = m_Source.Now() - static_cast<float>(m_Now);
    g_FrameStamp = m_CurrentTime;
    m_Root->Advance(step);
}

void CTimeManager::SetNow(int64_t now)
{
    m_Now = now;
    // Past its limit it starts again from 0, so that -1 still means "no time" to its users. (In the first 20 ms it
    // is below 0.)
    constexpr int64_t kPeriod = int64_t{INT32_MAX} + 1;
    m_CurrentTime = now >= 0 ? static_cast<int32_t>(now % kPeriod) : Truncate(static_cast<double>(now));
}

void CTimeManager::Pause(bool pause)
{
    const bool wasPaused = m_Root->IsPaused();
    m_Root->Pause(pause);
    if (wasPaused && !m_Root->IsPaused())
        m_Offset = m_Source.Now() - static_cast<float>(m_Now);
}

CTimerGroup* CTimeManager::FindGroup(const TimerGroupName& name) const
{
    const auto found = m_GroupsByName.find(name);
    return found != m_GroupsByName.end() ? found->second : nullptr;
}

CTimer* CTimeManager::CreateTimer(CTimerGroup* group)
{
    std::unique_ptr<CTimer> owner(new CTimer(group ? group : m_Root));
    CTimer* timer = owner.get();
    m_Timers.emplace(timer, std::move(owner));
    timer->GetGroup()->AddTimer(timer);
    return timer;
}

CTimerGroup* CTimeManager::CreateGroup(const TimerGroupName& name, CTimerGroup* parent)
{
    CTimerGroup* group = CreateDetachedGroup(name);
    group->SetParent(parent);
    if (!name.IsEmpty())
        m_GroupsByName[name] = group;
    return group;
}

CTimerGroup* CTimeManager::CreateDetachedGroup(const TimerGroupName& name)
{
    std::unique_ptr<CTimerGroup> owner(new CTimerGroup(*this, name));
    CTimerGroup* group = owner.get();
    m_Groups.emplace(group, std::move(owner));
    return group;
}

void CTimeManager::DestroyTimer(CTimer* timer)
{
    if (!m_Timers.contains(timer))
        return;
    timer->GetGroup()->RemoveTimer(timer);
    m_Timers.erase(timer);
}

void CTimeManager::DestroyGroup(CTimerGroup* group)
{
    if (group == m_Root || !m_Groups.contains(group))
        return;
    // The name may belong to a newer group by now, which stays found.
    const auto named = m_GroupsByName.find(group->GetName());
    if (named != m_GroupsByName.end() && named->second == group)
        m_GroupsByName.erase(named);
    group->GetParent()->RemoveChild(group);
    while (!group->m_Timers.empty())
        DestroyTimer(*group->m_Timers.begin());
    while (!group->m_Children.empty())
        DestroyGroup(*group->m_Children.begin());
    m_Groups.erase(group);
}

} // namespace nf::core
