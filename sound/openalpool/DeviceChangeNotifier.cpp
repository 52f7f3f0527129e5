/*
 * Passes changes of the output device on to one handler, which runs while m_Lock is held. The
 * handler must therefore not call SetHandler, and SetHandler waits for a handler that is still
 * running.
 */
#include "sound/openalpool/DeviceChangeNotifier.h"

#include "sound/openalpool/OpenALDevice.h"

namespace nf::sound
{

namespace
{

/// Each poll lists the system's devices, which is too costly to do often.
constexpr std::chrono::seconds kPollPeriod{1};

} // namespace

DeviceChangeNotifier& DeviceChangeNotifier::Instance()
{
    static auto* const instance = new DeviceChangeNotifier;
    return *instance;
}

void DeviceChangeNotifier::SetHandler(Handler handler)
{
    const std::lock_guard lock(m_Lock);
    m_Handler = handler;
    // Forgets the device, so the new handler hears of the next report even if it names the same
    // one.
    m_LastDeviceId.reset();
}

void DeviceChangeNotifier::StartWatching()
{
    m_Watcher.emplace(*this).Start(kPollPeriod);
}

void DeviceChangeNotifier::OnDefaultDeviceChanged(platform::AudioFlow flow, std::string_view deviceId)
{
    const std::lock_guard lock(m_Lock);
    if (flow != platform::AudioFlow::Render || m_LastDeviceId == deviceId)
        return;
    m_LastDeviceId = deviceId;
    if (m_Handler)
        m_Handler();
}

bool DeviceChangeNotifier::IsOpenDeviceLost() const
{
    return IsOpenALDeviceLost();
}

void DeviceChangeNotifier::OnOpenDeviceLost()
{
    const std::lock_guard lock(m_Lock);
    // No device id is compared here: each reported loss reaches the handler.
    if (m_Handler)
        m_Handler();
}

} // namespace nf::sound
