#include "engine/core/TextConversion.h"
#include "engine/graphics/StringTable.h"
#include "game/play/BubbleHelp.h"
#include "game/play/CutscenePlayer.h"
#include "game/play/ReplicaWindow.h"
#include "tests/game/play/SampleWindowKit.h"

#include <gmock/gmock.h>

// The sample's opening cutscene and the lines spoken around it, through the game window of the game's own parts.
namespace game::test
{
namespace
{

using SampleStory = CSampleWindowTestOf<nf::test::CGuiTest>;

/// The middle of the cutscene's skip caption.
nf::Point SkipCaption()
{
    CFakeBubbleHelp bubble;
    const CCutscenePlayer probe(bubble);
    const nf::Rect caption = probe.GetCaptionRect();
    return {caption.X + caption.Width / 2, caption.Y + caption.Height / 2};
}

std::u16string Text(int id)
{
    return nf::graphics::CStringTable::Instance().GetString(id);
}

TEST_F(SampleStory, ACutsceneClosesTheBubbleOfTheLineBeforeIt)
{
    StartGame();
    SettleStory();
    CBubbleHelp& bubble = Screen().GetBubbleHelpPart();
    m_Game->GetGameScreen().GetBubbleHelp().ShowCentredById(2335);
    ASSERT_TRUE(bubble.IsShown());
    m_Game->PlayCutscene("intro");
    ASSERT_TRUE(m_Game->IsCutscenePlaying());
    EXPECT_FALSE(bubble.IsShown());
}

TEST_F(SampleStory, TheSecondClickOfADoubleClickThatSkipsTheLastVideoLeavesTheFirstLine)
{
    StartGame();
    ASSERT_TRUE(m_Game->IsCutscenePlaying());
    const nf::Point skip = SkipCaption();
    Click(skip); // to the second video
    ASSERT_TRUE(m_Game->IsCutscenePlaying());
    Click(skip); // past the last: the cutscene ends, and the talk over the letter begins in the frames after
    ASSERT_FALSE(m_Game->IsCutscenePlaying());
    for (int frame = 0; frame < 8; ++frame)
        Advance(16);
    CReplicaWindow& lines = Screen().GetReplicaWindowPart();
    ASSERT_EQ(lines.GetText().GetView(), Text(2330));

    m_WindowManager.OnMouseDoubleClick(m_WindowManager.ScreenToWindow(skip), 0);
    Release(skip);
    Advance(16);
    EXPECT_EQ(lines.GetText().GetView(), Text(2330)) << "the double click was the cutscene's";
    Click({512, 300});
    Advance(16);
    EXPECT_EQ(lines.GetText().GetView(), Text(2331)) << "the next click is the line's";
}

} // namespace
} // namespace game::test
