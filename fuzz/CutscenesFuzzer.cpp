/*
 * Plays the cutscenes of an arbitrary document and checks that each one comes to an end. The
 * parsed document gives the ids to try and is written to the path from which the player reads it.
 * One player, with a fake video and a fake caption bubble, then runs through the ids in turn on a
 * manual clock. Between cutscenes it must have stopped and have left the root time group unpaused.
 */
#include "engine/core/Settings.h"
#include "engine/core/TimeManager.h"
#include "fuzz/support/FuzzTarget.h"
#include "game/play/CutscenePlayer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/play/FakeCutsceneVideo.h"
#include "tests/support/play/FakeGameParts.h"

#include <set>

namespace nf::fuzz
{
namespace
{

// Sixty frames of 40 ms give each cutscene 2400 ms.
constexpr int kFrameMs = 40;
/// Frames given to each cutscene; every video of the seeds ends well within them.
constexpr int kFramesPerCutscene = 60;
// The set starts with two fixed ids, so at most fourteen come from the document.
constexpr size_t kMaxIds = 16;

// Includes a path that the fake video is not given, a cutscene without videos, and one with eight
// videos in a row.
constexpr std::string_view kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<cutscenes>
  <cutscene id="intro">
    <video path="videos/a.webm" sound="wind" subtitles="subs" enable_skip="true"/>
    <video path="videos/b.webm" sound="" subtitles="" enable_skip="false"/>
    <credits/>
    <video path="videos/missing.webm" sound="rain" subtitles="" enable_skip="1"/>
  </cutscene>
  <cutscene id="empty"><picture/></cutscene>
  <cutscene id="long">
    <video path="videos/a.webm"/><video path="videos/a.webm"/><video path="videos/a.webm"/><video path="videos/a.webm"/>
    <video path="videos/b.webm"/><video path="videos/b.webm"/><video path="videos/b.webm"/><video path="videos/b.webm"/>
  </cutscene>
</cutscenes>)";

/// "properties/cutscenes.xml": each cutscene of the document played through, with clicks and moves on the caption.
class CCutscenesTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override { return {{"cutscenes.xml", ToBytes(kXml)}}; }

    void Run(ByteSpan file) override
    {
        core::CSettings document;
        if (!document.ParseXml(AsText(file)))
            return;
        test::WriteFile(game::CCutscenePlayer::kDocumentPath, AsText(file));

        // The ids as the player will look for them, and some it will not find.
        std::set<std::string> ids{"", "nowhere"};
        // The set drops repeated ids, so a cutscene id that occurs twice is played once.
        if (const core::CSettingsGroup* root = document.FindFirstChild())
        {
            for (const core::CSettingsGroup* child = root->FindFirstChild(); child && ids.size() < kMaxIds;
                 child = child->FindNextSibling())
                ids.insert(child->GetAttribute("id"));
        }

        game::test::CFakeBubbleHelp bubble;
        // "videos/missing.webm" is left out of this map on purpose of the seed's third video,
        // which names a file the fake does not know.
        game::CCutscenePlayer player(bubble, std::make_unique<test::CFakeCutsceneVideo>(std::map<std::string, uint32_t>{
                                                 {"videos/a.webm", 120}, {"videos/b.webm", 0}}));
        for (const std::string& id : ids)
        {
            player.Play(id);
            NoteOutcome(player.IsPlaying() ? "playing" : "refused");
            EXPECT_LE(player.GetCount(), game::CCutscenePlayer::kMaxEntries);
            // Taken once after Play, so later moves and clicks aim at this rectangle even if the
            // caption changes.
            const Rect caption = player.GetCaptionRect();
            // A refused cutscene skips the loop and still has to pass the two checks after it.
            for (int frame = 0; frame < kFramesPerCutscene && player.IsPlaying(); ++frame)
            {
                m_Clock.AdvanceFrame(kFrameMs);
                player.Update();
                // Moves fall on frames 3, 10, 17 and so on, clicks on 5, 16, 27, 38 and 49. On
                // frame 38 both happen, the move first.
                if (frame % 7 == 3)
                    player.OnMouseMove({caption.X, caption.Y});
                if (frame % 11 == 5)
                    player.OnClick({caption.X + caption.Width / 2, caption.Y});
            }
            EXPECT_FALSE(player.IsPlaying()) << "'" << id << "' did not end";
            // A pause left on the root group would hold up the next cutscene and, as the group is
            // shared, later inputs too.
            EXPECT_EQ(core::CTimeManager::Instance().GetRootGroup()->GetPauseDepth(), 0);
        }
    }

private:
    test::CManualClock m_Clock;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CCutscenesTarget>();
}

} // namespace nf::fuzz
