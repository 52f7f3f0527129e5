/*
 * Plays the book minigame through simulated clicks and checks its code, hint, images and
 * completion. The quest built here gives every symbol two images and two click areas, and clicks
 * are aimed at whichever area the symbol's current state uses. A press changes the code at once,
 * while confirming a solution or clearing a wrong combination takes updates, which the cases run
 * with Step. Symbols are numbered from 1 in names and clicks, but from 0 in IsPressed.
 */
#include "game/minigames/BookMinigame.h"

#include "game/minigames/Minigames.h"
#include "game/play/GameMinigames.h"
#include "quest/SceneObject.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

/// Where a symbol takes clicks in the book's scene: a square over its image while it is up, a strip below the image
/// while it is pressed.
nf::Rect SymbolArea(int symbol, bool pressed)
{
    // Symbols stand 90 pixels apart, so symbol 3 starts at x = 200. The two areas share no pixel
    // (y 200 to 260 against 270 to 300), so a click can hit only one of them.
    const int x = 20 + 90 * (symbol - 1);
    return pressed ? nf::Rect(x, 270, 60, 30) : nf::Rect(x, 200, 60, 60);
}

/// The book's miniscene: an unused object, then for each symbol its pressed area, pressed image, area and image.
CMinigameQuest BookQuest()
{
    CMinigameQuest quest(/*miniscene=*/true);
    // With this object the scene has 1 + 5 x 4 = 21 objects, the number the book asks for.
    quest.Area("cover", {0, 0, 10, 10});
    for (int symbol = 1; symbol <= CBookMinigame::kSymbols; ++symbol)
    {
        const std::string id = std::to_string(symbol);
        const nf::Rect area = SymbolArea(symbol, false);
        // Both images of a symbol share the centre of its upper area: half of 60 added to x, and
        // 200 + 30 for y.
        const nf::Vector2 centre(static_cast<float>(area.X + 30), 230.0f);
        quest.Area("pressed_area" + id, SymbolArea(symbol, true))
            .Image("pressed" + id, centre, {60, 60}, 0xFFFF0000)
            .Area("area" + id, area)
            .Image("symbol" + id, centre, {60, 60});
    }
    return quest.Minigame("minigame_book");
}

class Book : public testing::Test
{
protected:
    Book()
    {
        // m_Harness is already constructed when this body runs, but the classes must be registered
        // before Start brings up the minigame.
        RegisterMinigameClasses();
        RegisterGameMinigames();
        m_Harness.Start();
    }

    /// A click in the middle of a symbol's area for up or pressed, in screen coordinates: the book's miniscene lies
    /// at (256, 103).
    bool ClickArea(int symbol, bool pressed)
    {
        // For symbol 3 while it is up, the area (200, 200, 60, 60) gives the screen point (486,
        // 333).
        const nf::Rect area = SymbolArea(symbol, pressed);
        return m_Harness.Click({256 + area.X + area.Width / 2, 103 + area.Y + area.Height / 2});
    }

    /// A click where the symbol takes it now.
    bool Press(int symbol) { return ClickArea(symbol, Game().IsPressed(symbol - 1)); }

    CBookMinigame& Game()
    {
        auto* book = dynamic_cast<CBookMinigame*>(m_Harness.FindMinigame("minigame_book"));
        EXPECT_NE(book, nullptr);
        return *book;
    }

    std::string HintName() { return std::string(Game().GetHintObject("")->GetName()); }

    CMinigameHarness m_Harness{BookQuest(), {.Probes = {}}};
};

TEST_F(Book, OpensWithThreeFourOneFiveTwoAndCompletesTwoUpdatesLater)
{
    EXPECT_EQ(HintName(), "symbol3");
    // Each pair holds the symbol to press and the object the hint must name afterwards.
    const std::pair<int, const char*> steps[] = {{3, "symbol4"}, {4, "symbol1"}, {1, "symbol5"}, {5, "symbol2"}};
    for (const auto& [symbol, hint] : steps)
    {
        EXPECT_TRUE(Press(symbol));
        EXPECT_EQ(HintName(), hint);
    }
    EXPECT_TRUE(Press(2));
    EXPECT_EQ(Game().GetCode(), CBookMinigame::kSolution);
    // A pressed symbol swaps its images: the pressed one is fully visible and the normal one is
    // hidden.
    EXPECT_EQ(m_Harness.GetLevel().FindObject(nf::Name("room/pressed2"))->GetAlpha(), 100);
    EXPECT_EQ(m_Harness.GetLevel().FindObject(nf::Name("room/symbol2"))->GetAlpha(), 0);

    // The first update after the last press recognises the solution and enters state 1. Clicks are
    // then consumed without changing a symbol, and completion comes on the second update after
    // this one.
    m_Harness.Step();
    EXPECT_EQ(Game().GetState(), 1);
    EXPECT_TRUE(Press(2)) << "swallowed while the solution is confirmed";
    EXPECT_TRUE(Game().IsPressed(1));
    EXPECT_TRUE(m_Harness.Click({5, 5})) << "anywhere";
    m_Harness.Step();
    EXPECT_EQ(m_Harness.GetCompleteCount(), 0);
    m_Harness.Step();
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
    m_Harness.Step(2);
    EXPECT_TRUE(m_Harness.IsBlockDone("minigame_book"));
}

TEST_F(Book, EachSymbolTakesClicksInTheAreaOfItsState)
{
    EXPECT_FALSE(ClickArea(3, /*pressed=*/true)) << "the pressed area of a symbol that is up";
    EXPECT_FALSE(Game().IsPressed(2));
    EXPECT_TRUE(ClickArea(3, /*pressed=*/false));
    EXPECT_TRUE(Game().IsPressed(2));
    // The same point that pressed the symbol now misses, because only the strip below the image is
    // live.
    EXPECT_FALSE(ClickArea(3, /*pressed=*/false)) << "the area of a symbol that is up, now pressed";
    EXPECT_TRUE(Game().IsPressed(2));
    EXPECT_TRUE(ClickArea(3, /*pressed=*/true));
    EXPECT_FALSE(Game().IsPressed(2));
    EXPECT_EQ(Game().GetCode(), 0);
}

TEST_F(Book, ReleasingTheLastSymbolStepsBackAndAnyOtherStartsOver)
{
    Press(3);
    Press(5);
    // The code holds the pressed symbols in order with a zero behind them: 3 gives 30, then 5
    // gives 350. Releasing 5 returns it to 30.
    EXPECT_EQ(Game().GetCode(), 350);
    EXPECT_EQ(HintName(), "pressed5") << "the hint points at the symbol to release";
    Press(5);
    EXPECT_EQ(Game().GetCode(), 30);
    EXPECT_EQ(HintName(), "symbol4");
    // Pressing 5 again makes it the last symbol, so releasing 3 is a release out of order and
    // clears both.
    Press(5);
    Press(3);
    EXPECT_EQ(Game().GetCode(), 0) << "releasing 3 starts over";
    for (int symbol = 0; symbol < CBookMinigame::kSymbols; ++symbol)
        EXPECT_FALSE(Game().IsPressed(symbol));
    EXPECT_EQ(HintName(), "symbol3");
    EXPECT_EQ(m_Harness.GetLevel().FindObject(nf::Name("room/symbol5"))->GetAlpha(), 100);
}

TEST_F(Book, AWrongCombinationShowsForTenUpdatesThenEverySymbolIsReleased)
{
    // All five symbols are down but in the wrong order, so the book shows them for a while before
    // it resets itself.
    for (const int symbol : {1, 2, 3, 4, 5})
        Press(symbol);
    EXPECT_EQ(Game().GetCode(), 123450);
    m_Harness.Step(9);
    EXPECT_TRUE(Game().IsPressed(4)) << "still shown after nine updates";
    m_Harness.Step();
    EXPECT_EQ(Game().GetCode(), 0);
    EXPECT_FALSE(Game().IsPressed(4));
    EXPECT_EQ(HintName(), "symbol3");
    EXPECT_EQ(Game().GetState(), 0);
}

TEST_F(Book, IgnoresClicksOffTheSymbolsAndWhileInactive)
{
    // This is (500, 500) within the miniscene, right of and below every symbol. The click is
    // refused, yet a move to the same place is consumed.
    EXPECT_FALSE(m_Harness.Click({256 + 500, 103 + 500}));
    EXPECT_TRUE(m_Harness.Move({256 + 500, 103 + 500})) << "moves are consumed while active";
    Game().Deactivate();
    EXPECT_FALSE(Press(3));
    EXPECT_FALSE(m_Harness.Move({300, 300}));
    // Skipping works even while the game is inactive and completes it within two updates.
    Game().Skip();
    m_Harness.Step(2);
    EXPECT_EQ(m_Harness.GetCompleteCount(), 1);
}

} // namespace
} // namespace game
