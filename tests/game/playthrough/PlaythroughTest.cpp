#include "tests/game/playthrough/Playthrough.h"
#include "tests/game/playthrough/SavedGameFields.h"

#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/ProfileManager.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>

namespace game::test
{
namespace
{

using nf::tools::ReplayMark;

TEST_F(CPlaythrough, NewPlayerMakesAProfileByTyping)
{
    Start();
    StartReplay(NF_MAKE_PROFILE_REPLAY);
    int passes = 0;
    ASSERT_TRUE(PlayToTheEnd(1000, passes));
    // The last record lies 2350 ms in. A pass replays what lies before the time at its start, and the first pass
    // starts at 0 ms.
    EXPECT_EQ(passes, 2350 / kPassMs + 2);

    ASSERT_EQ(m_Reached.size(), 2u);
    EXPECT_EQ(m_Reached[0].Kind, ReplayMark::Frame);
    EXPECT_EQ(m_Reached[1].Kind, ReplayMark::Save);
    EXPECT_EQ(m_Reached[1].Number, 1);
    EXPECT_EQ(m_Reached[1].Pass, passes);
    ASSERT_EQ(m_Frames.size(), 1u);
    m_Frames[0].Keep("playthrough-make-profile-1");
    EXPECT_THAT(m_Saves, testing::ElementsAre(std::nullopt));

    const CProfileManager& profiles = *CProfileManager::Instance();
    ASSERT_EQ(profiles.GetProfileCount(), 1u);
    EXPECT_EQ(profiles.GetCurrentProfileName(), u"Ada");
    EXPECT_NE(dynamic_cast<CMainMenuWindow*>(m_Game->GetTopmostWindow()), nullptr);
    ExpectNoComplaints();
}

/// The marks of a script whose checkpoints are 1 to `count`: each a frame mark, then a save mark.
std::vector<std::pair<ReplayMark, uint16_t>> Checkpoints(uint16_t count)
{
    std::vector<std::pair<ReplayMark, uint16_t>> marks;
    for (uint16_t number = 1; number <= count; ++number)
    {
        marks.emplace_back(ReplayMark::Frame, number);
        marks.emplace_back(ReplayMark::Save, number);
    }
    return marks;
}

std::vector<std::pair<ReplayMark, uint16_t>> MarksMet(const std::vector<ReachedMark>& reached)
{
    std::vector<std::pair<ReplayMark, uint16_t>> marks;
    for (const ReachedMark& mark : reached)
        marks.emplace_back(mark.Kind, mark.Number);
    return marks;
}

/// Moves the roses of the bedroom 400 pixels to the right in the game's copy of the quest.
void MoveTheRoses()
{
    const std::string path = "properties/quest.xml";
    std::string quest = nf::test::ReadFile(path);
    const std::string from = R"(image_id="house_roses" offset="203 512")";
    const size_t at = quest.find(from);
    ASSERT_NE(at, std::string::npos);
    quest.replace(at, from.size(), R"(image_id="house_roses" offset="603 512")");
    nf::test::WriteFile(path, quest);
}

TEST_F(CPlaythrough, TheSampleLevelMatchesItsGoldens)
{
    Start();
    UseGoldens(NF_GOLDEN_FOLDER, "sample-level", /*mayUpdate=*/true);
    StartReplay(NF_SAMPLE_LEVEL_REPLAY);
    int passes = 0;
    ASSERT_TRUE(PlayToTheEnd(100000, passes));
    // Playback ended in the pass that delivered the last record.
    EXPECT_LE(GetPassTimeBeforeLast(), GetLastRecordTime());
    EXPECT_GT(GetLastPassTime(), GetLastRecordTime());
    EXPECT_EQ(passes, GetLastPass());
    // The credits are a frame only.
    std::vector<std::pair<ReplayMark, uint16_t>> marks = Checkpoints(9);
    marks.emplace_back(ReplayMark::Frame, 10);
    EXPECT_EQ(MarksMet(m_Reached), marks);
    EXPECT_THAT(m_Differences, testing::IsEmpty());

    // The credits clicked away: the main menu, in the window the game started in, and the game is over.
    EXPECT_NE(dynamic_cast<CMainMenuWindow*>(m_Game->GetTopmostWindow()), nullptr);
    const CProfileManager& profiles = *CProfileManager::Instance();
    EXPECT_EQ(profiles.GetCurrentProfileName(), u"Ada");
    EXPECT_TRUE(profiles.GetEndGameFlag());
    EXPECT_TRUE(ReadSavedGame());
    EXPECT_EQ(m_Game->GetScreenMode(), (nf::core::ScreenMode{false, true, 1024, 768}));
    ExpectNoComplaints();
}

TEST_F(CPlaythrough, ThePuzzleSkipButtonCompletesItsPuzzle)
{
    // The values of the saved game after the skip, as "record, field = value", of the records that tell.
    std::vector<std::string> saved;
    m_OnSaveMark = [&saved](const std::string& save, const qe::CLevel& level) {
        for (const SavedField& field : DecodeSavedGame(nf::AsBytes(save), level).Fields)
            saved.push_back(field.Record + ", " + field.Field + " = " + field.Value);
    };
    Start();
    StartReplay(NF_SKIP_PUZZLE_REPLAY);
    int passes = 0;
    ASSERT_TRUE(PlayToTheEnd(10000, passes));
    EXPECT_EQ(passes, GetLastPass());
    EXPECT_EQ(MarksMet(m_Reached), (std::vector<std::pair<ReplayMark, uint16_t>>{{ReplayMark::Save, 1}}));
    // The box's block ran: its note was added and its close-up closed.
    EXPECT_THAT(saved, testing::IsSupersetOf({
                           R"(header, scene name = "Guestroom")",
                           "scripts of Guestroom_Closeup_Musicbox, block 2 musicbox_played flags = 1",
                           R"(notepad tab notes, note 1 = "note_musicbox")",
                       }));
    ExpectNoComplaints();
}

TEST_F(CPlaythrough, AMovedObjectFailsTheFirstCheckpointNamingWhatDiffers)
{
    // The recorded click on the roses now meets the bare bed: nothing is taken, and the frame and the saved game of
    // the checkpoint differ from the goldens.
    if (!std::getenv("NF_PICTURES"))
        setenv("NF_PICTURES", "pictures", 1);
    const std::string pictures = std::getenv("NF_PICTURES");
    Start(MoveTheRoses);
    UseGoldens(NF_GOLDEN_FOLDER, "sample-level", /*mayUpdate=*/false);
    StartReplay(NF_SAMPLE_LEVEL_REPLAY);
    // The first checkpoint's frame and saved game.
    ASSERT_TRUE(PlayToMark(2));

    using testing::AllOf;
    using testing::HasSubstr;
    using testing::StartsWith;
    EXPECT_THAT(
        m_Differences,
        testing::ElementsAre(
            AllOf(StartsWith("checkpoint 1 "), HasSubstr("the frame differs from"), HasSubstr("sample-level-1.png")),
            AllOf(StartsWith("checkpoint 1 "),
                  HasSubstr("sample-level-1.save first at object Bedroom/Roses_inv, flags (offset "),
                  HasSubstr("): expected 0x2, got 0x0"))));
    for (const char* kept : {"new", "golden", "difference"})
        EXPECT_TRUE(std::filesystem::exists(pictures + "/sample-level-1-" + kept + ".png")) << kept;
}

} // namespace
} // namespace game::test
