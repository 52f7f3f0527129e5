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
    m_CurrentTime = Truncate(m_Source.Now());
}

void CTimeManager::Update()
{
    const float now = m_Source.Now() - m_Offset;
    const int32_t delta = Truncate(now - static_cast<float>(m_CurrentTime));
    m_CurrentTime = Truncate(now);
    g_FrameStamp = m_CurrentTime;
    m_Root->Advance(delta);
}

void CTimeManager::UpdateBy(int32_t step)
{
    m_CurrentTime += step;
    m_Offset = m_Source.Now() - static_cast<float>(m_CurrentTime);
    g_FrameStamp = m_CurrentTime;
    m_Root->Advance(step);
}

void CTimeManager::Pause(bool pause)
{
    const bool wasPaused = m_Root->IsPaused();
    m_Root->Pause(pause);
    if (wasPaused && !m_Root->IsPaused())
        m_Offset = m_Source.Now() - static_cast<float>(m_CurrentTime);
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
    m_GroupsByName.erase(group->GetName());
    group->GetParent()->RemoveChild(group);
    while (!group->m_Timers.empty())
        DestroyTimer(*group->m_Timers.begin());
    while (!group->m_Children.empty())
        DestroyGroup(*group->m_Children.begin());
    m_Groups.erase(group);
}

} // namespace nf::core
