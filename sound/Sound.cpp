/*
 * Plays one sound on a channel borrowed from the pool and keeps its type's count of audible sounds
 * in step. Start takes the channel; Update then polls it and either begins the next play or marks
 * the sound as stopped. The channel goes back on a restart or on destruction. The type's limits
 * are tested here only when a paused sound resumes.
 */
#include "sound/Sound.h"

#include "engine/core/Geometry.h"
#include "sound/AudioManager.h"
#include "sound/openalpool/OpenALPool.h"

#include <cmath>
#include <utility>

namespace nf::sound
{

CSound::~CSound()
{
    ReleaseChannel();
}

bool CSound::Start(float pan, float volume, int32_t priority, int32_t repeat, float speed)
{
    // Overwriting m_Channel without this would lose the old channel to the pool.
    ReleaseChannel();
    m_Channel = m_Type.AcquireChannel();
    if (!m_Channel)
        return false;

    SetPan(pan);
    SetVolumeDirect(volume);
    SetPriority(priority);
    SetRepeat(repeat);
    SetSpeed(speed);
    UpdateGain();

    m_PauseCount = 0;
    SetAudible(true);
    m_Channel->Play();
    return true;
}

void CSound::Update()
{
    CheckFinished();
    StepTimedChanges();
    if (m_TimedStop)
    {
        m_TimedStop->Step();
        if (m_TimedStop->IsDone())
            Stop();
    }
}

void CSound::Pause()
{
    if (!m_Channel)
        return;
    SetAudible(false);
    PauseTimedChanges(true);
    if (++m_PauseCount == 1)
        m_Channel->Pause();
}

void CSound::Resume()
{
    if (!m_Channel || !IsPaused() || m_Stopped)
        return;
    // A paused sound is off the type's count, so others may have taken its place: with a limit of
    // 2 and two others playing, this one stops here.
    if (!m_Type.CanStart())
    {
        Stop();
        return;
    }

    PauseTimedChanges(false);
    if (--m_PauseCount == 0)
    {
        SetAudible(true);
        m_Channel->Resume();
    }
}

void CSound::Stop(float fadeMs)
{
    if (fadeMs > 0)
    {
        // The amount is 0 because only IsDone matters: the volume does not ramp, and a later call
        // replaces the waiting stop.
        m_TimedStop.emplace(GetClockGroup(), 0, fadeMs, 0);
        return;
    }
    SetAudible(false);
    m_Stopped = true;
    SetRepeat(0);
}

void CSound::ChangeVolume(float delta, float durationMs, float delayMs)
{
    CBaseSound::ChangeVolume(delta, durationMs, delayMs);
    UpdateGain();
}

void CSound::SetPriority(int32_t priority)
{
    CBaseSound::SetPriority(priority);
    UpdateGain();
}

void CSound::SetRepeat(int32_t repeat)
{
    // An endless sound loops inside its channel, without a gap; any other is started anew for each play.
    CBaseSound::SetRepeat(repeat);
    if (m_Channel)
        m_Channel->SetLooping(GetRepeat() == kRepeatForever);
}

int32_t CSound::GetGain() const
{
    // With volume 80, attenuation -25, group volume 50 and master volume 50 the gain goes 80, 60,
    // 30, 15.
    float gain = GetVolume() + m_Manager.GetAttenuation(GetPriority()) * GetVolume() / kFullVolume;
    gain = m_Manager.GetGroupVolume(GetGroup()) / kFullVolume * gain;
    gain = m_Manager.GetMasterVolume() / kFullVolume * gain;
    return Truncate(ClampVolume(gain));
}

void CSound::UpdateGain()
{
    if (m_Channel)
        m_Channel->SetGain(static_cast<float>(GetGain()) / kFullVolume);
}

double CSound::GetPosition() const
{
    if (!m_Channel)
        return 0;
    const double position = m_Channel->GetPosition() * 1000;
    const double duration = m_Type.GetDuration();
    // A position of 9500 in a file of 4000 gives 1500; with an unknown duration it is returned
    // unwrapped.
    return duration > 0 && position > duration ? std::fmod(position, duration) : position;
}

void CSound::Seek(float seconds)
{
    if (!m_Channel)
        return;
    m_Channel->Seek(seconds);
    if (IsPaused()) // A channel that had ended before the pause knows nothing of it.
        m_Channel->Pause();
}

void CSound::CheckFinished()
{
    if (!m_Channel)
    {
        Stop();
        return;
    }
    m_Channel->UpdateEndState();
    if (!IsPaused() && m_Channel->IsStopped())
        OnPlayEnd();
}

void CSound::OnPlayEnd()
{
    // The channel of an endless sound stops only when it cannot go on: its file is empty.
    if (m_Stopped || GetRepeat() <= 1)
    {
        Stop();
        return;
    }
    // Three plays count down 3, 2, 1, and the end of the last stops the sound. If Start finds no
    // channel, the next Update stops it through CheckFinished.
    SetRepeat(GetRepeat() - 1);
    Start();
}

void CSound::SetAudible(bool audible)
{
    // Only a real change reaches the type, so nested pauses or repeated stops lower its count
    // once.
    if (std::exchange(m_Audible, audible) == audible)
        return;
    if (audible)
        m_Type.OnStart();
    else
        m_Type.OnStop();
}

void CSound::ReleaseChannel()
{
    SetAudible(false);
    if (m_Channel)
        COpenALPool::Instance()->Release(std::exchange(m_Channel, nullptr));
}

} // namespace nf::sound
