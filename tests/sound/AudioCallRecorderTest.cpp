/*
 * Sends calls to the shared CAudioManager and checks what a CAudioCallRecorder noted about them.
 * The recorder notes calls from its construction to its destruction, and taking the notes empties
 * it. No Update runs here, so the notes come from the calls alone.
 */
#include "tests/support/sound/AudioCallRecorder.h"

#include "sound/SoundDeclarations.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

namespace nf::test
{
namespace
{

using testing::ElementsAre;

TEST(AudioCallRecorder, NotesEachOutsideCallOnceInOrder)
{
    CManualClock clock;
    CLoopbackOutput output;
    WriteTone("beep.ogg", 0.5);
    const sound::SoundDeclaration beep{.File = "beep.ogg", .Id = "beep", .Group = "sound"};
    sound::CAudioManager& audio = sound::CAudioManager::Instance();
    audio.LoadDeclarations(sound::BuildSoundImage({&beep, 1}));

    CAudioCallRecorder recorder;
    const sound::SoundHandle first = audio.Play("beep");
    audio.PlayInGroup("beep", "music");
    // Nothing here declares "unknown", yet the request must be noted like one that succeeds.
    audio.PlayInGroup("unknown", "sound");
    ASSERT_NE(first, sound::kNoSound);
    // These reach every sound, or another control, inside the manager: each is noted once.
    audio.PauseAll(true);
    audio.PauseAll(false);
    audio.StopSound(first, 100);
    audio.SetGroupVolume("music", 40);
    audio.PauseGroup("music", true);
    audio.StopAll();
    EXPECT_THAT(recorder.Take(),
                ElementsAre("play beep", "play beep music", "play unknown sound", "pause_all", "resume_all", "stop",
                            "group_volume music", "pause_group music", "stop_all"));

    audio.SetSoundVolume(first, 25);
    // Holds a single entry only because the Take above has emptied the recorder.
    const std::vector<RecordedAudioCall> calls = recorder.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Handle, first);
    EXPECT_EQ(calls[0].Value, 25);
}

TEST(AudioCallRecorder, StopsNotingWhenItEnds)
{
    {
        // The inner scope ends this recorder before the second click.
        CAudioCallRecorder recorder;
        sound::CAudioManager::Instance().Play("click");
        EXPECT_THAT(recorder.TakePlayed(), ElementsAre("click"));
    }
    sound::CAudioManager::Instance().Play("click"); // no observer left to call
    // Created after that click, so it must start without notes from earlier calls.
    CAudioCallRecorder later;
    EXPECT_TRUE(later.Take().empty());
}

} // namespace
} // namespace nf::test
