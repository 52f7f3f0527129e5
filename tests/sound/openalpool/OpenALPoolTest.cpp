/*
 * Runs the pool of streaming OpenAL channels against a loopback output and a manual clock, so
 * sound is rendered on demand and time passes when a test says so. The fixture starts OpenAL,
 * writes a noise file and compares what comes out with the decoded noise frame by frame, which
 * reveals any gap, repetition or skip. Tests either render with refills, hold the refills back to
 * run a channel dry, or take the device away and bring it back. Message boxes are deferred, so a
 * test shows them before it looks for them in the log.
 */
#include "sound/openalpool/OpenALPool.h"

#include "engine/core/MessageBox.h"
#include "sound/openalpool/DeferredMessageBox.h"
#include "sound/openalpool/DeviceChangeNotifier.h"
#include "sound/openalpool/OpenALDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace
{

/// Lets a test hold up a refill just before it queues a buffer.
std::function<void()> g_BeforeQueueing;

} // namespace

// The linker routes the back end's calls through here.
extern "C" decltype(alSourceQueueBuffers) __real_alSourceQueueBuffers;
// With the linker's wrap option, calls to alSourceQueueBuffers land here, and the __real_ name
// leads to the library. The hook runs before each queued batch, at the one moment when a source
// can still run dry although its refill is under way.
extern "C" void __wrap_alSourceQueueBuffers(ALuint source, ALsizei count, const ALuint* buffers)
{
    if (g_BeforeQueueing)
        g_BeforeQueueing();
    __real_alSourceQueueBuffers(source, count, buffers);
}

namespace nf::sound
{
namespace
{

using platform::AudioFlow;
using test::GetLoudness;

constexpr int kRate = test::CLoopbackOutput::kRate;
constexpr int kBufferFrames = COpenALChannel::kBufferBytes / sizeof(int16_t);
constexpr double kSilence = 1e-4;

class OpenALPool : public testing::Test
{
protected:
    // The members are built before this body runs, so the log, the clock and the loopback output
    // are in place when OpenAL starts.
    OpenALPool() { EXPECT_TRUE(StartOpenAL(true)); }

    // Shows the stored messages before it looks at the log, so an OpenAL error that nobody checked
    // fails the test here. A test that provokes one on purpose has to clear the log first.
    ~OpenALPool() override
    {
        StopOpenAL(true);
        ShowDeferredMessageBoxes();
        EXPECT_FALSE(m_Log.Contains("OpenAL")) << m_Log.GetText();
    }

    static COpenALPool& Pool() { return *COpenALPool::Instance(); }

    // Keeps the decoded samples as the reference for IsNoiseFrom, so a new file changes what all
    // later comparisons expect.
    void WriteNoise(double seconds)
    {
        const std::vector<uint8_t> file = test::EncodeNoise(seconds);
        test::WriteFile("noise.ogg", file);
        m_Noise = test::DecodeVorbis(file);
    }

    // Needs WriteNoise first and a free channel, since Acquire returns null for a missing file or
    // a full pool and the result is used unchecked.
    COpenALChannel& PlayNoise(bool looping = false)
    {
        COpenALChannel* channel = Pool().Acquire("noise.ogg");
        channel->SetLooping(looping);
        channel->Play();
        return *channel;
    }

    /// Whether the samples are the noise file, round and round from the given frame on, at that gain.
    testing::AssertionResult IsNoiseFrom(size_t frame, std::span<const float> heard, double gain = 1) const
    {
        constexpr size_t kFadeInFrames = 1024; // The mixer eases changes of gain.
        constexpr double kTolerance = 2e-3;
        for (size_t index = kFadeInFrames; index < heard.size(); ++index)
        {
            // Wraps at the end of the file, so one check serves for loops as well: 0.03 s at
            // 44,100 Hz are 1323 frames, and heard frame 2000 is then frame 677 of the noise.
            const double expected = gain * m_Noise[(frame + index) % m_Noise.size()] / 32768;
            if (std::abs(heard[index] - expected) > kTolerance)
                return testing::AssertionFailure() << "frame " << index << ": " << heard[index] << " for " << expected;
        }
        return testing::AssertionSuccess();
    }

    /// A device change that takes time.
    void ChangeDevice(int milliseconds)
    {
        // The channels note their state while the old device still exists and are restored once
        // the new one is open. The clock moves in between, so they see the time without a device.
        // The pool itself survives, and references to its channels stay valid.
        Pool().SuspendAll();
        StopOpenAL(false);
        m_Clock.Advance(milliseconds);
        StartOpenAL(false);
        Pool().RestoreAll();
    }

    test::CLogCapture m_Log;
    test::CManualClock m_Clock;
    test::CLoopbackOutput m_Output;
    std::vector<int16_t> m_Noise;
};

TEST_F(OpenALPool, HasSixtyFourChannels)
{
    WriteNoise(0.05);
    EXPECT_EQ(Pool().Acquire("missing.ogg"), nullptr);
    // The failed attempt must not keep a channel occupied.
    EXPECT_EQ(Pool().CountBusy(), 0);

    std::vector<COpenALChannel*> channels;
    for (int count = 0; count < 64; ++count)
        channels.push_back(&PlayNoise());
    EXPECT_EQ(Pool().CountBusy(), 64);
    EXPECT_EQ(Pool().Acquire("noise.ogg"), nullptr);
    EXPECT_TRUE(m_Log.Contains("Total number of concurrently playing sounds exceeded allowed maximum (64)."));

    Pool().Release(channels[17]);
    // All others are busy, so the released channel is the one that must come back.
    EXPECT_EQ(Pool().Acquire("noise.ogg"), channels[17]);
}

TEST_F(OpenALPool, StreamsAFileToItsEnd)
{
    WriteNoise(1);
    COpenALChannel& channel = PlayNoise();
    EXPECT_TRUE(IsNoiseFrom(0, m_Output.Render(980)));
    EXPECT_NEAR(channel.GetPosition(), 0.98, 1e-3);
    channel.UpdateEndState();
    EXPECT_FALSE(channel.IsStopped());

    // Goes 20 ms past the end of the file. The channel then counts as stopped but keeps its
    // stream.
    m_Output.RenderWithoutRefill(40);
    channel.UpdateEndState();
    EXPECT_TRUE(channel.IsStopped());
    EXPECT_TRUE(channel.HasStream());
    EXPECT_LT(GetLoudness(m_Output.Render(100)), kSilence);
}

TEST_F(OpenALPool, LoopsWithoutAGap)
{
    // Shorter than one buffer, than the ring, and longer than the ring.
    for (const double seconds : {0.03, 0.2, 0.5})
    {
        WriteNoise(seconds);
        COpenALChannel& channel = PlayNoise(true);
        // The shortest file goes round 40 times in 1.2 s, so a single buffer has to take in its
        // end and its beginning.
        EXPECT_TRUE(IsNoiseFrom(0, m_Output.Render(1200))) << seconds;
        channel.UpdateEndState();
        EXPECT_FALSE(channel.IsStopped());
        // Otherwise this loop would go on sounding in the next round, over other noise.
        Pool().Release(&channel);
    }
}

TEST_F(OpenALPool, PlaysOnAfterRunningDry)
{
    WriteNoise(1);
    COpenALChannel& channel = PlayNoise();
    // Longer than the four queued buffers last, so the source stops by itself although the file
    // goes on. That must not pass for the end of the sound, and pausing and resuming must not
    // replay old buffers.
    m_Output.RenderWithoutRefill(500);
    channel.UpdateEndState();
    channel.Pause();
    channel.Resume();
    Pool().UpdateAll();
    // Four buffers have been heard, so the fifth comes next.
    EXPECT_TRUE(IsNoiseFrom(4 * kBufferFrames, m_Output.Render(400)));
}

TEST_F(OpenALPool, SkipsNothingWhenItRunsDryInTheMiddleOfARefill)
{
    WriteNoise(1.5);
    for (const int queuedInTime : {0, 1})
    {
        COpenALChannel& channel = PlayNoise();
        m_Output.RenderWithoutRefill(300); // Three of the four buffers.
        // Counts down over the calls: with 0 the source runs dry before the first new buffer is
        // queued, with 1 before the second. The lambda is mutable so that the counter lasts from
        // call to call.
        g_BeforeQueueing = [this, left = queuedInTime]() mutable {
            if (left-- == 0)
                m_Output.RenderWithoutRefill(500);
        };
        Pool().UpdateAll();
        // Removed before the second pass, which must be able to refill undisturbed.
        g_BeforeQueueing = nullptr;
        Pool().UpdateAll();

        // The four first buffers were heard, and with 1 also the one queued in time. The sound has
        // to go on right behind them.
        const int frame = (4 + queuedInTime) * kBufferFrames;
        EXPECT_NEAR(channel.GetPosition() * kRate, frame, 1) << queuedInTime;
        EXPECT_TRUE(IsNoiseFrom(frame, m_Output.Render(500))) << queuedInTime;
        Pool().Release(&channel);
    }
}

TEST_F(OpenALPool, ResumesWhereItWasPaused)
{
    WriteNoise(1);
    COpenALChannel& channel = PlayNoise();
    m_Output.Render(200);
    channel.Pause();
    // Half a second of output goes by, which must not move the position.
    EXPECT_LT(GetLoudness(m_Output.Render(500)), kSilence);
    channel.Resume();
    EXPECT_TRUE(IsNoiseFrom(kRate / 5, m_Output.Render(500)));
}

TEST_F(OpenALPool, SeeksOrElseRestarts)
{
    WriteNoise(1);
    COpenALChannel& channel = PlayNoise();
    // Pairs of the requested time and the one where the sound goes on. The file lasts 1 s, so 7 is
    // out of range and starts it from the beginning.
    for (const auto& [target, start] : {std::pair(0.5, 0.5), {0, 0}, {0.25, 0.25}, {7, 0}})
    {
        channel.Seek(target);
        EXPECT_TRUE(IsNoiseFrom(static_cast<size_t>(start * kRate), m_Output.Render(400))) << target;
        EXPECT_NEAR(channel.GetPosition(), start + 0.4, 1e-3) << target;
    }

    channel.Pause();
    // A seek moves a paused channel without waking it.
    channel.Seek(0.5);
    EXPECT_LT(GetLoudness(m_Output.Render(200)), kSilence);
    channel.Resume();
    EXPECT_TRUE(IsNoiseFrom(kRate / 2, m_Output.Render(400)));
}

TEST_F(OpenALPool, ADeviceChangeKeepsPositionGainAndPause)
{
    WriteNoise(2);
    COpenALChannel& playing = PlayNoise();
    COpenALChannel& paused = PlayNoise();
    COpenALChannel& stopped = PlayNoise();
    playing.SetGain(0.25f);
    m_Output.Render(500);
    paused.Pause();
    stopped.Stop();

    // Sounds go on from the start of the buffer that was playing.
    constexpr int kFrame = 5 * kBufferFrames;
    ChangeDevice(100);
    EXPECT_TRUE(stopped.IsStopped());
    // The 100 ms of the change count as played for this channel. The paused one below stays at the
    // start of its buffer.
    EXPECT_NEAR(playing.GetPosition() * kRate, kFrame + kRate / 10, 1);
    EXPECT_TRUE(IsNoiseFrom(kFrame + kRate / 10, m_Output.Render(400), 0.25));

    // All channels play the same file into one mix, so this one has to be silent before the next
    // can be compared.
    playing.Stop();
    paused.Resume();
    EXPECT_TRUE(IsNoiseFrom(kFrame, m_Output.Render(400)));
}

TEST_F(OpenALPool, ADeviceChangeAcrossTheEndWrapsALoopAndEndsOthers)
{
    WriteNoise(0.5);
    COpenALChannel& loop = PlayNoise(true);
    COpenALChannel& once = PlayNoise();
    // 1.25 s in a file of 0.5 s are two rounds and a half, which puts the loop at 0.25 s. The
    // sound that plays once is long over.
    ChangeDevice(1250);
    EXPECT_TRUE(once.IsStopped());
    EXPECT_DOUBLE_EQ(loop.GetPosition(), 0.25);
    EXPECT_TRUE(IsNoiseFrom(kRate / 4, m_Output.Render(600)));
}

TEST_F(OpenALPool, ReopensOnlyForAnotherOutputDeviceOrALostOne)
{
    DeviceChangeNotifier& notifier = DeviceChangeNotifier::Instance();
    notifier.OnDefaultDeviceChanged(AudioFlow::Capture, "microphone");
    // Still the device that the fixture opened, as input devices do not matter here.
    EXPECT_EQ(m_Output.GetOpenCount(), 1);
    notifier.OnDefaultDeviceChanged(AudioFlow::Render, "headset");
    notifier.OnDefaultDeviceChanged(AudioFlow::Render, "headset");
    EXPECT_EQ(m_Output.GetOpenCount(), 2);
    EXPECT_FALSE(notifier.IsOpenDeviceLost());
    // A lost device is reopened although the default has not changed.
    notifier.OnOpenDeviceLost();
    EXPECT_EQ(m_Output.GetOpenCount(), 3);
}

TEST_F(OpenALPool, WithoutADeviceChannelsWaitAndGoOnWhenOneReturns)
{
    WriteNoise(2);
    COpenALChannel& music = PlayNoise(true);
    COpenALChannel& once = PlayNoise();
    COpenALChannel& paused = PlayNoise();
    m_Output.Render(500);
    paused.Pause();
    constexpr int kFrame = 5 * kBufferFrames; // The start of the buffer that was playing.

    ALCdevice* oldDevice = m_Output.GetDevice();
    // Shows that OpenAL knows the handle while the device is open, which gives the opposite answer
    // below its meaning.
    ASSERT_TRUE(alcIsExtensionPresent(oldDevice, "ALC_EXT_disconnect"));
    m_Output.SetAvailable(false);
    DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(AudioFlow::Render, "");

    // OpenAL answers for a handle that it no longer knows as for no device.
    EXPECT_FALSE(alcIsExtensionPresent(oldDevice, "ALC_EXT_disconnect")) << "the old device is still open";
    EXPECT_EQ(Pool().Acquire("noise.ogg"), nullptr);
    // Set while there is nothing to play on, and expected in the output after the return.
    music.SetGain(0.5f);
    // Even the sound whose time runs out during these steps is not reported as stopped yet. That
    // is decided when a device returns.
    for (int step = 0; step < 80; ++step)
    {
        m_Clock.Advance(COpenALPool::kRefillPeriodMs);
        Pool().UpdateAll();
        for (COpenALChannel* channel : {&music, &once, &paused})
        {
            channel->UpdateEndState();
            ASSERT_FALSE(channel->IsStopped()) << step;
        }
    }
    EXPECT_EQ(music.GetPosition(), 0);

    EXPECT_FALSE(m_Log.Contains("Warning")) << "shown under the locks";
    ShowDeferredMessageBoxes();
    // One message for the whole outage, however many updates went by.
    EXPECT_EQ(m_Log.Count("caption: Warning\nmessage: Cannot initialize audio subsystem."), 1);
    EXPECT_TRUE(core::AreMessageBoxesSilent());

    // 1.6 s later the loop has wrapped, the other sound is over, and the paused one waits where it was.
    m_Output.SetAvailable(true);
    DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(AudioFlow::Render, "speakers");
    EXPECT_TRUE(once.IsStopped());
    EXPECT_FALSE(paused.IsStopped());
    // Sixteen tenths of a second after the buffer's start, wrapped at the file's 2 s. The other
    // sound would be past its end there.
    const size_t musicFrame = (kFrame + 16 * kRate / 10) % m_Noise.size();
    EXPECT_NEAR(music.GetPosition() * kRate, musicFrame, 1);
    EXPECT_TRUE(IsNoiseFrom(musicFrame, m_Output.Render(400), 0.5));

    music.Stop();
    paused.Resume();
    EXPECT_TRUE(IsNoiseFrom(kFrame, m_Output.Render(400)));
    EXPECT_NE(Pool().Acquire("noise.ogg"), nullptr);
}

TEST_F(OpenALPool, ChannelsWithoutADeviceStillPauseResumeSeekAndStop)
{
    WriteNoise(2);
    COpenALChannel& playing = PlayNoise();
    COpenALChannel& paused = PlayNoise();
    COpenALChannel& resumed = PlayNoise();
    COpenALChannel& seeked = PlayNoise();
    COpenALChannel& outside = PlayNoise();
    COpenALChannel& stopped = PlayNoise();
    m_Output.SetAvailable(false);
    // Nothing has been rendered yet, so every channel is suspended at position 0.
    OnAudioDeviceChanged();

    m_Clock.Advance(100);
    paused.Pause();
    resumed.Pause();
    seeked.Seek(1.5);
    outside.Seek(7);
    stopped.Stop();
    EXPECT_TRUE(stopped.IsStopped());
    m_Clock.Advance(100);
    resumed.Resume();
    m_Clock.Advance(100);
    m_Output.SetAvailable(true);
    OnAudioDeviceChanged();

    EXPECT_TRUE(stopped.IsStopped());
    // The device is away for 300 ms. Playing goes through all of it, and paused stops after 100.
    // Resumed misses the middle 100 and gets to 0.2. Seeked has 200 left after its jump, 1.5 +
    // 0.2. Outside asks for 7 s in a file of 2 s, restarts at 0 and also has 200 left.
    const std::pair<COpenALChannel*, double> positions[] = {
        {&playing, 0.3}, {&paused, 0.1}, {&resumed, 0.2}, {&seeked, 1.7}, {&outside, 0.2}};
    for (const auto& [channel, seconds] : positions)
        EXPECT_NEAR(channel->GetPosition(), seconds, 1.0 / kRate) << seconds;

    for (COpenALChannel* channel : {&playing, &resumed, &seeked, &outside})
        channel->Stop();
    // With the others stopped, silence shows that the paused channel did not start by itself when
    // the device came back.
    EXPECT_LT(GetLoudness(m_Output.Render(200)), kSilence);
    paused.Resume();
    EXPECT_TRUE(IsNoiseFrom(kRate / 10, m_Output.Render(400)));
}

TEST_F(OpenALPool, ReportsARecurringErrorOnceWithItsPlace)
{
    for (int pass = 0; pass < 3; ++pass)
    {
        // No source has this name, so OpenAL records an error, and CheckAlError fetches it in each
        // pass. The same error from the same place is shown once.
        alSourcePlay(123456);
        EXPECT_FALSE(CheckAlError("Caller.cpp", 42));
    }
    ShowDeferredMessageBoxes();
    EXPECT_EQ(m_Log.Count("caption: OpenAL error\nmessage: Invalid Name\nFile Caller.cpp, line 42."), 1);
    // The fixture's destructor fails on any "OpenAL" in the log, and this error was intended.
    m_Log.Clear();
}

} // namespace
} // namespace nf::sound
