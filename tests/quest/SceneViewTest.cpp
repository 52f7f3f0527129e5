/*
 * Tests how a CSceneView fits a scene into a view of a given size, converts points between the
 * two, draws through that fit and tells scenes when they are shown or left. The fit is a scale and
 * an offset: a scene point goes to the screen as the point minus the offset, times the scale, and
 * back the other way round. The fixture builds scenes of a chosen size and work area and keeps
 * their levels, so the references it hands out last for the whole test.
 */
#include "quest/SceneView.h"

#include "tests/quest/LevelKit.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <cmath>

namespace qe
{
namespace
{

using nf::Point;
using nf::Rect;
using nf::RectF;
using nf::Vector2;
using testing::ElementsAre;
using namespace qe::test;

// Several scenes can write to one list, which makes the order of events across scenes visible. The
// list is not owned and must outlive the scripts.
class CEventScripts : public CSceneScripts
{
public:
    explicit CEventScripts(std::vector<std::string>* events, std::string name) : m_Events(events), m_Name(name) {}
    void OnSceneEvent(bool opened) override { m_Events->push_back((opened ? "enter " : "leave ") + m_Name); }

private:
    std::vector<std::string>* m_Events;
    std::string m_Name;
};

class SceneViews : public testing::Test
{
protected:
    CScene& MakeScene(Point size, Rect workArea, std::vector<Object> objects = {})
    {
        // The prefix is needed because this member hides the free function of the same name.
        SceneContent content = test::MakeScene("S", std::move(objects));
        content.Size = size;
        content.WorkArea = workArea;
        // Growing the vector moves the pointers and not the levels, so scenes returned earlier
        // stay valid.
        m_Levels.push_back(m_Maker.Make({"l", {content}}));
        return *m_Levels.back()->GetStartScene();
    }

    // Declared before the levels, so it is destroyed after them.
    CLevelMaker m_Maker;
    std::vector<std::unique_ptr<CLevel>> m_Levels;
};

// Mode 0 stretches each axis by itself: 700 by 192 over 1400 by 768 gives 0.5 and 0.25. Mode 1
// uses one scale for both: by width, 800 / 1400, when the view is narrower in shape than the work
// area, otherwise by height, 600 / 768 = 0.78125.
TEST_F(SceneViews, FitTheSceneByMode)
{
    // Leaves 188 on either side of a scene 1400 wide. As the view widens from 1024 to 1400 at full
    // height, offset X falls from 188 to 0; at 1212 it is 94. For narrower views offset Y is half
    // the difference in height: (768 - 700) / 2 = 34, and -16.5 is cut to -16.
    const Rect wide(188, 0, 1024, 768);
    // The tolerance rows compare shapes: 1018 / 768 is about 1.326, close enough to the work
    // area's 1.333 to be scaled by height, while 1015 / 768, about 1.322, is scaled by width.
    const struct
    {
        const char* Case;
        Point Scene;
        Rect Work;
        int Mode;
        Point View;
        Vector2 Scale;
        Point Offset;
    } cases[] = {
        {"the scene's own size, stretched", {1024, 768}, {0, 0, 1024, 768}, 0, {1024, 768}, {1, 1}, {0, 0}},
        {"the scene's own size, fitted", {1400, 768}, wide, 1, {1400, 768}, {1, 1}, {0, 0}},
        {"stretched to half", {1024, 768}, {0, 0, 1024, 768}, 0, {512, 384}, {0.5f, 0.5f}, {0, 0}},
        {"stretched unevenly", {1400, 768}, wide, 0, {700, 192}, {0.5f, 0.25f}, {0, 0}},
        {"narrower than the work area", {1400, 768}, wide, 1, {800, 700}, {800.0f / 1400, 800.0f / 1400}, {188, 34}},
        {"taller than the scene", {1400, 768}, wide, 1, {600, 801}, {600.0f / 1400, 600.0f / 1400}, {188, -16}},
        {"as wide as the work area", {1400, 768}, wide, 1, {1024, 768}, {1, 1}, {188, 0}},
        {"halfway to the whole width", {1400, 768}, wide, 1, {1212, 768}, {1, 1}, {94, 0}},
        {"a taller scene", {1400, 1000}, wide, 1, {800, 700}, {800.0f / 1400, 800.0f / 1400}, {188, 150}},
        {"just inside the tolerance", {1400, 768}, wide, 1, {1018, 768}, {1, 1}, {191, 0}},
        {"just outside it", {1400, 768}, wide, 1, {1015, 768}, {1015.0f / 1400, 1015.0f / 1400}, {188, 0}},
        {"a work area as wide as the scene",
         {1024, 768},
         {0, 0, 1024, 768},
         1,
         {1200, 600},
         {0.78125f, 0.78125f},
         {0, 0}},
        {"a wide work area that is moved",
         {1024, 768},
         {10, 0, 1024, 768},
         1,
         {1200, 600},
         {0.78125f, 0.78125f},
         {10, 0}},
        {"an unknown mode", {1024, 768}, {0, 0, 1024, 768}, 7, {512, 384}, {1, 1}, {0, 0}},
        {"no view", {1024, 768}, {0, 0, 1024, 768}, 0, {0, 0}, {1, 1}, {0, 0}},
        {"no view height", {1024, 768}, {0, 0, 1024, 768}, 1, {100, 0}, {1, 1}, {0, 0}},
        {"no scene", {0, 0}, {0, 0, 0, 0}, 1, {1024, 768}, {1, 1}, {0, 0}},
        {"no work area", {1400, 768}, {0, 0, 0, 0}, 1, {1024, 768}, {1, 1}, {0, 0}},
    };
    for (const auto& [name, sceneSize, work, mode, viewSize, scale, offset] : cases)
    {
        SCOPED_TRACE(name);
        CScene& scene = MakeScene(sceneSize, work);
        CSceneView view;
        view.SetFitMode(mode);
        view.SetViewSize(viewSize.X, viewSize.Y);
        view.SetScene(&scene);
        EXPECT_FLOAT_EQ(view.GetScale().X, scale.X);
        EXPECT_FLOAT_EQ(view.GetScale().Y, scale.Y);
        EXPECT_EQ(view.GetOffset(), offset);
        // Converting back divides by the scale, so a scale of 0 from one of the empty sizes would
        // show up here as infinity or NaN.
        const Vector2 back = view.ScreenToScene({100, 50});
        EXPECT_TRUE(std::isfinite(back.X) && std::isfinite(back.Y));
    }
}

TEST_F(SceneViews, AFitKeepsItsValuesUntilItCanCompute)
{
    CScene& scene = MakeScene({1024, 768}, {0, 0, 1024, 768});
    CSceneView view;
    EXPECT_EQ(view.GetScene(), nullptr);
    EXPECT_EQ(view.GetScale(), Vector2(1, 1));
    EXPECT_EQ(view.GetViewSize(), Point(0, 0));
    // The size is remembered, and the fit is made from it once a scene is set.
    view.SetViewSize(512, 384);
    EXPECT_EQ(view.GetScale(), Vector2(1, 1)) << "nothing without a scene";
    view.SetScene(&scene);
    EXPECT_EQ(view.GetScale(), Vector2(0.5f, 0.5f));
    view.SetViewSize(0, 0);
    EXPECT_EQ(view.GetScale(), Vector2(0.5f, 0.5f)) << "a view of no size leaves the last fit";
    EXPECT_EQ(view.ScreenToScene({100, 50}), Vector2(200, 100));
}

TEST_F(SceneViews, MapBetweenScreenAndScene)
{
    CScene& scene = MakeScene({1024, 768}, {0, 0, 1024, 768});
    CSceneView view;
    view.SetViewSize(512, 384);
    view.SetScene(&scene);
    EXPECT_EQ(view.ScreenToScene({100, 50}), Vector2(200, 100));
    EXPECT_EQ(view.SceneToScreen({200, 100}), Vector2(100, 50));

    CScene& wide = MakeScene({1400, 768}, {188, 0, 1024, 768});
    view.SetFitMode(CSceneView::FitWorkArea);
    view.SetViewSize(1024, 768);
    view.SetScene(&wide);
    // The offset is added back after dividing by the scale: 0 / 1 + 188. The other way, 1212 - 188
    // = 1024.
    EXPECT_EQ(view.ScreenToScene({0, 10}), Vector2(188, 10));
    EXPECT_EQ(view.SceneToScreen({1212, 768}), Vector2(1024, 768));
}

TEST_F(SceneViews, DrawThroughTheirTransformOnlyWhenItIsNotTheIdentity)
{
    nf::test::CRecordingRenderer renderer;
    nf::test::DeclareImage("dot", 10, 10);
    nf::test::BuildTextures();
    CScene& scene = MakeScene({1024, 768}, {0, 0, 1024, 768}, {MakeImage("dot", "dot", {105, 55}, {10, 10})});
    CSceneView view;
    view.Draw(*renderer);
    EXPECT_THAT(renderer.TakeRects(), testing::IsEmpty()) << "no scene";
    view.SetViewSize(1024, 768);
    view.SetScene(&scene);
    // A transform set beforehand shows that the view adds its own to it and puts it back
    // afterwards.
    renderer->MultiplyTransform(nf::Matrix3::MakeTranslation(1, 2));
    view.Draw(*renderer);
    view.SetViewSize(512, 384);
    view.Draw(*renderer);
    // The dot's left top corner is 100, 50. Moved by 1, 2 it is at 101, 52; at half size it is 50,
    // 25 first and then moved, so the outer shift is not scaled.
    EXPECT_THAT(renderer.TakeRects(), ElementsAre(RectF(101, 52, 10, 10), RectF(51, 27, 5, 5)));
    EXPECT_EQ(renderer->GetTransform(), nf::Matrix3::MakeTranslation(1, 2)) << "popped";

    CScene& wide = MakeScene({1400, 768}, {188, 0, 1024, 768}, {MakeImage("dot", "dot", {193, 5}, {10, 10})});
    view.SetFitMode(CSceneView::FitWorkArea);
    view.SetViewSize(1024, 768);
    view.SetScene(&wide);
    view.Draw(*renderer);
    EXPECT_THAT(renderer.TakeRects(), ElementsAre(RectF(1, 2, 10, 10))) << "moved by the offset";

    // The smallest int has no positive counterpart, so negating this offset as an int would
    // overflow. It has to become a float first, as in the last check.
    CScene& far = MakeScene({1400, 768}, {INT32_MIN, 0, 1024, 768}, {MakeImage("dot", "dot", {0, 0}, {10, 10})});
    view.SetViewSize(800, 700);
    view.SetScene(&far);
    EXPECT_EQ(view.GetOffset(), Point(INT32_MIN, 34));
    view.Draw(*renderer);
    EXPECT_EQ(view.SceneToScreen({0, 34}).X, -static_cast<float>(INT32_MIN) * view.GetScale().X);
}

TEST_F(SceneViews, TellScenesWhenTheyAreShownAndUpdateTheShownOne)
{
    CScene& main = MakeScene({1024, 768}, {0, 0, 1024, 768}, {MakeArea("a", {})});
    SceneContent miniContent = test::MakeScene("Mini", {}, SceneMini, 2);
    m_Levels.push_back(m_Maker.Make({"l", {miniContent}}));
    // Fetched by index, as this scene has no start flag and GetStartScene would not find it.
    CScene& mini = *m_Levels.back()->GetScene(0);
    std::vector<std::string> events;
    CEventScripts mainScripts(&events, "main");
    CEventScripts miniScripts(&events, "mini");
    main.SetScripts(&mainScripts);
    mini.SetScripts(&miniScripts);

    CSceneView view;
    view.SetScene(&main);
    // Setting the same scene again is not skipped: it is left and entered once more, which counts
    // as a visit.
    view.SetScene(&main);
    EXPECT_EQ(main.GetVisits(), 2u) << "shown again";
    view.SetScene(&mini);
    view.SetScene(&main);
    view.SetScene(nullptr);
    EXPECT_THAT(events, ElementsAre("enter main", "leave main", "enter main", "leave main", "enter mini", "leave mini",
                                    "enter main", "leave main"));
    EXPECT_EQ(view.GetScene(), nullptr);

    view.SetSceneDirect(&main);
    events.clear();
    view.SetSceneDirect(&mini);
    EXPECT_THAT(events, testing::IsEmpty()) << "no hooks";
    view.SetSceneDirect(&main);
    // The scene already holds one object, so this one is queued until an update; an empty scene
    // would take it at once and prove nothing.
    main.AddObject(new CAreaObject(&main));
    EXPECT_EQ(main.GetObjects().size(), 1u);
    view.Update();
    EXPECT_EQ(main.GetObjects().size(), 2u) << "the view updates its scene";
}

} // namespace
} // namespace qe
