#pragma once

#include "sound/SoundType.h"

namespace nf::sound
{

class CAudioManager;

/// One playing instance of a sound type, on a channel of the pool.
class CSound : public CBaseSound
{
public:
    /// Copies the type's settings. The type, and the manager whose volumes apply, outlive the sound.
    CSound(CSoundType& type, const CAudioManager& manager) : CBaseSound(type), m_Type(type), m_Manager(manager) {}
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    ~CSound() override;

    /// Plays from the beginning; false when no channel can be had.
    bool Start(float pan = kKeepValue, float volume = kKeepValue, int32_t priority = kKeepValue,
               int32_t repeat = kKeepValue, float speed = kKeepValue);
    /// Once per frame: repeats or stops at the end of a play, and advances the timed changes.
    void Update();

    /// Pauses are counted. They hold the volume and pan changes, but not a timed stop.
    void Pause();
    /// Stops the sound instead when the type's limits allow no start.
    void Resume();
    bool IsPaused() const { return m_PauseCount != 0; }

    /// Marks the sound as stopped, now or when the time has passed; it is heard until it is destroyed.
    void Stop(float fadeMs = 0);
    bool IsStopped() const { return m_Stopped; }

    void ChangeVolume(float delta, float durationMs = 0, float delayMs = 0) override;
    void SetPriority(int32_t priority) override;
    void SetRepeat(int32_t repeat) override;

    /// The volume in whole percent after attenuation, group volume and master volume.
    int32_t GetGain() const;
    void UpdateGain();

    /// Milliseconds into the file.
    double GetPosition() const;
    void Seek(float seconds);

    const CSoundType& GetType() const { return m_Type; }

private:
    void CheckFinished();
    void OnPlayEnd();
    void SetAudible(bool audible);
    void ReleaseChannel();

    CSoundType& m_Type;
    const CAudioManager& m_Manager;
    COpenALChannel* m_Channel = nullptr;
    int32_t m_PauseCount = 0;
    bool m_Audible = false; ///< Whether the type counts this sound as playing.
    bool m_Stopped = false;
    std::optional<CTimedChange> m_TimedStop;
};

} // namespace nf::sound
