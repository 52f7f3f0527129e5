#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace nf::platform
{

enum class AudioFlow
{
    Render,
    Capture,
};

/// Is told about changes of the audio devices, on the watcher's thread.
class CAudioDeviceListener
{
public:
    virtual ~CAudioDeviceListener() = default;

    /// The id is empty when there is no default device any more.
    virtual void OnDefaultDeviceChanged(AudioFlow flow, std::string_view deviceId) = 0;

    /// Whether the device that the listener has open is gone; OnOpenDeviceLost follows when it is.
    virtual bool IsOpenDeviceLost() const = 0;
    virtual void OnOpenDeviceLost() = 0;
};

/// The specifier of the system's present default output device; empty when there is none.
std::string QueryDefaultOutputDevice();

/// Notices changes of the output device by polling, since OpenAL announces none.
class CAudioDeviceWatcher
{
public:
    using DeviceQuery = std::function<std::string()>;

    /// The default device at this moment is no change.
    explicit CAudioDeviceWatcher(CAudioDeviceListener& listener, DeviceQuery query = QueryDefaultOutputDevice);
    CAudioDeviceWatcher(const CAudioDeviceWatcher&) = delete;
    CAudioDeviceWatcher& operator=(const CAudioDeviceWatcher&) = delete;
    /// Waits for the thread, and so for a notification that is under way.
    ~CAudioDeviceWatcher();

    /// Polls on a thread of its own from now on. Call it at most once.
    void Start(std::chrono::milliseconds period);

    /// Looks once and notifies the listener.
    void Poll();

private:
    bool WaitForStop(std::chrono::milliseconds timeout);

    CAudioDeviceListener& m_Listener;
    DeviceQuery m_Query;
    std::string m_DefaultDevice;

    std::mutex m_StopLock;
    std::condition_variable m_StopChanged;
    bool m_StopRequested = false;
    std::thread m_Thread;
};

} // namespace nf::platform
