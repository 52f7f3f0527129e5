/*
 * The tests build a quest in memory with ten clickable areas, move the mouse over them and check
 * which cursor CCursorKinds gives to the shared cursor manager. The pier's scripts decide what an
 * area offers: an action with or without an item, a way to another scene, or nothing. The scene
 * first takes the mouse position and the held item, then Update picks a cursor from what the scene
 * found. The fake minigame manager supplies the one fact the quest does not hold, namely which
 * scene has an active minigame.
 */
#include "game/play/CursorKinds.h"

#include "engine/gui/CursorManager.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/play/FakeGameParts.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::test::CQuestRunner;

/// A triangle at (x, 0), hit at (x + 2, 2).
std::string Area(std::string_view id, int x)
{
    // The right angle is at (x, 0) and both legs are 10 long, so (x + 2, 2) lies well inside the
    // slanted side, where the coordinates add up to 10.
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    return "<area id=\"" + std::string(id) + "\" guid=\"o" + std::string(id) + "\">" + point(x, 0) + point(x + 10, 0) +
           point(x, 10) + "</area>";
}

// An action on an object; an empty item means that it needs none. The letter before the id keeps
// the guids of areas, actions and scene blocks apart, since an id can occur in more than one kind.
std::string Action(std::string_view id, std::string_view object, std::string_view item)
{
    return "<action_block guid=\"A" + std::string(id) + "\" id=\"" + std::string(id) + "\" object=\"" +
           std::string(object) + "\" active_object=\"" + std::string(item) + "\"><correct_commands><mark v=\"" +
           std::string(id) + "\"/></correct_commands></action_block>";
}

// A way from the pier to the target scene by a click on the object.
std::string SceneBlock(std::string_view id, std::string_view object, std::string_view target)
{
    return "<scene_block guid=\"B" + std::string(id) + "\" id=\"" + std::string(id) + "\" object=\"" +
           std::string(object) + "\" scene=\"" + std::string(target) + "\"/>";
}

/// The objects of the pier, 100 pixels apart: what each is for is in its name.
const char* const kObjects[] = {"rope",       "lantern", "area_HOG", "Kotel_area", "polka_area",
                                "area_HOG_2", "boat",    "bell",     "chest",      "sand"};

// The object at index i starts at x = 100 * i, which the tests use to find it again: "bell", at
// index 7, is hit at 702. "sand" gets no script, so it stands for an object with nothing to offer.
// The hall is the main scene reached from the pier; cellar and attic have other flags and serve as
// miniscenes.
std::string MakeQuest()
{
    std::string objects;
    for (size_t index = 0; index < std::size(kObjects); ++index)
        objects += Area(kObjects[index], static_cast<int>(index) * 100);
    const std::string scripts = Action("cut", "rope", "knife") + Action("light", "lantern", "") +
                                SceneBlock("hog", "area_HOG", "hall") + SceneBlock("kotel", "Kotel_area", "hall") +
                                SceneBlock("polka", "polka_area", "hall") + SceneBlock("near", "area_HOG_2", "hall") +
                                SceneBlock("row", "boat", "hall") + SceneBlock("peek", "bell", "cellar") +
                                SceneBlock("open", "chest", "attic");
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">
<scene id="pier" guid="S0" flags="1" size="1024 768" work_area="0 0 1024 768"/>
<scene id="hall" guid="S1" flags="0" size="1024 768" work_area="0 0 1024 768"/>
<scene id="cellar" guid="S2" flags="2" size="1024 768" work_area="0 0 1024 768"/>
<scene id="attic" guid="S3" flags="2" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S0"><objects>)" +
           objects + "</objects><scripts>" + scripts + R"(</scripts></scene_content>
<scene_content guid="S1"><objects></objects><scripts></scripts></scene_content>
<scene_content guid="S2"><objects></objects><scripts></scripts></scene_content>
<scene_content guid="S3"><objects></objects><scripts></scripts></scene_content></quest>
)";
}

int32_t Cursor()
{
    return nf::gui::CCursorManager::Instance().GetCursor();
}

TEST(CursorKinds, PicksTheCursorFromWhatLiesUnderThePointer)
{
    CQuestRunner runner(MakeQuest());
    runner.Start();
    runner.Frame();
    qe::CScene* pier = runner.GetLevel().FindScene(nf::Name("pier"));
    qe::CSceneView view;
    // The pier is set as the view's scene directly, so the kinds look at the same scene that the
    // mouse moves are sent to.
    view.SetSceneDirect(pier);
    // The cellar holds an active minigame.
    test::CFakeMinigameManager minigames;
    minigames.ActiveScene = runner.GetLevel().FindScene(nf::Name("cellar"));
    CCursorKinds kinds(minigames);

    struct Case
    {
        const char* Object;
        const char* Item;
        int32_t Cursor;
    };
    // In this order, so that each row changes the cursor.
    const Case cases[] = {
        {"lantern", "", nf::gui::kCursorHand},   // needs no item
        {"sand", "", nf::gui::kCursorPointer},   // nothing
        {"rope", "", CCursorKinds::kCursorLook}, // needs another item
        {"rope", "knife", CCursorKinds::kCursorUseItem},
        {"boat", "", CCursorKinds::kCursorExit},       // a way to a main scene
        {"area_HOG", "", CCursorKinds::kCursorLook},   // ... that looks rather than walks
        {"area_HOG_2", "", CCursorKinds::kCursorExit}, // exactly the name only
        {"Kotel_area", "knife", CCursorKinds::kCursorLook},
        {"bell", "", CCursorKinds::kCursorPuzzle}, // a miniscene of an active minigame
        {"polka_area", "", CCursorKinds::kCursorLook},
        {"chest", "", CCursorKinds::kCursorLook},   // a miniscene without one
        {"lantern", "knife", nf::gui::kCursorHand}, // a held item is no matter to it
        {nullptr, "", nf::gui::kCursorPointer},     // outside every object
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Object ? c.Object : "outside") + " with '" + c.Item + "'");
        // To the right of the last triangle, which ends at 910; a row without an object keeps this
        // value, because the loop's condition ends it before the names are compared.
        int x = 2000;
        for (size_t index = 0; c.Object && index < std::size(kObjects); ++index)
        {
            if (std::string_view(kObjects[index]) == c.Object)
                x = static_cast<int>(index) * 100 + 2;
        }
        // The move has to come before the update, since it is the scene that works out what lies
        // under the pointer and whether the held item fits.
        pier->OnMouseMove(nf::Point{x, 2}, c.Item);
        kinds.Update(view);
        EXPECT_EQ(Cursor(), c.Cursor);
    }

    // Without an active minigame the bell only looks; a scene change picks afresh.
    const qe::CScene* cellar = minigames.ActiveScene;
    minigames.ActiveScene = nullptr;
    // Over the bell once more, which showed the puzzle cursor while the cellar's minigame was
    // active.
    pier->OnMouseMove(nf::Point{702, 2}, "");
    kinds.OnSceneChanged(view);
    EXPECT_EQ(Cursor(), CCursorKinds::kCursorLook);
    minigames.ActiveScene = cellar;
    kinds.Update(view);
    EXPECT_EQ(Cursor(), CCursorKinds::kCursorPuzzle) << "the manager is asked at every pick";

    // Another code, or a view without a scene, leaves the cursor as it is.
    EXPECT_EQ(kinds.PickCursor(6, "boat", nullptr), -1);
    // Set by hand to a cursor other than the puzzle one picked last, so that an update which
    // touched it would show.
    nf::gui::CCursorManager::Instance().SetCursor(nf::gui::kCursorHand);
    qe::CSceneView empty;
    kinds.Update(empty);
    EXPECT_EQ(Cursor(), nf::gui::kCursorHand);
}

TEST(CursorKinds, AddsTheFourCursorsOncePerProcess)
{
    nf::test::CLogCapture log;
    nf::gui::CCursorManager& cursors = nf::gui::CCursorManager::Instance();
    // Taken before any CCursorKinds exists in this test, so the checks count what the constructor
    // adds, whatever the manager held already.
    const size_t before = cursors.LoadCursors();
    const test::CFakeMinigameManager minigames;
    const CCursorKinds first(minigames);
    EXPECT_EQ(cursors.LoadCursors(), before + 4);
    struct Expected
    {
        int32_t Id;
        const char* Pointer;
        const char* Icon;
    };
    // The ids are 0 to 3, each with its own pair of images, one for the pointer and one for the
    // icon.
    for (const Expected& e : {Expected{0, "gui_cursors_pointer_item", "gui_cursors_icon_gear"},
                              Expected{1, "gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
                              Expected{2, "gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
                              Expected{3, "gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"}})
    {
        SCOPED_TRACE(e.Id);
        const nf::gui::CursorDeclaration* cursor = cursors.FindCursor(e.Id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->PointerImage, nf::Name(e.Pointer));
        EXPECT_EQ(cursor->IconImage, nf::Name(e.Icon));
        EXPECT_EQ(cursor->System, nf::core::SystemCursor{}) << "the arrow";
    }
    // The game window of a second game in the same run.
    const CCursorKinds second(minigames);
    EXPECT_EQ(cursors.LoadCursors(), before + 4);
}

} // namespace
} // namespace game
