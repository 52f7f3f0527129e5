/*
 * Runs a CAudioDeviceWatcher against a scripted default device and a listener that records its
 * calls, first by polling by hand and then on the watcher's own thread. The listener's Lost flag
 * plays the open device that has gone, and its event list shows which notification a change led
 * to. The listener is declared before the watchers, because they refer to it until they are
 * destroyed.
 */
#include "platform/audio/AudioDeviceWatcher.h"

#include <gmock/gmock.h>

#include <future>

namespace nf::platform
{
namespace
{

using testing::ElementsAre;

/// Like the real listener, it is on a working device after each notification.
struct CRecordingListener : CAudioDeviceListener
{
    void OnDefaultDeviceChanged(AudioFlow, std::string_view deviceId) override { Record(deviceId); }
    bool IsOpenDeviceLost() const override { return Lost; }
    void OnOpenDeviceLost() override { Record("lost"); }

    virtual void Record(std::string_view event)
    {
        Events.emplace_back(event);
        Lost = false;
    }

    bool Lost = false;
    std::vector<std::string> Events;
};

TEST(AudioDeviceWatcher, ReportsEachChangeOnce)
{
    CRecordingListener listener;
    std::string device = "speakers";
    CAudioDeviceWatcher watcher(listener, [&] { return device; });
    // Polls twice for each state, so that a change reported again would show up as an extra event.
    const auto observe = [&](const char* defaultDevice, bool lost) {
        device = defaultDevice;
        listener.Lost = lost;
        watcher.Poll();
        watcher.Poll();
    };

    // The device that was already the default at construction gives no event. In the fourth step
    // the default changes while the open device is lost, and just the change is reported.
    observe("speakers", false);
    observe("headset", false);
    observe("headset", true);
    observe("speakers", true);
    observe("", false);
    EXPECT_THAT(listener.Events, ElementsAre("headset", "lost", "speakers", ""));
}

TEST(AudioDeviceWatcher, PollsOnItsOwnThreadAndStopsInTheMiddleOfAPeriod)
{
    struct : CRecordingListener
    {
        void Record(std::string_view event) override
        {
            // The base call clears Lost before the promise is set, so later polls find no lost
            // device. A second set_value would throw.
            CRecordingListener::Record(event);
            Thread.set_value(std::this_thread::get_id());
        }
        std::promise<std::thread::id> Thread;
    } listener;
    listener.Lost = true;
    std::future<std::thread::id> thread = listener.Thread.get_future();

    // Its period is an hour, so the test can end quickly only if destroying the watcher interrupts
    // the wait.
    CAudioDeviceWatcher sleeper(listener);
    sleeper.Start(std::chrono::hours(1));
    CAudioDeviceWatcher watcher(listener);
    watcher.Start(std::chrono::milliseconds(1));
    EXPECT_NE(thread.get(), std::this_thread::get_id());
}

} // namespace
} // namespace nf::platform
