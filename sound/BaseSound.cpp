/*
 * Holds the volume, pan, priority and repeat values of a sound, and lets volume and pan move over
 * time. A change without duration or delay takes effect at once; any other is queued as a
 * difference, which StepTimedChanges feeds back through the same setters step by step.
 */
#include "sound/BaseSound.h"

namespace nf::sound
{

namespace
{

bool IsImmediate(float durationMs, float delayMs)
{
    return durationMs == 0 && delayMs == 0;
}

} // namespace

// Queued changes do not replace each other; those that overlap add up.
void CBaseSound::ChangeVolume(float delta, float durationMs, float delayMs)
{
    if (IsImmediate(durationMs, delayMs))
        m_Volume = ClampVolume(m_Volume + delta);
    else
        m_VolumeChanges.emplace_back(*m_ClockGroup, delta, durationMs, delayMs);
}

void CBaseSound::SetVolume(float volume, float durationMs, float delayMs)
{
    // Pending changes would push the volume past the new target, so they go first. From 80 to 30
    // the queued difference is -50.
    m_VolumeChanges.clear();
    ChangeVolume(ClampVolume(volume) - m_Volume, durationMs, delayMs);
}

void CBaseSound::SetPriority(int32_t priority)
{
    if (priority != kKeepValue)
        m_Priority = std::max(priority, 0);
}

void CBaseSound::SetRepeat(int32_t repeat)
{
    if (repeat != kKeepValue)
        m_Repeat = std::max(repeat, kRepeatForever);
}

void CBaseSound::SetPan(float pan, float durationMs, float delayMs)
{
    if (pan == kKeepValue)
        return;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // The immediate path must leave m_PanChange alone, because StepTimedChanges comes through here
    // and still reads that change afterwards.
    if (IsImmediate(durationMs, delayMs))
        m_Pan = pan;
    else
        m_PanChange.emplace(*m_ClockGroup, pan - m_Pan, durationMs, delayMs);
}

void CBaseSound::SetVolumeDirect(float volume)
{
    if (volume != kKeepValue)
        m_Volume = ClampVolume(volume);
}

void CBaseSound::StepTimedChanges()
{
    // This call has to take the immediate path: queuing a change here would grow the vector under
    // the loop. Finished changes are erased only afterwards, so their last step still counts.
    for (CTimedChange& change : m_VolumeChanges)
        ChangeVolume(change.Step());
    std::erase_if(m_VolumeChanges, [](const CTimedChange& change) { return change.IsDone(); });

    if (m_PanChange)
    {
        SetPan(std::clamp(m_Pan + m_PanChange->Step(), -1.0f, 1.0f));
        if (m_PanChange->IsDone())
            m_PanChange.reset();
    }
}

void CBaseSound::PauseTimedChanges(bool pause)
{
    // Reaches only the changes pending now; one queued later is not paused by this call.
    for (CTimedChange& change : m_VolumeChanges)
        change.Pause(pause);
    if (m_PanChange)
        m_PanChange->Pause(pause);
}

} // namespace nf::sound
