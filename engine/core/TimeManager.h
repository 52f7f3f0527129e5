#pragma once

#include "engine/core/TimeSource.h"
#include "engine/core/TimerGroup.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace nf::core
{

/// The current time as of the latest `CTimeManager::Update`; it tells one frame from the next.
extern int32_t g_FrameStamp;

/// The time system: owns every timer and timer group and advances them once per frame. Main thread only.
class CTimeManager
{
public:
    static CTimeManager& Instance();

    explicit CTimeManager(const platform::CClock& clock);
    CTimeManager(const CTimeManager&) = delete;
    CTimeManager& operator=(const CTimeManager&) = delete;

    /// Advances the tree by the time since the previous frame.
    void Update();
    /// Advances the tree by exactly `step` ms, whatever the clock says; the next `Update` counts from now.
    void UpdateBy(int32_t step);

    /// Pauses (counted) or resumes the root group. Time that passes between the last frame and resuming is skipped.
    void Pause(bool pause);

    /// Milliseconds as of the latest frame, without the skipped time. After 2^31 ms (24.8 days) it starts again from
    /// 0, while the frames' steps go on.
    int32_t GetTime() const { return m_CurrentTime; }
    /// The latest frame's step; 0 when it was paused.
    int32_t GetFrameDelta() const { return m_Root->GetLastIncrement(); }
    int32_t GetRootTime() const { return m_Root->GetTime(); }
    float GetSourceTime() const { return m_Source.Now(); }

    CTimerGroup* GetRootGroup() const { return m_Root; }

    /// The most recently created group of that name, or null.
    CTimerGroup* FindGroup(const TimerGroupName& name) const;

    /// A null group or parent is the root.
    CTimer* CreateTimer(CTimerGroup* group = nullptr);
    CTimerGroup* CreateGroup(const TimerGroupName& name, CTimerGroup* parent = nullptr);

    /// Ignores a timer it does not know.
    void DestroyTimer(CTimer* timer);

    /// Destroys the group with everything below it. Ignores the root and a group it does not know.
    void DestroyGroup(CTimerGroup* group);

    size_t GetTimerCount() const { return m_Timers.size(); }
    size_t GetGroupCount() const { return m_Groups.size(); }

private:
    friend class CTimerGroup;

    static constexpr float kInitialOffset = 20.0f;

    CTimerGroup* CreateDetachedGroup(const TimerGroupName& name);
    /// The current time from the unlimited one.
    void SetNow(int64_t now);

    CTimeSource m_Source;
    std::unordered_map<const CTimer*, std::unique_ptr<CTimer>> m_Timers;
    std::unordered_map<const CTimerGroup*, std::unique_ptr<CTimerGroup>> m_Groups;
    std::map<TimerGroupName, CTimerGroup*> m_GroupsByName;
    CTimerGroup* m_Root = nullptr;
    int32_t m_CurrentTime = 0;
    int64_t m_Now = 0;               ///< The current time without its limit, from which the steps are taken.
    float m_Offset = kInitialOffset; ///< Source time less current time.
};

} // namespace nf::core
