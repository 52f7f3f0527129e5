#pragma once

#include "platform/audio/AudioDeviceWatcher.h"

#include <optional>

namespace nf::sound
{

/// Calls its handler once for each change of the output device.
class DeviceChangeNotifier : public platform::CAudioDeviceListener
{
public:
    using Handler = void (*)();

    static DeviceChangeNotifier& Instance();

    /// Null for none. The handler runs on the thread that reports the change.
    void SetHandler(Handler handler);

    void StartWatching();
    /// Waits for a change that is being handled.
    void StopWatching() { m_Watcher.reset(); }

    /// Ignores capture devices, and the device that was reported last.
    void OnDefaultDeviceChanged(platform::AudioFlow flow, std::string_view deviceId) override;
    bool IsOpenDeviceLost() const override;
    void OnOpenDeviceLost() override;

private:
    std::mutex m_Lock; ///< Lets one change be handled at a time.
    Handler m_Handler = nullptr;
    std::optional<std::string> m_LastDeviceId;
    std::optional<platform::CAudioDeviceWatcher> m_Watcher;
};

} // namespace nf::sound
