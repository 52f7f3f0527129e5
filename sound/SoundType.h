#pragma once

#include "sound/BaseSound.h"

#include <string>

namespace nf::sound
{

class COpenALChannel;

/// A declared sound: its file, the settings that its sounds start with, and the limits on starting them.
class CSoundType : public CBaseSound
{
public:
    explicit CSoundType(core::CTimerGroup& clockGroup) : CBaseSound(clockGroup), m_Clock(clockGroup.CreateTimer()) {}

    /// False when the file does not exist. Every file is read when a sound starts, so `loadOnDemand` changes nothing.
    bool SetFile(std::string_view file, int32_t maxConcurrent, bool loadOnDemand);
    /// The least time between two starts, or kNoLimit.
    void SetPlayDelay(float delayMs) { m_PlayDelayMs = delayMs; }

    /// Whether the limits allow one more sound to start or resume now.
    bool CanStart() const;
    /// A channel of the pool with the file open, or null.
    COpenALChannel* AcquireChannel();

    /// A sound of this type became audible, by starting or resuming.
    void OnStart();
    /// It was paused or stopped.
    void OnStop();

    /// In milliseconds; kUnknownDuration until a channel was acquired.
    double GetDuration() const { return m_DurationMs; }
    int32_t GetMaxConcurrent() const { return m_MaxConcurrent; }

private:
    std::string m_File;
    double m_DurationMs = kUnknownDuration;
    int32_t m_PlayingCount = 0;
    int32_t m_MaxConcurrent = kNoLimit;
    int32_t m_LastStartMs = 0;
    float m_PlayDelayMs = kNoLimit;
    core::TimerPtr m_Clock;
};

} // namespace nf::sound
