/*
 * Presses the hint button in a running sample and checks which object the hint picks, where its
 * glow sits and when the glow is hidden. Each test enters the bedroom first and then brings about
 * one state: only the ring left to find, the fireplace just entered, or an item in the bar that
 * fits an open close-up. The last two then leave the scene and check that the glow does not
 * follow.
 */
#include "game/play/HintButton.h"
#include "game/play/Hog.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/game/play/SampleWindowKit.h"

#include <gmock/gmock.h>

// The hint button on the sample, through the game window of the game's own parts: where its glows point and that
// they stay in the scene they were shown in.
namespace game::test
{
namespace
{

constexpr nf::Point kHintButton{970, 700};

class SampleHint : public CSampleWindowTestOf<nf::test::CGuiTest>
{
protected:
    /// From the guest room into its fireplace, the hidden-object scene.
    CHog& EnterTheFireplace()
    {
        m_Game->OpenSceneByName("Guestroom");
        SettleStory();
        ClickObject("Guestroom/area_HOG");
        EXPECT_EQ(TopName(), "HOG_Fireplace");
        CHog* hog = FindBlock<qe::CMinigameBlock>("hog_fireplace")
                        ? dynamic_cast<CHog*>(FindBlock<qe::CMinigameBlock>("hog_fireplace")->GetMinigame())
                        : nullptr;
        EXPECT_NE(hog, nullptr);
        return *hog;
    }

    /// Finds the item by a click where it alone of the items still to find is hit.
    void Find(CHog& hog, int index)
    {
        CHogLogic& logic = hog.GetLogic();
        const auto hits = [&](int item, nf::Point point) { return HitsHogItem(hog, item, point); };
        // Tries a grid of every third pixel and clicks the first point that qualifies. Points in
        // the leave strip are ruled out, because a click there leaves the scene.
        for (int y = 2; y < 768; y += 3)
        {
            for (int x = 2; x < 1024; x += 3)
            {
                bool alone = hits(index, {x, y}) && !hog.GetLeaveStrip().Contains(x, y);
                // Putting alone into the loop condition ends the search at the first other item
                // that is hit too.
                for (int other = 0; other < logic.GetItemCount() && alone; ++other)
                    alone = other == index || !hits(other, {x, y});
                if (!alone)
                    continue;
                Click({x, y});
                // The wait lets the find play out before the next item is clicked; the check comes
                // after it.
                Advance(1100);
                EXPECT_TRUE(logic.GetItem(index).Found) << logic.GetItem(index).Object->GetName();
                return;
            }
        }
        ADD_FAILURE() << "item " << index << " cannot be found by a click";
    }

    CHintButton& Hint() { return Screen().GetHintButtonPart(); }
};

TEST_F(SampleHint, WithOnlyTheRingLeftTheHintRingsTheAshesThatGiveItUp)
{
    EnterTheBedroom();
    CHog& hog = EnterTheFireplace();
    CHogLogic& logic = hog.GetLogic();
    qe::CSceneObject* ring = Object("HOG_Fireplace/hog1_ring");
    ASSERT_TRUE(ring->HasFlags(qe::ObjectInactive)) << "under the ashes until they are stirred";
    for (int index = 0; index < logic.GetItemCount(); ++index)
    {
        // The ring is skipped because it is still inactive, so the hint has nothing else left to
        // point at.
        if (logic.GetItem(index).Object != ring)
            Find(hog, index);
    }

    Click(kHintButton);
    Advance(16);
    ASSERT_EQ(Hint().GetTarget(), Object("HOG_Fireplace/hog_ashes"));
    // The glow rings the heap above the panel, and not the ring, which takes no click yet.
    const nf::Vector2 glow = Hint().GetTargetGlow().GetPosition();
    // Half the declared width plus the swelling: a width of 100 reaches 58 pixels from the centre.
    const float reach = Hint().GetTargetGlow().GetDeclaredSize().X / 2 + 8; // its ring swells by 8 as it pulses
    EXPECT_LT(glow.Y, 768 - 100) << "the panel covers the bottom 100 pixels";
    const nf::Vector2 ringAt = ring->GetPosition();
    const nf::Vector2 ringSize = ring->GetSize();
    // Two boxes are apart as soon as they are apart on one axis, hence the or. With a reach of 58
    // and a ring 40 wide, 78 pixels between the centres in X are enough.
    EXPECT_TRUE(std::abs(ringAt.X - glow.X) >= reach + ringSize.X / 2 ||
                std::abs(ringAt.Y - glow.Y) >= reach + ringSize.Y / 2)
        << "the ring at (" << ringAt.X << ", " << ringAt.Y << ") lies in the glow at (" << glow.X << ", " << glow.Y
        << ")";
}

TEST_F(SampleHint, AGlowStaysInTheHiddenObjectSceneWhenItIsLeft)
{
    EnterTheBedroom();
    CHog& hog = EnterTheFireplace();
    Click(kHintButton);
    Advance(16);
    ASSERT_NE(Hint().GetTarget(), nullptr);
    ASSERT_FALSE(Hint().IsGlowHidden());

    const nf::Rect& strip = hog.GetLeaveStrip();
    Click({strip.X + strip.Width / 2, strip.Y + strip.Height / 2});
    SettleStory();
    ASSERT_EQ(TopName(), "Guestroom");
    EXPECT_TRUE(Hint().IsGlowHidden()) << "no ring on the guest room's floor";
}

TEST_F(SampleHint, ClosingACloseUpHidesTheGlowOfTheHintedItemAndKeepsTheBarOpen)
{
    EnterTheBedroom();
    qe::CSceneObject* roses = Object("Bedroom/Roses_inv");
    // Puts the roses into the bar directly instead of clicking them. Hiding the scene object is
    // then left to the test, so that they are not in the room and in the bar at once.
    Screen().GetInventoryPart().AddItem(roses, /*fly=*/false);
    roses->SetFlags(qe::ObjectHidden);
    ClickObject("Bedroom/to_table");
    ASSERT_EQ(TopName(), "Bedroom_Closeup_Table");

    Click(kHintButton);
    Advance(16);
    ASSERT_EQ(Hint().GetItem(), roses) << "the roses go on the table's oil";
    ASSERT_TRUE(Screen().GetInventoryPart().IsKeepOpen());

    CSceneStack& stack = m_Game->GetSceneStack();
    // The close-up on top has the last index. The TopName check above makes sure that there is
    // one, so the subtraction cannot go below zero.
    const nf::Rect close = stack.GetMinisceneView(stack.GetMinisceneCount() - 1).GetCloseButtonRect();
    Click({close.X + close.Width / 2, close.Y + close.Height / 2});
    SettleStory();
    ASSERT_EQ(TopName(), "Bedroom");
    EXPECT_TRUE(Hint().IsGlowHidden());
    // The hint keeps its item although the glow is hidden: closing the close-up hides the hint and
    // does not reset it.
    EXPECT_EQ(Hint().GetItem(), roses);
    EXPECT_TRUE(Screen().GetInventoryPart().IsKeepOpen()) << "the bar is not shut with the close-up";
}

} // namespace
} // namespace game::test
