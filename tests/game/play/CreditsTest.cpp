/*
 * The credits are started, updated and clicked here against an owner that writes down each request
 * as a word, so the tests compare whole sequences of calls. The credits end either by their number
 * of updates or by a click, and both ways clear the pause before the owner is told where to go
 * next.
 */
#include "game/play/Credits.h"

#include "tests/game/play/HudOwners.h"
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
    /// The owner, with a saved game that loads or not.
    ICreditsOwner& Owner(bool loads)
    {
        m_Owner.Loads = loads;
        return m_Owner;
    }

    nf::test::CManualClock m_Clock;
    test::RecordingHudOwner m_Owner;
    // Bound to the list inside m_Owner, so it has to be declared after it.
    std::vector<std::string>& m_Calls = m_Owner.Calls;
};

TEST_F(Credits, EndAfter7505UpdatesWithTheMainMenu)
{
    CCredits credits(Owner(true));
    credits.Start(false);
    credits.Start(false);
    EXPECT_THAT(m_Calls, ElementsAre("capture")) << "a second start captures nothing";
    // Counting from 1 makes kUpdates - 1 calls, which leaves the credits one update short of their
    // end; the single Update below is the last one.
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
    // The main menu follows unless a new game does; then the saved game is loaded, and only when
    // that fails does the main menu come after all.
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
    // Resume goes straight to playing, and a Start after it finds them playing and does nothing,
    // so no capture is asked for.
    credits.Resume();
    EXPECT_TRUE(credits.IsPlaying());
    EXPECT_TRUE(m_Calls.empty());
    credits.Start(true);
    EXPECT_TRUE(m_Calls.empty()) << "already playing";
}

} // namespace
} // namespace game
