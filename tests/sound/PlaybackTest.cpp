// The whole sound system as the game runs it: with its threads, on devices that play in real time.

#include "engine/core/Thread.h"
#include "engine/core/TimeManager.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "sound/openalpool/DeviceChangeNotifier.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cmath>

namespace nf::sound
{
namespace
{

/// Declares the sound "tone", one second long: more than fits into a channel's buffers.
void DeclareTone(CAudioManager& audio)
{
    test::WriteTone("sounds/tone.ogg", 1);
    test::WriteFile("properties/sounds.xml",
                    R"(<?xml version="1.0"?><sounds><sound id="tone" file="Sounds\Tone.ogg"/></sounds>)");
    CSoundDeclarations declarations;
    ASSERT_TRUE(declarations.Load());
    audio.LoadDeclarations(declarations.GetImage());
}

void RunFrame(CAudioManager& audio)
{
    mt::SleepMs(2);
    core::CTimeManager::Instance().Update();
    audio.Update();
}

/// Plays the tone once and leaves the process as the game does: with the manager alive and its threads running.
[[noreturn]] void PlayToneAndExit()
{
    test::WriteFile("openal.conf", "channels=mono\nsample-type=float32\nfrequency=44100\n[wave]\nfile=heard.wav");
    setenv("ALSOFT_CONF", "openal.conf", 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    CAudioManager& audio = CAudioManager::Instance();
    DeclareTone(audio);
    for (const SoundHandle tone = audio.Play("tone"); audio.IsPlaying(tone);)
        RunFrame(audio);
    audio.Play("tone", kKeepValue, 0, kKeepValue, kRepeatForever);
    std::exit(0);
}

TEST(Playback, ADeclaredSoundReachesTheDeviceWhole)
{
    // OpenAL picks its driver once per process, so this needs a new one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayToneAndExit(), testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("not closed")));

    const std::string wave = test::ReadFile("heard.wav");
    const size_t dataChunk = wave.find("data");
    ASSERT_NE(dataChunk, wave.npos);
    CByteReader reader(AsBytes(wave).subspan(dataChunk + 4));
    const auto dataSize = reader.Read<uint32_t>();
    EXPECT_EQ(dataSize, reader.GetRemaining()) << "the device was not closed";

    // Counted rather than measured from first to last, since a busy machine may leave gaps.
    int audibleFrames = 0;
    while (reader.GetRemaining() >= sizeof(float))
        audibleFrames += std::abs(reader.Read<float>()) > 1e-4f;
    EXPECT_NEAR(audibleFrames, 44100, 441);
}

// Most telling under ThreadSanitizer.
TEST(Playback, SurvivesDeviceChangesWhileSoundsAreControlled)
{
    const test::CLogCapture log;
    CAudioManager audio;
    DeclareTone(audio);
    const SoundHandle music = audio.Play("tone", kKeepValue, kKeepValue, kKeepValue, kRepeatForever);

    std::atomic<bool> done = false;
    std::thread notifications([&] {
        for (int change = 0; change < 15; ++change)
        {
            mt::SleepMs(100);
            DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(platform::AudioFlow::Render,
                                                                    std::to_string(change));
        }
        done = true;
    });
    while (!done)
    {
        const SoundHandle effect = audio.Play("tone");
        EXPECT_NE(effect, kNoSound);
        audio.PauseSound(effect, true);
        audio.SeekSound(effect, 0.5f);
        audio.PauseSound(effect, false);
        audio.StopSound(effect, 30);
        EXPECT_LE(audio.GetSoundPosition(music), 1000);
        RunFrame(audio);
    }
    notifications.join();

    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(log.Contains("[message]")) << log.GetText();
}

} // namespace
} // namespace nf::sound
