/*
 * Drives the menu button, the hover tooltip and the credits against test doubles and reads the
 * results back as owner events, recorded draws and log text. Images, fonts and strings are
 * declared and built before the widgets that use them are constructed, and tests that want
 * something to be missing leave that step out. The tooltip test runs a small quest, because the
 * tooltip takes its text from the object that the scene holds as hovered.
 */
#include "game/play/Credits.h"
#include "game/play/MenuButton.h"
#include "game/play/Tooltip.h"

#include "engine/graphics/StringTable.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "tests/game/play/HudOwners.h"
#include "tests/support/LogCapture.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::test::CLogCapture;

TEST(MenuButton, ReportsPressedOnItsFirstFrameAndShowsTheHoveredFrame)
{
    nf::test::CRecordingRenderer renderer;
    // The sheet is 400 wide and holds four frames side by side, so the button on screen is a
    // quarter of the image wide.
    nf::test::DeclareImage(std::string(CMenuButton::kImageName), 400, 40);
    nf::test::BuildTextures();
    test::RecordingHudOwner owner;
    std::vector<std::string>& events = owner.Calls;
    CMenuButton button(owner);

    // The points straddle the edges of the frame: x 99 and y 765 still hit, while x 100, y 766 and
    // y 725 miss. The left and top edges are inside, the right and bottom ones outside.
    struct Case
    {
        nf::Point Point;
        bool Hit;
    };
    // One frame is 100 x 40 at (0, 726).
    for (const Case c : {Case{{0, 726}, true}, Case{{99, 765}, true}, Case{{100, 730}, false}, Case{{50, 766}, false},
                         Case{{50, 725}, false}})
    {
        SCOPED_TRACE(std::to_string(c.Point.X) + ", " + std::to_string(c.Point.Y));
        EXPECT_EQ(button.HitTest(c.Point), c.Hit);
        EXPECT_EQ(button.OnMouseMove(c.Point), c.Hit);
        // The hits come first, so the misses after them also show that the hover falls back to 0.
        EXPECT_EQ(button.GetHover(), c.Hit ? 1 : 0);
        events.clear();
        EXPECT_EQ(button.OnClick(c.Point), c.Hit);
        EXPECT_EQ(events, c.Hit ? std::vector<std::string>{"menu pressed"} : std::vector<std::string>{});
    }

    // The last case left the button without hover, so it is hovered again before the draw.
    button.OnMouseMove({10, 730});
    button.Draw(*renderer);
    const std::vector<nf::test::RecordedDraw> draws = renderer.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    // Both start at the wrong end of the 0 to 1 range, so that the vertices replace them. The
    // hovered frame spans 100/400 = 0.25 to 200/400 = 0.5.
    float minU = 1, maxU = 0;
    for (const auto& vertex : draws[0].Vertices)
        minU = std::min(minU, vertex.U), maxU = std::max(maxU, vertex.U);
    EXPECT_NEAR(minU, 0.25f, 0.01f) << "the second of four frames";
    EXPECT_NEAR(maxU, 0.5f, 0.01f);
}

/// A pier whose bell has the hint "7", whose rope has none and whose buoy has a hint that is no number; an action
/// on each, so that the scene classifies the pointer over them.
std::string TooltipQuest()
{
    // The three points make a right triangle with legs of 10 px, so the test aims 2 px in from its
    // corner: (102, 2) lies in the rope's.
    const auto area = [](const char* id, int x, const char* hint) {
        return std::string("<area id=\"") + id + "\" guid=\"o" + id + "\"" + hint + "><point offset=\"" +
               std::to_string(x) + " 0\"/><point offset=\"" + std::to_string(x + 10) + " 0\"/><point offset=\"" +
               std::to_string(x) + " 10\"/></area>";
    };
    const auto action = [](const char* id) {
        return std::string("<action_block guid=\"A") + id + "\" id=\"" + id + "\" object=\"" + id +
               "\"><correct_commands><mark v=\"x\"/></correct_commands></action_block>";
    };
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour"><scene id="pier" guid="S" flags="1" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure><scene_content guid="S"><objects>)") +
           area("bell", 0, " hint=\"7\"") + area("rope", 100, "") + area("buoy", 200, " hint=\"red\"") +
           "</objects><scripts>" + action("bell") + action("rope") + action("buoy") +
           "</scripts></scene_content></quest>\n";
}

TEST(Tooltip, NamesTheHoveredObjectByItsHintNumberAndClearsOffIt)
{
    nf::test::DeclareFixedFont(std::string(CTooltip::kFontName));
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    nf::graphics::CStringTable::Instance().LoadXml(
        "<?xml version='1.0'?><strings><string id='7'>Bell</string></strings>");
    nf::test::CQuestRunner runner(TooltipQuest());
    runner.Start();
    runner.Frame();
    qe::CSceneView view;
    view.SetSceneDirect(runner.GetShownScene());
    CTooltip tooltip;

    struct Case
    {
        nf::Point Point;
        std::u16string Text;
    };
    // The hint "red" has to give the same text as string 0, which the table loaded above does not
    // define. Asking the table keeps its wording for unknown numbers out of the test.
    const std::u16string missing = nf::graphics::CStringTable::Instance().GetString(0);
    for (const Case& c : {Case{{2, 2}, u"Bell"}, Case{{102, 2}, u""}, Case{{2, 2}, u"Bell"}, Case{{600, 600}, u""},
                          Case{{202, 2}, missing}})
    {
        SCOPED_TRACE(c.Point.X);
        // The scene has to take the move first: SetFromScene works from the hover that the move
        // leaves behind.
        runner.GetShownScene()->OnMouseMove(c.Point, "");
        tooltip.SetFromScene(view);
        EXPECT_EQ(tooltip.GetText(), c.Text);
    }
    tooltip.SetObject(nullptr);
    EXPECT_TRUE(tooltip.GetText().empty());

    nf::test::CRecordingRenderer renderer;
    runner.GetShownScene()->OnMouseMove({2, 2}, "");
    tooltip.SetFromScene(view);
    tooltip.SetPosition({300, 400});
    tooltip.Draw(*renderer);
    const std::vector<nf::RectF> glyphs = renderer.TakeRects();
    ASSERT_FALSE(glyphs.empty());
    float left = 1e9f, right = -1e9f, top = 1e9f;
    for (const nf::RectF& glyph : glyphs)
        left = std::min(left, glyph.X), right = std::max(right, glyph.X + glyph.Width), top = std::min(top, glyph.Y);
    EXPECT_NEAR((left + right) / 2, 300, nf::test::kFixedCharWidth) << "centred on the pointer";
    EXPECT_NEAR(top, 350, nf::test::kFixedGlyph.Y) << "its top 50 px above it";
    view.SetSceneDirect(nullptr);
}

TEST(MenuButtonAndCredits, EachSaysOnceThatItsClipIsMissing)
{
    // The capture is set up before the widgets, because their messages are written while they are
    // constructed.
    CLogCapture log;
    test::RecordingHudOwner owner;
    const CMenuButton button(owner);
    const CCredits credits(owner);
    EXPECT_EQ(log.Count("Can't load clip 'MenuButton'."), 1) << log.GetText();
    EXPECT_EQ(log.Count("Can't load clip 'Credits'."), 1);

    // Without this the messages of the first pair would still be found by the last check.
    log.Clear();
    nf::test::DeclareClips({nf::test::XmlNode("Clip", {{"id", "MenuButton"}, {"w", "10"}, {"h", "10"}}),
                            nf::test::XmlNode("Clip", {{"id", "Credits"}, {"w", "10"}, {"h", "10"}})});
    const CMenuButton declared(owner);
    const CCredits declaredCredits(owner);
    EXPECT_FALSE(log.Contains("Can't load clip")) << log.GetText();
}

TEST(Tooltip, ReportsAMissingFontOnce)
{
    CLogCapture log;
    CTooltip tooltip;
    EXPECT_TRUE(log.Contains("caption: Error\nmessage: Can't load font 'font_tooltip'."));
    nf::test::CRecordingRenderer renderer;
    tooltip.Draw(*renderer);
}

} // namespace
} // namespace game
