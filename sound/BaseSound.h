#pragma once

#include "engine/core/FixedString.h"
#include "sound/SoundValues.h"
#include "sound/TimedChange.h"

#include <optional>
#include <vector>

namespace nf::sound
{

/// The settings that a sound type and a playing sound have in common, with the changes to them that are under way.
///
/// A change with neither duration nor delay takes effect at once. Pan and speed are accepted but not heard.
class CBaseSound
{
public:
    /// Timed changes run on clocks of the group.
    explicit CBaseSound(core::CTimerGroup& clockGroup) : m_ClockGroup(&clockGroup) {}
    CBaseSound(const CBaseSound&) = default;
    CBaseSound& operator=(const CBaseSound&) = default;
    virtual ~CBaseSound() = default;

    /// Timed changes add up.
    virtual void ChangeVolume(float delta, float durationMs = 0, float delayMs = 0);
    /// Drops the volume changes under way and ramps from the present volume.
    virtual void SetVolume(float volume, float durationMs = 0, float delayMs = 0);

    // These take kKeepValue, and clamp any other value.
    virtual void SetPriority(int32_t priority);
    /// The number of plays; a negative one is kRepeatForever.
    virtual void SetRepeat(int32_t repeat);
    virtual void SetPan(float pan, float durationMs = 0, float delayMs = 0);
    virtual void SetSpeed(float /*speed*/) {}
    /// Stores the volume and does nothing else.
    void SetVolumeDirect(float volume);

    void SetGroup(const Name& group) { m_Group = group; }

    float GetVolume() const { return m_Volume; }
    float GetPan() const { return m_Pan; }
    int32_t GetPriority() const { return m_Priority; }
    int32_t GetRepeat() const { return m_Repeat; }
    float GetSpeed() const { return 1; }
    const Name& GetGroup() const { return m_Group; }

protected:
    core::CTimerGroup& GetClockGroup() const { return *m_ClockGroup; }

    /// Applies what has fallen due of the volume and pan changes.
    void StepTimedChanges();
    void PauseTimedChanges(bool pause);

private:
    core::CTimerGroup* m_ClockGroup;
    int32_t m_Priority = 0;
    int32_t m_Repeat = 1;
    float m_Volume = kFullVolume;
    float m_Pan = 0;
    std::vector<CTimedChange> m_VolumeChanges;
    std::optional<CTimedChange> m_PanChange;
    Name m_Group;
};

} // namespace nf::sound
