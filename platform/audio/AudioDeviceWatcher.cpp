#include "platform/audio/AudioDeviceWatcher.h"

#include "platform/system/Threads.h"

#include <AL/alc.h>

#include <cassert>

namespace nf::platform
{

std::string QueryDefaultOutputDevice()
{
    // The default is taken from a cached list, which only asking for the whole list refreshes.
    alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
    const char* specifier = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER);
    return specifier ? specifier : "";
}

CAudioDeviceWatcher::CAudioDeviceWatcher(CAudioDeviceListener& listener, DeviceQuery query)
    : m_Listener(listener), m_Query(std::move(query)), m_DefaultDevice(m_Query())
{
}

CAudioDeviceWatcher::~CAudioDeviceWatcher()
{
    {
        const std::lock_guard lock(m_StopLock);
        m_StopRequested = true;
    }
    m_StopChanged.notify_one();
    if (m_Thread.joinable())
        m_Thread.join();
}

void CAudioDeviceWatcher::Start(std::chrono::milliseconds period)
{
    assert(!m_Thread.joinable());
    m_Thread = StartThread([this, period] {
        while (!WaitForStop(period))
            Poll();
    });
}

void CAudioDeviceWatcher::Poll()
{
    if (std::string device = m_Query(); device != m_DefaultDevice)
    {
        m_DefaultDevice = std::move(device);
        m_Listener.OnDefaultDeviceChanged(AudioFlow::Render, m_DefaultDevice);
    }

    // Asked second: a listener that has just moved to the new default has no lost device any more.
    if (m_Listener.IsOpenDeviceLost())
        m_Listener.OnOpenDeviceLost();
}

bool CAudioDeviceWatcher::WaitForStop(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_StopLock);
    return m_StopChanged.wait_for(lock, timeout, [this] { return m_StopRequested; });
}

} // namespace nf::platform
