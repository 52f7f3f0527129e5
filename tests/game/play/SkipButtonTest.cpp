/*
 * Checks the skip button's clip, its click area and its tie to the difficulty: it is drawn and can
 * be hit in comfort mode, difficulty 0, but not in challenge, difficulty 1. The clip has to be
 * declared before the button is made, since the button looks it up and starts it on construction.
 */
#include "game/play/SkipButton.h"

#include "game/frontend/ProfileManager.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::test::XmlNode;

void SetDifficulty(uint16_t difficulty)
{
    CProfileManager& profiles = CProfileManager::Create(u"saves");
    // A profile is made only when none is current, because the difficulty is set more than once in
    // a test.
    if (!profiles.GetCurrentProfile())
        profiles.SetCurrentProfile(profiles.CreateProfile(u"skipper"));
    profiles.SetDifficulty(difficulty);
}

void DeclareSkipClip()
{
    // One key at time 0 is enough: the tests look for the layer's calls, not for movement.
    const std::vector<std::pair<std::string, std::string>> key = {
        {"t", "0"}, {"p", "0 0"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}};
    nf::test::DeclareClips(
        {XmlNode("Clip", {{"id", "button_skip"}, {"w", "110"}, {"h", "40"}},
                 {XmlNode("image", {{"id", "face"}, {"vis", "true"}, {"at", "1"}}, {XmlNode("kp", key)})})});
}

TEST(SkipButton, PlaysItsClipCentredOnTheButton)
{
    nf::test::CRecordingLayers layers;
    DeclareSkipClip();
    CSkipButton button;
    EXPECT_EQ(button.GetClip().GetName(), "button_skip");
    EXPECT_EQ(button.GetPosition(), nf::Vector2(903, 95));
    // The clip sits at the middle of the 110 x 40 button: 903 + 55 = 958 and 95 + 20 = 115.
    EXPECT_EQ(button.GetClip().GetPosition(), nf::Vector2(958, 115));
    EXPECT_THAT(layers.Take(), testing::Contains("face Play"));
}

TEST(SkipButton, TakesClicksInsideItsRectangleInComfortModeOnly)
{
    struct Case
    {
        nf::Point Point;
        bool Inside;
    };
    // The left and top edges belong to the button and the right and bottom ones do not: 903 + 110
    // = 1013 is already outside, 1012 is the last column inside, and 134 is the last row.
    const Case cases[] = {{{903, 95}, true},    {{902, 95}, false},   {{903, 94}, false}, {{1012, 134}, true},
                          {{1013, 134}, false}, {{1012, 135}, false}, {{958, 115}, true}, {{0, 0}, false}};
    CSkipButton button;
    for (const uint16_t difficulty : {0, 1})
    {
        SetDifficulty(difficulty);
        EXPECT_EQ(IsComfortMode(), difficulty == 0);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " at " << c.Point.X << ", " << c.Point.Y);
            EXPECT_EQ(button.HitTest(c.Point), c.Inside && difficulty == 0);
        }
    }
}

TEST(SkipButton, DrawsOnlyInComfortMode)
{
    nf::test::CRecordingLayers layers;
    DeclareSkipClip();
    nf::test::CRecordingRenderer renderer;
    CSkipButton button;
    // Drops the Play call from construction, so that the checks below see only what drawing does.
    layers.Take();
    SetDifficulty(1);
    button.Draw(*renderer);
    EXPECT_THAT(layers.Take(), testing::IsEmpty()) << "challenge";
    SetDifficulty(0);
    button.Draw(*renderer);
    EXPECT_THAT(layers.Take(), testing::ElementsAre("face Render"));
}

TEST(SkipButton, GoesOnWithoutItsClip)
{
    SetDifficulty(0);
    nf::test::CRecordingRenderer renderer;
    // No clip is declared here. Updating and drawing then do nothing visible, while the click area
    // still works.
    CSkipButton button;
    button.Update();
    button.Draw(*renderer);
    EXPECT_TRUE(renderer.TakeDraws().empty());
    EXPECT_TRUE(button.HitTest({903, 95}));
}

} // namespace
} // namespace game
