#include "tests/game/playthrough/Playthrough.h"

#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/ProfileManager.h"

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

} // namespace
} // namespace game::test
