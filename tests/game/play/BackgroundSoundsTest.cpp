/*
 * These tests write a small background_sounds.xml, load it into CBackgroundSounds and drive that
 * player against a real audio manager with a loopback device and a manual clock. What the player
 * did is read in three places: its entries (Started, Sound, Countdown), the volume and repeat the
 * manager holds for a handle, and the calls the recorder caught. Time moves only through the
 * fixture's Frame(), so waits are checked as whole frames. The recorder's Take calls empty it, so
 * each check sees just what happened since the one before.
 */
#include "game/play/BackgroundSounds.h"

#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/AudioCallRecorder.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using namespace nf;
using testing::ElementsAre;
using testing::IsEmpty;
using Entry = CBackgroundSounds::Entry;

// The waits expected below are literal frame counts worked out for this step, such as 15 frames
// for 300 ms, so changing it means working them out again.
constexpr int kFrameMs = 20;
constexpr char kDocument[] = "properties/background_sounds.xml";

/// One sound element of the level, audible in these scenes.
std::string Sound(std::string_view id, int start, int min, int max, bool fromStart,
                  std::vector<std::pair<std::string, std::string>> scenes)
{
    // The id goes into the XML as given, without escaping, which lets a test pass a character
    // reference such as "a&#0;b" through to the parser.
    std::string xml = "<s id=\"" + std::string(id) + "\" start_delay=\"" + std::to_string(start) + "\" min_delay=\"" +
                      std::to_string(min) + "\" max_delay=\"" + std::to_string(max) + "\" play_from_start=\"" +
                      (fromStart ? "true" : "false") + "\">";
    // Volumes are text, so that a value such as "0.0005" reaches the document exactly as the test
    // wrote it.
    for (const auto& [scene, volume] : scenes)
        xml += "<scene id=\"" + scene + "\" vol=\"" + volume + "\"/>";
    return xml + "</s>";
}

// Replaces the document at each call. The empty level "cove" stands first, so a load of "harbour"
// has to find its level by id and not take the first one.
void WriteDocument(const std::string& sounds)
{
    test::WriteFile(kDocument, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<background_sounds><level id=\"cove\"/>"
                               "<level id=\"harbour\">" +
                                   sounds + "</level></background_sounds>");
}

/// Declares "surf", a tone of 190 ms, and plays the sounds into a device of the test's own.
class BackgroundSounds : public testing::Test
{
protected:
    // Only "surf" is declared. Other ids, such as "gull" and "bell", can be asked to play but get
    // no handle, which the tests use to tell an attempt from a sound.
    BackgroundSounds()
    {
        test::WriteTone("surf.ogg", 0.19);
        const sound::SoundDeclaration surf{.File = "surf.ogg", .Id = "surf", .Group = "sound"};
        m_Audio.LoadDeclarations(sound::BuildSoundImage({&surf, 1}));
    }

    /// One frame: the device plays, the time passes, the manager and the player update.
    void Frame()
    {
        // The order goes from the device upward: the device uses up 20 ms of sound, the manager
        // then takes stock of it, and the player looks at the result last, within the same frame.
        m_Output.Render(kFrameMs);
        m_Clock.AdvanceFrame(kFrameMs);
        m_Audio.Update();
        m_Sounds.Update();
    }

    // The returned reference is to the player's own entry, so a test that keeps it sees later
    // changes of scene. An unknown id fails the test but still yields a default entry, so the
    // caller can read on without a null pointer.
    const Entry& Get(std::string_view id) const
    {
        const Entry* entry = m_Sounds.FindEntry(id);
        EXPECT_NE(entry, nullptr) << id;
        static const Entry none;
        return entry ? *entry : none;
    }

    /// The frames until the entry next plays; the limit when it does not.
    int FramesUntilPlayed(std::string_view id, int limit = 200)
    {
        // Drops the plays recorded before the call, so that only those of the coming frames count.
        // Note that a play in the very last frame gives the same result as none at all.
        m_Recorder.Take();
        for (int frame = 1; frame <= limit; ++frame)
        {
            Frame();
            for (const std::string& played : m_Recorder.TakePlayed())
            {
                if (played == id)
                    return frame;
            }
        }
        return limit;
    }

    /// The frames the entry's single play lasts, then the frames it waits until it plays again.
    std::pair<int, int> MeasureCycle(std::string_view id)
    {
        // Expects the entry to be sounding when called. The entry's handle turns to kNoSound when
        // the play is over, and the 200 frames bound the loop for a sound that never ends. It
        // returns just as the entry plays again, so calls can follow one another directly.
        int playing = 0;
        while (Get(id).Sound != sound::kNoSound && playing < 200)
        {
            Frame();
            ++playing;
        }
        return {playing, FramesUntilPlayed(id)};
    }

    test::CLogCapture m_Log;
    test::CManualClock m_Clock;
    test::CLoopbackOutput m_Output;
    // Declared ahead of m_Sounds, whose initialiser takes its address; members are initialised in
    // the order of declaration.
    sound::CAudioManager& m_Audio = sound::CAudioManager::Instance();
    test::CAudioCallRecorder m_Recorder;
    CBackgroundSounds m_Sounds{&m_Audio};
};

TEST_F(BackgroundSounds, LoadsTheLevelsSoundsAndPlaysThoseOfTheMainScene)
{
    // Each sound covers one case: surf is heard in both scenes at different volumes, gull only in
    // the hall and after a delay, bell is on the pier but disabled.
    WriteDocument(Sound("surf", 0, 0, 0, true, {{"pier", "0.5"}, {"hall", "0.25"}}) +
                  Sound("gull", 100, 500, 900, true, {{"hall", "1"}}) + Sound("bell", 0, 0, 0, false, {{"pier", "1"}}));
    EXPECT_FALSE(m_Sounds.Load(kDocument, "nowhere", "pier"));
    EXPECT_TRUE(m_Log.Contains("caption: Error\nmessage: Can't find level 'nowhere' in background_sounds.xml"));
    EXPECT_THAT(m_Sounds.GetEntries(), IsEmpty());

    ASSERT_TRUE(m_Sounds.Load(kDocument, "harbour", "pier"));
    ASSERT_EQ(m_Sounds.GetEntries().size(), 3u);
    const Entry& gull = Get("gull");
    EXPECT_EQ(gull.StartDelay, 100);
    EXPECT_EQ(gull.MinDelay, 500);
    EXPECT_EQ(gull.MaxDelay, 900);
    ASSERT_EQ(gull.Scenes.size(), 1u);
    EXPECT_EQ(gull.Scenes[0].Scene, "hall");
    EXPECT_FALSE(gull.Started) << "not in the main scene";
    EXPECT_FALSE(Get("bell").Enabled);

    // The surf plays at once, at the scene's volume, on and on since it has no waits.
    const Entry& surf = Get("surf");
    ASSERT_TRUE(surf.Started);
    ASSERT_NE(surf.Sound, sound::kNoSound);
    // The document gives volumes from 0 to 1 and the manager holds percents: 0.5 becomes 50.
    EXPECT_FLOAT_EQ(m_Audio.GetSoundVolume(surf.Sound), 50);
    EXPECT_EQ(m_Audio.GetSoundRepeat(surf.Sound), 255);
    // One call for three entries: gull is not in this scene and bell is disabled, so neither is
    // even tried.
    std::vector<test::RecordedAudioCall> calls = m_Recorder.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Describe(), "play surf");
    EXPECT_FLOAT_EQ(calls[0].Value, 50);

    // In the hall the surf follows the hall's volume and the gull waits its start delay.
    m_Sounds.SetMainScene("hall");
    EXPECT_FLOAT_EQ(m_Audio.GetSoundVolume(surf.Sound), 25);
    EXPECT_TRUE(Get("gull").Started);
    EXPECT_EQ(Get("gull").Countdown, 100);
    // The running sound is only turned down, neither stopped nor played again, so the same handle
    // serves both scenes.
    EXPECT_THAT(m_Recorder.Take(), ElementsAre("sound_volume"));
    // 100 ms of start delay in frames of 20 ms.
    EXPECT_EQ(FramesUntilPlayed("gull"), 5);

    // Back on the pier the gull stops; the bell plays once enabled.
    m_Sounds.SetMainScene("pier");
    EXPECT_FALSE(Get("gull").Started);
    m_Sounds.Enable("bell", true);
    EXPECT_TRUE(Get("bell").Started) << "tried at once, though nothing declares it";
    // Started tells that the entry is active, Sound that there is a handle; an undeclared sound
    // has the first without the second.
    EXPECT_EQ(Get("bell").Sound, sound::kNoSound);
    EXPECT_THAT(m_Recorder.TakePlayed(), ElementsAre("bell"));
    m_Sounds.Enable("bell", false);
    EXPECT_FALSE(Get("bell").Started);
}

TEST_F(BackgroundSounds, AMinisceneSilencesTheSoundsItGivesNoVolume)
{
    WriteDocument(Sound("surf", 0, 0, 0, true, {{"pier", "0.5"}, {"chest", "0.0005"}, {"map", "0.8"}}));
    ASSERT_TRUE(m_Sounds.Load(kDocument, "harbour", "pier"));
    const Entry& surf = Get("surf");
    // The miniscene's volume goes before the main scene's: 0.0005 is used although the pier gives
    // 0.5.
    m_Sounds.SetMiniscene("chest");
    EXPECT_FALSE(surf.Started) << "below 0.001 in the miniscene";
    m_Sounds.SetMiniscene("map");
    ASSERT_TRUE(surf.Started);
    EXPECT_FLOAT_EQ(m_Audio.GetSoundVolume(surf.Sound), 80);
    // Closing the miniscene brings back the main scene's volume, 0.5 on the pier, instead of the
    // map's 0.8.
    m_Sounds.OnMinisceneClosed();
    EXPECT_FLOAT_EQ(m_Audio.GetSoundVolume(surf.Sound), 50);
    m_Sounds.SetMainScene("cellar");
    EXPECT_FALSE(surf.Started) << "named in neither scene";
    EXPECT_EQ(surf.Sound, sound::kNoSound);
}

TEST_F(BackgroundSounds, WaitsBetweenPlaysAndAnEmptyRangeWaitsTheMinimum)
{
    struct Case
    {
        int Min;
        int Max;
        int FirstFrames; ///< Waited before playing again, in frames of 20 ms.
        int LastFrames;
    };
    // Frames are the delay divided by 20: 300 ms gives 15, and a draw between 100 and 400 ms gives
    // 5 to 20.
    const Case cases[] = {
        {300, 300, 15, 15}, // equal delays
        {200, 100, 10, 10}, // a maximum below the minimum
        {100, 400, 5, 20},  // a random wait below the maximum
    };
    // A fixed seed makes draws from std::rand repeat from run to run; the bounds checked below
    // hold whatever is drawn.
    std::srand(7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Min) + " to " + std::to_string(c.Max));
        WriteDocument(Sound("surf", 0, c.Min, c.Max, true, {{"pier", "1"}}));
        ASSERT_TRUE(m_Sounds.Load(kDocument, "harbour", "pier"));
        // A sound with waits is played once at a time, so that the player can count the wait after
        // each play.
        EXPECT_EQ(m_Audio.GetSoundRepeat(Get("surf").Sound), 1);
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            const auto [playing, waiting] = MeasureCycle("surf");
            // The integer division gives 9 for 9.5 frames, and the tolerance of 2 accepts 7 to 11.
            EXPECT_NEAR(playing, 190 / kFrameMs, 2) << "the single play";
            EXPECT_GE(waiting, c.FirstFrames);
            EXPECT_LE(waiting, c.LastFrames);
        }
    }
}

TEST_F(BackgroundSounds, EndlessSoundsRepeatWithoutWaits)
{
    WriteDocument(Sound("surf", -1, -1, -1, true, {{"pier", "1"}}));
    ASSERT_TRUE(m_Sounds.Load(kDocument, "harbour", "pier"));
    EXPECT_EQ(m_Audio.GetSoundRepeat(Get("surf").Sound), 255) << "both delays -1";
}

TEST_F(BackgroundSounds, TheRecordKeepsTheEnabledFlagsForTheNextLoad)
{
    WriteDocument(Sound("surf", 0, 0, 0, true, {{"pier", "1"}}) + Sound("bell", 0, 0, 0, false, {{"pier", "1"}}));
    ASSERT_TRUE(m_Sounds.Load(kDocument, "harbour", "pier"));
    // Four bytes of count, then 100 bytes for each sound: 204 for two.
    EXPECT_EQ(m_Sounds.GetRecordSize(), 2u * 100 + 4);
    EXPECT_EQ(CBackgroundSounds::kFixedRecordSize, 255u * 100 + 4);
    m_Sounds.Enable("surf", false);
    m_Sounds.Enable("bell", true);
    const std::vector<uint8_t> record = m_Sounds.SaveRecord();
    ASSERT_EQ(record.size(), m_Sounds.GetRecordSize());
    EXPECT_EQ(LoadLE<int32_t>(record.data()), 2);
    // The first record starts at offset 4 and its name 8 bytes into it. The view is built from a
    // bare pointer, so it ends at the first NUL.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(record.data() + 4 + 8)), "surf");

    CBackgroundSounds other(&m_Audio);
    // The record is loaded before the document: the flags wait for the entries and then override
    // play_from_start, so surf comes up disabled and bell enabled.
    ASSERT_TRUE(other.LoadRecord(record));
    ASSERT_TRUE(other.Load(kDocument, "harbour", "pier"));
    EXPECT_FALSE(other.FindEntry("surf")->Enabled);
    EXPECT_TRUE(other.FindEntry("bell")->Enabled);
    EXPECT_TRUE(other.FindEntry("bell")->Started);
    EXPECT_EQ(other.SaveRecord(), record);

    // A name record ends at a NUL, so an id that holds one is kept up to it, and its record reads back.
    WriteDocument(Sound("a&#0;b", 0, 0, 0, false, {{"pier", "1"}}));
    ASSERT_TRUE(m_Sounds.Load(kDocument, "harbour", "pier"));
    // The length 3 must be given, since a view made from the literal alone would stop after "a".
    ASSERT_EQ(m_Sounds.GetEntries().at(0).Id, std::string_view("a\0b", 3));
    m_Sounds.Enable(std::string_view("a\0b", 3), true);
    CBackgroundSounds third(&m_Audio);
    ASSERT_TRUE(third.LoadRecord(m_Sounds.SaveRecord()));
    ASSERT_TRUE(third.Load(kDocument, "harbour", "pier"));
    EXPECT_TRUE(third.GetEntries().at(0).Enabled);

    // Damaged records change nothing.
    std::vector<uint8_t> negative = record;
    StoreLE(negative.data(), int32_t{-1});
    std::vector<uint8_t> longName = record;
    StoreLE(longName.data() + 4, uint16_t{200});
    // In turn: no bytes, fewer than the four of the count, a count of -1, one byte short of the
    // 204, and a name length of 200 in a record of 100 bytes.
    const std::vector<uint8_t> damaged[] = {{}, {1, 0, 0}, negative, {record.begin(), record.end() - 1}, longName};
    for (const std::vector<uint8_t>& bytes : damaged)
    {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(other.LoadRecord(bytes));
        EXPECT_TRUE(other.FindEntry("bell")->Enabled);
    }
}

} // namespace
} // namespace game
