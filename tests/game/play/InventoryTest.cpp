/*
 * Drives the HUD's inventory bar with pointer moves, clicks and timed frames, and checks its
 * slots, scrolling, panel state, flights and drawing. The fixture holds the bar, the held item and
 * the tutorial flags, and a test has to start it before it touches them. Clicks change the logical
 * state at once, while offsets, removal modes and panel states settle as Frames passes time, so a
 * check after a tween needs enough frames before it. The held item's journal, the change mark and
 * the recorded vertices are emptied when they are taken, so the next check sees only what came
 * after.
 */
#include "engine/gui/CursorManager.h"
#include "quest/GroupObject.h"
#include "tests/game/play/HudKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <optional>

namespace game::test
{
namespace
{

using nf::Point;
using nf::Vector2;
using testing::ElementsAre;

class InventoryBar : public CHudFixture
{
protected:
    // InventoryContent, a plain alias of CHudFixture, leaves this out so that its test can pass
    // Start a quest of its own.
    void SetUp() override { Start(); }

    /// A point on the screen at bar-space x and at y - origin.y.
    Point BarPoint(int x, int y) const { return Inventory->GetOrigin() + Point(x, y); }
    // The scroll is already part of the centre: slot 1 is at x 407 at rest and at 297 after one
    // scroll. A slot outside the window gives (-1, -1), so pass only a visible one.
    Point CellPoint(int slot) const
    {
        const Vector2 centre = Inventory->GetCellPosition(slot);
        return Point(static_cast<int>(centre.X), static_cast<int>(centre.Y));
    }
    // Screen coordinates, not bar space, so these must not go through BarPoint. They lie inside
    // the button rectangles, x 183 to 238 and 793 to 848, y 663 to 738.
    static Point LeftButton() { return {200, 700}; }
    static Point RightButton() { return {810, 700}; }

    /// A click on a scroll button, then the tween to its end.
    void Scroll(Point button)
    {
        // A failed ASSERT leaves only this helper and skips the frames; the calling test goes on.
        // A test that builds on the scroll has to check GetFirstVisible itself.
        ASSERT_TRUE(Inventory->OnClick(button));
        Frames(7);
    }
};

TEST_F(InventoryBar, LaysItselfOutOnTheLogicalScreen)
{
    EXPECT_EQ(Inventory->GetOrigin(), Point(142, 663));
    EXPECT_EQ(Inventory->GetLeftButton(), nf::Rect(183, 663, 56, 76));
    EXPECT_EQ(Inventory->GetRightButton(), nf::Rect(793, 663, 56, 76));
    EXPECT_EQ(Inventory->GetLockRect(), nf::Rect(477, 1123, 30, 30)) << "below the screen";
    EXPECT_EQ(Inventory->GetCell(0).X, 100);
    // Cells are 110 apart from x 100, so the last one is at 100 + 19 x 110 = 2190, whatever the
    // scroll is.
    EXPECT_EQ(Inventory->GetCell(19).X, 2190);
    EXPECT_EQ(Inventory->GetCell(19).Y, -10);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelClosed);
    EXPECT_EQ(Inventory->GetPanelOffset(), 90);
    EXPECT_EQ(Inventory->GetStateSize(), 1924u);
}

TEST_F(InventoryBar, FindsTheVisibleCellUnderAPoint)
{
    AddItems(7);
    struct Case
    {
        int X, Y;
        int Slot;
    };
    // The window is five cells of 110, x 100 to 649, and a cell answers from y 30 to 109. Slot 5
    // holds an item, but its cell starts at 650 and is outside the window, so points there give
    // -1.
    const Case atRest[] = {{150, 29, -1}, {150, 30, 0},  {150, 109, 0}, {150, 110, -1}, {-1, 50, -1},
                           {99, 50, -1},  {100, 50, 0},  {209, 50, 0},  {210, 50, 1},   {649, 50, 4},
                           {650, 50, -1}, {669, 50, -1}, {670, 50, -1}};
    for (const Case& c : atRest)
        EXPECT_EQ(Inventory->FindCellAt(BarPoint(c.X, c.Y)), c.Slot) << c.X << ", " << c.Y;

    OpenBar();
    Scroll(RightButton());
    ASSERT_EQ(Inventory->GetFirstVisible(), 1);
    // One scroll shifts the cells by -110 while the window's edges stay: slot 1 comes to 210 - 110
    // = 100, so each point inside now gives a slot one higher.
    const Case scrolled[] = {{99, 50, -1}, {100, 50, 1}, {209, 50, 1}, {649, 50, 5}, {650, 50, -1}};
    for (const Case& c : scrolled)
        EXPECT_EQ(Inventory->FindCellAt(BarPoint(c.X, c.Y)), c.Slot) << "scrolled: " << c.X;
    EXPECT_EQ(Inventory->GetItemAt(BarPoint(100, 50)), Item(1));
    EXPECT_EQ(Inventory->GetCellPosition(0), Vector2(-1, -1)) << "scrolled out";
    EXPECT_EQ(Inventory->GetCellPosition(1), Vector2(142 + 210 + 55 - 110, 663 - 10 + 55));
    EXPECT_EQ(Inventory->GetCellPosition(6), Vector2(-1, -1));
}

TEST_F(InventoryBar, RefusesATwentyFirstItem)
{
    AddItems(20);
    // Reading the mark also clears it. Without this call the mark left by the twenty adds would
    // make the last check fail.
    EXPECT_TRUE(Inventory->TakeChanged());
    nf::test::CLogCapture log;
    Inventory->AddItem(Item(20), false);
    EXPECT_EQ(log.Count("No free cells left in inventory."), 1);
    EXPECT_THAT(log.GetText(), testing::HasSubstr("Error"));
    EXPECT_EQ(Inventory->GetCount(), 20);
    EXPECT_EQ(Inventory->GetItem(19), Item(19));
    EXPECT_FALSE(Inventory->TakeChanged()) << "nothing changed";
}

TEST_F(InventoryBar, RemovingShiftsTheItemsDown)
{
    Inventory->AddItem(Item(0), false);
    EXPECT_TRUE(Inventory->RemoveItem(Item(0)));
    EXPECT_EQ(Inventory->GetCount(), 0);
    // The count left, 0, is below the window's five, yet the shift is to the left, as the window
    // already starts at slot 0 and cannot move back.
    EXPECT_EQ(Inventory->GetRemovalMode(), CInventory::RemovalShiftLeft);
    EXPECT_EQ(Inventory->GetItem(0), nullptr);
    EXPECT_FALSE(Inventory->RemoveItem(Item(0))) << "not held any more";
    Frames(6);
    EXPECT_EQ(Inventory->GetRemovalMode(), CInventory::RemovalIdle);

    // A full bar: the last slot is emptied and nothing past it is read.
    AddItems(20);
    // Clears the mark of the refill, so the one read after RemoveItem can come only from the
    // removal.
    ASSERT_TRUE(Inventory->TakeChanged());
    EXPECT_TRUE(Inventory->RemoveItem(Item(5)));
    EXPECT_TRUE(Inventory->TakeChanged());
    EXPECT_EQ(Inventory->GetCount(), 19);
    EXPECT_EQ(Inventory->GetItem(4), Item(4));
    // Items 6 to 19 each move down one slot. Slot 19 must then lose both its object and its
    // visual, or Item(19) would be left in two slots.
    EXPECT_EQ(Inventory->GetItem(5), Item(6));
    EXPECT_EQ(Inventory->GetItem(18), Item(19));
    EXPECT_EQ(Inventory->GetCell(19).Object, nullptr);
    EXPECT_EQ(Inventory->GetCell(19).Visual, nullptr);
    EXPECT_EQ(Inventory->GetRemovedSlot(), 5);
    EXPECT_EQ(Inventory->GetRemovalMode(), CInventory::RemovalShiftLeft) << "19 - 0 is not below 5";
}

TEST_F(InventoryBar, RemovingNearTheEndShiftsTheWindowRight)
{
    AddItems(7);
    OpenBar();
    Scroll(RightButton());
    Scroll(RightButton());
    ASSERT_EQ(Inventory->GetFirstVisible(), 2);
    ASSERT_EQ(Inventory->GetScrollOffset(), -220);

    EXPECT_TRUE(Inventory->RemoveItem(Item(3)));
    // Six items are left and the window starts at 2, so 6 - 2 = 4 would leave one of the five
    // cells empty. The window goes back to the last full one, at 6 - 5 = 1, and the offset from
    // -220 to -110.
    EXPECT_EQ(Inventory->GetRemovalMode(), CInventory::RemovalShiftRight);
    EXPECT_FALSE(Inventory->OnClick(RightButton())) << "no clicks during the removal tween";
    Frames(3);
    EXPECT_EQ(Inventory->GetRemovalMode(), CInventory::RemovalShiftRight);
    Frames(3);
    EXPECT_EQ(Inventory->GetRemovalMode(), CInventory::RemovalIdle);
    EXPECT_EQ(Inventory->GetFirstVisible(), 1);
    EXPECT_EQ(Inventory->GetScrollOffset(), -110);
    EXPECT_EQ(Inventory->GetItemX(1), 210 + 55 - 110);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_NE(Inventory->GetCellPosition(slot), Vector2(-1, -1)) << slot;
    EXPECT_EQ(Inventory->GetItemAt(BarPoint(100, 50)), Item(1));
    EXPECT_EQ(Inventory->GetItemAt(BarPoint(649, 50)), Item(6)) << "slot 5 holds what was in 6";
    // Frame 0 is a button that can scroll, 1 one under the pointer, 2 one just pressed and 3 one
    // that has nowhere to go.
    EXPECT_EQ(Inventory->GetLeftButtonFrame(), 0);
    EXPECT_EQ(Inventory->GetRightButtonFrame(), 3) << "at the end";
}

TEST_F(InventoryBar, ScrollButtonsAtTheirEndsAreConsumedAndChangeNothing)
{
    // Five items fill the window exactly, which leaves 5 - 5 = 0 steps to scroll, so slot 0 is
    // both ends at once and both buttons show frame 3.
    AddItems(5);
    OpenBar();
    // Puts the pointer inside the open bar but off the buttons, so that the frames read below show
    // what can scroll and not a hover.
    Inventory->OnMouseMove({300, 700});
    EXPECT_TRUE(Inventory->OnClick(LeftButton()));
    EXPECT_TRUE(Inventory->OnClick(RightButton()));
    Frames(7);
    EXPECT_EQ(Inventory->GetFirstVisible(), 0);
    EXPECT_EQ(Inventory->GetScrollOffset(), 0);
    EXPECT_EQ(Inventory->GetLeftButtonFrame(), 3);
    EXPECT_EQ(Inventory->GetRightButtonFrame(), 3);

    AddItems(2); // 7 now, 0 and 1 twice... only the count matters here.
    // With 7 items the last window starts at 7 - 5 = 2, so two scrolls reach it and a third click
    // has nowhere to go. An item added twice takes two slots.
    Scroll(RightButton());
    Scroll(RightButton());
    ASSERT_EQ(Inventory->GetFirstVisible(), 2);
    EXPECT_TRUE(Inventory->OnClick(RightButton()));
    Frames(7);
    EXPECT_EQ(Inventory->GetFirstVisible(), 2);
    EXPECT_EQ(Inventory->GetScrollOffset(), -220);
}

TEST_F(InventoryBar, ClicksWaitForTheBarToOpen)
{
    AddItems(7);
    EXPECT_FALSE(Inventory->OnClick(RightButton())) << "closed";
    // A closed bar hands the click back as not consumed, although the same points work once it is
    // open.
    EXPECT_FALSE(Inventory->OnClick(CellPoint(0)));
    EXPECT_EQ(Inventory->GetFirstVisible(), 0);
    OpenBar();
    EXPECT_TRUE(Inventory->OnClick(BarPoint(620, 50))) << "an empty visible cell";
    EXPECT_FALSE(Inventory->OnClick(BarPoint(300, 110))) << "below the cells";
}

TEST_F(InventoryBar, AScrollEndsExactlyOnACell)
{
    AddItems(12);
    OpenBar();
    // These frame lengths do not divide 100, so the last frame runs past it: 15 x 7 = 105 ms, 8 x
    // 13 = 104 ms, 4 x 33 = 132 ms. The overshoot must not reach the offset, because each pass
    // starts where the one before came to rest.
    for (const int frameMs : {7, 13, 33})
    {
        SCOPED_TRACE(frameMs);
        const int first = Inventory->GetFirstVisible();
        ASSERT_TRUE(Inventory->OnClick(RightButton()));
        EXPECT_EQ(Inventory->GetRightButtonFrame(), 2) << "pressed";
        // The window index changes with the click and the offset follows. Read the index to learn
        // where a scroll will end, as the offset is in between until then.
        EXPECT_EQ(Inventory->GetFirstVisible(), first + 1) << "at once";
        int previous = Inventory->GetScrollOffset();
        for (int elapsed = 0; elapsed < 100; elapsed += frameMs)
        {
            Frames(1, frameMs);
            EXPECT_LE(Inventory->GetScrollOffset(), previous);
            previous = Inventory->GetScrollOffset();
        }
        EXPECT_EQ(Inventory->GetScrollOffset(), -110 * Inventory->GetFirstVisible());
    }
    // Three passes have left the window at 3 and the offset at -330. One cell back ends at -220:
    // 45 ms is still on the way, 90 ms is at rest.
    ASSERT_TRUE(Inventory->OnClick(LeftButton()));
    Frames(1, 45);
    EXPECT_GT(Inventory->GetScrollOffset(), -330);
    EXPECT_LT(Inventory->GetScrollOffset(), -220);
    Frames(1, 45);
    EXPECT_EQ(Inventory->GetScrollOffset(), -220);
    EXPECT_EQ(Inventory->GetFirstVisible(), 2);
}

TEST_F(InventoryBar, ScrollingToAnItemComesToRestOnItsWindow)
{
    AddItems(12);
    EXPECT_TRUE(Inventory->TakeChanged());
    Inventory->AddItem(Item(12), false);
    // The centre is worked out before the scroll moves, so x 1507 is off the screen.
    // GetCellPosition would give (-1, -1) for such a slot; this call does not.
    const Vector2 centre = Inventory->ScrollToShow(11);
    EXPECT_FALSE(Inventory->TakeChanged()) << "the scroll clears the mark";
    EXPECT_EQ(centre, Vector2(142 + 100 + 1210 + 55, 708)) << "at the current scroll";
    // Slot 11 becomes the last of the five visible ones, so the window starts at 11 - 4 = 7 and
    // rests at -110 x 7 = -770.
    EXPECT_EQ(Inventory->GetScrollToTarget(), 7);
    for (int elapsed = 0; elapsed < 160; elapsed += 11)
        Frames(1, 11);
    EXPECT_EQ(Inventory->GetFirstVisible(), 7);
    EXPECT_EQ(Inventory->GetScrollOffset(), -770);
    EXPECT_EQ(Inventory->GetScrollToTarget(), -1);
    // The window shows 7 to 11 now. A slot to its left sends it to 0, not to that slot, and 0 to 4
    // then includes both 2 and 3.
    Inventory->ScrollToShow(2);
    EXPECT_EQ(Inventory->GetScrollToTarget(), 0) << "left of the window: back to the start";
    Frames(10);
    EXPECT_EQ(Inventory->GetScrollOffset(), 0);
    Inventory->ScrollToShow(3);
    EXPECT_EQ(Inventory->GetScrollToTarget(), -1) << "visible already";
}

TEST_F(InventoryBar, OpensFrom90To21In300Ms)
{
    Inventory->Open(false);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpening);
    int previous = Inventory->GetPanelOffset();
    EXPECT_EQ(previous, 90);
    int elapsed = 0;
    // The 1000 ms limit turns a panel that never opens into a failed check instead of an endless
    // loop.
    while (Inventory->GetPanelState() == CInventory::PanelOpening && elapsed < 1000)
    {
        Frames(1, 10);
        elapsed += 10;
        EXPECT_GE(Inventory->GetPanelOffset(), 21) << elapsed;
        EXPECT_LE(Inventory->GetPanelOffset(), previous) << elapsed;
        previous = Inventory->GetPanelOffset();
    }
    EXPECT_LE(elapsed, 300);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen);
    EXPECT_EQ(Inventory->GetPanelOffset(), 21);

    // Closing starts from 20 whatever the offset was, and rests at 90, also after one long frame.
    Inventory->Close();
    // 70 x 0.995 is 69.65, cut to 69, so the first step still shows 21 and the bar does not jump,
    // although closing counts from 20. After 251 ms in all it is still moving, and by 501 ms it
    // rests.
    Frames(1, 1);
    EXPECT_EQ(Inventory->GetPanelOffset(), 21) << "90 - trunc(70 x 0.995)";
    Frames(1, 250);
    EXPECT_LT(Inventory->GetPanelOffset(), 90);
    Frames(1, 250);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelClosed);
    EXPECT_EQ(Inventory->GetPanelOffset(), 90);
}

TEST_F(InventoryBar, HoverAreasFollowThePanelState)
{
    struct Case
    {
        Point At;
        // The answers expected at rest in each state. They differ from y 658 to 727, which only
        // the open bar covers.
        bool Open, Closed;
    };
    // The panel image is 666 wide: x from 178 to 854; open y from 658 to 828, closed from 728.
    const Case cases[] = {{{178, 700}, true, false},  {{177, 740}, false, false}, {{853, 740}, true, true},
                          {{854, 740}, false, false}, {{300, 658}, true, false},  {{300, 657}, false, false},
                          {{300, 727}, true, false},  {{300, 728}, true, true},   {{300, 767}, true, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Inventory->IsInHoverArea(c.At), c.Closed) << "closed " << c.At.X << ", " << c.At.Y;
    }
    Inventory->Open(false);
    // No point counts while the bar opens, not even (853, 740), which is inside both the open and
    // the closed area.
    for (const Case& c : cases)
        EXPECT_FALSE(Inventory->IsInHoverArea(c.At)) << "opening";
    Frames(20);
    for (const Case& c : cases)
        EXPECT_EQ(Inventory->IsInHoverArea(c.At), c.Open) << "open " << c.At.X << ", " << c.At.Y;
    Inventory->Close();
    // A bar that has begun to close keeps the open area, so (300, 658) still counts although the
    // closed bar would refuse it.
    for (const Case& c : cases)
        EXPECT_EQ(Inventory->IsInHoverArea(c.At), c.Open) << "closing " << c.At.X << ", " << c.At.Y;
}

TEST_F(InventoryBar, ThePointerOpensItAndLeavingClosesItAfter100Ms)
{
    EXPECT_FALSE(Inventory->OnMouseMove({300, 700})) << "above the closed bar";
    EXPECT_TRUE(Inventory->OnMouseMove({300, 740})) << "opens it";
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpening);
    Frames(20);
    EXPECT_TRUE(Inventory->OnMouseMove({300, 700}));
    EXPECT_TRUE(Tutorial.InventoryOpen);

    // y 500 is above the open area's top at 658. The tutorial flag falls at once, while the panel
    // stays open and only starts its countdown.
    EXPECT_FALSE(Inventory->OnMouseMove({300, 500}));
    EXPECT_FALSE(Tutorial.InventoryOpen);
    EXPECT_EQ(Inventory->GetCloseCountdown(), 100);
    // 5 x 16 = 80 ms is within the 100. Coming back sets the countdown to 0, so the frames after
    // it cannot close the bar.
    Frames(5, 16);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen);
    EXPECT_TRUE(Inventory->OnMouseMove({300, 700})) << "back in time";
    EXPECT_EQ(Inventory->GetCloseCountdown(), 0);
    Frames(10);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen);

    EXPECT_FALSE(Inventory->OnMouseMove({300, 500}));
    // 7 x 16 = 112 ms uses up the countdown, which starts the closing move but does not finish it.
    Frames(7, 16);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelClosing);
    Frames(20);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelClosed);

    // Kept open (by the hint), leaving does not close it; a close from outside does.
    Inventory->Open(true);
    Frames(20);
    EXPECT_FALSE(Inventory->OnMouseMove({300, 500}));
    EXPECT_LE(Inventory->GetCloseCountdown(), 0) << "no countdown starts";
    Frames(20);
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen);
    Inventory->Close();
    // Close has to drop the flag too. Left set, it would keep the next leave from starting a
    // countdown.
    EXPECT_FALSE(Inventory->IsKeepOpen());
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelClosing);
}

TEST_F(InventoryBar, TheButtonsShowWhetherTheyCanScroll)
{
    AddItems(7);
    OpenBar();
    Inventory->OnMouseMove({300, 700});
    EXPECT_EQ(Inventory->GetLeftButtonFrame(), 3);
    EXPECT_EQ(Inventory->GetRightButtonFrame(), 0);
    Inventory->OnMouseMove(RightButton());
    EXPECT_EQ(Inventory->GetRightButtonFrame(), 1);
    EXPECT_EQ(nf::gui::CCursorManager::Instance().GetCursor(), 101);
    // The window is now at 1 of 0 to 2 and can move both ways, so neither button shows 3. The
    // right one falls back from hover to 0 when the pointer goes to the left one.
    Scroll(RightButton());
    Inventory->OnMouseMove(LeftButton());
    EXPECT_EQ(Inventory->GetLeftButtonFrame(), 1);
    EXPECT_EQ(Inventory->GetRightButtonFrame(), 0);
}

TEST_F(InventoryBar, ACellClickPutsBackSwapsAndReplacesTheHeldItem)
{
    AddItems(3);
    OpenBar();
    EXPECT_TRUE(Inventory->OnClick(CellPoint(0)));
    EXPECT_THAT(Held.TakeJournal(), ElementsAre("take item0"));
    // A taken item keeps its slot. That is why the same cell can put it back, and why RemoveItem
    // below still finds Item(1) while it is held.
    EXPECT_TRUE(Inventory->OnClick(CellPoint(0)));
    EXPECT_THAT(Held.TakeJournal(), ElementsAre("release item0")) << "put back";
    EXPECT_EQ(Held.GetObject(), nullptr);

    Inventory->OnClick(CellPoint(1));
    Inventory->OnClick(CellPoint(2));
    // The order matters: the old item is let go before the next one is taken, so two are never
    // held together.
    EXPECT_THAT(Held.TakeJournal(), ElementsAre("take item1", "release item1", "take item2")) << "swapped";

    // A scene object on the pointer is replaced: the take itself lets it go.
    Held.Take(Item(10), Item(10), true);
    Held.TakeJournal();
    Inventory->OnClick(CellPoint(1));
    EXPECT_THAT(Held.TakeJournal(), ElementsAre("release item10", "take item1"));
    EXPECT_EQ(Held.GetVisual(), Item(1));

    // Removing the held item releases it.
    EXPECT_TRUE(Inventory->RemoveItem(Item(1)));
    EXPECT_THAT(Held.TakeJournal(), ElementsAre("release item1"));
}

TEST_F(InventoryBar, AGroupShowsItsInvChildOrReportsItsAbsence)
{
    EXPECT_EQ(Inventory->GetVisual(Item(0)), Item(0));
    qe::CSceneObject* vase = Object("Bedroom/vase");
    // The cast is not checked at run time, so this object has to be a group in the quest.
    EXPECT_EQ(Inventory->GetVisual(vase), static_cast<qe::CGroupObject*>(vase)->FindChild(nf::Name("__inv")));
    nf::test::CLogCapture log;
    Inventory->AddItem(Object("Bedroom/box"), false);
    EXPECT_EQ(log.Count("__inv state is not found in group 'box'."), 1);
    EXPECT_EQ(Inventory->GetCount(), 1) << "it stays in the bar";
    // A group without the child gets a null visual but can still be clicked and taken, so code
    // that uses a cell must expect an object with no visual.
    EXPECT_EQ(Inventory->GetCell(0).Visual, nullptr);
    OpenBar();
    Inventory->OnClick(CellPoint(0));
    EXPECT_THAT(Held.TakeJournal(), ElementsAre("take box"));
}

TEST_F(InventoryBar, AnItemFliesFromTheSceneIntoTheBar)
{
    qe::CSceneObject* item = Item(2);
    item->SetFlags(2);
    Inventory->AddItem(item, true);
    EXPECT_FALSE(item->HasFlags(2)) << "shown while it flies";
    EXPECT_TRUE(Inventory->GetCell(0).Flying);
    // This has to be a reference: the checks after the frames read the running effect through it,
    // and a copy would keep the values from the start of the flight.
    const FlyEffect& effect = Inventory->GetEffect(0);
    EXPECT_EQ(effect.Carried, item);
    EXPECT_EQ(effect.Position, item->GetPosition()) << "the view shows the scene 1:1";
    EXPECT_EQ(effect.Emitter.GetFlags() & nf::misc::ParticleEmissionHeld, 0);
    EXPECT_EQ(Inventory->GetNextEffectIndex(), 1);

    // (140, 240) to (488, 718) is 591 px: 0.85 s at 700 px/s.
    Frames(50);
    EXPECT_TRUE(Inventory->GetCell(0).Flying);
    EXPECT_GT(effect.Emitter.GetParticleCount(), 0);
    Frames(5);
    EXPECT_FALSE(Inventory->GetCell(0).Flying);
    EXPECT_EQ(effect.Carried, nullptr);
    EXPECT_NE(effect.Emitter.GetFlags() & nf::misc::ParticleEmissionHeld, 0) << "the trail runs out";

    // A clip object starts at its clip's position; a group at its "__inv" child's.
    Inventory->AddItem(Object("Bedroom/gem"), true);
    // Effect 0 has finished by now, yet the next flights use 1 and 2, because the index moves on
    // whether or not an earlier effect is free.
    EXPECT_EQ(Inventory->GetEffect(1).Position, Vector2(700, 300));
    Inventory->AddItem(Object("Bedroom/vase"), true);
    EXPECT_EQ(Inventory->GetEffect(2).Position, Vector2(500, 400));
}

TEST_F(InventoryBar, AFifthFlightEndsTheFirstAtOnce)
{
    for (int index = 0; index < 4; ++index)
        Inventory->AddItem(Item(index), true);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(Inventory->GetCell(slot).Flying);
    EXPECT_EQ(Inventory->GetNextEffectIndex(), 0);
    // The index is back at 0 after four flights, so the fifth takes effect 0 away from Item(0).
    // Slot 0 must lose its Flying mark in the same call, as no effect is left to land that item.
    Inventory->AddItem(Item(4), true);
    EXPECT_FALSE(Inventory->GetCell(0).Flying) << "shows in its cell at once";
    EXPECT_TRUE(Inventory->GetCell(1).Flying);
    EXPECT_TRUE(Inventory->GetCell(4).Flying);
    EXPECT_EQ(Inventory->GetEffect(0).Carried, Item(4));
    Inventory->AddItem(Item(5), false);
    EXPECT_FALSE(Inventory->GetCell(5).Flying);
    EXPECT_EQ(Inventory->GetNextEffectIndex(), 1) << "no effect for an item that does not fly";
}

TEST_F(InventoryBar, ResetEmptiesEverything)
{
    AddItems(9);
    // The flight fills an effect and the scroll below moves the window, so Reset has slots, window
    // and effects to clear.
    Inventory->AddItem(Item(9), true);
    OpenBar();
    Scroll(RightButton());
    Inventory->Reset();
    EXPECT_EQ(Inventory->GetCount(), 0);
    EXPECT_EQ(Inventory->GetFirstVisible(), 0);
    EXPECT_EQ(Inventory->GetScrollOffset(), 0);
    EXPECT_EQ(Inventory->GetNextEffectIndex(), 0);
    for (int slot = 0; slot < CInventory::kSlotCount; ++slot)
        EXPECT_EQ(Inventory->GetCell(slot).Object, nullptr);
    for (int index = 0; index < CInventory::kEffectCount; ++index)
        EXPECT_EQ(Inventory->GetEffect(index).Carried, nullptr);
}

using InventoryContent = CHudFixture;

TEST_F(InventoryContent, APathTooLongToSaveIsReportedWhenTheItemIsAdded)
{
    // "Bedroom/" adds 8 characters, so the paths are 87 and 88 long and the limit lies between
    // them. The longer one is reported, but its item still goes into the bar.
    const std::string fits(79, 'm');
    const std::string tooLong(80, 'n');
    Start(MakeItemsQuest(ItemXml(fits, 0, 10, 10) + ItemXml(tooLong, 1, 10, 10)));
    const qe::CScene& bedroom = *Runner->GetLevel().FindScene(nf::Name("Bedroom"));
    nf::test::CLogCapture log;
    Inventory->AddItem(bedroom.FindObject(nf::Name(fits)), false);
    EXPECT_FALSE(log.Contains("cannot be saved")) << "87 characters fit";
    Inventory->AddItem(bedroom.FindObject(nf::Name(tooLong)), false);
    EXPECT_EQ(log.Count("cannot be saved"), 1);
    EXPECT_EQ(Inventory->GetCount(), 2);
}

TEST_F(InventoryBar, TheLockIsOutOfThePointersReach)
{
    OpenBar();
    // Steps of 4 give 256 x 192 = 49152 points, each moved to and clicked. No frames run in
    // between, so a countdown started by leaving the bar cannot close it during the sweep.
    for (int y = 0; y < 768; y += 4)
    {
        for (int x = 0; x < 1024; x += 4)
        {
            Inventory->OnMouseMove({x, y});
            Inventory->OnClick({x, y});
        }
    }
    EXPECT_FALSE(Inventory->IsLocked());
    EXPECT_TRUE(Inventory->OnClick({480, 1130})) << "only a point below the screen reaches it";
    EXPECT_TRUE(Inventory->IsLocked());
    Inventory->Close();
    EXPECT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen) << "a locked bar stays open";
}

class InventoryDrawing : public CHudFixture
{
protected:
    void SetUp() override
    {
        // The optional lets the renderer be built here, just before Start, and not with the
        // fixture object.
        Renderer.emplace();
        Start();
    }

    /// The colours of the images drawn with their centre in the rectangle.
    std::vector<uint32_t> ColoursAt(const std::vector<nf::graphics::RenderVertex>& vertices, const nf::RectF& area)
    {
        std::vector<uint32_t> colours;
        // Six vertices are one image, drawn as two triangles. Their average is its centre, because
        // the two corners on the shared diagonal count twice and lie opposite each other. The
        // first vertex's colour stands for the whole image.
        for (size_t first = 0; first + 6 <= vertices.size(); first += 6)
        {
            float x = 0, y = 0;
            for (size_t i = first; i < first + 6; ++i)
                x += vertices[i].X / 6, y += vertices[i].Y / 6;
            if (area.Contains(x, y))
                colours.push_back(vertices[first].Diffuse);
        }
        return colours;
    }

    std::optional<nf::test::CRecordingRenderer> Renderer;
};

TEST_F(InventoryDrawing, TheHeldItemIsDrawnAtAlpha120AndOnlyTheWindowsItemsAreDrawn)
{
    AddItems(7);
    OpenBar();
    Held.Take(Item(1), Item(1), false);
    // Drops what was recorded so far, so that the list holds only what this Draw adds.
    Renderer->TakeVertices();
    Inventory->Draw(Renderer->Get());
    const nf::graphics::VertexList vertices = Renderer->TakeVertices();
    // Cells at 297, 407, ... 737 on the screen, at y 729.
    EXPECT_THAT(ColoursAt(vertices, {280, 710, 30, 40}), ElementsAre(0xFFFFFFFFu)) << "slot 0";
    // 0x78 is 120 in the alpha byte. The centre is at x 142 + 210 + 55 = 407, and y 729 is the
    // cell's 708 plus the open panel's offset of 21.
    EXPECT_THAT(ColoursAt(vertices, {390, 710, 30, 40}), ElementsAre(0x78FFFFFFu)) << "slot 1, held";
    EXPECT_THAT(ColoursAt(vertices, {720, 710, 30, 40}), ElementsAre(0xFFFFFFFFu)) << "slot 4";
    // Slot 5 holds an item and would be centred at 737 + 110 = 847, inside this area, so an empty
    // result means that it was left out.
    EXPECT_THAT(ColoursAt(vertices, {830, 700, 60, 60}), testing::IsEmpty()) << "slot 5 is clipped away";
}

} // namespace
} // namespace game::test
