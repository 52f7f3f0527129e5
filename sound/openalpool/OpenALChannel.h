#pragma once

#include "engine/core/CriticalSection.h"
#include "sound/openalpool/OggVorbisStream.h"

#include <AL/al.h>

#include <array>

namespace nf::sound
{

/// One voice: an OpenAL source that plays a file through a ring of buffers, decoding as it goes.
///
/// Every public operation takes the channel's lock. Without a device the channel has no source and makes no OpenAL
/// call: it keeps its state, plays nothing and reports no end, and the next device takes it up where it would be.
class COpenALChannel
{
public:
    static constexpr size_t kBufferCount = 4;
    static constexpr size_t kBufferBytes = 8192;

    COpenALChannel() { CreateSource(); }
    COpenALChannel(const COpenALChannel&) = delete;
    COpenALChannel& operator=(const COpenALChannel&) = delete;
    ~COpenALChannel() { DeleteSource(); }

    /// Makes the channel busy; false without a device and for a file that cannot be decoded.
    bool Open(std::string_view file);
    void Close();
    /// Whether the channel is busy.
    bool HasStream() const;

    void SetLooping(bool looping);
    /// From 0 to 1.
    void SetGain(float gain);

    /// Starts a stopped channel where its decoder stands. It stays stopped when there is nothing to play.
    void Play();
    void Pause();
    void Resume();
    void Stop();
    /// A time outside the stream restarts it. A paused channel stays paused; any other plays.
    void Seek(double seconds);

    /// Replaces the buffers that have been played.
    void Refill();
    /// Stops a channel that has played the last of its stream.
    void UpdateEndState();
    bool IsStopped() const;

    /// In seconds; it keeps growing from one round of a loop to the next. 0 without a device.
    double GetPosition() const;
    double GetDuration() const;

private:
    friend class COpenALPool;

    enum class State
    {
        Playing,
        Paused,
        Stopped,
    };

    /// Where a channel that is not stopped stands while it has no device: so far into its stream at that tick count,
    /// and further by the time that passes while it plays.
    struct Interruption
    {
        double Seconds;
        uint32_t TickCount;
    };

    // The two halves of a device change, between which the pool holds the lock.
    void Suspend();
    void Restore();
    /// Where the stream of a channel without a device stands now.
    double GetInterruptedSeconds() const;

    void CreateSource();
    void DeleteSource();
    ALint GetSourceValue(ALenum name) const;

    void Start(State state);
    void StartAt(double seconds, State state);
    size_t ReadPcm(std::span<uint8_t> destination);
    bool QueueBuffer();
    void FillRing();
    void UnqueueBuffers(size_t count);
    void UnqueuePlayedBuffers();
    void RestartAtNewestBuffer();

    mutable mt::CCriticalSection m_Lock;
    COggVorbisStream m_Stream;
    State m_State = State::Stopped;
    bool m_Looping = false;
    float m_Gain = 1;
    double m_SecondsPlayed = 0;                 ///< Up to the start of the oldest queued buffer.
    std::optional<Interruption> m_Interruption; ///< Exactly while there is no source and the state is not stopped.

    bool m_HasSource = false;
    ALuint m_Source = 0;
    std::array<ALuint, kBufferCount> m_Buffers = {};
    std::array<double, kBufferCount> m_BufferSeconds = {};
    size_t m_OldestQueued = 0;
    size_t m_QueuedCount = 0;
};

} // namespace nf::sound
