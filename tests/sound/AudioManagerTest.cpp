/*
 * Drives a CAudioManager against a loopback output and a hand-moved clock, then checks handles,
 * volumes, limits and what can be heard. Run moves sound and game time together: it renders a
 * frame, advances the clock, then calls Update, in which ended sounds give up their handles.
 * HearGain renders without touching the clock, so it can measure a ramp in mid-course. The last
 * test builds its own objects, because its device has to be absent before the manager exists.
 */
#include "sound/AudioManager.h"

#include "engine/core/TimeManager.h"
#include "sound/SoundDeclarations.h"
#include "sound/openalpool/OpenALDevice.h"
#include "sound/openalpool/OpenALPool.h"
#include "tests/support/FakeApplication.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

namespace nf::sound
{
namespace
{

constexpr int kFrameMs = 20;
// As an argument of Play it leaves the declared value in force. It cannot be -1, which as a volume
// is clamped to 0.
constexpr int kKeep = kKeepValue;

/// Declares "beep", 190 ms long, and "hum", an endless tone in the group "music".
class AudioManager : public testing::Test
{
protected:
    AudioManager()
    {
        // 190 ms end in the middle of the tenth frame (180 to 200 ms), so a small timing error
        // does not change the frame counts.
        test::WriteTone("beep.ogg", 0.19);
        test::WriteTone("hum.ogg", 0.5);
        Declare({.File = "beep.ogg", .Id = "beep", .Group = "sound"});
        Declare({.File = "hum.ogg", .Id = "hum", .Group = "music", .Repeat = kRepeatForever});
    }

    ~AudioManager() override { EXPECT_FALSE(m_Log.Contains("OpenAL")) << m_Log.GetText(); }

    void Declare(const SoundDeclaration& declaration) { m_Audio.LoadDeclarations(BuildSoundImage({&declaration, 1})); }

    /// Runs frames and returns what was heard.
    std::vector<float> Run(int milliseconds)
    {
        std::vector<float> heard;
        // Runs whole frames only: 50 would run three of them, 60 ms.
        for (; milliseconds > 0; milliseconds -= kFrameMs)
        {
            const std::vector<float> frame = m_Output.Render(kFrameMs);
            heard.insert(heard.end(), frame.begin(), frame.end());
            m_Clock.AdvanceFrame(kFrameMs);
            m_Audio.Update();
        }
        return heard;
    }

    /// The frames until the handle is gone; the limit when it stays.
    int CountFrames(SoundHandle handle, int limit = 100)
    {
        // The handle is checked before each frame, so one that is already gone gives 0 and one
        // freed by the next Update gives 1.
        int frames = 0;
        for (; frames < limit && m_Audio.IsPlaying(handle); ++frames)
            Run(kFrameMs);
        return frames;
    }

    /// How loud the output is, in percent of one tone at full volume. No game time passes.
    int HearGain()
    {
        m_Output.Render(40); // The mixer eases changes of gain.
        // 500 ms cover one full pass of "hum". A beep would run out within this time.
        const double loudness = test::GetLoudness(m_Output.Render(500));
        return static_cast<int>(std::lround(100 * loudness / m_FullLoudness));
    }

    static double MeasureFullLoudness()
    {
        test::WriteTone("reference.ogg", 0.5);
        const std::vector<int16_t> pcm = test::DecodeVorbis(AsBytes(test::ReadFile("reference.ogg")));
        // Brings the loudness of 16-bit samples to the scale of the rendered floats.
        return test::GetLoudness(std::vector<float>(pcm.begin(), pcm.end())) / 32768;
    }

    // The order of the members matters: the log and the output must exist before the manager opens
    // its device, and they outlive it.
    const double m_FullLoudness = MeasureFullLoudness();
    test::CLogCapture m_Log;
    test::CManualClock m_Clock;
    test::CLoopbackOutput m_Output;
    CAudioManager m_Audio;
};

// "broken" passes the checks, since its file exists, and takes handle 2 before its content is
// refused; the other refused ids take none. Hence the next beep gets 3, while for 2 the setters
// return false and the volume reads 0.
TEST_F(AudioManager, OnlyStartsThatPassTheTypeChecksUseAHandle)
{
    test::WriteFile("broken.ogg", "not a sound");
    Declare({.File = "broken.ogg", .Id = "broken", .Group = ""});
    Declare({.File = "missing.ogg", .Id = "missing", .Group = ""});
    Declare({.File = "beep.ogg", .Id = "", .Group = ""});
    EXPECT_FALSE(m_Audio.HasType("missing"));

    EXPECT_EQ(m_Audio.Play("beep"), 1);
    for (const char* id : {"", "missing", "Beep", "broken"})
        EXPECT_EQ(m_Audio.Play(id), kNoSound) << id;
    EXPECT_EQ(m_Audio.Play("beep"), 3);
    EXPECT_EQ(m_Audio.GetPlayingCount(), 2);

    EXPECT_FALSE(m_Audio.StopSound(2) || m_Audio.SetSoundPriority(2, 1) || m_Audio.StopType("missing"));
    EXPECT_EQ(m_Audio.GetSoundVolume(2), 0);
    EXPECT_EQ(m_Audio.GetTypeDuration("missing"), 0);
}

TEST_F(AudioManager, PlayKeepsOrClampsTheDeclaredValues)
{
    using Values = std::tuple<float, float, int, int>; // Pan, volume, priority, repeat.
    Declare({.File = "beep.ogg", .Id = "beep", .Group = "", .Balance = 0.5f, .Volume = 70, .Priority = 4, .Repeat = 2});
    const std::pair<Values, Values> cases[] = {
        {{kKeep, kKeep, kKeep, kKeep}, {0.5f, 70, 4, 2}},
        {{-0.25f, 30, 9, 5}, {-0.25f, 30, 9, 5}},
        {{2, 150, -5, -3}, {1, 100, 0, kRepeatForever}},
        {{-3, -1, 0, 0}, {-1, 0, 0, 0}},
    };
    for (const auto& [given, expected] : cases)
    {
        const auto [pan, volume, priority, repeat] = given;
        const SoundHandle sound = m_Audio.Play("beep", pan, volume, priority, repeat);
        EXPECT_EQ(Values(m_Audio.GetSoundPan(sound), m_Audio.GetSoundVolume(sound), m_Audio.GetSoundPriority(sound),
                         m_Audio.GetSoundRepeat(sound)),
                  expected);
        EXPECT_EQ(m_Audio.GetSoundTypeVolume(sound), 70);
    }
}

TEST_F(AudioManager, AChangedTypeAffectsOnlyLaterSounds)
{
    const SoundHandle earlier = m_Audio.Play("hum");
    m_Audio.SetTypeVolume("hum", 40);
    EXPECT_EQ(m_Audio.GetSoundVolume(earlier), 100);
    EXPECT_EQ(m_Audio.GetSoundVolume(m_Audio.Play("hum")), 40);

    // Declaring an id again replaces the type. The new "hum" is the short beep and does not
    // repeat, so after 400 ms only the two older, endless sounds are left.
    Declare({.File = "beep.ogg", .Id = "hum", .Group = "", .Volume = 10});
    EXPECT_EQ(m_Audio.GetSoundVolume(m_Audio.Play("hum")), 10);
    Run(400);
    EXPECT_EQ(m_Audio.GetPlayingCount(), 2);
}

TEST_F(AudioManager, GainIsTheTruncatedProductOfTheVolumes)
{
    const struct
    {
        float Master, Group, Volume;
        // The volumes are multiplied as fractions and cut to a whole percent: 100% x 50% x 33.3%
        // is 16.65% and gives 16. Each factor is first held within 0 to 100, so 200, 300 and 60
        // give 60.
        int Gain;
    } cases[] = {{100, 100, 100, 100}, {100, 50, 80, 40}, {100, 50, 33.3f, 16}, {50, 50, 100, 25},
                 {200, 300, 60, 60},   {-5, 100, 100, 0}, {100, 1, 99, 0}};
    const SoundHandle sound = m_Audio.Play("hum");
    for (const auto& row : cases)
    {
        m_Audio.SetSoundVolume(sound, row.Volume);
        m_Audio.SetGroupVolume("music", row.Group);
        m_Audio.SetMasterVolume(row.Master);
        EXPECT_EQ(HearGain(), row.Gain) << row.Master << " " << row.Group << " " << row.Volume;
    }
}

TEST_F(AudioManager, PlayInGroupReplacesTheDeclaredGroup)
{
    m_Audio.SetGroupVolume("music", 10);
    m_Audio.PlayInGroup("hum", "voice");
    EXPECT_EQ(HearGain(), 100);
    m_Audio.SetGroupVolume("voice", 30);
    EXPECT_EQ(HearGain(), 30);
}

// While a sound of some priority plays, even at volume 0, that priority's attenuation lowers the
// sounds below it, but not its own. Different priorities add up, while two sounds of the same one
// count once: 80 falls to 40 with -50, and to 80 x (100 - 50 - 25)% = 20 when -25 joins in.
TEST_F(AudioManager, HigherPrioritiesAttenuateWhileTheyPlay)
{
    const auto playSilent = [&](int priority) { return m_Audio.Play("hum", kKeep, 0, priority); };
    m_Audio.Play("hum", kKeep, 80, 1);
    m_Audio.SetPriorityAttenuation(1, -90);
    m_Audio.SetPriorityAttenuation(5, -50);
    EXPECT_EQ(HearGain(), 80);

    const SoundHandle first = playSilent(5);
    const SoundHandle second = playSilent(5);
    EXPECT_EQ(HearGain(), 40);
    m_Audio.SetSoundPriority(second, 7);
    m_Audio.SetPriorityAttenuation(7, -25);
    EXPECT_EQ(HearGain(), 20);

    m_Audio.StopSound(first);
    m_Audio.Update();
    EXPECT_EQ(HearGain(), 60);
    m_Audio.SetSoundPriority(second, 0);
    EXPECT_EQ(HearGain(), 80);
}

TEST_F(AudioManager, VolumeChangesSpreadOverTheirTime)
{
    struct Change
    {
        float Delta, DurationMs, DelayMs;
    };
    // Volumes are read every 100 ms. The delayed ramp begins at 150 ms, between two frames, and
    // rises 10 per 100 ms: 55 at 200 ms, 65 at 300 ms, 70 from 350 ms on. Where two changes
    // overlap, 40 gains 30 and loses 10 in the second step, which gives 60.
    const struct
    {
        const char* Name;
        std::vector<Change> Changes;
        std::vector<float> EveryTenthSecond;
    } cases[] = {
        {"ramp", {{-30, 300, 0}}, {40, 30, 20, 20}},
        {"delayed, off the frame grid", {{20, 200, 150}}, {50, 55, 65, 70}},
        {"two add up", {{-40, 400, 0}, {30, 100, 100}}, {40, 60, 50, 40}},
        {"delay without duration", {{25, 0, 150}}, {50, 75, 75, 75}},
        {"clamped", {{400, 200, 0}}, {100, 100}},
    };
    for (const auto& row : cases)
    {
        const SoundHandle sound = m_Audio.Play("hum", kKeep, 50);
        for (const Change& change : row.Changes)
            m_Audio.ChangeSoundVolume(sound, change.Delta, change.DurationMs, change.DelayMs);
        for (const float expected : row.EveryTenthSecond)
        {
            Run(100);
            EXPECT_NEAR(m_Audio.GetSoundVolume(sound), expected, 1e-3) << row.Name;
        }
    }
}

TEST_F(AudioManager, ARampIsHeardHaltsWhilePausedAndYieldsToANewOne)
{
    const SoundHandle sound = m_Audio.Play("hum", kKeep, 80);
    m_Audio.SetSoundVolume(sound, 0, 640);
    // The target 5 is clamped to 1 before the ramp begins, so half the time gives a pan of 0.5 and
    // not 2.5 cut to 1.
    m_Audio.SetSoundPan(sound, 5, 640);
    Run(160);
    EXPECT_EQ(HearGain(), 60);

    // Neither a paused timer group nor a paused sound moves the ramps on. Only 160 + 160 of the
    // 640 ms count, which leaves half of the volume of 80.
    m_Audio.GetTimerGroup()->Pause(true);
    Run(200);
    m_Audio.GetTimerGroup()->Pause(false);
    m_Audio.PauseSound(sound, true);
    Run(200);
    m_Audio.PauseSound(sound, false);
    Run(160);
    EXPECT_EQ(m_Audio.GetSoundVolume(sound), 40);
    EXPECT_EQ(m_Audio.GetSoundPan(sound), 0.5f);

    // Replaces the volume ramp but not the pan ramp, whose remaining 320 ms fit into the run
    // below.
    m_Audio.SetSoundVolume(sound, 90, 80);
    Run(400);
    EXPECT_EQ(HearGain(), 90);
    EXPECT_EQ(m_Audio.GetSoundPan(sound), 1);
}

TEST_F(AudioManager, StoppingFreesTheChannelOneUpdateLater)
{
    const SoundHandle sound = m_Audio.Play("hum");
    // Silence comes at once, but the handle and the channel stay taken until the next Update.
    m_Audio.StopSound(sound, 0);
    EXPECT_EQ(HearGain(), 0);
    EXPECT_EQ(CountFrames(sound), 1);
    EXPECT_EQ(COpenALPool::Instance()->CountBusy(), 0);

    const SoundHandle faded = m_Audio.Play("hum");
    m_Audio.StopSound(faded, 400);
    Run(100);
    EXPECT_NEAR(m_Audio.GetSoundVolume(faded), 75, 1e-3);
    m_Audio.PauseSound(faded, true); // Does not hold the stop back.
    EXPECT_EQ(CountFrames(faded), 300 / kFrameMs + 1);
}

TEST_F(AudioManager, GroupAndTypeOperationsReachOnlyTheirOwnSounds)
{
    const SoundHandle music = m_Audio.Play("hum");
    // Volume 0 keeps this sound and the beep out of the measurement, so HearGain hears the music
    // alone.
    const SoundHandle voice = m_Audio.PlayInGroup("hum", "voice", kKeep, 0);
    const SoundHandle beep = m_Audio.Play("beep", kKeep, 0, kKeep, kRepeatForever);

    m_Audio.PauseGroup("music", true);
    m_Audio.PauseGroup("music", true); // Skips what is paused already.
    m_Audio.PauseGroup("voice", false);
    EXPECT_EQ(HearGain(), 0);
    m_Audio.PauseGroup("music", false);
    // For a group the time is a delay, not a fade: the music plays on at full volume for 200 ms
    // and then ends.
    m_Audio.StopGroup("music", 200);
    Run(100);
    EXPECT_EQ(HearGain(), 100) << "a group is not faded";
    EXPECT_EQ(CountFrames(music), 100 / kFrameMs + 1);
    EXPECT_TRUE(m_Audio.IsPlaying(voice));

    m_Audio.StopType("hum");
    EXPECT_EQ(CountFrames(voice), 1);
    m_Audio.StopAll();
    EXPECT_EQ(CountFrames(beep), 1);
}

TEST_F(AudioManager, PlaysAsOftenAsTheRepeatCountSays)
{
    // A repeat starts in an Update, so each pass takes whole frames: three passes take 30, not the
    // 29 that 570 ms without gaps would need. One more frame frees the handle. A count of 0 plays
    // once, like 1.
    constexpr int kFramesPerPlay = 10;
    for (const auto& [repeat, plays] : {std::pair(0, 1), {1, 1}, {3, 3}})
        EXPECT_EQ(CountFrames(m_Audio.Play("beep", kKeep, kKeep, kKeep, repeat)), plays * kFramesPerPlay + 1) << repeat;

    const SoundHandle sound = m_Audio.Play("beep");
    m_Audio.SetSoundRepeat(sound, kRepeatForever);
    EXPECT_EQ(CountFrames(sound, 50), 50);
    m_Audio.SetSoundRepeat(sound, 1);
    EXPECT_LT(CountFrames(sound, 50), 50);
}

TEST_F(AudioManager, ReportsDurationAndAWrappingPosition)
{
    EXPECT_EQ(m_Audio.GetTypeDuration("hum"), kUnknownDuration);
    const SoundHandle sound = m_Audio.Play("hum");
    EXPECT_EQ(m_Audio.GetSoundDuration(sound), 500);
    // Two passes of 500 ms, and 200 ms into the third.
    Run(1200);
    EXPECT_NEAR(m_Audio.GetSoundPosition(sound), 200, 1);
    m_Audio.SeekSound(sound, 0.375f);
    EXPECT_NEAR(m_Audio.GetSoundPosition(sound), 375, 1);
}

TEST_F(AudioManager, ASoundPausedJustAfterItsEndStaysPausedThroughASeek)
{
    const SoundHandle sound = m_Audio.Play("beep");
    // Plays past the end without an Update, so the manager has not yet handled the end when the
    // pause comes.
    m_Output.Render(300);
    m_Audio.PauseSound(sound, true);
    m_Audio.SeekSound(sound, 0.05f);
    EXPECT_LT(test::GetLoudness(Run(100)), m_FullLoudness / 100);
    m_Audio.PauseSound(sound, false);
    EXPECT_GT(test::GetLoudness(Run(100)), m_FullLoudness / 2);
}

TEST_F(AudioManager, OnlyAudibleSoundsCountAgainstTheConcurrencyLimit)
{
    Declare({.File = "hum.ogg", .Id = "pair", .Group = "", .Repeat = kRepeatForever, .MaxConcurrentPlays = 2});
    const SoundHandle first = m_Audio.Play("pair");
    const SoundHandle second = m_Audio.Play("pair");
    EXPECT_EQ(m_Audio.Play("pair"), kNoSound);

    // Stopping and then pausing a sound makes room for one, not for two.
    m_Audio.StopSound(first);
    // The stop has already given up the place; counting the pause as well would let too many
    // sounds play.
    m_Audio.PauseSound(first, true);
    EXPECT_NE(m_Audio.Play("pair"), kNoSound);
    EXPECT_EQ(m_Audio.Play("pair"), kNoSound);

    // A sound whose place was taken while it was paused is stopped by its first resume.
    m_Audio.PauseSound(second, true);
    m_Audio.PauseSound(second, true);
    EXPECT_NE(m_Audio.Play("pair"), kNoSound);
    m_Audio.PauseSound(second, false);
    EXPECT_EQ(CountFrames(second), 1);

    // Resuming a stopped sound does not take a place for ever.
    m_Audio.PauseAll(true);
    m_Audio.StopAll();
    m_Audio.PauseAll(false);
    m_Audio.Update();
    EXPECT_NE(m_Audio.Play("pair"), kNoSound);
    EXPECT_NE(m_Audio.Play("pair"), kNoSound);
}

TEST_F(AudioManager, TheDelayBetweenStartsAlsoAppliesToResumes)
{
    m_Audio.SetTypePlayDelay("hum", 300);
    Run(300);
    const SoundHandle first = m_Audio.Play("hum");
    // 280 ms are still inside the delay of 300; the next frame completes it, and a start at
    // exactly 300 ms is allowed.
    Run(280);
    EXPECT_EQ(m_Audio.Play("hum"), kNoSound);
    Run(20);
    const SoundHandle second = m_Audio.Play("hum");
    ASSERT_NE(second, kNoSound);

    m_Audio.PauseAll(true);
    // Lets the delay since the second start run out. The first sound then resumes and counts as a
    // start, so the second, resumed at the same moment, comes too early and is stopped.
    Run(300);
    m_Audio.PauseAll(false);
    m_Audio.Update();
    EXPECT_TRUE(m_Audio.IsPlaying(first));
    EXPECT_FALSE(m_Audio.IsPlaying(second));
}

TEST_F(AudioManager, ASoundStartedInAPausedGameIsPausedAsDeeply)
{
    // Two pauses are in force, one of the game time and one of the sound timers, so the sound
    // starts two pauses deep. Ending the game pause this way does not resume it; it takes two
    // PauseAll(false) calls.
    core::CTimeManager::Instance().Pause(true);
    m_Audio.GetTimerGroup()->Pause(true);
    m_Audio.Play("hum");
    core::CTimeManager::Instance().Pause(false);

    EXPECT_EQ(HearGain(), 0);
    m_Audio.PauseAll(false);
    EXPECT_EQ(HearGain(), 0);
    m_Audio.PauseAll(false);
    EXPECT_EQ(HearGain(), 100);
}

TEST_F(AudioManager, AnEndlessSoundWithoutSamplesEnds)
{
    // Empties the file after the type was declared, and Play meets the new content. The sound has
    // to end although it is declared endless, or it would repeat nothing for ever.
    test::WriteTone("hum.ogg", 0);
    const SoundHandle sound = m_Audio.Play("hum");
    ASSERT_NE(sound, kNoSound);
    EXPECT_EQ(m_Audio.GetSoundPosition(sound), 0);
    EXPECT_EQ(CountFrames(sound), 2);
}

TEST_F(AudioManager, SoundsWaitForADeviceToReturn)
{
    const SoundHandle music = m_Audio.Play("hum");
    const SoundHandle once = m_Audio.Play("beep");
    const SoundHandle paused = m_Audio.Play("beep");
    m_Audio.PauseSound(paused, true);
    m_Output.SetAvailable(false);
    OnAudioDeviceChanged();
    // The clock goes on for 105 frames without a device. Sounds keep their handles and channels,
    // new starts are refused, and the warning is logged once, not at each Update.
    Run(2100);

    EXPECT_EQ(m_Audio.GetPlayingCount(), 3);
    EXPECT_EQ(COpenALPool::Instance()->CountBusy(), 3);
    EXPECT_EQ(m_Audio.Play("beep"), kNoSound);
    EXPECT_EQ(m_Log.Count("Cannot initialize audio subsystem."), 1);

    // The music goes on where it would be by now; the beep that would have ended meanwhile ends.
    m_Output.SetAvailable(true);
    OnAudioDeviceChanged();
    EXPECT_NEAR(m_Audio.GetSoundPosition(music), 100, 1);
    EXPECT_EQ(CountFrames(once), 2);
    EXPECT_EQ(HearGain(), 100);

    m_Audio.StopSound(music);
    Run(kFrameMs);
    EXPECT_EQ(HearGain(), 0);
    // This beep did not age while it was paused, so its tone is still to come.
    m_Audio.PauseSound(paused, false);
    EXPECT_GT(test::GetLoudness(Run(100)), m_FullLoudness / 2);
}

TEST_F(AudioManager, WritesStatisticsAtDebugLevelThree)
{
    // Moves only the clock. Nothing is rendered, so the 190 ms beep does not run out and still
    // counts as playing after 11 s of game time.
    const auto wait = [&](int milliseconds) {
        m_Clock.AdvanceFrame(milliseconds);
        m_Audio.Update();
    };
    test::CFakeApplication application;
    for (const char* id : {"hum", "beep", "hum"})
        m_Audio.Play(id);

    application.DebugLevel = 2;
    wait(0);
    wait(6000);
    application.DebugLevel = 3;
    // The interval starts at this Update, the first at level 3; the 6000 ms spent at level 2 do
    // not count. More than 5000 ms have to pass, so the file appears at 5001.
    wait(0);
    wait(5000);
    EXPECT_FALSE(std::filesystem::exists("sound_stat_A"));
    wait(1);
    EXPECT_EQ(test::ReadFile("sound_stat_A"), "                beep 1\n                 hum 2\n");

    m_Audio.StopType("beep");
    wait(5001);
    EXPECT_EQ(test::ReadFile("sound_stat_B"), "                 hum 2\n");
}

TEST(AudioManagerWithoutDevice, WarnsAndStaysUsable)
{
    test::WriteTone("beep.ogg", 0.1);
    const SoundDeclaration beep{.File = "beep.ogg", .Id = "beep", .Group = ""};
    const test::CLogCapture log;
    test::CLoopbackOutput output;
    output.SetAvailable(false);

    // Without a device the manager still accepts declarations, and the type can be played once the
    // device is back, without being declared again.
    CAudioManager audio;
    EXPECT_FALSE(audio.IsOpenALStarted());
    EXPECT_TRUE(log.Contains("caption: Warning\nmessage: Cannot initialize audio subsystem."));
    audio.LoadDeclarations(BuildSoundImage({&beep, 1}));
    EXPECT_EQ(audio.Play("beep"), kNoSound);

    output.SetAvailable(true);
    OnAudioDeviceChanged();
    EXPECT_NE(audio.Play("beep"), kNoSound);
}

} // namespace
} // namespace nf::sound
