#pragma once

#include "engine/core/Event.h"
#include "engine/core/Thread.h"
#include "sound/openalpool/OpenALChannel.h"

namespace nf::sound
{

/// The fixed set of channels, and the streaming thread that keeps them fed.
///
/// Locks are taken in this order: the pool's, then the channels' by ascending index. The main thread takes only
/// channel locks.
class COpenALPool
{
public:
    static constexpr int kChannelCount = 64;
    static constexpr uint32_t kRefillPeriodMs = 20;

    /// Does nothing when the pool exists.
    static void Create(bool startStreaming = true);
    /// Null while there is no pool.
    static COpenALPool* Instance() { return s_Instance; }
    static void Destroy();

    /// A channel with the file open, the caller's until Release. Null without a device, when every channel is busy, and
    /// for a file that cannot be decoded. Main thread only.
    COpenALChannel* Acquire(std::string_view file);
    void Release(COpenALChannel* channel) { channel->Close(); }
    int CountBusy() const;

    /// One streaming step: refills every channel.
    void UpdateAll();

    /// Takes every lock and lets go of the device, so that it can be replaced.
    void SuspendAll();
    /// Carries on with the new device and releases the locks. Without one, the channels wait for the next device.
    void RestoreAll();

    /// Joins the streaming thread and lets go of the device for good.
    void Shutdown();

private:
    COpenALPool() = default;
    ~COpenALPool() { Shutdown(); }

    void SoundStreamProc();

    static inline COpenALPool* s_Instance = nullptr;

    std::array<COpenALChannel, kChannelCount> m_Channels;
    mt::CCriticalSection m_Lock;
    mt::CEvent m_StopStreaming;
    mt::CThread m_StreamingThread;
};

} // namespace nf::sound
