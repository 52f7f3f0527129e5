/*
 * Covers small helpers of the game screen: hiding help objects by name, copying a scene view, the
 * test button and the idle timer. The first two run against a started CMinigameHarness, because
 * they need a real scene. The button test declares its texture halfway through, and the timer is
 * driven by a manual clock.
 */
#include "game/play/ScreenHelpers.h"

#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/minigames/MinigameHarness.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;

TEST(ScreenHelpers, HideHelpObjectsWhoseNameBeginsWithHelp8InAnyCase)
{
    CMinigameQuest quest;
    struct Case
    {
        const char* Name;
        // A hidden object ends with alpha 0, while the others keep -1. The name must begin with
        // the text: "xhelp_8" contains it but is left alone.
        bool Hidden;
    };
    const Case cases[] = {{"help_8", true},  {"HELP_8_arrow", true}, {"Help_8x", true},
                          {"help_9", false}, {"xhelp_8", false},     {"help_", false}};
    for (const Case& c : cases)
        quest.Area(c.Name, {0, 0, 10, 10});
    CMinigameHarness harness(quest);
    harness.Start();
    HideHelpObjects(harness.GetView());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const float alpha = harness.GetTopScene()->FindObject(nf::Name(c.Name))->GetAlpha();
        EXPECT_EQ(alpha, c.Hidden ? 0.0f : -1.0f) << "-1: no alpha set";
    }
    // A view without a scene must be accepted as it is.
    HideHelpObjects(qe::CSceneView()); // no scene: nothing to do
}

TEST(ScreenHelpers, ASceneViewCopyTakesTheFieldsWithoutSettingTheScene)
{
    CMinigameQuest quest(true);
    CMinigameHarness harness(quest);
    harness.Start();
    qe::CSceneView view;
    view.SetSceneDirect(harness.GetTopScene());
    view.SetFitMode(qe::CSceneView::FitWorkArea);
    view.SetViewSize(1024, 768);
    qe::CSceneView copy;
    copy.CopyFields(view);
    EXPECT_EQ(copy.GetScene(), view.GetScene());
    EXPECT_EQ(copy.GetViewSize(), view.GetViewSize());
    EXPECT_EQ(copy.GetFitMode(), qe::CSceneView::FitWorkArea);
    EXPECT_EQ(copy.GetScale(), view.GetScale());
    EXPECT_EQ(copy.GetOffset(), view.GetOffset());
    // Rules out a match by default values: if the scale were still 1, the equal scales above would
    // prove little.
    EXPECT_NE(copy.GetScale(), nf::Vector2(1, 1)) << "a miniscene of 512 x 512 fitted into the screen";
}

TEST(ScreenHelpers, TheTestButtonLooksUpItsImageAndTakesNoClicks)
{
    {
        // The texture is not declared yet, so this button has no image and logs the error once.
        // The inner scope ends this capture before the second button gets its own.
        nf::test::CLogCapture log;
        CTestButton missing;
        EXPECT_EQ(missing.GetImage(), nullptr);
        EXPECT_EQ(log.Count("caption: Error\nmessage: Can't load texture 'gui_test'."), 1);
    }
    nf::test::DeclareImage("gui_test", 160, 160);
    nf::test::BuildTextures();
    nf::test::CLogCapture log;
    CTestButton button;
    EXPECT_NE(button.GetImage(), nullptr);
    EXPECT_FALSE(log.Contains("Can't load texture"));
    // The point lies inside the button's area, 100 to 260 on both axes, and the click is still not
    // taken.
    EXPECT_FALSE(button.OnClick({150, 150}));
    EXPECT_EQ(CTestButton::kArea, nf::Rect(100, 100, 160, 160));
}

TEST(ScreenHelpers, IdleTimeCountsFromTheLastReset)
{
    nf::test::CManualClock clock;
    CIdleTime idle;
    idle.Reset();
    clock.Advance(3000);
    // The limit is strict: 3000 ms is not yet idle for 3 seconds, 3001 ms is. For the same reason
    // a limit of 0 fails right after a reset.
    EXPECT_FALSE(idle.IsIdleFor(3)) << "more than the seconds";
    clock.Advance(1);
    EXPECT_TRUE(idle.IsIdleFor(3));
    idle.Reset();
    EXPECT_FALSE(idle.IsIdleFor(0));
}

} // namespace
} // namespace game
