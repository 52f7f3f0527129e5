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
    /// The opening passed: the letter read, the tutorial declined, the bedroom on top.
    void EnterTheBedroom()
    {
        StartGame();
        SettleStory();
        ClickObject("Bedroom_Letter/letter_text");
        m_Game->CloseModal();
        SettleStory();
        ASSERT_EQ(TopName(), "Bedroom");
    }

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

    CHintButton& Hint() { return Screen().GetHintButtonPart(); }
};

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
    Screen().GetInventoryPart().AddItem(roses, /*fly=*/false);
    roses->SetFlags(qe::ObjectHidden);
    ClickObject("Bedroom/to_table");
    ASSERT_EQ(TopName(), "Bedroom_Closeup_Table");

    Click(kHintButton);
    Advance(16);
    ASSERT_EQ(Hint().GetItem(), roses) << "the roses go on the table's oil";
    ASSERT_TRUE(Screen().GetInventoryPart().IsKeepOpen());

    CSceneStack& stack = m_Game->GetSceneStack();
    const nf::Rect close = stack.GetMinisceneView(stack.GetMinisceneCount() - 1).GetCloseButtonRect();
    Click({close.X + close.Width / 2, close.Y + close.Height / 2});
    SettleStory();
    ASSERT_EQ(TopName(), "Bedroom");
    EXPECT_TRUE(Hint().IsGlowHidden());
    EXPECT_EQ(Hint().GetItem(), roses);
    EXPECT_TRUE(Screen().GetInventoryPart().IsKeepOpen()) << "the bar is not shut with the close-up";
}

} // namespace
} // namespace game::test
