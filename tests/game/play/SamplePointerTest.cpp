#include "engine/graphics/StringTable.h"
#include "engine/gui/CursorManager.h"
#include "game/play/CursorKinds.h"
#include "game/play/Notepad.h"
#include "quest/HintTracker.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/game/play/SampleWindowKit.h"

#include <gmock/gmock.h>

// What the player points at in the sample, through the game window of the game's own parts: the parts of the screen
// over the scene keep the pointer to themselves, and the way-out arrows follow the scene under it.
namespace game::test
{
namespace
{

// The bedroom's door to the guest room, and a spot of its floor with nothing on it.
constexpr nf::Point kDoor{365, 300};
constexpr nf::Point kFloor{700, 470};
constexpr nf::Point kHintButton{970, 700};
constexpr nf::Point kJournalButton{60, 680};
constexpr nf::Point kMenuButton{60, 747};

class SamplePointer : public CSampleWindowTestOf<nf::test::CGuiTest>
{
protected:
    int Cursor() const { return nf::gui::CCursorManager::Instance().GetCursor(); }
    int SceneHover() { return Top()->GetHoverObject(nullptr); }
    int LitArrow() { return Screen().GetNavigationArrowsPart().GetHoveredArrow(); }
    int ArrowAlpha()
    {
        const auto arrows = Screen().GetNavigationArrowsPart().GetCurrentArrows();
        return arrows.empty() ? -1 : arrows.front().Alpha;
    }
};

TEST_F(SamplePointer, ASingleJumpOntoADoorLightsItsArrowAndOneOffPutsItOut)
{
    EnterTheBedroom();
    MoveTo(kFloor);
    Advance(600);
    ASSERT_EQ(SceneHover(), qe::CHintTracker::HoverNothing);
    ASSERT_EQ(ArrowAlpha(), 0);

    MoveTo(kDoor);
    EXPECT_EQ(LitArrow(), 0) << "lit by the move that reached the door";
    Advance(400);
    EXPECT_EQ(ArrowAlpha(), 255);
    EXPECT_EQ(Cursor(), CCursorKinds::kCursorExit);

    MoveTo(kFloor);
    EXPECT_EQ(LitArrow(), -1);
    Advance(400);
    EXPECT_EQ(ArrowAlpha(), 0);
}

TEST_F(SamplePointer, EachPartOfTheScreenKeepsAMoveFromTheSceneBehindIt)
{
    EnterTheBedroom();
    struct Case
    {
        const char* Part;
        nf::Point Point;
        int Cursor;
    };
    const Case cases[] = {
        {"hint button", kHintButton, nf::gui::kCursorHand},
        {"journal button", kJournalButton, nf::gui::kCursorPointer},
        {"menu button", kMenuButton, nf::gui::kCursorPointer},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Part);
        // From the door, reached over two moves, whose arrow is lit and whose exit cursor shows, in one jump.
        MoveTo({kDoor.X - 4, kDoor.Y});
        MoveTo(kDoor);
        Advance(400);
        ASSERT_EQ(LitArrow(), 0);
        ASSERT_EQ(Cursor(), CCursorKinds::kCursorExit);
        MoveTo(c.Point);
        EXPECT_EQ(Cursor(), c.Cursor);
        EXPECT_EQ(LitArrow(), -1) << "no exit lies under the screen's parts";
        EXPECT_TRUE(Screen().GetTooltipPart().GetText().empty());
        Advance(400);
        EXPECT_EQ(ArrowAlpha(), 0);
    }
}

TEST_F(SamplePointer, TheTooltipNamesAnItemOfTheBar)
{
    EnterTheBedroom();
    qe::CSceneObject* roses = Object("Bedroom/Roses_inv");
    CInventory& bar = Screen().GetInventoryPart();
    bar.AddItem(roses, /*fly=*/false);
    roses->SetFlags(qe::ObjectHidden);
    // The pointer on the bar's top edge opens it.
    MoveTo({static_cast<int>(bar.ScrollToShow(0).X), 762});
    Advance(1000);
    const nf::Vector2 cell = bar.GetCellPosition(0);
    ASSERT_GE(cell.X, 0);

    MoveTo({static_cast<int>(cell.X), static_cast<int>(cell.Y)});
    EXPECT_EQ(Screen().GetTooltipPart().GetText(), nf::graphics::CStringTable::Instance().GetString(2262));
    MoveTo(kFloor);
    EXPECT_TRUE(Screen().GetTooltipPart().GetText().empty()) << "the empty floor names nothing";
}

TEST_F(SamplePointer, TheOpenJournalAndMapHideTheSceneFromThePointer)
{
    EnterTheBedroom();
    MoveTo(kFloor);
    Click(kJournalButton);
    Advance(300);
    ASSERT_EQ(ScreenState(), ScreenState::Notepad);
    MoveTo(kDoor);
    EXPECT_EQ(SceneHover(), qe::CHintTracker::HoverNothing) << "the journal";
    EXPECT_EQ(Cursor(), nf::gui::kCursorPointer);
    EXPECT_EQ(LitArrow(), -1);

    const nf::Rect& compass = CNotesNotepadTab::kCompassArea;
    Click({compass.X + compass.Width / 2, compass.Y + compass.Height / 2}); // the compass opens the map
    Advance(300);
    ASSERT_EQ(ScreenState(), 5);
    MoveTo(kFloor);
    MoveTo(kDoor);
    EXPECT_EQ(SceneHover(), qe::CHintTracker::HoverNothing) << "the map";
    EXPECT_EQ(Cursor(), nf::gui::kCursorPointer);
}

} // namespace
} // namespace game::test
