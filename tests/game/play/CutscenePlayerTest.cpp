/*
 * Cutscenes written to properties/cutscenes.xml are played here mostly with a fake video, whose
 * durations come from a table and whose openings and closings go into a journal. Play mutes the
 * music, opens the first video and starts its sound and subtitles; Update or a click on the
 * caption moves on to the next, and the end of the last gives the profile's music volume back.
 * Most tests follow the order font, document, player, since the player looks for its caption font
 * when it is built. The last two use a real WebM recording and a rendered picture instead.
 */
#include "game/play/CutscenePlayer.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/gui/CursorManager.h"
#include "game/frontend/ProfileManager.h"
#include "sound/AudioManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/play/FakeCutsceneVideo.h"
#include "tests/support/play/FakeGameParts.h"
#include "tests/support/sound/AudioCallRecorder.h"
#include "tools/webm/WebMWriter.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using namespace nf;
using testing::ElementsAre;
using testing::IsEmpty;
using Journal = nf::test::CFakeCutsceneVideo::Journal;

// Neither 0 nor 100, so that a volume given back from the profile cannot be taken for the muted
// one or for full volume.
constexpr uint16_t kProfileMusic = 55;
const Name kMusic("music");

/// "properties/cutscenes.xml" with these cutscenes, each given as its "video" elements.
void WriteCutscenes(const std::vector<std::pair<std::string, std::string>>& cutscenes)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cutscenes>";
    for (const auto& [id, videos] : cutscenes)
        xml += "<cutscene id=\"" + id + "\">" + videos + "</cutscene>";
    nf::test::WriteFile("properties/cutscenes.xml", xml + "</cutscenes>");
}

// One video element. Without a sound or subtitles argument the attribute is written empty, which
// the tests use for a video that has none.
std::string Video(std::string_view path, bool skip, std::string_view sound = {}, std::string_view subtitles = {})
{
    return "<video path=\"" + std::string(path) + "\" sound=\"" + std::string(sound) + "\" subtitles=\"" +
           std::string(subtitles) + "\" enable_skip=\"" + (skip ? "true" : "false") + "\"/>";
}

float MusicVolume()
{
    return sound::CAudioManager::Instance().GetGroupVolume(kMusic);
}

int32_t Cursor()
{
    return gui::CCursorManager::Instance().GetCursor();
}

/// A game with a profile whose music volume is 55, the caption "Skip" in a font of 10 by 20 pixels a character, a
/// subtitles clip "subs" and a player whose videos last as `m_Durations` says.
class Cutscenes : public testing::Test
{
protected:
    // The profile has to be created and made current before its music volume is set. The caption's
    // text is in place as well before any player is built, as the caption's size follows from it.
    Cutscenes()
    {
        graphics::CStringTable::Instance().LoadXml("<?xml?><t><s id='2001'>Skip</s></t>");
        nf::test::DeclareClips(nf::test::XmlNode("Clip", {{"id", "subs"}, {"w", "400"}, {"h", "40"}}));
        CProfileManager& profiles = CProfileManager::Create(u"saves");
        profiles.SetCurrentProfile(profiles.CreateProfile(u"Ann"));
        profiles.SetMusicVolume(kProfileMusic);
    }

    // Kept out of the constructor so that a test can do without the font. It must run before
    // MakePlayer, as the player measures its caption while it is built.
    void UseCaptionFont()
    {
        nf::test::DeclareFixedFont(CCutscenePlayer::kCaptionFont);
        nf::test::BuildTextures();
        nf::test::BuildFonts();
    }

    CCutscenePlayer& MakePlayer()
    {
        // The player takes ownership of the video, so its address is noted first; m_Video is good
        // only while this player lives.
        auto video = std::make_unique<nf::test::CFakeCutsceneVideo>(m_Durations, &m_Journal);
        m_Video = video.get();
        m_Player.emplace(m_Bubble, std::move(video));
        // Building the player already sets the music volume; that call is dropped so that a test's
        // first look at the recorder starts with its own Play.
        m_Audio.Take();
        return *m_Player;
    }

    /// Lets the time pass in frames of 20 ms, each updating the player.
    void Run(int milliseconds)
    {
        // Works in whole frames and rounds up: Run(980) makes 49 updates, and Run(30) would make
        // two.
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 20)
        {
            m_Clock.AdvanceFrame(20);
            m_Player->Update();
        }
    }

    /// The centre of the caption: "Skip" is 40 by 20 pixels, 30 from the right edge and 35 from the top.
    static constexpr Point kCaption{1024 - 30 - 20, 35 + 10};

    nf::test::CRecordingRenderer m_Renderer;
    nf::test::CLogCapture m_Log;
    nf::test::CManualClock m_Clock;
    nf::test::CAudioCallRecorder m_Audio;
    std::map<std::string, uint32_t> m_Durations{{"a.webm", 200}, {"b.webm", 300}, {"c.webm", 100}};
    // The fake video holds a pointer to the journal, which is declared before m_Player and so is
    // destroyed after it.
    Journal m_Journal;
    game::test::CFakeBubbleHelp m_Bubble;
    std::optional<CCutscenePlayer> m_Player;
    // Stays null in a test that builds its player without MakePlayer.
    const nf::test::CFakeCutsceneVideo* m_Video = nullptr; ///< The player's.
};

TEST_F(Cutscenes, SkipsByTheCaptionOnlyWhereAVideoAllowsItAndGivesTheMusicBack)
{
    UseCaptionFont();
    // Only the middle video refuses to be skipped, and the note between the first two is an
    // element the player has to pass over without counting it.
    WriteCutscenes({{"intro", Video("a.webm", true, "wind", "subs") + "<note/>" + Video("b.webm", false, "rain") +
                                  Video("c.webm", true)}});
    CCutscenePlayer& player = MakePlayer();
    // 1024 - 30 - 40 = 954: the right edge less the margin and the width of four characters.
    EXPECT_EQ(player.GetCaptionRect(), Rect(954, 35, 40, 20));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(MusicVolume(), kProfileMusic) << "the construction stops, which sets the profile's volume";

    player.Play("intro");
    ASSERT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetCount(), 3) << "other elements are ignored";
    EXPECT_EQ(MusicVolume(), 0);
    // The music goes silent before the video's own sound is asked for.
    EXPECT_THAT(m_Audio.Take(), ElementsAre("group_volume music", "play wind"));
    EXPECT_EQ(player.GetSubtitles().GetName(), "subs");
    // The middle of the 1024 by 768 screen.
    EXPECT_EQ(player.GetSubtitles().GetPosition(), Vector2(512, 384));

    // Over the first video the caption is there; over the second it is not.
    struct Step
    {
        int Video;
        bool Caption;
    };
    const Step steps[] = {{0, true}, {1, false}, {2, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.Video);
        ASSERT_EQ(player.GetCurrent(), step.Video);
        // The move is consumed over all three videos, with or without a caption, so nothing
        // beneath a running cutscene reacts to the mouse.
        EXPECT_TRUE(player.OnMouseMove(kCaption));
        EXPECT_EQ(player.IsCaptionHovered(), step.Caption);
        EXPECT_EQ(Cursor(), step.Caption ? gui::kCursorHand : gui::kCursorPointer);
        EXPECT_TRUE(player.OnMouseMove({500, 500}));
        EXPECT_FALSE(player.IsCaptionHovered());
        EXPECT_EQ(Cursor(), gui::kCursorPointer);
        // The caption's four glyphs are drawn over the video only where it can be clicked.
        m_Renderer.TakeRects();
        player.Render(*m_Renderer);
        EXPECT_EQ(m_Renderer.TakeRects().size(), step.Caption ? 5u : 1u);

        EXPECT_TRUE(player.OnClick(kCaption)) << "consumed in any case";
        if (step.Video == 1)
        {
            EXPECT_EQ(player.GetCurrent(), 1) << "not skippable";
            // The click left the second video running, so it has to play its full 300 ms before
            // the third can be tested.
            Run(300);
        }
    }
    EXPECT_THAT(m_Journal.Opened, ElementsAre("a.webm", "b.webm", "c.webm"));
    // Undeclared sounds give no handle, so there is none to stop.
    EXPECT_THAT(m_Audio.Take(), ElementsAre("play rain", "group_volume music"));
    EXPECT_FALSE(player.IsPlaying()) << "the click on the third caption ends the cutscene";
    EXPECT_EQ(MusicVolume(), kProfileMusic);
    EXPECT_EQ(player.GetSound(), sound::kNoSound);
    EXPECT_TRUE(player.GetSubtitles().GetName().empty());
    // Once the cutscene is over, clicks and moves are no longer consumed and are left to whatever
    // else wants them.
    EXPECT_FALSE(player.OnClick(kCaption));
    EXPECT_FALSE(player.OnMouseMove(kCaption));
    EXPECT_FALSE(m_Log.Contains("caption: Error"));
}

TEST_F(Cutscenes, PlaysEachVideoToItsEndWithTheClockPausedAroundOpening)
{
    UseCaptionFont();
    WriteCutscenes({{"intro", Video("a.webm", true, "", "subs") + Video("b.webm", true)}});
    CCutscenePlayer& player = MakePlayer();
    player.Play("intro");
    EXPECT_TRUE(player.OnClick({10, 10})) << "a click elsewhere is consumed";
    // The caption's top edge is at 35, so 34 is the nearest row that misses it.
    EXPECT_TRUE(player.OnClick({kCaption.X, 34})) << "just above the caption";
    EXPECT_EQ(player.GetCurrent(), 0);
    Run(180);
    EXPECT_EQ(player.GetCurrent(), 0);
    Run(20);
    EXPECT_EQ(player.GetCurrent(), 1) << "at its duration the next video starts";
    // 280 of the second video's 300 ms; the next frame of 20 ms reaches its duration and, as no
    // video follows, ends the cutscene.
    Run(280);
    EXPECT_TRUE(player.IsPlaying());
    Run(20);
    EXPECT_FALSE(player.IsPlaying());
    // One entry for each opening, telling whether the clock was paused at that moment. The pause
    // keeps the time spent on opening a file out of the game's time.
    EXPECT_THAT(m_Journal.ClockPaused, ElementsAre(true, true));
    EXPECT_EQ(core::CTimeManager::Instance().GetRootGroup()->GetPauseDepth(), 0) << "resumed after each open";
    EXPECT_EQ(m_Journal.CloseCount, 2);
    EXPECT_EQ(MusicVolume(), kProfileMusic);
    EXPECT_THAT(m_Audio.TakePlayed(), IsEmpty()) << "no sound declared";
}

TEST_F(Cutscenes, AVideoCountsItsTimeFromTheFirstFrameAfterItOpens)
{
    UseCaptionFont();
    WriteCutscenes({{"intro", Video("a.webm", true) + Video("b.webm", true)}});
    CCutscenePlayer& player = MakePlayer();
    // A long frame, then the cutscene starts: the step of that frame is not the video's.
    m_Clock.AdvanceFrame(500);
    player.Play("intro");
    // Updates without moving the clock, so the step of the frame in which the video opened is
    // still the current one and must count as 0.
    player.Update();
    EXPECT_EQ(player.GetCurrent(), 0);
    EXPECT_EQ(m_Video->GetTime(), 0u);
    Run(20);
    EXPECT_EQ(m_Video->GetTime(), 20u);

    // So it is for a video that a skip opens between the frames, whatever the last one took.
    m_Clock.AdvanceFrame(150);
    ASSERT_TRUE(player.OnClick(kCaption));
    ASSERT_EQ(player.GetCurrent(), 1);
    player.Update();
    EXPECT_EQ(m_Video->GetTime(), 0u);
    Run(20);
    EXPECT_EQ(m_Video->GetTime(), 20u);
}

TEST_F(Cutscenes, ErrorsShowABoxAndGiveTheMusicBack)
{
    UseCaptionFont();
    // Two kinds of failure: a cutscene with no video element in it, and one whose video has no
    // entry in the table of durations, which the fake cannot open.
    WriteCutscenes({{"empty", "<picture/>"}, {"broken", Video("missing.webm", true, "wind", "subs")}});
    CCutscenePlayer& player = MakePlayer();

    player.Play("nowhere");
    EXPECT_TRUE(m_Log.Contains("caption: Error\nmessage: Can't find 'nowhere' cutscene in properties/cutscenes.xml."));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(MusicVolume(), kProfileMusic);

    player.Play("empty");
    EXPECT_TRUE(m_Log.Contains(
        "caption: Error\nmessage: Cutscene 'empty' contains no video definitions. See properties\\cutscenes.xml."));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(MusicVolume(), kProfileMusic);
    // Clears the calls of the two failed plays, so that the sounds taken below belong to "broken"
    // alone.
    m_Audio.Take();

    // A video that cannot be opened still has its sound and subtitles, and ends at the next update.
    player.Play("broken");
    EXPECT_TRUE(m_Log.Contains("caption: Error\nmessage: Can't load video 'missing.webm'."));
    ASSERT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetSubtitles().GetName(), "subs");
    EXPECT_THAT(m_Audio.TakePlayed(), ElementsAre("wind"));
    // The music stays muted while the failed video is still the current one; it comes back with
    // the update that ends the cutscene.
    EXPECT_EQ(MusicVolume(), 0);
    player.Update();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(MusicVolume(), kProfileMusic);
}

TEST_F(Cutscenes, APlayDuringAnotherStartsAfreshWithTheMusicStillMuted)
{
    UseCaptionFont();
    WriteCutscenes({{"one", Video("a.webm", true) + Video("b.webm", true)}, {"two", Video("c.webm", false)}});
    CCutscenePlayer& player = MakePlayer();
    player.Play("one");
    player.Play("two");
    EXPECT_EQ(m_Bubble.Closes, 2) << "the bubble help is closed at each start";
    EXPECT_EQ(player.GetCount(), 1);
    // The second Play closes the video the first one had opened. The rest of "one" is dropped, so
    // after the 100 ms of "two" nothing is left to play.
    EXPECT_EQ(m_Journal.CloseCount, 1);
    EXPECT_EQ(MusicVolume(), 0);
    Run(100);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(MusicVolume(), kProfileMusic);
}

TEST_F(Cutscenes, KeepsTheFirstSevenOfMoreVideos)
{
    UseCaptionFont();
    std::string videos;
    // One video more than the player keeps. Each lasts a single frame of 20 ms, so seven frames
    // play all those kept, from v0 to v6.
    for (int index = 0; index < 8; ++index)
    {
        const std::string path = "v" + std::to_string(index) + ".webm";
        m_Durations[path] = 20;
        videos += Video(path, true);
    }
    WriteCutscenes({{"long", videos}});
    CCutscenePlayer& player = MakePlayer();
    player.Play("long");
    EXPECT_EQ(player.GetCount(), CCutscenePlayer::kMaxEntries);
    EXPECT_TRUE(m_Log.Contains("Cutscene 'long' has 1 videos more than the 7 that are played"));
    Run(20 * 7);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(m_Journal.Opened.size(), 7u);
    EXPECT_EQ(m_Journal.Opened.back(), "v6.webm");
}

TEST_F(Cutscenes, WithoutTheCaptionFontNoCaptionIsDrawnOrClicked)
{
    WriteCutscenes({{"intro", Video("a.webm", true)}});
    CCutscenePlayer& player = MakePlayer();
    EXPECT_TRUE(m_Log.Contains("caption: Error\nmessage: Font 'font_16_edit_list' is nott found."));
    EXPECT_EQ(player.GetCaptionRect(), Rect());
    player.Play("intro");
    // A grid of 4 pixels over the top right corner, which covers the place from (954, 35) to (994,
    // 55) where the caption would be with its font.
    for (int x = 900; x < 1024; x += 4)
    {
        for (int y = 0; y < 80; y += 4)
        {
            EXPECT_TRUE(player.OnMouseMove({x, y}));
            EXPECT_FALSE(player.IsCaptionHovered());
            EXPECT_TRUE(player.OnClick({x, y}));
        }
    }
    // None of those clicks skipped the video, although it allows skipping: without a caption there
    // is nothing to hit.
    EXPECT_EQ(player.GetCurrent(), 0);
    m_Renderer.TakeRects();
    player.Render(*m_Renderer);
    EXPECT_EQ(m_Renderer.TakeRects().size(), 1u) << "the video alone";
}

TEST_F(Cutscenes, PlaysALiveRecordingThatCarriesNoDurationToItsLastFrame)
{
    UseCaptionFont();
    // 25 frames of 40 ms, written as a live recording: sizes unknown, no cues, no duration.
    tools::Vp8Options frames;
    frames.FrameCount = 25;
    // The file is written before Play, which opens it. With no duration stored in it, the end can
    // only be learned from the frames themselves.
    nf::test::WriteFile(
        "live.webm",
        tools::EncodeWebM(frames,
                          {.Cues = false, .UnknownSizeClusters = true, .UnknownSizeSegment = true, .Duration = false}));
    WriteCutscenes({{"intro", Video("live.webm", true)}});
    m_Player.emplace(m_Bubble, nullptr); // The game's own WebM player.
    CCutscenePlayer& player = *m_Player;
    player.Play("intro");
    EXPECT_FALSE(m_Log.Contains("caption: Error"));
    // 25 frames of 40 ms make 1000 ms and the last one begins at 960, so at 980 it is still being
    // shown. Ending when it begins would cut it short.
    Run(980);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetCurrent(), 0);
    Run(20);
    EXPECT_FALSE(player.IsPlaying()) << "at the end of its last frame";
}

// Draws one frame offscreen and checks its pixels, where the other tests only count rectangles.
// The video's frame is a plain colour, so what differs from it is text.
TEST(CutscenePicture, ShowsTheFrameTheSubtitlesAndTheHoveredCaption)
{
    nf::test::COffscreenRenderer renderer;
    nf::test::CLogCapture log;
    nf::test::CManualClock clock;
    graphics::CStringTable::Instance().LoadXml("<?xml?><t><s id='2001'>Skip</s></t>");
    nf::test::DeclareReadableFont(CCutscenePlayer::kCaptionFont, 16);
    nf::test::DeclareReadableFont("subtitles", 24);
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    nf::test::DeclareClips(nf::test::XmlNode("Clip", {{"id", "subs"}, {"w", "1024"}, {"h", "768"}},
                                     {nf::test::XmlNode("text", {{"id", "line"},
                                                             {"vis", "true"},
                                                             {"ft", "subtitles"},
                                                             {"p", "512 664"},
                                                             {"py", "-300 -20 300 -20 300 20 -300 20"},
                                                             {"c", "-1"},
                                                             {"tx", "The lighthouse keeper never came back."},
                                                             {"tx_fl", "18"},
                                                             {"bnd", "0 0 600 40"}})}));
    WriteCutscenes({{"intro", Video("a.webm", true, "", "subs")}});
    game::test::CFakeBubbleHelp bubble;
    CCutscenePlayer player(
        bubble, std::make_unique<nf::test::CFakeCutsceneVideo>(std::map<std::string, uint32_t>{{"a.webm", 900}}));
    player.Play("intro");
    // The clock moves after Play, so these 100 ms count for the video, which lasts 900 and is
    // still running when the frame is drawn.
    clock.AdvanceFrame(100);
    player.Update();
    const Rect caption = player.GetCaptionRect();
    // The middle is worked out from the rectangle, because the width of the text in this font is
    // not a fixed number as it is in the other tests.
    player.OnMouseMove({caption.X + caption.Width / 2, caption.Y + caption.Height / 2});
    ASSERT_TRUE(player.IsCaptionHovered());
    player.Render(*renderer);
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("cutscene-frame");
    EXPECT_FALSE(log.Contains("caption: Error"));

    // The caption's glyphs take the hovered colour; the video's colour fills the rest of the corner.
    bool hovered = false;
    // One pixel near the hovered colour is enough, as the edges of the glyphs are blended with the
    // video behind them.
    for (int y = caption.Y; y < caption.Y + caption.Height; ++y)
    {
        for (int x = caption.X; x < caption.X + caption.Width; ++x)
            hovered = hovered || nf::test::IsNearColor(frame.At(x, y), 0xFFE6733C, 40);
    }
    EXPECT_TRUE(hovered);
    // Taken at the top left, away from the caption and the subtitles, as the reference for the
    // video's colour.
    const uint32_t video = frame.At(20, 20);
    EXPECT_EQ(frame.At(1000, 700), video);
    int subtitles = 0;
    // The text box is 600 by 40 around (512, 664), and the clip's middle lies on the screen's
    // middle, so it covers x from 212 to 812 and y from 644 to 684. Pixels that differ from the
    // video's colour there are the text.
    for (int x = 212; x < 812; ++x)
    {
        for (int y = 384 + 260; y < 384 + 300; ++y)
            subtitles += frame.At(x, y) != video ? 1 : 0;
    }
    EXPECT_GT(subtitles, 200) << "the subtitles' text below the middle";
}

} // namespace
} // namespace game
