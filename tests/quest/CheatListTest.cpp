/*
 * Builds small quests as XML text, plays them through CQuestRunner and checks the cheat markers
 * that the scene "pier" keeps for its blocks. A white marker stands for a block that can be done
 * now, a red one for a block that waits or is already done, and a click on either forces the
 * block. Each action block marks its own id, so the runner's journal shows which commands ran and
 * in what order. Clicks start work that goes on over later frames, hence Settle before the journal
 * is read. The last test compares drawn pixels.
 */
#include "quest/CheatList.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/ProbeCommands.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

namespace qe
{
namespace
{

using nf::test::CLogCapture;
using nf::test::CQuestRunner;

/// A triangle with its first point at (x, y).
std::string Area(std::string_view id, int x, int y)
{
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    // The object guid gets the prefix "o" and an action block's guid the prefix "A", so an object
    // and a block may share an id.
    return "<area id=\"" + std::string(id) + "\" guid=\"o" + std::string(id) + "\">" + point(x, y) +
           point(x + 10, y) + point(x, y + 10) + "</area>";
}

/// One level with the scene "pier" holding these objects and blocks.
std::string MakeQuest(const std::string& objects, const std::string& scripts)
{
    // The "hall" scene is there so that a scene block has somewhere to lead.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
<scene id="pier" guid="S0" flags="1" size="1024 768" work_area="0 0 1024 768"/>
<scene id="hall" guid="S1" flags="0" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S0"><objects>)" +
           objects + "</objects><scripts>" + scripts + R"(</scripts></scene_content>
<scene_content guid="S1"><objects></objects><scripts></scripts></scene_content></quest>
)";
}

/// `extra` closes the opening tag itself: it may add inputs.
std::string Action(std::string_view id, std::string_view object, std::string_view extra = {})
{
    // The only correct command marks the block's own id in the journal. `extra` goes in before the
    // closing bracket of the opening tag, so an empty one leaves a block without inputs.
    return "<action_block guid=\"A" + std::string(id) + "\" id=\"" + std::string(id) + "\" object=\"" +
           std::string(object) + "\" active_object=\"\"" + std::string(extra) + "><correct_commands><mark v=\"" +
           std::string(id) + "\"/></correct_commands></action_block>";
}

// Makes a block wait for another one. The text first closes the tag that Action has opened and
// leaves out its own last bracket, which Action then adds. `on` is an id, and the "A" in front of
// it matches the guids that Action writes.
std::string Waiting(std::string_view on)
{
    return " ><condition_inputs><i guid=\"A" + std::string(on) + "\"/></condition_inputs";
}

CSceneScriptRuntime& Scripts(const CQuestRunner& runner)
{
    // Needs a started quest with the scene "pier". The cast relies on that scene's scripts being a
    // CSceneScriptRuntime.
    return *static_cast<CSceneScriptRuntime*>(runner.GetLevel().FindScene(nf::Name("pier"))->GetScripts());
}

CCheatList& Cheats(const CQuestRunner& runner)
{
    return Scripts(runner).GetCheatList();
}

nf::Point Corner(const CQuestRunner& runner, std::string_view id)
{
    const CCheat* marker = Cheats(runner).FindMarker(runner.FindBlock(id));
    // A missing marker fails the test here but still returns a point, so the caller goes on
    // without reading through a null pointer.
    EXPECT_NE(marker, nullptr) << id;
    return marker ? nf::Point(marker->GetSquare().X, marker->GetSquare().Y) : nf::Point();
}

nf::Point Centre(const CQuestRunner& runner, std::string_view id)
{
    // The square is 25 pixels wide, so 12 pixels in is its middle one.
    return Corner(runner, id) + nf::Point(12, 12);
}

/// Where a marker alone on the object sits: its corner 12 pixels up and left of the object's position.
nf::Point Anchor(const CQuestRunner& runner, std::string_view path)
{
    const nf::Vector2 position = runner.GetLevel().FindObject(nf::Name(path))->GetPosition();
    return nf::Point(nf::Truncate(position.X - 12), nf::Truncate(position.Y - 12));
}

/// The game window's order: the markers first, then the scene.
bool GameClick(CQuestRunner& runner, nf::Point point)
{
    // The scene gets the click only if no marker answered it.
    CScene* scene = runner.GetShownScene();
    return scene->OnCheatClick(point) || runner.ClickAt(point);
}

TEST(CheatList, PlacesMarkersOnTheirObjectsAndAsideOfEachOther)
{
    // Six blocks on the bell, a scene block on the door, and one block whose object is missing.
    std::string scripts;
    // The blocks with odd numbers wait for bell0 and so are red, and the even ones are white.
    for (int index = 0; index < 6; ++index)
        scripts += Action("bell" + std::to_string(index), "bell", index % 2 ? Waiting("bell0") : "");
    scripts += R"(<scene_block guid="Bdoor" id="door" object="door" scene="hall"/>)";
    scripts += Action("ghost", "nothing");
    CLogCapture log;
    CQuestRunner runner(MakeQuest(Area("bell", 300, 200) + Area("door", 601, 402), scripts));
    runner.Start();
    runner.Frame();
    ASSERT_FALSE(Cheats(runner).IsEnabled()) << "markers start disabled";
    // The missing object is logged once, even though the block still gets a marker.
    EXPECT_EQ(log.Count("caption: CCheat ctr\nmessage: Can't find scene object in block 'ghost'!"), 1);

    const auto anchor = [&](std::string_view path) { return Anchor(runner, path); };
    const nf::Point bell = anchor("pier/bell");
    // A marker is 25 pixels wide and is moved by 27, which leaves a gap of 2. The first stays on
    // the anchor and the next four go left, right, up and down.
    struct Case
    {
        const char* Id;
        nf::Point Offset;
        bool White;
    };
    // Made in record order, so each one's direction is its index; the sixth stays on the anchor.
    for (const Case& c : {Case{"bell0", {0, 0}, true}, Case{"bell1", {-27, 0}, false}, Case{"bell2", {27, 0}, true},
                          Case{"bell3", {0, -27}, false}, Case{"bell4", {0, 27}, true}, Case{"bell5", {0, 0}, false}})
    {
        SCOPED_TRACE(c.Id);
        const CCheat* marker = Cheats(runner).FindMarker(runner.FindBlock(c.Id));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetSquare(), nf::Rect(bell.X + c.Offset.X, bell.Y + c.Offset.Y, 25, 25));
        EXPECT_EQ(marker->IsWhite(), c.White);
    }
    const CCheat* door = Cheats(runner).FindMarker(runner.FindBlock("door"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetSquare(), nf::Rect(anchor("pier/door").X, anchor("pier/door").Y, 25, 25));
    EXPECT_TRUE(door->IsWhite());
    const CCheat* ghost = Cheats(runner).FindMarker(runner.FindBlock("ghost"));
    ASSERT_NE(ghost, nullptr);
    // Without an object the marker stays at (0, 0), and it is counted in the total below: six
    // bells, the door and the ghost.
    EXPECT_EQ(ghost->GetSquare(), nf::Rect(0, 0, 25, 25));
    EXPECT_EQ(Cheats(runner).GetWhiteMarkers().size() + Cheats(runner).GetRedMarkers().size(), 8u);
}

TEST(CheatList, ImageAndClipMarkersSitOnTheirObjectsAndGroupAndVideoOnesAtTheOrigin)
{
    // Each object has its own position, so a marker placed from the wrong one would show.
    const std::string objects =
        Area("bell", 100, 100) +
        R"(<image id="lamp" guid="olamp" image_id="none" offset="300 200" size="10 10"/>)"
        R"(<clip id="flag" guid="oflag" clip_id="none" offset="500 250" size="10 10"/>)"
        R"(<group id="nets" guid="onets"><image id="net" guid="onet" image_id="none" offset="700 300" size="10 10"/>)"
        R"(</group><video id="sea" guid="osea" video_id="videos/none.ogv" offset="600 400" size="10 10"/>)";
    std::string scripts;
    for (const char* id : {"bell", "lamp", "flag", "nets", "sea"})
        scripts += Action(id, id);
    CQuestRunner runner(MakeQuest(objects, scripts));
    runner.Start();
    runner.Frame();
    // The lamp at (300, 200) gives the corner (288, 188). The group and the video are taken as
    // lying at (0, 0), whatever their own position is, which gives (-12, -12).
    struct Case
    {
        const char* Id;
        nf::Point Corner;
    };
    for (const Case& c : {Case{"bell", Anchor(runner, "pier/bell")}, Case{"lamp", {288, 188}}, Case{"flag", {488, 238}},
                          Case{"nets", {-12, -12}}, Case{"sea", {-12, -12}}})
    {
        SCOPED_TRACE(c.Id);
        const CSceneObject* object = runner.GetLevel().FindObject(nf::Name("pier/" + std::string(c.Id)));
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->GetPosition(), nf::Vector2()) << "every object lies away from the origin";
        EXPECT_EQ(Corner(runner, c.Id), c.Corner);
    }
}

TEST(CheatList, ARedMarkerRunsTheCorrectTreeAndDisabledClicksReachTheScene)
{
    // The bell waits for the lamp, so at the start the lamp is white and the bell red.
    CQuestRunner runner(MakeQuest(Area("bell", 300, 200) + Area("lamp", 500, 200),
                                  Action("lamp", "lamp") + Action("bell", "bell", Waiting("lamp"))));
    runner.Start();
    runner.Frame();
    const CCheat* bell = Cheats(runner).FindMarker(runner.FindBlock("bell"));
    ASSERT_NE(bell, nullptr);
    ASSERT_FALSE(bell->IsWhite()) << "its condition is not complete";

    // Disabled: nothing is drawn or answered and the click goes to the scene, which has nothing there.
    nf::test::CRecordingRenderer renderer;
    // While the list is disabled, Draw adds no rectangles and OnCheatClick answers false even at
    // the middle of a marker.
    Cheats(runner).Draw(*renderer);
    EXPECT_TRUE(renderer.TakeRects().empty());
    EXPECT_FALSE(runner.GetShownScene()->OnCheatClick(Centre(runner, "bell")));
    EXPECT_TRUE(GameClick(runner, Centre(runner, "lamp"))) << "the scene's own click";
    ASSERT_TRUE(runner.Settle());
    EXPECT_THAT(runner.GetJournal(), testing::ElementsAre("lamp"));
    // Emptied so that the "lamp" expected below can come only from the forced click.
    runner.GetJournal().clear();

    runner.GetLevel().SetCheatsEnabled(true);
    ASSERT_TRUE(Cheats(runner).IsEnabled());
    const CCheat* lamp = Cheats(runner).FindMarker(runner.FindBlock("lamp"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(GameClick(runner, {1000, 700})) << "off every marker and object";
    // The lamp's block is done by now, and its marker runs the commands a second time.
    EXPECT_TRUE(runner.GetShownScene()->OnCheatClick(Centre(runner, "lamp")));
    ASSERT_TRUE(runner.Settle());
    EXPECT_THAT(runner.GetJournal(), testing::ElementsAre("lamp")) << "forced although done";
}

TEST(CheatList, ARedMarkerOfAnIncompleteBlockRunsItsCorrectCommands)
{
    CQuestRunner runner(MakeQuest(Area("bell", 300, 200) + Area("lamp", 500, 200),
                                  Action("lamp", "lamp") + Action("bell", "bell", Waiting("lamp"))));
    runner.Start();
    runner.Frame();
    runner.GetLevel().SetCheatsEnabled(true);
    ASSERT_FALSE(Cheats(runner).FindMarker(runner.FindBlock("bell"))->IsWhite());
    // The lamp is not done, so the scene's own click could not run the bell's commands. The
    // journal shows the bell alone: forcing a block does not run the one it waits for.
    EXPECT_TRUE(runner.GetShownScene()->OnCheatClick(Centre(runner, "bell")));
    ASSERT_TRUE(runner.Settle());
    EXPECT_THAT(runner.GetJournal(), testing::ElementsAre("bell"));
}

TEST(CheatList, AMarkerWhoseTreeMovesManyMarkersIsSafe)
{
    // Twenty blocks wait on the key: forcing it moves them all from the red list to the white one. The cycle re-arms
    // the key as soon as it completes, which clears its condition: its own marker leaves the white list, and is
    // freed, while the click is still being answered.
    std::string objects = Area("key", 100, 100) + Area("lamp", 100, 500);
    // The key waits for the lamp, so once the cycle has re-armed it, its condition is open again
    // and its marker turns red.
    std::string scripts = Action("lamp", "lamp") + Action("key", "key", Waiting("lamp"));
    for (int index = 0; index < 20; ++index)
    {
        const std::string id = "door" + std::to_string(index);
        // The doors are 40 pixels apart and a marker is 25 wide, so no two of their markers touch
        // and each click has one possible target.
        objects += Area(id, 200 + 40 * index, 300);
        scripts += Action(id, id, Waiting("key"));
    }
    scripts += R"(<cycle guid="C" id="again"><loop_blocks><i guid="Akey"/></loop_blocks>)"
               R"(<column><i guid="Akey"/></column></cycle>)";
    CQuestRunner runner(MakeQuest(objects, scripts));
    runner.Start();
    runner.Frame();
    // Doing the lamp first makes the key available, so the click below falls on a white marker.
    ASSERT_TRUE(runner.Click("lamp"));
    ASSERT_TRUE(runner.Settle());
    runner.GetLevel().SetCheatsEnabled(true);
    ASSERT_EQ(Cheats(runner).GetRedMarkers().size(), 21u) << "the doors and the done lamp";
    ASSERT_TRUE(Cheats(runner).FindMarker(runner.FindBlock("key"))->IsWhite());
    // Answering this click changes both lists under the code that is walking them. That code must
    // not touch a marker or go on with the walk once the block has been forced.
    ASSERT_TRUE(runner.GetShownScene()->OnCheatClick(Centre(runner, "key")));
    ASSERT_TRUE(runner.Settle());
    EXPECT_THAT(runner.GetJournal(), testing::ElementsAre("lamp", "key"));
    for (int index = 0; index < 20; ++index)
    {
        const std::string id = "door" + std::to_string(index);
        SCOPED_TRACE(id);
        // Looked up again, because the marker that stood for this door before the click has been
        // freed.
        const CCheat* door = Cheats(runner).FindMarker(runner.FindBlock(id));
        ASSERT_NE(door, nullptr);
        EXPECT_TRUE(door->IsWhite());
        // The red marker went before the white one came: alone on its object, it sits on the anchor.
        EXPECT_EQ(Corner(runner, id), Anchor(runner, "pier/" + id));
    }
    const CCheat* key = Cheats(runner).FindMarker(runner.FindBlock("key"));
    ASSERT_NE(key, nullptr) << "a forced block stays listed";
    EXPECT_FALSE(key->IsWhite()) << "re-armed, it waits for the lamp again";
    EXPECT_EQ(Corner(runner, "key"), Anchor(runner, "pier/key"));
    // A further click shows that the lists still work after the large move.
    ASSERT_TRUE(runner.GetShownScene()->OnCheatClick(Centre(runner, "door7")));
    ASSERT_TRUE(runner.Settle());
    EXPECT_THAT(runner.GetJournal(), testing::ElementsAre("lamp", "key", "door7"));
}

/// Where a red and a white marker overlap, the red one answers: it is hovered, and a click forces its block.
TEST(CheatList, OverlappingMarkersAnswerRedFirst)
{
    // Hovering needs the font: without it UpdateHover answers false even over a marker, as the
    // test below shows.
    nf::test::DeclareFixedFont("cheatfont");
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    // The two objects are 10 pixels apart and the squares 25 wide, so they share 15 columns.
    CQuestRunner runner(MakeQuest(Area("bell", 300, 200) + Area("lamp", 310, 200),
                                  Action("lamp", "lamp") + Action("bell", "bell", Waiting("lamp"))));
    runner.Start();
    runner.Frame();
    runner.GetLevel().SetCheatsEnabled(true);
    const CCheat* bell = Cheats(runner).FindMarker(runner.FindBlock("bell"));
    const CCheat* lamp = Cheats(runner).FindMarker(runner.FindBlock("lamp"));
    ASSERT_TRUE(bell && lamp);
    ASSERT_FALSE(bell->IsWhite());
    ASSERT_TRUE(lamp->IsWhite());
    // The bell's corner lies 10 pixels further left, so this point is in column 2 of the lamp's
    // square and column 12 of the bell's.
    const nf::Point both = Corner(runner, "lamp") + nf::Point(2, 12);
    ASSERT_TRUE(bell->GetSquare().Contains(both.X, both.Y));

    EXPECT_TRUE(Cheats(runner).UpdateHover(both));
    EXPECT_TRUE(bell->IsHovered());
    EXPECT_FALSE(lamp->IsHovered()) << "the walk stopped at the red marker";
    // The click must pick the same marker as the hover did. The journal then holds the bell
    // although the available lamp lies under the pointer too.
    EXPECT_TRUE(runner.GetShownScene()->OnCheatClick(both));
    ASSERT_TRUE(runner.Settle());
    EXPECT_THAT(runner.GetJournal(), testing::ElementsAre("bell"));
}

TEST(CheatList, WithoutTheFontWarnsOnceAndShowsNoTooltips)
{
    CLogCapture log;
    CQuestRunner runner(MakeQuest(Area("bell", 300, 200), Action("bell", "bell")));
    runner.Start();
    runner.Frame();
    runner.GetLevel().SetCheatsEnabled(true);
    nf::test::CRecordingRenderer renderer;
    const nf::Point centre = Centre(runner, "bell");
    // The mouse move, the hover update and the drawing each run without the font, and still just
    // one warning is logged.
    EXPECT_FALSE(runner.GetShownScene()->OnMouseMove(centre, ""));
    EXPECT_FALSE(Cheats(runner).UpdateHover(centre));
    Cheats(runner).Draw(*renderer);
    const std::vector<nf::RectF> rects = renderer.TakeRects();
    EXPECT_EQ(rects.size(), 1u) << "the square only";
    EXPECT_EQ(log.Count("caption: Warning\nmessage: Font 'cheatfont' is not found. Cheat's tooltips are disabled."),
              1);
    EXPECT_EQ(GetCheatFont(), nullptr);
}

TEST(CheatList, WithTheFontShowsTheIdOverTheHoveredMarker)
{
    nf::test::CRecordingRenderer renderer;
    nf::test::DeclareFixedFont("cheatfont");
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    CLogCapture log;
    CQuestRunner runner(MakeQuest(Area("bell", 300, 200), Action("bell", "bell")));
    runner.Start();
    runner.Frame();
    runner.GetLevel().SetCheatsEnabled(true);
    const nf::Point centre = Centre(runner, "bell");
    EXPECT_TRUE(runner.GetShownScene()->OnMouseMove(centre, "")) << "over a marker";
    const CCheat* marker = Cheats(runner).FindMarker(runner.FindBlock("bell"));
    // Hovering is a state of the marker, set by the mouse move and read later by Draw.
    ASSERT_TRUE(marker->IsHovered());
    // "bell" is 4 x 10 by 20 pixels in the fixed font.
    EXPECT_EQ(marker->GetTooltipPoint(), centre - nf::Point(4 * nf::test::kFixedCharWidth, nf::test::kFixedLineHeight));
    Cheats(runner).Draw(*renderer);
    // TakeRects empties the record, so the count further down covers the second drawing alone.
    EXPECT_GE(renderer.TakeRects().size(), 5u) << "the square and the id's four glyphs";
    EXPECT_FALSE(Cheats(runner).UpdateHover({1000, 700}));
    EXPECT_FALSE(marker->IsHovered());
    Cheats(runner).Draw(*renderer);
    EXPECT_EQ(renderer.TakeRects().size(), 1u) << "no tooltip once the pointer left";
    EXPECT_FALSE(log.Contains("caption: Warning"));
}

TEST(CheatList, ARunningMinigameHasARedMarkerOnItsCheatTargetAndAClickSkipsIt)
{
    // Names the object that the test minigame gives as its cheat target. It has to be set before
    // the key is clicked, since that click gets the minigame made.
    nf::test::CKitMinigame::CheatTargetName = "safe";
    // The minigame block names no object itself, and it starts only when the key's block is done.
    CQuestRunner runner(MakeQuest(Area("safe", 300, 200) + Area("key", 500, 200),
                                  Action("key", "key") + R"(<minigame_block guid="M" id="lock" minigame="kit">
<unblock_inputs><i guid="Akey"/></unblock_inputs></minigame_block>)"),
                        {}, {"kit"});
    runner.Start();
    runner.Frame();
    runner.GetLevel().SetCheatsEnabled(true);
    EXPECT_EQ(Cheats(runner).FindMarker(runner.FindBlock("lock")), nullptr) << "not running yet";
    ASSERT_TRUE(runner.Click("key"));
    ASSERT_TRUE(runner.Settle());
    ASSERT_EQ(runner.GetMinigamesMade(), 1);
    const CCheat* lock = Cheats(runner).FindMarker(runner.FindBlock("lock"));
    ASSERT_NE(lock, nullptr) << "made once the minigame exists";
    EXPECT_FALSE(lock->IsWhite());
    // The marker sits on the object the minigame names, found by its full path in the level.
    EXPECT_EQ(lock->GetObject(), runner.GetLevel().FindObject(nf::Name("pier/safe")));
    EXPECT_TRUE(runner.GetShownScene()->OnCheatClick(Centre(runner, "lock")));
    ASSERT_TRUE(runner.Settle());
    // Bit 0 of the flags is set once the block is done.
    EXPECT_NE(runner.GetFlags("lock") & 1, 0) << "skipped and done";
    // A finished minigame loses its marker, unlike a finished action block, which stays listed as
    // red.
    EXPECT_EQ(Cheats(runner).FindMarker(runner.FindBlock("lock")), nullptr);
}

TEST(CheatList, LooksLikeWhiteAndRedSquaresWithATooltip)
{
    nf::test::COffscreenRenderer renderer(400, 300);
    nf::test::DeclareReadableFont("cheatfont");
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    // The objects are 100 pixels apart, so the bell's tooltip, which reaches about 40 pixels to
    // the left, stays clear of the lamp's marker.
    CQuestRunner runner(MakeQuest(Area("bell", 200, 150) + Area("lamp", 100, 150),
                                  Action("lamp", "lamp") + Action("bell", "bell", Waiting("lamp"))));
    runner.Start();
    runner.Frame();
    runner.GetLevel().SetCheatsEnabled(true);
    const nf::Point bell = Corner(runner, "bell");
    const nf::Point lamp = Corner(runner, "lamp");
    ASSERT_TRUE(Cheats(runner).UpdateHover(bell + nf::Point(12, 12)));
    // The background is neither white, red nor black, so none of the colour checks below can match
    // it by accident.
    renderer->Clear(nf::Color(0xFF336699));
    Cheats(runner).Draw(*renderer);
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("cheat-markers");
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(lamp.X + 12, lamp.Y + 12), 0xFFFFFFFF, 8)) << "white: available";
    // Taken at (20, 20) instead of the middle, because the tooltip ends at the pointer at (12, 12)
    // and could cover the red there.
    EXPECT_TRUE(nf::test::IsNearColor(frame.At(bell.X + 20, bell.Y + 20), 0xFFC80000, 8)) << "red: waiting";
    bool outline = false;
    // Looks at four columns around the right edge at 25, so the outline may lie a pixel or so to
    // either side.
    for (int x = bell.X + 23; x <= bell.X + 26; ++x)
        outline = outline || nf::test::IsNearColor(frame.At(x, bell.Y + 20), 0xFF000000, 8);
    EXPECT_TRUE(outline) << "the black outline at the right edge";
    // The tooltip lies up and left of the pointer, over the background.
    int light = 0;
    // The area ends at the pointer, 12 pixels into the square, and starts 40 pixels left of the
    // marker and 20 above it. The bell's own square is red, so near-white pixels in here belong to
    // the text.
    for (int y = bell.Y - 20; y < bell.Y + 12; ++y)
        for (int x = bell.X - 40; x < bell.X + 12; ++x)
            light += nf::test::IsNearColor(frame.At(x, y), 0xFFFFFFFF, 40) ? 1 : 0;
    EXPECT_GT(light, 10) << "the id's glyphs";
}

} // namespace
} // namespace qe
