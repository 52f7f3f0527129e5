/*
 * Keeps a fixed set of channels, hands out a free one per sound and refills them all periodically
 * on a streaming thread. A channel counts as busy as long as it has an open stream. The pool's
 * lock keeps refills and device changes apart: a change holds it from SuspendAll until RestoreAll.
 */
#include "sound/openalpool/OpenALPool.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "sound/openalpool/OpenALDevice.h"

#include <functional>
#include <utility>

namespace nf::sound
{

void COpenALPool::Create(bool startStreaming)
{
    if (s_Instance)
        return;
    s_Instance = new COpenALPool;
    // If the thread does not start, the pool still exists, but nothing here calls UpdateAll.
    if (startStreaming && !s_Instance->m_StreamingThread.Start([pool = s_Instance] { pool->SoundStreamProc(); }))
        core::LogError("sound", "Cannot start the streaming thread");
}

void COpenALPool::Destroy()
{
    // The instance pointer is null before the destructor begins. Without a pool this deletes null,
    // which does nothing.
    delete std::exchange(s_Instance, nullptr);
}

COpenALChannel* COpenALPool::Acquire(std::string_view file)
{
    for (COpenALChannel& channel : m_Channels)
    {
        // The first free channel decides: if it cannot open the file, no other is tried.
        if (!channel.HasStream())
            return channel.Open(file) ? &channel : nullptr;
    }
    core::ShowMessageBoxFormat("Error", "Total number of concurrently playing sounds exceeded allowed maximum (%i).",
                               kChannelCount);
    return nullptr;
}

int COpenALPool::CountBusy() const
{
    return static_cast<int>(
        std::count_if(m_Channels.begin(), m_Channels.end(), std::mem_fn(&COpenALChannel::HasStream)));
}

void COpenALPool::UpdateAll()
{
    const mt::CScopedLock lock(m_Lock);

    // An unplugged device reports every buffer as played at once: the streams would race ahead until it is replaced.
    if (IsOpenALDeviceLost())
        return;
    for (COpenALChannel& channel : m_Channels)
        channel.Refill();
}

void COpenALPool::SuspendAll()
{
    // Entered by hand, because the locks must outlast this function. The pool's comes first, then
    // the channels' in array order.
    m_Lock.Enter();
    for (COpenALChannel& channel : m_Channels)
    {
        channel.m_Lock.Enter();
        channel.Suspend();
    }
}

void COpenALPool::RestoreAll()
{
    for (COpenALChannel& channel : m_Channels)
    {
        // Restored before its lock is released, so other threads never see a channel halfway
        // through the change.
        channel.Restore();
        channel.m_Lock.Leave();
    }
    m_Lock.Leave();
}

void COpenALPool::Shutdown()
{
    // Without the event the thread would go on refilling and Join would not return. The sources
    // are deleted only after it has ended.
    m_StopStreaming.Set();
    m_StreamingThread.Join();
    for (COpenALChannel& channel : m_Channels)
        channel.DeleteSource();
}

void COpenALPool::SoundStreamProc()
{
    // Refills at once, then after each period that passes without the stop event.
    do
        UpdateAll();
    while (m_StopStreaming.Wait(kRefillPeriodMs) == mt::WaitResult::TimedOut);
}

} // namespace nf::sound
