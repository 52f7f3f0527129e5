/*
 * Runs a small quest through CSceneStack to check how close-ups pile up over a main scene, close,
 * take the mouse and are drawn. Each fixture declares the pictures, loads the quest and starts the
 * game in the Room; tests then open scenes by name and read back the views, the journal, the
 * sounds and the drawn quads. Views are indexed from the bottom, so the last one is on top. The
 * journal and the call record are emptied when taken, and tests often take them just to drop what
 * the setup left.
 */
#include "game/play/SceneStack.h"

#include "engine/gui/CursorManager.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/play/GameTest.h"

#include <gmock/gmock.h>

namespace game::test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// An action block that leaves a mark when its object is used. The tests read the marks to learn
// which object a click reached.
std::string Mark(const std::string& guid, const std::string& object, const std::string& text)
{
    return "<action_block guid=\"" + guid + "\" id=\"" + guid + "\" object=\"" + object + "\"><correct_commands>" +
           "<mark v=\"" + text + "\"/></correct_commands></action_block>";
}

/// Each scene is drawn by a picture of its own colour.
const std::pair<const char*, uint32_t> kPictures[] = {
    {"room", 0xFF406080},  {"hall", 0xFF604040},  {"pic_a", 0xFFC09040}, {"pic_b", 0xFF40A060},
    {"pic_c", 0xFF8040A0}, {"pic_d", 0xA0E0E0E0}, {"pic_e", 0xFF20C0C0}};

/// The room with a door, four framed close-ups A, B, C (A of 494 x 502, with a knob outside its own area) and two
/// overlays D, E without backdrop, and a hall.
std::vector<LevelSpec> MakeViewsQuest()
{
    // Builds a close-up whose background fills exactly its own size. The extra objects come before
    // the background in the scene's content.
    const auto mini = [](std::string id, std::string guid, uint32_t flags, nf::Point size, std::string picture,
                         std::string more = {}, std::string scripts = {}) {
        return SceneSpec{
            id,     guid, flags, size, more + Image("bg_" + id, picture, {0, 0, size.X, size.Y}, "object_flags=\"1\""),
            scripts};
    };
    // Clicking the Room's background runs a wait on "busy", which keeps the level busy until the
    // test releases that name. The door lies at 100 to 200 on both axes, where a framed close-up
    // does not cover it.
    return {{"house",
             {{"Room",
               "R1",
               qe::SceneStart,
               {1024, 768},
               Area("door", {100, 100, 100, 100}) + Image("bg", "room", {0, 0, 1024, 768}, "object_flags=\"1\""),
               Mark("RD", "door", "door") +
                   "<action_block guid=\"RW\" id=\"RW\" object=\"bg\"><correct_commands><wait v=\"busy\"/>"
                   "</correct_commands></action_block>"},
              mini("A", "A1", qe::SceneMini, {494, 502}, "pic_a",
                   Area("knob", {-45, -50, 40, 45}) + Area("inside", {0, 0, 494, 502}),
                   Mark("AK", "knob", "knob") + Mark("AI", "inside", "inside")),
              mini("B", "B1", qe::SceneMini, {300, 200}, "pic_b"),
              mini("C", "C1", qe::SceneMini, {200, 200}, "pic_c"),
              mini("D", "D1", qe::SceneMini | qe::SceneNoBackdrop, {400, 300}, "pic_d"),
              mini("E", "E1", qe::SceneMini | qe::SceneNoBackdrop, {100, 100}, "pic_e"),
              {"Hall", "H1", 0, {1024, 768}, Image("bg", "hall", {0, 0, 1024, 768}), ""}}}};
}

void DeclarePictures()
{
    for (const auto& [picture, colour] : kPictures)
        nf::test::DeclareImage(picture, 64, 64, colour);
}

class SceneStack : public CGameTest
{
protected:
    SceneStack()
    {
        DeclarePictures();
        LoadQuest(MakeViewsQuest());
        StartGame();
        // Drops what loading and starting the game recorded, so that a test sees its own records
        // alone.
        TakeJournal();
        m_Calls.Take();
    }

    CSceneStack& Stack() { return m_Game->GetSceneStack(); }
    // Names of the open miniscenes from the lowest view to the top one.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (uint32_t index = 0; index < Stack().GetMinisceneCount(); ++index)
            names.emplace_back(Stack().GetMinisceneView(index).GetScene()->GetName().GetView());
        return names;
    }
    std::vector<std::string> SceneChanges() { return TakeJournal("screen scene"); }
};

TEST_F(SceneStack, OpeningAMainSceneEmptiesEveryMiniscene)
{
    for (const char* name : {"A", "B", "C"})
        Stack().OpenSceneByName(name);
    EXPECT_THAT(Shown(), ElementsAre("A", "B", "C"));
    EXPECT_THAT(SceneChanges(), ElementsAre("screen scene A", "screen scene B", "screen scene C"));
    m_Calls.Take();

    Stack().OpenSceneByName("Hall");
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_EQ(TopName(), "Hall");
    // One click sound for each of the three miniscenes that were emptied.
    EXPECT_THAT(m_Calls.Take(), ElementsAre("play click sound", "play click sound", "play click sound"));
    EXPECT_THAT(SceneChanges(), ElementsAre("screen scene Hall"));
}

TEST_F(SceneStack, ClosingTheMiddleOfThreeKeepsTheOrderAndTheTop)
{
    for (const char* name : {"A", "B", "C"})
        Stack().OpenSceneByName(name);
    TakeJournal();
    Stack().CloseSceneByName("B");
    // C moves down from slot 2 to slot 1, so the open views stay without gaps.
    EXPECT_THAT(Shown(), ElementsAre("A", "C"));
    EXPECT_EQ(TopName(), "C");
    // The top did not change; the tutorial hears of the closing from the name and from the scene.
    EXPECT_THAT(TakeJournal(), ElementsAre("tutorial closed B", "tutorial closed B", "hint hide_glow"));
    // The view that moved down keeps its layout.
    EXPECT_EQ(Stack().GetMinisceneView(1).GetSceneRect(), nf::Rect(412, 259, 200, 200));
    // A view past the count can still be asked for; the slot that C left shows no scene.
    EXPECT_EQ(Stack().GetMinisceneView(2).GetScene(), nullptr);
}

TEST_F(SceneStack, ASixthMinisceneIsIgnoredAndOneSceneMayTakeTwoSlots)
{
    for (const char* name : {"A", "B", "A", "C", "D", "E"})
        Stack().OpenSceneByName(name);
    // Five slots are filled, with A in two of them. E is dropped without a scene change and
    // without a log line.
    EXPECT_THAT(Shown(), ElementsAre("A", "B", "A", "C", "D"));
    EXPECT_EQ(SceneChanges().size(), 5u);
    EXPECT_FALSE(m_Log.Contains("E"));

    // Closing by scene takes the lowest view that shows it.
    Stack().CloseSceneByName("A");
    // The A in slot 0 goes and the one above B stays. D remains on top throughout, so no scene
    // change is reported.
    EXPECT_THAT(Shown(), ElementsAre("B", "A", "C", "D"));
    EXPECT_THAT(SceneChanges(), IsEmpty());
}

TEST_F(SceneStack, UnknownAndMainScenesCannotBeClosedOrOpened)
{
    Stack().OpenSceneByName("Cellar");
    Stack().CloseSceneByName("Hall");
    // An unknown name and a main scene are both refused with a log line, and the Room stays on
    // top.
    EXPECT_TRUE(m_Log.Contains("Scene not found: 'Cellar'."));
    EXPECT_TRUE(m_Log.Contains("Can't close main scene: 'Hall'."));
    EXPECT_EQ(TopName(), "Room");
}

TEST_F(SceneStack, LaysAMinisceneOutAboveTheHudStrip)
{
    Stack().OpenSceneByName("A");
    const CMinisceneView& view = Stack().GetMinisceneView(0);
    // The scene is centred on (512, 359): 265 + 494 / 2 = 512 and 108 + 502 / 2 = 359. The 200 x
    // 200 scene C has the same centre, which puts it at (412, 259).
    EXPECT_EQ(view.GetSceneRect(), nf::Rect(265, 108, 494, 502));
    // The frame reaches 50 past the scene on the left and right, 58 above and 40 below: 494 + 100
    // = 594 and 502 + 98 = 600.
    EXPECT_EQ(view.GetFrameRect(), nf::Rect(215, 50, 594, 600));
    EXPECT_EQ(view.GetCloseButtonRect(), nf::Rect(740, 77, 40, 40));
    EXPECT_EQ(CSceneStack::ViewToScene({265, 108}, view), nf::Point(0, 0));
    // Scene coordinates are the click less the scene's corner, so they go negative over the frame:
    // 245 - 265 = -20. The knob, at -45 to -5 across and -50 to -5 down, is hit there.
    EXPECT_EQ(CSceneStack::ViewToScene({245, 88}, view), nf::Point(-20, -20));
}

TEST_F(SceneStack, TheCloseButtonAndClicksOutsideTheFrameCloseTheTopView)
{
    struct Case
    {
        nf::Point Click;
        bool Closes;
        // The marks the click must leave. They are empty for both closing clicks: the door under
        // (100, 100) must not react to the click that closes the view.
        std::vector<std::string> Marks;
    };
    const Case cases[] = {
        {{750, 90}, true, {}},           // the close button
        {{100, 100}, true, {}},          // outside the frame, over the room's door
        {{245, 88}, false, {"knob"}},    // in the frame, outside the scene: the scene's own coordinates
        {{400, 300}, false, {"inside"}}, // the scene
    };
    for (const Case& click : cases)
    {
        Stack().OpenSceneByName("A");
        TakeJournal();
        m_Calls.Take();
        Click(click.Click);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Stack().GetMinisceneCount(), click.Closes ? 0u : 1u) << click.Click.X;
        EXPECT_EQ(TakeMarks(), click.Marks) << click.Click.X;
        if (click.Closes)
        {
            EXPECT_THAT(m_Calls.TakePlayed(), ElementsAre("click", "click")) << click.Click.X;
            EXPECT_THAT(SceneChanges(), ElementsAre("screen scene Room"));
        }
        // Opening a main scene empties the miniscenes, so this drops the view that the last two
        // cases leave open and puts the Room back for the next case.
        Stack().OpenSceneByName("Hall");
        Stack().OpenSceneByName("Room");
    }
}

TEST_F(SceneStack, OnlyTheTopViewGetsTheMoves)
{
    Stack().OpenSceneByName("A");
    MoveTo({750, 90});
    EXPECT_EQ(Stack().GetMinisceneView(0).GetButtonState(), CMinisceneView::ButtonHovered);
    EXPECT_EQ(nf::gui::CCursorManager::Instance().GetCursor(), nf::gui::kCursorHand);
    // The pointer is set by hand so that the next check can tell whether a move over the scene
    // puts the hand back.
    nf::gui::CCursorManager::Instance().SetCursor(nf::gui::kCursorPointer);
    MoveTo({400, 300});
    EXPECT_EQ(Stack().GetMinisceneView(0).GetButtonState(), CMinisceneView::ButtonNormal);
    EXPECT_EQ(nf::gui::CCursorManager::Instance().GetCursor(), nf::gui::kCursorPointer);
    // Outside the frame, where a click would close the view, the cursor is the hand again.
    MoveTo({10, 10});
    EXPECT_EQ(nf::gui::CCursorManager::Instance().GetCursor(), nf::gui::kCursorHand);
}

TEST_F(SceneStack, ScenesTakeNoInputWhileACommandRuns)
{
    Click({600, 600}); // the room's background starts a wait
    ASSERT_TRUE(m_Game->GetLevel()->IsBusy());
    TakeMarks();
    // The point is on the door, yet while the wait runs the click leaves no mark and the move
    // below is not taken.
    Click({150, 150});
    Advance(16);
    EXPECT_THAT(TakeMarks(), IsEmpty());
    EXPECT_FALSE(Stack().OnMouseMove({150, 150}, ""));
    // Ends the wait. The same click on the door then works, which shows that the running command
    // was what held it back.
    nf::test::CProbeJournal::Instance().Release("busy");
    ASSERT_TRUE(Settle());
    TakeMarks();
    Click({150, 150});
    ASSERT_TRUE(Settle());
    EXPECT_THAT(TakeMarks(), ElementsAre("door"));
}

TEST_F(SceneStack, DrawsFromTheTopmostFramedViewUp)
{
    struct Case
    {
        std::vector<std::string> Open;
        std::vector<std::string> Drawn; ///< Of the miniscenes' pictures.
        // Number of full-width darkening quads expected. A framed view brings one; overlays alone
        // bring none.
        size_t Dims;
        size_t Frames;
    };
    const Case cases[] = {
        {{"A", "B"}, {"pic_b"}, 1, 1},          // the upper framed one hides the lower
        {{"A", "D"}, {"pic_a", "pic_d"}, 1, 1}, // an overlay shows the framed view below it
        {{"D", "E"}, {"pic_e"}, 0, 0},          // overlays alone: only the top
        {{"A", "B", "D", "E"}, {"pic_b", "pic_d", "pic_e"}, 1, 1},
    };
    for (const Case& draw : cases)
    {
        // Empties the miniscenes of the case before.
        Stack().OpenSceneByName("Room");
        for (const std::string& name : draw.Open)
            Stack().OpenSceneByName(name);
        std::vector<std::string> drawn;
        for (const char* picture : {"pic_a", "pic_b", "pic_c", "pic_d", "pic_e"})
        {
            if (!DrawRects(picture).empty())
                drawn.emplace_back(picture);
        }
        size_t dims = 0;
        // Adds one for each quad of black at alpha 0x40 that spans the screen; the width may fall
        // just short of 1024.
        for (const nf::test::DrawnQuad& quad : Draw())
            dims += quad.Tint.ToArgb() == 0x40000000 && quad.Bounds.Width >= 1023;
        EXPECT_EQ(drawn, draw.Drawn) << draw.Open.size();
        EXPECT_EQ(dims, draw.Dims) << draw.Open.size();
        // Compares only whether a frame was drawn, not how many quads it took.
        EXPECT_EQ(DrawRects("windows_miniframe_miniframe").empty(), draw.Frames == 0) << draw.Open.size();
        EXPECT_FALSE(DrawRects("room").empty());
    }
}

class SceneStackPictures : public CGamePictureTest
{
protected:
    SceneStackPictures()
    {
        DeclarePictures();
        LoadQuest(MakeViewsQuest());
        StartGame();
    }
};

TEST_F(SceneStackPictures, AFramedMinisceneUnderAnOverlay)
{
    m_Game->GetSceneStack().OpenSceneByName("A");
    m_Game->GetSceneStack().OpenSceneByName("D");
    const nf::test::Frame frame = Draw();
    frame.Keep("game_framed_miniscene_under_overlay");
    const CMinisceneView& framed = m_Game->GetSceneStack().GetMinisceneView(0);
    const CMinisceneView& overlay = m_Game->GetSceneStack().GetMinisceneView(1);
    const nf::Rect a = framed.GetSceneRect();
    const nf::Rect d = overlay.GetSceneRect();
    // D is 400 x 300 around the same centre and so begins at (312, 209). The point (270, 113) is
    // inside A but clear of D.
    EXPECT_EQ(frame.At(a.X + 5, a.Y + 5), 0xFFC09040u) << "the framed scene, outside the overlay";
    // The overlay's picture is partly transparent, so the test asks only that A's plain colour is
    // gone, not for an exact blend.
    EXPECT_NE(frame.At(d.X + d.Width / 2, d.Y + d.Height / 2), 0xFFC09040u) << "the overlay over it, undimmed";
    EXPECT_NE(frame.At(5, 5), 0xFF406080u) << "the room, dimmed";
    EXPECT_EQ(frame.At(framed.GetFrameRect().X + 3, framed.GetFrameRect().Y + 75) >> 24, 0xFFu);
}

} // namespace
} // namespace game::test
