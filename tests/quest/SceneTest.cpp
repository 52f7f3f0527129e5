/*
 * Tests levels and the scenes in them: lookup by path, guid and kind, then visits, clicks,
 * drawing, queued object changes, saving and the level clock. A test builds records with the Make
 * helpers, turns them into a CLevel through m_Maker or a CQuestDescription, and then drives the
 * level or one of its scenes directly. The script fakes note the calls they get in plain fields,
 * so a test can check what was asked and in which order. A scene lists its objects front to back
 * with index 0 in front, and the expected lists for clicks and drawing depend on that.
 */
#include "engine/core/TimeManager.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/SavableState.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/TestQuests.h"

#include <gmock/gmock.h>

namespace qe
{
namespace
{

using nf::Name;
using nf::Point;
using nf::Vector2;
using nf::test::CLogCapture;
using nf::test::QuestImage;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace qe::test;

/// A square area of 20 around a point.
Object MakeSquare(const std::string& id, Vector2 centre, uint32_t flags = 0, uint64_t guid = 0)
{
    // The corners lie 10 from the centre, so a square at 100, 100 spans 90 to 110 on both axes and
    // is well clear of one at 300, 300.
    Object area = MakeArea(
        id,
        {centre + Vector2(-10, -10), centre + Vector2(10, -10), centre + Vector2(10, 10), centre + Vector2(-10, 10)},
        guid);
    area.Flags = flags;
    return area;
}

/// Scene scripts that take the clicks on the objects they are told of, and write down what they hear.
class CFakeSceneScripts : public CSceneScripts
{
public:
    void OnSceneEvent(bool opened) override { Calls.push_back(opened ? "opened" : "closed"); }
    bool OnClick(CSceneObject& object, const char* item) override
    {
        // The call is noted before the answer is given, so refused clicks show up too. The item is
        // joined to a string and must not be null here, so a scene that is given a null item has
        // to pass on an empty one.
        Calls.push_back("click " + std::string(object.GetName()) + " with '" + item + "'");
        return Taking.contains(std::string(object.GetName()));
    }
    void CollectWantedItems(const CSceneObject& object, std::vector<std::string_view>& items) const override
    {
        // Only the chest waits for items. The question leaves no trace in Calls, so the expected
        // click lists need no entry for it.
        if (object.GetName() == "chest")
            items.insert(items.end(), {"key", "crowbar"});
    }
    bool OnMouseMove(const Point& point, const char* item) override
    {
        Calls.push_back("move " + std::to_string(point.X) + " '" + item + "'");
        // A test picks the answer by picking the point: X of 0 takes the move, another X refuses
        // it.
        return point.X == 0;
    }
    void DrawCheats(nf::graphics::CRenderer& /*renderer*/) override { Calls.push_back("cheats"); }

    // Names of the objects whose clicks are taken. It starts empty, so a new fake refuses every
    // click.
    std::set<std::string> Taking;
    std::vector<std::string> Calls;
};

// Counts what a level forwards to its quest scripts. Running is set by the test and comes back as
// the answer of the level's IsBusy.
class CFakeQuestScripts : public CQuestScripts
{
public:
    void Update() override { ++Updates; }
    void StartAll() override { ++Starts; }
    bool IsCommandRunning() const override { return Running; }

    int Updates = 0;
    int Starts = 0;
    bool Running = false;
};

// Counts the saves a level asks for. The level gets a pointer to it when it is made and reaches it
// through RequestSave.
class CCountingSavableState : public CSavableState
{
public:
    void SaveState() override { ++Saves; }
    int Saves = 0;
};

class Scenes : public testing::Test
{
protected:
    // The hook belongs to the class CScene and not to one scene, so it would outlive the test that
    // set it. One test's hook refers to a local vector; clearing it here also covers a test that
    // ends early at a failed ASSERT.
    ~Scenes() override { CScene::SetWrongItemHook({}); }

    CLevelMaker m_Maker;
};

// A path is split at its first slash: S/a/b means object a/b in scene S. Split at the last slash
// it would ask for a scene S/a, which does not exist, and give null.
TEST_F(Scenes, LevelsFindScenesAndObjectsByPath)
{
    Object odd = MakeSquare("a/b", {0, 0});
    const std::unique_ptr<CLevel> level =
        m_Maker.Make({"harbour",
                      {MakeScene("S", {MakeSquare("a", {0, 0}), odd}, 0, 7),
                       MakeScene("T", {MakeSquare("a", {0, 0})}, SceneStart, 8), MakeScene("s", {}, SceneStart, 9)}});
    EXPECT_EQ(level->GetName(), "harbour");
    ASSERT_EQ(level->GetSceneCount(), 3u);
    const CScene* s = level->GetScene(0);
    EXPECT_EQ(level->FindScene(Name("S")), s);
    EXPECT_EQ(level->FindScene(Name("s")), level->GetScene(2)) << "case counts";
    EXPECT_EQ(level->FindScene(Name("U")), nullptr);
    EXPECT_EQ(level->FindSceneByGuid(8), level->GetScene(1));
    EXPECT_EQ(level->FindSceneByGuid(10), nullptr);
    EXPECT_EQ(level->GetStartScene(), level->GetScene(1)) << "the first with the flag";
    // Valid indices are 0 to 2; the index equal to the count gives null.
    EXPECT_EQ(level->GetScene(3), nullptr);

    // The null cases lack a part or name one that is absent: a and S have no slash, S/ has no
    // object name, /a has no scene name, and z and U do not exist.
    const struct
    {
        const char* Path;
        const CSceneObject* Expected;
    } cases[] = {
        {"S/a", s->GetObjects()[0].get()},
        {"S/a/b", s->GetObjects()[1].get()},
        {"T/a", level->GetScene(1)->GetObjects()[0].get()},
        {"a", nullptr},
        {"S", nullptr},
        {"S/", nullptr},
        {"/a", nullptr},
        {"S/z", nullptr},
        {"U/a", nullptr},
        {"", nullptr},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(level->FindObject(Name(path)), expected) << path;
    EXPECT_EQ(s->GetObjects()[1]->GetPath(), "S/a/b");
}

// Scenes 0 and 2 share guid 7, and index 0 must win. A lookup table keyed by guid therefore has to
// keep its first entry and not let a later scene replace it.
TEST_F(Scenes, OfScenesWithOneGuidTheFirstIsFound)
{
    const std::unique_ptr<CLevel> level = m_Maker.Make(
        {"harbour", {MakeScene("S", {}, 0, 7), MakeScene("T", {}, SceneStart, 8), MakeScene("U", {}, 0, 7)}});
    EXPECT_EQ(level->FindSceneByGuid(7), level->GetScene(0));
    EXPECT_EQ(level->FindSceneByGuid(8), level->GetScene(1));
}

TEST_F(Scenes, ScenesCopyTheirRecord)
{
    // The guid needs 33 bits. Cut to 32 it would come out as 0x23456789, so the check below
    // notices any narrowing on the way from the record.
    SceneContent content = MakeScene("Pier", {}, SceneMini | SceneNoBackdrop, 0x123456789);
    content.Size = {1400, 768};
    content.WorkArea = {188, 0, 1024, 768};
    const std::unique_ptr<CLevel> level = m_Maker.Make({"l", {content}});
    const CScene& scene = *level->GetScene(0);
    EXPECT_EQ(scene.GetName(), "Pier");
    EXPECT_EQ(scene.GetGuid(), 0x123456789u);
    EXPECT_EQ(scene.GetSize(), Point(1400, 768));
    EXPECT_EQ(scene.GetWorkArea(), nf::Rect(188, 0, 1024, 768));
    EXPECT_EQ(scene.GetFlags(), 6u);
    // One common bit is enough: the flags hold SceneMini but not SceneStart, and the pair still
    // matches.
    EXPECT_TRUE(scene.HasFlag(SceneMini | SceneStart));
    EXPECT_FALSE(scene.HasFlag(SceneStart));
    EXPECT_EQ(scene.GetLevel(), level.get());
    EXPECT_THAT(scene.GetObjects(), IsEmpty());

    CScene orphan;
    orphan.Init(QuestSceneView(nullptr), nullptr);
    EXPECT_EQ(orphan.GetName(), "") << "nothing without a level";
}

// A typed lookup fails when the name is missing or the object is of another kind. It then shows a
// message box and returns the level's fallback object of the wanted kind, so the caller still gets
// an object of the type it asked for.
TEST_F(Scenes, TypedLookupsShowTheBoxAndGiveTheFallbacks)
{
    // One child of each kind a group can look up, in the order area, clip, video, image; the child
    // indices 0 to 3 below rely on it.
    const Object buoys = MakeGroup("buoys", {MakeSquare("b1", {0, 0}), MakeOfKind(QuestImage::Clip, "gull"),
                                             MakeOfKind(QuestImage::Video, "film"), MakeImage("bell", "none", {}, {})});
    const std::unique_ptr<CLevel> level = m_Maker.Make(
        {"l",
         {MakeScene("Other", {}, 0, 1),
          MakeScene("Pier", {MakeSquare("door", {0, 0}), MakeImage("lamp", "none", {}, {}), buoys}, SceneStart, 2)}});
    const CScene& scene = *level->GetStartScene();
    const CFallbackObjects& fallbacks = level->GetFallbackObjects();
    ASSERT_NE(fallbacks.GetImage(), nullptr);
    // The fallbacks belong to the start scene, here scene 1, and are blank: no name, texture,
    // points or children.
    EXPECT_EQ(fallbacks.GetImage()->GetScene(), &scene);
    EXPECT_EQ(fallbacks.GetImage()->GetName(), "");
    EXPECT_EQ(fallbacks.GetImage()->GetTexture(), nullptr);
    EXPECT_EQ(fallbacks.GetArea()->GetPointCount(), 0u);
    EXPECT_EQ(fallbacks.GetGroup()->GetChildCount(), 0u);

    CLogCapture log;
    EXPECT_EQ(scene.FindArea(Name("door")), scene.GetObjects()[0].get());
    EXPECT_EQ(scene.FindImage(Name("lamp")), scene.GetObjects()[1].get());
    EXPECT_EQ(scene.FindGroup(Name("buoys")), scene.GetObjects()[2].get());
    EXPECT_THAT(log.GetLines(), IsEmpty());

    // The door exists but is an area, so asking for it as an image fails just as a missing name
    // does.
    EXPECT_EQ(scene.FindImage(Name("door")), fallbacks.GetImage());
    EXPECT_TRUE(log.Contains("[message][1]: caption: Error\nmessage: Can't find object or object has different type.\n"
                             "Id: 'door'  Type: 'Image'  Scene: 'Pier'."));
    EXPECT_EQ(scene.FindArea(Name("gone")), fallbacks.GetArea());
    EXPECT_TRUE(log.Contains("Id: 'gone'  Type: 'Area'  Scene: 'Pier'."));
    EXPECT_EQ(scene.FindGroup(Name("lamp")), fallbacks.GetGroup());
    EXPECT_TRUE(log.Contains("Id: 'lamp'  Type: 'Group'  Scene: 'Pier'."));
    EXPECT_EQ(level->GetScene(0)->FindImage(Name("lamp")), fallbacks.GetImage()) << "another scene's objects";

    // A group's children by the four kinds a child can be.
    const auto& group = static_cast<const CGroupObject&>(*scene.GetObjects()[2]);
    const auto& children = group.GetChildren();
    log.Clear();
    EXPECT_EQ(group.FindArea(Name("b1")), children[0].get());
    EXPECT_EQ(group.FindClip(Name("gull")), children[1].get());
    EXPECT_EQ(group.FindVideo(Name("film")), children[2].get());
    EXPECT_EQ(group.FindImage(Name("bell")), children[3].get());
    EXPECT_THAT(log.GetLines(), IsEmpty());
    EXPECT_EQ(group.FindImage(Name("b1")), fallbacks.GetImage());
    EXPECT_TRUE(log.Contains("Id: 'b1'  Type: 'Image'  Scene: 'buoys'.")) << "a group names itself";
    EXPECT_EQ(group.FindClip(Name("film")), fallbacks.GetClip());
    EXPECT_TRUE(log.Contains("Id: 'film'  Type: 'Clip'  Scene: 'buoys'."));
    EXPECT_EQ(group.FindVideo(Name("gull")), fallbacks.GetVideo());
    EXPECT_TRUE(log.Contains("Id: 'gull'  Type: 'Video'  Scene: 'buoys'."));

    log.Clear();
    CSceneObject* found = nullptr;
    EXPECT_TRUE(scene.TryFindArea(Name("door"), &found));
    EXPECT_EQ(found, scene.GetObjects()[0].get());
    // found still points at the door here. A failed quiet lookup returns false and also overwrites
    // the pointer with the fallback, so a pointer that is not null is no proof of success.
    EXPECT_FALSE(scene.TryFindArea(Name("lamp"), &found));
    EXPECT_EQ(found, fallbacks.GetArea());
    EXPECT_FALSE(scene.TryFindImage(Name("gone"), &found));
    EXPECT_EQ(found, fallbacks.GetImage());
    EXPECT_TRUE(scene.TryFindGroup(Name("buoys"), &found));
    EXPECT_TRUE(group.TryFindClip(Name("gull"), &found));
    EXPECT_EQ(found, children[1].get());
    EXPECT_FALSE(group.TryFindVideo(Name("b1"), &found));
    EXPECT_EQ(found, fallbacks.GetVideo());
    EXPECT_THAT(log.GetLines(), IsEmpty()) << "the quiet forms show nothing";
}

// The fallbacks hang on the start scene. Without one there are none, so failed lookups give null,
// though the box is still shown.
TEST_F(Scenes, WithoutAStartSceneTypedLookupsGiveNull)
{
    const std::unique_ptr<CLevel> level = m_Maker.Make({"l", {MakeScene("S", {MakeSquare("door", {0, 0})}, 0)}});
    EXPECT_EQ(level->GetStartScene(), nullptr);
    EXPECT_EQ(level->GetFallbackObjects().GetImage(), nullptr);
    CLogCapture log;
    EXPECT_EQ(level->GetScene(0)->FindImage(Name("door")), nullptr);
    EXPECT_TRUE(log.Contains("Id: 'door'  Type: 'Image'  Scene: 'S'."));
    // Starts at a real object, so that null afterwards shows that the failed call wrote to it.
    CSceneObject* found = level->GetScene(0)->GetObjects()[0].get();
    EXPECT_FALSE(level->GetScene(0)->TryFindImage(Name("door"), &found));
    EXPECT_EQ(found, nullptr);
}

// The visit count holds at 2: it tells a first visit from a later one, but not how many there
// were.
TEST_F(Scenes, VisitsStopAtTwoAndTheScriptsHearOfEveryEntryAndExit)
{
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({});
    CScene& scene = *level->GetStartScene();
    std::vector<uint32_t> visits;
    for (int entry = 0; entry < 3; ++entry)
    {
        scene.OnEnter();
        visits.push_back(scene.GetVisits());
    }
    EXPECT_THAT(visits, ElementsAre(1, 2, 2));

    CFakeSceneScripts scripts;
    scene.SetScripts(&scripts);
    scene.OnEnter();
    // Both values of the argument reach the scripts as the same closed event.
    scene.OnLeave(true);
    scene.OnLeave(false);
    EXPECT_THAT(scripts.Calls, ElementsAre("opened", "closed", "closed"));
}

TEST_F(Scenes, ClicksGoFrontToBackUntilTheScriptsTakeOne)
{
    Object hidden = MakeSquare("hidden", {100, 100}, ObjectHidden);
    Object inactive = MakeSquare("inactive", {100, 100}, ObjectInactive);
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeSquare("front", {100, 100}),
        hidden,
        inactive,
        MakeSquare("elsewhere", {300, 300}),
        MakeSquare("back", {100, 100}),
    });
    CScene& scene = *level->GetStartScene();
    EXPECT_FALSE(scene.OnClick({100, 100}, "")) << "nothing without scripts";
    EXPECT_FALSE(scene.OnMouseMove({0, 0}, ""));
    EXPECT_FALSE(scene.OnCheatClick({0, 0}));
    // Set to an object first, to show that the call resets the pointer and does not merely return
    // 0.
    CSceneObject* hover = scene.GetObjects()[0].get();
    EXPECT_EQ(scene.GetHoverObject(&hover), 0);
    EXPECT_EQ(hover, nullptr);
    EXPECT_EQ(scene.FindHintObject("", false), nullptr);

    CFakeSceneScripts scripts;
    scene.SetScripts(&scripts);
    // Nobody takes this click, so the four squares around the point are asked in list order. The
    // null item arrives as an empty string.
    EXPECT_FALSE(scene.OnClick({100, 100}, nullptr));
    EXPECT_THAT(scripts.Calls, ElementsAre("click front with ''", "click hidden with ''", "click inactive with ''",
                                           "click back with ''"))
        << "hidden and inactive objects reach the scripts";

    scripts.Calls.clear();
    // Both would take the click, but inactive is at index 2 and back at index 4, so the walk ends
    // at inactive.
    scripts.Taking = {"inactive", "back"};
    EXPECT_TRUE(scene.OnClick({100, 100}, "S/key"));
    EXPECT_THAT(scripts.Calls,
                ElementsAre("click front with 'S/key'", "click hidden with 'S/key'", "click inactive with 'S/key'"))
        << "the back one is not asked";

    scripts.Calls.clear();
    EXPECT_FALSE(scene.OnClick({500, 500}, ""));
    EXPECT_THAT(scripts.Calls, IsEmpty());

    // The scene hands back the scripts' own answer, true at X 0 and false at X 5.
    EXPECT_TRUE(scene.OnMouseMove({0, 0}, nullptr));
    EXPECT_FALSE(scene.OnMouseMove({5, 0}, "S/key"));
    EXPECT_THAT(scripts.Calls, ElementsAre("move 0 ''", "move 5 'S/key'"));
}

TEST_F(Scenes, TheWrongItemHookHearsWhatTheObjectsBlocksWait)
{
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({MakeSquare("chest", {0, 0}), MakeSquare("box", {0, 0})});
    CScene& scene = *level->GetStartScene();
    CFakeSceneScripts scripts;
    scene.SetScripts(&scripts);
    std::vector<std::string> expected;
    // The view is copied into a string, because the text it points to need not last beyond the
    // call.
    CScene::SetWrongItemHook([&expected](std::string_view item) { expected.emplace_back(item); });
    EXPECT_FALSE(scene.OnClick({0, 0}, ""));
    EXPECT_THAT(expected, IsEmpty()) << "no item is held";
    // Neither object takes the rope, so the hook hears the wanted items one by one: two from the
    // chest, none from the box.
    EXPECT_FALSE(scene.OnClick({0, 0}, "S/rope"));
    EXPECT_THAT(expected, ElementsAre("key", "crowbar"));
    EXPECT_THAT(scripts.Calls, ElementsAre("click chest with ''", "click box with ''", "click chest with 'S/rope'",
                                           "click box with 'S/rope'"));
}

TEST_F(Scenes, DrawingGoesBackToFrontOverVisibleObjectsThenTheCheats)
{
    nf::test::CRecordingRenderer renderer;
    nf::test::DeclareImage("dot", 10, 10);
    nf::test::BuildTextures();
    Object hidden = MakeImage("hidden", "dot", {50, 5}, {10, 10});
    hidden.Flags = ObjectHidden;
    Object inactive = MakeImage("inactive", "dot", {80, 5}, {10, 10});
    inactive.Flags = ObjectInactive;
    Object faded = MakeImage("faded", "dot", {110, 5}, {10, 10});
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeImage("front", "dot", {5, 5}, {10, 10}),
        hidden,
        inactive,
        faded,
        MakeImage("back", "dot", {20, 5}, {10, 10}),
    });
    CScene& scene = *level->GetStartScene();
    // Index 3 is faded, since hidden and inactive objects keep their places in the list.
    scene.GetObjects()[3]->SetAlpha(0.5f);
    scene.Draw(*renderer);
    const nf::graphics::VertexList vertices = renderer.TakeVertices();
    std::vector<std::pair<float, uint32_t>> drawn;
    // An image is drawn as two triangles, six vertices, so one vertex in six stands for it. That
    // vertex lies on the left edge, at the centre minus 5, and the top byte of its colour is the
    // alpha.
    for (size_t first = 0; first < vertices.size(); first += 6)
        drawn.emplace_back(vertices[first].X, vertices[first].Diffuse >> 24);
    // The list in reverse: back at 20 - 5 = 15, then faded, inactive and front. The hidden one
    // would show up at 45. An alpha of 0.5 gives 127.5, cut to 127.
    EXPECT_THAT(drawn, ElementsAre(std::pair(15.0f, 255u), std::pair(105.0f, 127u), std::pair(75.0f, 255u),
                                   std::pair(0.0f, 255u)));

    CFakeSceneScripts scripts;
    scene.SetScripts(&scripts);
    scene.Draw(*renderer);
    EXPECT_THAT(scripts.Calls, ElementsAre("cheats"));
}

// Adds, inserts and removals wait in a queue until Update, so code that walks the list in between
// finds it unchanged. An empty scene is the exception and takes an added object at once.
TEST_F(Scenes, QueuedChangesApplyAtTheNextUpdateAndTheSortIsStrict)
{
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeSquare("a", {0, 0}, 0, 1),
        MakeSquare("b", {0, 0}, 0, 2),
        MakeSquare("c", {0, 0}, 0, 3),
    });
    CScene& scene = *level->GetStartScene();
    const auto names = [&scene] {
        std::vector<std::string> names;
        for (const auto& object : scene.GetObjects())
            names.emplace_back(object->GetName());
        return names;
    };
    CSceneObject* a = scene.GetObjects()[0].get();
    CSceneObject* b = scene.GetObjects()[1].get();
    CSceneObject* c = scene.GetObjects()[2].get();

    // release gives up the clone and the scene takes it over. AddObject puts an object in front,
    // so this one ends at index 0.
    scene.AddObject(scene.CloneObjectByName(Name("b")).release());
    scene.InsertObjectAfter(scene.CloneObjectByName(Name("c")).release(), a);
    // lost is queued and removed again before the update, so it never shows up in the list, yet it
    // is the anchor for last.
    CSceneObject* lost = scene.CloneObjectByName(Name("a")).release();
    scene.InsertObjectBefore(lost, nullptr);
    scene.RemoveObject(lost);
    CSceneObject* last = scene.CloneObjectByName(Name("a")).release();
    scene.InsertObjectBefore(last, lost);
    scene.RemoveObject(b);
    // a is already in the scene, so adding it again neither doubles it nor moves it to the front.
    scene.AddObject(a);
    EXPECT_THAT(names(), ElementsAre("a", "b", "c")) << "nothing changes before the update";
    scene.Update();
    // Step by step: b in front gives b a b c, c after a gives b a c b c, last goes to the back,
    // and removing the old b leaves this list.
    EXPECT_THAT(names(), ElementsAre("b", "a", "c", "c", "a"));
    EXPECT_EQ(scene.GetObjects().back().get(), last) << "an anchor that is not live puts it at the back";

    // Equal depths go by guid, larger first; the rest by depth, larger first, exactly.
    // c lies a single step of the float below a and the clone of c: under a tolerance it would count as equal.
    CSceneObject* cloneOfC = scene.GetObjects()[2].get();
    scene.GetObjects()[0]->SetDepth(-2);
    a->SetDepth(-1);
    cloneOfC->SetDepth(-1);
    c->SetDepth(std::nextafter(-1.0f, -2.0f));
    // Any comparison with NaN by less or greater is false, which would break the strict order a
    // sort needs. The sort has to place it by a rule of its own.
    last->SetDepth(std::nanf(""));
    scene.SetSortWanted(true);
    scene.Update();
    EXPECT_THAT(names(), ElementsAre("c", "a", "c", "b", "a"));
    EXPECT_EQ(scene.GetObjects()[0].get(), cloneOfC) << "the larger guid first";
    EXPECT_EQ(scene.GetObjects()[2].get(), c);
    EXPECT_EQ(scene.GetObjects()[4].get(), last) << "no depth at all goes to the back";

    // The b left in the scene stands at -2, yet its clone starts at 0: a clone does not take over
    // the live object's depth.
    EXPECT_EQ(scene.CloneObjectByName(Name("b"))->GetDepth(), 0);
    const std::unique_ptr<CLevel> bare = m_Maker.MakeScene({});
    CScene& start = *bare->GetStartScene();
    CSceneObject* first = new CAreaObject(&start);
    start.AddObject(first);
    EXPECT_EQ(start.GetObjects().size(), 1u) << "an empty scene takes it at once";
}

TEST_F(Scenes, LevelsForwardToTheirScriptsAndAskTheGameToSave)
{
    CCountingSavableState state;
    const std::unique_ptr<CLevel> level = m_Maker.Make({"l", {MakeScene("S", {})}}, &state);
    level->Update();
    level->StartScripts();
    EXPECT_FALSE(level->IsBusy()) << "never without scripts";
    level->RequestSave();
    EXPECT_EQ(state.Saves, 1);

    auto scripts = std::make_unique<CFakeQuestScripts>();
    // Taken before the move, as the unique_ptr is empty afterwards. The level owns the fake from
    // then on, so the reference is good only while the level keeps it.
    CFakeQuestScripts& fake = *scripts;
    level->SetScripts(std::move(scripts));
    level->Update();
    level->Update();
    level->StartScripts();
    fake.Running = true;
    EXPECT_TRUE(level->IsBusy());
    // The update made before SetScripts is not counted.
    EXPECT_EQ(fake.Updates, 2);
    EXPECT_EQ(fake.Starts, 1);

    // This level has no state to save to. There is no value to check: the request just has to
    // return.
    CLevel unsaved;
    unsaved.RequestSave();
}

TEST_F(Scenes, TheLevelsClockGoesWithTheLevel)
{
    auto& time = nf::core::CTimeManager::Instance();
    // The manager is a single shared instance, so the count is compared with its value before the
    // level was made and not with a fixed number.
    const size_t groups = time.GetGroupCount();
    {
        const std::unique_ptr<CLevel> level = m_Maker.MakeScene({MakeImage("i", "none", {}, {})});
        EXPECT_EQ(time.GetGroupCount(), groups + 1);
        ASSERT_NE(level->GetClock(), nullptr);
        EXPECT_EQ(level->GetClock()->GetParent(), time.GetRootGroup());
        EXPECT_EQ(level->GetClock()->GetName(), "");
    }
    // The level died with the block above and must have taken its group along, or the manager
    // would grow with each level played.
    EXPECT_EQ(time.GetGroupCount(), groups);
}

TEST_F(Scenes, TheQuestDescriptionMakesLevelsFromItsRecords)
{
    nf::test::WriteFile("properties/quest.xml", nf::test::kSmallQuestXml);
    CQuestDescription quest;
    quest.Load();
    CCountingSavableState state;
    // The capture begins after Load, so the two skipped messages counted below come from making
    // the level.
    CLogCapture log;
    // CreateLevel returns a plain pointer that the caller has to delete, hence the unique_ptr
    // around it.
    const std::unique_ptr<CLevel> level(quest.CreateLevel("harbour", nullptr, &state));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), "harbour");
    ASSERT_EQ(level->GetSceneCount(), 3u);
    EXPECT_EQ(level->GetScene(1)->GetName(), "Pier_Closeup_Box");
    const CScene& pier = *level->GetStartScene();
    EXPECT_EQ(pier.GetName(), "Pier");
    std::vector<std::string> names;
    for (const auto& object : pier.GetObjects())
        names.emplace_back(object->GetName());
    EXPECT_THAT(names, ElementsAre("lantern", "gull", "waves", "door"))
        << "the ringed group and the unknown element make no object";
    EXPECT_EQ(log.Count("skipped"), 2);
    level->RequestSave();
    EXPECT_EQ(state.Saves, 1);

    // A level record without scenes still makes a level and not null; it merely has no start
    // scene.
    const std::unique_ptr<CLevel> empty(quest.CreateLevel("empty", nullptr, nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSceneCount(), 0u);
    EXPECT_EQ(empty->GetStartScene(), nullptr);
}

} // namespace
} // namespace qe
