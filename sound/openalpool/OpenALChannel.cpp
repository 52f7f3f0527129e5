/*
 * Streams a decoded file through a ring of buffers queued on an OpenAL source. Starting fills the
 * ring, and regular calls of Refill take the played buffers off and queue newly decoded ones,
 * until the decoder has no more and the ring runs empty. The position is the length of the buffers
 * taken off plus the source's offset in those still queued. For a device change the source is
 * deleted and the state is kept with a time and a tick count, from which playback is taken up
 * again. Locked methods call one another, so the lock must be reentrant.
 */
#include "sound/openalpool/OpenALChannel.h"

#include "engine/core/Clock.h"
#include "sound/openalpool/OpenALDevice.h"

#include <cmath>
#include <utility>

namespace nf::sound
{

bool COpenALChannel::Open(std::string_view file)
{
    const mt::CScopedLock lock(m_Lock);
    Close();
    return m_HasSource && m_Stream.Open(file);
}

void COpenALChannel::Close()
{
    const mt::CScopedLock lock(m_Lock);
    Stop();
    m_Stream.Close();
    // Looping does not carry over to the next file, whereas m_Gain does.
    m_Looping = false;
}

bool COpenALChannel::HasStream() const
{
    const mt::CScopedLock lock(m_Lock);
    return m_Stream.IsOpen();
}

void COpenALChannel::SetLooping(bool looping)
{
    const mt::CScopedLock lock(m_Lock);
    m_Looping = looping;
}

void COpenALChannel::SetGain(float gain)
{
    const mt::CScopedLock lock(m_Lock);
    // Kept even without a source, because CreateSource applies it to the next one.
    m_Gain = gain;
    if (m_HasSource)
        NF_AL_CHECKED(alSourcef(m_Source, AL_GAIN, gain));
}

void COpenALChannel::Play()
{
    const mt::CScopedLock lock(m_Lock);
    if (m_State == State::Stopped)
        Start(State::Playing);
}

void COpenALChannel::Pause()
{
    const mt::CScopedLock lock(m_Lock);
    if (m_State != State::Playing)
        return;
    if (m_HasSource)
        NF_AL_CHECKED(alSourcePause(m_Source));
    else
        m_Interruption = Interruption{GetInterruptedSeconds(), core::GetTickCountMs()};
    m_State = State::Paused;
}

void COpenALChannel::Resume()
{
    const mt::CScopedLock lock(m_Lock);
    if (m_State != State::Paused)
        return;
    m_State = State::Playing;
    if (!m_HasSource)
    {
        // Counting starts afresh here, so that the time spent paused is not added to the position.
        m_Interruption->TickCount = core::GetTickCountMs();
        return;
    }

    // A source that ran out before the pause would play its old buffers again; Refill restarts it if more is to come.
    if (GetSourceValue(AL_SOURCE_STATE) != AL_STOPPED)
        NF_AL_CHECKED(alSourcePlay(m_Source));
}

// The decoder is not moved: only the ring and the played time are reset.
void COpenALChannel::Stop()
{
    const mt::CScopedLock lock(m_Lock);
    m_State = State::Stopped;
    m_Interruption.reset();
    m_SecondsPlayed = 0;
    m_OldestQueued = 0;
    m_QueuedCount = 0;
    if (!m_HasSource)
        return;

    // Rewound, not merely stopped: a stopped source counts whatever is queued on it as played.
    NF_AL_CHECKED(alSourceRewind(m_Source));
    // Takes every queued buffer off at once. OpenAL refuses this on a playing or paused source, so
    // the rewind has to come first.
    NF_AL_CHECKED(alSourcei(m_Source, AL_BUFFER, AL_NONE));
}

void COpenALChannel::Seek(double seconds)
{
    const mt::CScopedLock lock(m_Lock);
    // A stopped channel starts to play through this, too.
    const State state = m_State == State::Paused ? State::Paused : State::Playing;
    if (m_HasSource)
    {
        StartAt(seconds, state);
        return;
    }

    // The next device starts there; a time outside the stream restarts it, as it would with a device.
    const bool isInside = seconds >= 0 && seconds < m_Stream.GetDuration();
    m_Interruption = Interruption{isInside ? seconds : 0, core::GetTickCountMs()};
    m_State = state;
}

void COpenALChannel::Refill()
{
    const mt::CScopedLock lock(m_Lock);
    if (m_State != State::Playing || !m_HasSource)
        return;

    // Frees the slots first, for QueueBuffer decodes nothing while the ring is full.
    UnqueuePlayedBuffers();
    while (QueueBuffer())
    {
        // Asked after each buffer, since the source may run dry at any moment.
        if (GetSourceValue(AL_SOURCE_STATE) == AL_STOPPED)
        {
            RestartAtNewestBuffer();
            return;
        }
    }
    // Nothing was left to decode and everything queued has been played.
    if (m_QueuedCount == 0)
        m_State = State::Stopped;
}

void COpenALChannel::UpdateEndState()
{
    const mt::CScopedLock lock(m_Lock);
    // A source also stops when it runs dry in mid-stream, so the decoder must have reached its end
    // as well. A looping channel is left to Refill, which rewinds it.
    if (m_State == State::Playing && m_HasSource && !m_Looping && m_Stream.IsAtEnd() &&
        GetSourceValue(AL_SOURCE_STATE) == AL_STOPPED)
        m_State = State::Stopped;
}

bool COpenALChannel::IsStopped() const
{
    const mt::CScopedLock lock(m_Lock);
    return m_State == State::Stopped;
}

double COpenALChannel::GetPosition() const
{
    const mt::CScopedLock lock(m_Lock);
    if (!m_HasSource)
        return 0;
    ALfloat offset = 0;
    NF_AL_CHECKED(alGetSourcef(m_Source, AL_SEC_OFFSET, &offset));
    // The offset counts from the start of the oldest buffer still queued, including played ones
    // not yet taken off, so no buffer is counted twice.
    return m_SecondsPlayed + offset;
}

double COpenALChannel::GetDuration() const
{
    const mt::CScopedLock lock(m_Lock);
    return m_Stream.GetDuration();
}

void COpenALChannel::Suspend()
{
    // A channel that the last change left without a device stands where it was then.
    if (!m_HasSource)
        return;
    // Both are read before DeleteSource, whose Stop resets them.
    const State state = m_State;
    const double seconds = m_SecondsPlayed;
    DeleteSource();

    // The tick count, because the time system belongs to the main thread.
    if (state == State::Stopped)
        return;
    m_State = state;
    m_Interruption = Interruption{seconds, core::GetTickCountMs()};
}

void COpenALChannel::Restore()
{
    CreateSource();
    // If there is still no device, the interruption stays in place for the next attempt.
    if (!m_HasSource || !m_Interruption)
        return;

    const State state = m_State;
    // Needs both the interruption and the old state, so it comes before they are reset.
    double seconds = GetInterruptedSeconds();
    m_Interruption.reset();
    // This is the final state if the stream would have ended meanwhile or if nothing can be
    // queued.
    m_State = State::Stopped;

    const double duration = m_Stream.GetDuration();
    // A 20 s loop that would stand at 65 s continues at 5 s.
    if (m_Looping && duration > 0)
        seconds = std::fmod(seconds, duration);
    if (seconds < duration)
        StartAt(seconds, state);
}

double COpenALChannel::GetInterruptedSeconds() const
{
    if (m_State != State::Playing)
        return m_Interruption->Seconds;
    // The difference is unsigned and so survives a wrap of the counter: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    return m_Interruption->Seconds + (core::GetTickCountMs() - m_Interruption->TickCount) / 1000.0;
}

// The channel ends up with a source and all its buffers or with neither: when the buffers fail,
// the source is deleted again.
void COpenALChannel::CreateSource()
{
    if (!HasOpenALContext() || !NF_AL_CHECKED(alGenSources(1, &m_Source)))
        return;
    m_HasSource = NF_AL_CHECKED(alGenBuffers(kBufferCount, m_Buffers.data()));
    if (m_HasSource)
        SetGain(m_Gain);
    else
        NF_AL_CHECKED(alDeleteSources(1, &m_Source));
}

void COpenALChannel::DeleteSource()
{
    const mt::CScopedLock lock(m_Lock);
    // Has to run while m_HasSource is still true, because it detaches the buffers, and OpenAL does
    // not delete buffers that are in use.
    Stop();
    // Makes a second call harmless, such as the destructor's after a shutdown of the pool.
    if (!std::exchange(m_HasSource, false))
        return;
    NF_AL_CHECKED(alDeleteSources(1, &m_Source));
    NF_AL_CHECKED(alDeleteBuffers(kBufferCount, m_Buffers.data()));
}

ALint COpenALChannel::GetSourceValue(ALenum name) const
{
    ALint value = 0;
    NF_AL_CHECKED(alGetSourcei(m_Source, name, &value));
    return value;
}

/// Fills the ring from where the decoder stands and enters the state, unless there is nothing to play.
void COpenALChannel::Start(State state)
{
    if (!m_HasSource)
        return;
    UnqueuePlayedBuffers();
    FillRing();
    if (m_QueuedCount == 0)
        return;
    m_State = state;
    // For Paused the ring is filled but the source is not started. Resume finds it in its initial
    // state, not AL_STOPPED, and plays it.
    if (state == State::Playing)
        NF_AL_CHECKED(alSourcePlay(m_Source));
}

void COpenALChannel::StartAt(double seconds, State state)
{
    // Resets m_SecondsPlayed to 0, which is then right for the case where the seek fails and the
    // stream is rewound.
    Stop();
    if (m_Stream.Seek(seconds))
        m_SecondsPlayed = seconds;
    else
        m_Stream.Rewind();
    Start(state);
}

size_t COpenALChannel::ReadPcm(std::span<uint8_t> destination)
{
    const size_t bytes = m_Stream.Read(destination.data(), destination.size());
    // A short last piece is returned as it is, and only the next call rewinds. There is one retry,
    // so a stream that yields nothing cannot loop here forever.
    if (bytes == 0 && m_Looping && m_Stream.Rewind())
        return m_Stream.Read(destination.data(), destination.size());
    return bytes;
}

/// False when the ring is full or nothing more can be queued.
bool COpenALChannel::QueueBuffer()
{
    std::array<uint8_t, kBufferBytes> pcm;
    // The ring is checked before decoding, since PCM read without a free slot would be lost.
    const size_t bytes = m_QueuedCount < kBufferCount ? ReadPcm(pcm) : 0;
    if (bytes == 0)
        return false;
    // With the oldest in slot 3 and two queued, the next slot is (3 + 2) % 4 = 1.
    const size_t slot = (m_OldestQueued + m_QueuedCount) % kBufferCount;
    const ALenum format = m_Stream.IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const int32_t rate = m_Stream.GetRate();
    if (!NF_AL_CHECKED(alBufferData(m_Buffers[slot], format, pcm.data(), static_cast<ALsizei>(bytes), rate)) ||
        !NF_AL_CHECKED(alSourceQueueBuffers(m_Source, 1, &m_Buffers[slot])))
        return false;
    // A full stereo buffer at 44100 Hz holds 2048 frames, about 0.046 s.
    m_BufferSeconds[slot] = static_cast<double>(bytes / m_Stream.GetFrameSize()) / rate;
    ++m_QueuedCount;
    return true;
}

void COpenALChannel::FillRing()
{
    while (QueueBuffer())
        continue;
}

void COpenALChannel::UnqueueBuffers(size_t count)
{
    for (; count > 0 && m_QueuedCount > 0; --count)
    {
        // OpenAL hands buffers back in the order they were queued, so this is the one in slot
        // m_OldestQueued.
        ALuint buffer = 0;
        NF_AL_CHECKED(alSourceUnqueueBuffers(m_Source, 1, &buffer));
        m_SecondsPlayed += m_BufferSeconds[m_OldestQueued];
        m_OldestQueued = (m_OldestQueued + 1) % kBufferCount;
        --m_QueuedCount;
    }
}

void COpenALChannel::UnqueuePlayedBuffers()
{
    UnqueueBuffers(GetSourceValue(AL_BUFFERS_PROCESSED));
}

/// For a source that ran dry: it counts the buffer that came too late as played, too.
void COpenALChannel::RestartAtNewestBuffer()
{
    // Keeps just the newest, which was never heard. At least one is queued, because QueueBuffer
    // has just succeeded.
    UnqueueBuffers(m_QueuedCount - 1);
    // Filled up before the start, so that the source does not run dry again at once.
    FillRing();
    NF_AL_CHECKED(alSourcePlay(m_Source));
}

} // namespace nf::sound
