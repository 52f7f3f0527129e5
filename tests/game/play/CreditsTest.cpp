#include "game/play/Credits.h"

#include "tests/support/ManualClock.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using testing::ElementsAre;

class Credits : public testing::Test
{
protected:
    CCredits::Owner Owner(bool loads)
    {
        return {[this] { m_Calls.push_back("capture"); }, [this] { m_Calls.push_back("clear pause"); },
                [this, loads] {
                    m_Calls.push_back(loads ? "loaded" : "load failed");
                    return loads;
                },
                [this] { m_Calls.push_back("main menu"); }};
    }

    nf::test::CManualClock m_Clock;
    std::vector<std::string> m_Calls;
};

TEST_F(Credits, EndAfter7505UpdatesWithTheMainMenu)
{
    CCredits credits(Owner(true));
    credits.Start(false);
    credits.Start(false);
    EXPECT_THAT(m_Calls, ElementsAre("capture")) << "a second start captures nothing";
    for (int update = 1; update < CCredits::kUpdates; ++update)
        credits.Update();
    EXPECT_TRUE(credits.IsPlaying());
    EXPECT_EQ(credits.GetUpdateCount(), CCredits::kUpdates - 1);
    credits.Update();
    EXPECT_FALSE(credits.IsPlaying());
    EXPECT_EQ(credits.GetUpdateCount(), 0);
    EXPECT_THAT(m_Calls, ElementsAre("capture", "clear pause", "main menu"));
}

TEST_F(Credits, AClickEndsThemAndEveryClickIsConsumed)
{
    struct Case
    {
        bool NewGameFollows;
        bool Loads;
        std::vector<std::string> Calls;
    };
    for (const Case& c : {Case{false, true, {"capture", "clear pause", "main menu"}},
                          Case{true, true, {"capture", "clear pause", "loaded"}},
                          Case{true, false, {"capture", "clear pause", "load failed", "main menu"}}})
    {
        SCOPED_TRACE(std::to_string(c.NewGameFollows) + std::to_string(c.Loads));
        m_Calls.clear();
        CCredits credits(Owner(c.Loads));
        credits.Start(c.NewGameFollows);
        for (int update = 0; update < 10; ++update)
            credits.Update();
        EXPECT_TRUE(credits.OnClick({5, 5}));
        EXPECT_FALSE(credits.IsPlaying());
        EXPECT_EQ(m_Calls, c.Calls);
        EXPECT_EQ(credits.GetUpdateCount(), 10) << "a click does not reset the count";
        m_Calls.clear();
        EXPECT_TRUE(credits.OnClick({5, 5})) << "not playing: consumed";
        EXPECT_TRUE(m_Calls.empty());
    }
}

TEST_F(Credits, ResumePlaysWithoutACapture)
{
    CCredits credits(Owner(true));
    credits.Resume();
    EXPECT_TRUE(credits.IsPlaying());
    EXPECT_TRUE(m_Calls.empty());
    credits.Start(true);
    EXPECT_TRUE(m_Calls.empty()) << "already playing";
}

} // namespace
} // namespace game
