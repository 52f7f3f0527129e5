/*
 * Checks the music chosen for a scene name and the audio calls made as scenes open. The lookup
 * tests call FindSceneMusic directly; the others drive a CSceneSounds that plays into a
 * CScreenAudioRecorder and compare the recorded lines. Handles count up from 1 within a test, so
 * an expected number depends on the sounds played before it, steps included. Take() empties the
 * record, which lets a test look at one opening at a time.
 */
#include "game/play/SceneSounds.h"

#include "tests/game/play/ScreenAudioRecorder.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CScreenAudioRecorder;
using testing::ElementsAre;

// Builds the expected lines for the sounds numbered 1 to 15 from the handle of the first. With
// "Bedroom" and 3, number 1 gets handle 3 and number 15 gets 3 + 15 - 1 = 17.
std::vector<std::string> AmbientPlays(std::string_view scene, int firstHandle)
{
    std::vector<std::string> calls;
    for (int number = 1; number <= 15; ++number)
        calls.push_back("play " + std::string(scene) + "_back_" + std::to_string(number) + " music -> " +
                        std::to_string(firstHandle + number - 1));
    return calls;
}

TEST(SceneMusic, IsTheTablesRowOfTheExactSceneName)
{
    struct Case
    {
        const char* Scene;
        // Null means that the lookup must find no row, as for the lower-case "bedroom", the
        // close-up's name and the empty name.
        const char* Music;
    };
    for (const Case& c :
         {Case{"Bedroom", "alison_dream_music"}, Case{"Workshop1", "alison_dream_music"},
          Case{"HOG_rinok", "alison_dream_music"}, Case{"Salon", "alison_dream_music"}, Case{"Pagoda", "japan_music"},
          Case{"Garderob", "desert_music"}, Case{"Liblary", "desert_music"}, Case{"Secretcorridor_Kotel", "Kotel"},
          Case{"Tent", "ciganka"}, Case{"Operacionka", "palata"}, Case{"bedroom", nullptr},
          Case{"Bedroom_closeup", nullptr}, Case{"", nullptr}})
    {
        SCOPED_TRACE(c.Scene);
        const char* music = FindSceneMusic(c.Scene);
        if (c.Music)
            EXPECT_STREQ(music, c.Music);
        else
            EXPECT_EQ(music, nullptr);
    }
}

TEST(SceneMusic, EveryRowOfTheTable)
{
    struct Row
    {
        const char* Music;
        std::vector<const char*> Scenes;
    };
    const Row rows[] = {
        {"alison_dream_music",
         {"Bedroom",        "Guestroom", "Gallery",   "Hall",      "Secretcorridor", "Alchlaboratory",
          "Workshop",       "Workshop1", "Kabare",    "Grimerka",  "PhotoStudy",     "PhotoLab",
          "Dvor",           "Teplica",   "Kuhnya",    "Rinok",     "Tortoreroom",    "HOG_Fireplace",
          "HOG_Fireplace1", "HOG_Dvor",  "HOG_Dvor1", "HOG_rinok", "Salon"}},
        {"japan_music", {"Wintergarden", "Rockgarden", "Pagoda"}},
        {"desert_music",
         {"Garem", "Garem_EnterHog", "Garem_night", "Desertboudoir", "Desertwell", "HOG_Garem", "HOG_Garem1",
          "HOG_Well", "Dungeon", "Koridor", "Kunstkamera", "Liblary", "Podvalcheg", "Garderob"}},
        {"Kotel", {"Secretcorridor_Kotel"}},
        {"ciganka", {"Forest", "Tent"}},
        {"palata", {"Palata", "Operacionka"}},
    };
    for (const Row& row : rows)
    {
        for (const char* scene : row.Scenes)
        {
            SCOPED_TRACE(scene);
            EXPECT_STREQ(FindSceneMusic(scene), row.Music);
        }
    }
    // Near misses of the names: the comparison is exact.
    for (const char* scene : {"HOG_Rinok", "Workshop2", "garem", "Secretcorridor_kotel", "Tent ", "Palata1"})
    {
        SCOPED_TRACE(scene);
        EXPECT_EQ(FindSceneMusic(scene), nullptr);
    }
}

TEST(SceneSounds, OpeningALocationPlaysStepsItsMusicAndFifteenAmbientSounds)
{
    CScreenAudioRecorder audio;
    CSceneSounds sounds(audio);
    sounds.OnSceneOpened("Bedroom");
    std::vector<std::string> expected = {"play steps sound -> 1", "play alison_dream_music music -> 2"};
    // The steps took handle 1 and the music 2, so the ambience runs from 3 to 17.
    const std::vector<std::string> ambient = AmbientPlays("Bedroom", 3);
    expected.insert(expected.end(), ambient.begin(), ambient.end());
    EXPECT_EQ(audio.Take(), expected);
    EXPECT_EQ(sounds.GetMusicName(), "alison_dream_music");
    EXPECT_EQ(sounds.GetMusicHandle(), 2);
    EXPECT_EQ(sounds.GetAmbientScene(), "Bedroom");
    EXPECT_EQ(sounds.GetAmbientCount(), 15);
}

TEST(SceneSounds, ACloseUpKeepsMusicAndAmbienceAndTheSameSceneDoesNotRestartThem)
{
    CScreenAudioRecorder audio;
    CSceneSounds sounds(audio);
    sounds.OnSceneOpened("Bedroom");
    audio.Take();
    // The first opening used up handles 1 to 17, so the steps here get 18.
    sounds.OnSceneOpened("Bedroom_drawer");
    EXPECT_THAT(audio.Take(), ElementsAre("play steps sound -> 18")) << "a close-up: only the steps";
    sounds.OnSceneOpened("Bedroom");
    EXPECT_THAT(audio.Take(), ElementsAre("play steps sound -> 19")) << "the same music plays on, the same ambience";
    EXPECT_EQ(sounds.GetAmbientScene(), "Bedroom");
}

TEST(SceneSounds, ANewLocationStopsTheOldSoundsAndAnEndedMusicStartsAgain)
{
    CScreenAudioRecorder audio;
    CSceneSounds sounds(audio);
    sounds.OnSceneOpened("Bedroom");
    audio.Take();

    sounds.OnSceneOpened("Hall");
    // Hall shares its music with Bedroom, so handle 2 is left alone and no music line appears. The
    // old ambience, 3 to 17, is stopped with a fade of 100 before Hall's own takes 19 to 33.
    std::vector<std::string> expected = {"play steps sound -> 18"};
    for (int handle = 3; handle <= 17; ++handle)
        expected.push_back("stop " + std::to_string(handle) + " 100");
    const std::vector<std::string> ambient = AmbientPlays("Hall", 19);
    expected.insert(expected.end(), ambient.begin(), ambient.end());
    EXPECT_EQ(audio.Take(), expected) << "the same music goes on under new ambience";

    // End() forgets the handle without recording a call, so IsPlaying turns false for it. Gallery
    // has the same track as Hall, which leaves the ended handle as the reason for the restart.
    audio.End(2);
    sounds.OnSceneOpened("Gallery");
    std::vector<std::string> calls = audio.Take();
    // Stops the test here if there are too few lines, because the checks below index into them.
    ASSERT_GE(calls.size(), 3u);
    // The steps of Gallery took 34. The ended music still gets its stop, with the longer fade of
    // 500, before the track starts as 35.
    EXPECT_EQ(calls[1], "stop 2 500");
    EXPECT_EQ(calls[2], "play alison_dream_music music -> 35") << "the music had ended: it starts again";

    sounds.OnSceneOpened("Pagoda");
    calls = audio.Take();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1], "stop 35 500");
    // Gallery's ambience used 36 to 50 and Pagoda's steps 51, so the new track gets 52. This time
    // the old music is still playing and is stopped because the track differs.
    EXPECT_EQ(calls[2], "play japan_music music -> 52");
    EXPECT_EQ(sounds.GetMusicHandle(), 52);
}

} // namespace
} // namespace game
