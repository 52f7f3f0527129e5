/*
 * Checks the arrows that point from a scene to its neighbours, and the compass that shows them all
 * at once. A quest is built as XML text, and a table of arrows is read for its level. Opening a
 * scene picks that scene's arrows, a mouse move picks the one to light, and each update then moves
 * the alphas by the frame's time before a draw shows the lit ones. The tests follow that order,
 * since each step works on what the one before left in the arrows object. The compass shares only
 * the shown flag with the arrows.
 */
#include "game/play/NavigationArrows.h"

#include "engine/core/Settings.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/quest/QuestRunner.h"

#include <gmock/gmock.h>

#include <cmath>

namespace game
{
namespace
{

using nf::test::CLogCapture;
using nf::test::CQuestRunner;
using nf::test::XmlNode;

/// A triangle of the scene at (x, 0), hit at (x + 2, 2).
std::string Area(std::string_view scene, std::string_view id, int x)
{
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    // The guid joins scene and object, because the hall and the isle both have an object "back":
    // this gives "ohallback" and "oisleback", where the id alone would clash.
    return "<area id=\"" + std::string(id) + "\" guid=\"o" + std::string(scene) + std::string(id) + "\">" +
           point(x, 0) + point(x + 10, 0) + point(x, 10) + "</area>";
}

std::string SceneBlock(std::string_view id, std::string_view object, std::string_view target)
{
    return "<scene_block guid=\"B" + std::string(id) + "\" id=\"" + std::string(id) + "\" object=\"" +
           std::string(object) + "\" scene=\"" + std::string(target) + "\"/>";
}

/// Level "harbour": the pier (start) leads by its door and its gate to the hall, by its boat to the isle; the hall
/// and the isle lead back.
std::string HarbourQuest()
{
    struct Spec
    {
        const char* Name;
        std::vector<const char*> Objects;
        std::string Scripts;
    };
    const std::vector<Spec> scenes{
        {"pier",
         {"door", "gate", "boat"},
         SceneBlock("door", "door", "hall") + SceneBlock("gate", "gate", "hall") + SceneBlock("boat", "boat", "isle")},
        {"hall", {"back"}, SceneBlock("hallback", "back", "pier")},
        {"isle", {"back"}, SceneBlock("isleback", "back", "pier")},
    };
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="harbour">)";
    // The index ties the two halves of the quest together: scene number 1 is declared here with
    // guid "S1", and its objects and scripts follow in the scene_content with the same guid. Only
    // index 0 gets the flag "1" of the start scene.
    for (size_t index = 0; index < scenes.size(); ++index)
        xml += std::string("<scene id=\"") + scenes[index].Name + "\" guid=\"S" + std::to_string(index) +
               "\" flags=\"" + (index == 0 ? "1" : "0") + "\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>";
    xml += "</level></Structure>";
    for (size_t index = 0; index < scenes.size(); ++index)
    {
        xml += "<scene_content guid=\"S" + std::to_string(index) + "\"><objects>";
        int x = 0;
        for (const char* object : scenes[index].Objects)
        {
            // Objects stand 100 apart in the order of the list, so door, gate and boat start at x
            // 0, 100 and 200. The hover points rely on this; reordering the pier's objects means
            // changing them too.
            xml += Area(scenes[index].Name, object, x);
            x += 100;
        }
        xml += "</objects><scripts>" + scenes[index].Scripts + "</scripts></scene_content>";
    }
    return xml + "</quest>\n";
}

/// Hover points of the pier's objects.
constexpr nf::Point kDoor{2, 2};
constexpr nf::Point kGate{102, 2};
constexpr nf::Point kBoat{202, 2};
constexpr nf::Point kNothing{600, 600};

// Each oddity here serves a check: a level before the wanted one, children that are not arrows,
// scene elements with varying names, two arrows to one target, a position with one number, a
// negative angle, a full turn, and a scene and a target the quest does not have. The pier's arrows
// keep their order, so the hall has indices 0 and 1 and the isle has 2.
constexpr std::string_view kArrowsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<arrows>
  <level id="elsewhere"><pier id="pier"><arrow crossscene_id="isle" pos="1 1" angle="0"/></pier></level>
  <level id="harbour">
    <pier id="pier">
      <arrow crossscene_id="hall" pos="100 200" angle="90"/>
      <note text="not an arrow"/>
      <arrow crossscene_id="hall" pos="150 250" angle="0"/>
      <arrow crossscene_id="isle" pos="700" angle="-90"/>
    </pier>
    <room id="isle"><arrow crossscene_id="pier" pos="10 20" angle="360"/></room>
    <scene id="lighthouse"><arrow crossscene_id="reef" pos="1 2" angle="45"/></scene>
  </level>
</arrows>
)";

class NavigationArrows : public testing::Test
{
protected:
    NavigationArrows() : m_Runner(HarbourQuest())
    {
        m_Runner.Start();
        m_Runner.Frame(); // The scripts start.
    }

    qe::CScene* Scene(std::string_view name) const
    {
        nf::Name key;
        key.Assign(name);
        return m_Runner.GetLevel().FindScene(key);
    }

    /// Loads the fixture table and shows the pier.
    void LoadPier()
    {
        nf::test::WriteFile(std::string(CNavigationArrows::kFileName), kArrowsXml);
        m_Arrows.LoadForLevel(m_Runner.GetLevel());
        m_Arrows.OnSceneOpened(Scene("pier"));
    }

    // The scene gets the move first, so that it knows which object lies under the pointer when the
    // arrows are asked. The arrows must return false, or the move would stop with them.
    void Hover(nf::Point point)
    {
        qe::CScene* pier = Scene("pier");
        pier->OnMouseMove(point, "");
        EXPECT_FALSE(m_Arrows.OnMouseMove(pier, point)) << "the move goes on";
    }

    std::vector<int> Alphas() const
    {
        std::vector<int> alphas;
        for (const CNavigationArrows::Arrow& arrow : m_Arrows.GetCurrentArrows())
            alphas.push_back(arrow.Alpha);
        return alphas;
    }

    CQuestRunner m_Runner;
    CNavigationArrows m_Arrows;
};

TEST(NavigationArrowAngles, EncodeTheWholeDegreesInOneByte)
{
    struct Case
    {
        int Degrees;
        int Byte;
    };
    // The bytes fit this rule: take the remainder by 360, scale by 255 / 359, cut towards zero and
    // keep the low byte. So 90 gives 63.9, cut to 63, and 359 gives exactly 255. The sign survives
    // until the last step: -90 gives -63, which is 256 - 63 = 193 as a byte, and -1 gives -0.7,
    // cut to 0. Both 360 and 450 lose a whole turn first.
    for (const Case c : {Case{90, 63}, Case{360, 0}, Case{-90, 193}, Case{0, 0}, Case{359, 255}, Case{180, 127},
                         Case{450, 63}, Case{-1, 0}})
    {
        SCOPED_TRACE(c.Degrees);
        EXPECT_EQ(CNavigationArrows::EncodeAngle(c.Degrees), c.Byte);
    }
    // Decoding divides by 128, not by the scale used for encoding, so it is no exact inverse: 90
    // degrees come back as about 1.546 radians, or 88.6 degrees.
    EXPECT_FLOAT_EQ(CNavigationArrows::DecodeAngle(63), 63.0f / 128.0f * 3.1415f);
}

TEST_F(NavigationArrows, ReadTheLevelsTableKeepingRecordsOfUnknownScenes)
{
    // The capture has to exist before the load, as the two messages about unknown scenes are
    // written while the table is read.
    CLogCapture log;
    LoadPier();

    ASSERT_EQ(m_Arrows.GetSceneRecordCount(), 3);
    EXPECT_EQ(m_Arrows.GetSceneRecord(0).Scene, Scene("pier"));
    EXPECT_EQ(m_Arrows.GetSceneRecord(0).ArrowCount, 3) << "only \"arrow\" children";
    EXPECT_EQ(m_Arrows.GetSceneRecord(1).Scene, Scene("isle")) << "any element name";
    EXPECT_EQ(m_Arrows.GetSceneRecord(2).Scene, nullptr);
    EXPECT_EQ(m_Arrows.GetSceneRecord(2).ArrowCount, 1) << "the record is kept";
    EXPECT_TRUE(log.Contains("Navigation arrows: can't find scene 'lighthouse' in level 'harbour'."));
    EXPECT_TRUE(log.Contains("Navigation arrows: can't find scene 'reef' in level 'harbour'."));

    const auto arrows = m_Arrows.GetCurrentArrows();
    ASSERT_EQ(arrows.size(), 3u);
    EXPECT_EQ(arrows[0].Target, Scene("hall"));
    EXPECT_EQ(arrows[0].Position, (nf::Vector2{100, 200}));
    EXPECT_EQ(arrows[0].Angle, 63);
    EXPECT_EQ(arrows[2].Target, Scene("isle"));
    EXPECT_EQ(arrows[2].Position, (nf::Vector2{700, 0})) << "one number";
    EXPECT_EQ(arrows[2].Angle, 193);
    EXPECT_EQ(Alphas(), (std::vector<int>{0, 0, 0}));

    m_Arrows.OnSceneOpened(Scene("hall"));
    EXPECT_TRUE(m_Arrows.GetCurrentArrows().empty()) << "a scene without element";
    // The pier's door is under the pointer here, but the arrows follow the scene last opened. The
    // hall has no arrows, so none can be hovered.
    Hover(kDoor);
    EXPECT_EQ(m_Arrows.GetHoveredArrow(), -1);
}

TEST_F(NavigationArrows, ReportAMissingFileOrLevelAndStayEmpty)
{
    {
        CLogCapture log;
        m_Arrows.LoadForLevel(m_Runner.GetLevel());
        EXPECT_TRUE(log.Contains("Can't load 'properties/navigation_arrows.xml'"));
        EXPECT_EQ(m_Arrows.GetSceneRecordCount(), 0);
    }
    {
        nf::test::WriteFile(std::string(CNavigationArrows::kFileName),
                            R"(<?xml version="1.0"?><arrows><level id="other"/></arrows>)");
        CLogCapture log;
        m_Arrows.LoadForLevel(m_Runner.GetLevel());
        EXPECT_TRUE(log.Contains("Naviagtion arrows: can't find level 'harbour' in properties/navigation_arrows.xml"));
        EXPECT_EQ(m_Arrows.GetSceneRecordCount(), 0);
    }
    // After a failed load, opening a scene and updating must still work on an empty table.
    m_Arrows.OnSceneOpened(Scene("pier"));
    EXPECT_TRUE(m_Arrows.GetCurrentArrows().empty());
    m_Arrows.Update();
}

TEST_F(NavigationArrows, LightTheFirstArrowOfTheHoveredExitAndFadeByTheFrameTime)
{
    LoadPier();
    // Gate and door are different objects with the same target. The arrow is found by where the
    // exit leads, so both light index 0 and index 1 stays dark.
    Hover(kGate);
    EXPECT_EQ(m_Arrows.GetHoveredArrow(), 0) << "two arrows to the hall: the first lights";
    Hover(kDoor);
    EXPECT_EQ(m_Arrows.GetHoveredArrow(), 0);

    struct Step
    {
        int Milliseconds;
        std::vector<int> Alphas;
    };
    // trunc(dt x 0.85): 1 ms does nothing, 2 ms one step, 16 ms thirteen.
    for (const Step& step : {Step{1, {0, 0, 0}}, Step{2, {1, 0, 0}}, Step{16, {14, 0, 0}}})
    {
        // The frame sets the time that the update reads, so it has to come first. The cut-off
        // fraction is not carried over: after 1 ms and 2 ms a running sum would be 2.55 and give
        // 2, but the alpha is 1. The 16 ms step then adds 13 to make 14.
        m_Runner.Frame(step.Milliseconds);
        m_Arrows.Update();
        EXPECT_EQ(Alphas(), step.Alphas) << step.Milliseconds << " ms";
    }
    // Thirty steps of 13 add 390 to the 14 already reached, far beyond 255, so a byte that wrapped
    // round would show here.
    for (int frame = 0; frame < 30; ++frame)
    {
        m_Runner.Frame(16);
        m_Arrows.Update();
    }
    EXPECT_EQ(Alphas(), (std::vector<int>{255, 0, 0})) << "clamped";

    Hover(kBoat);
    EXPECT_EQ(m_Arrows.GetHoveredArrow(), 2);
    m_Runner.Frame(16);
    m_Arrows.Update();
    // Fading out runs at the same speed as fading in: the hall's arrow drops from 255 to 242 while
    // the isle's rises from 0 to 13.
    EXPECT_EQ(Alphas(), (std::vector<int>{242, 0, 13}));
    Hover(kNothing);
    EXPECT_EQ(m_Arrows.GetHoveredArrow(), -1);

    m_Arrows.OnSceneOpened(Scene("pier"));
    EXPECT_EQ(Alphas(), (std::vector<int>{0, 0, 0})) << "reopening restarts them invisible";

    // No exit is hovered at this point, so the rise of all three alphas comes from the shown flag
    // alone.
    m_Arrows.SetShown(true);
    m_Runner.Frame(16);
    m_Arrows.Update();
    EXPECT_EQ(Alphas(), (std::vector<int>{13, 13, 13})) << "shown lights every arrow";
}

TEST_F(NavigationArrows, DrawTheLitArrowsTurnedAboutTheClipAndMoved)
{
    nf::test::CRecordingRenderer renderer;
    nf::test::CRecordingLayers layers;
    // The four corners form a 40 x 20 rectangle centred on (0, 0), so a turn about the clip's
    // origin spins the arrow on the spot.
    const XmlNode key("kp", {{"t", "0"}, {"p", "0 0"}, {"c", "-1"}, {"py", "-20 -10 20 -10 20 10 -20 10"}});
    nf::test::DeclareClips({XmlNode(
        "Clip",
        {{"id", std::string(CNavigationArrows::kClipName)}, {"x", "-20"}, {"y", "-10"}, {"w", "40"}, {"h", "20"}},
        {XmlNode("image", {{"id", "arrow"}, {"vis", "true"}, {"at", "1"}}, {key})})});
    CLogCapture log;
    m_Arrows.LoadClip();
    EXPECT_FALSE(log.Contains("Can't load clip"));
    LoadPier();
    auto* layer = m_Arrows.GetClip().FindLayer("arrow");
    ASSERT_NE(layer, nullptr);
    // Taking the calls also empties the list, so each count covers only what was recorded since
    // the last take.
    const auto renders = [&] {
        int count = 0;
        for (const std::string& call : layers.Take())
            count += call == "arrow Render";
        return count;
    };

    m_Arrows.Draw(*renderer);
    EXPECT_EQ(renders(), 0) << "nothing lit";

    Hover(kDoor);
    // Ten updates of 13 bring the alpha to 130, the value expected in the render colour.
    for (int frame = 0; frame < 10; ++frame)
    {
        m_Runner.Frame(16);
        m_Arrows.Update();
    }
    layers.Take();
    m_Arrows.Draw(*renderer);
    EXPECT_EQ(renders(), 1) << "one clip serves every lit arrow";
    const nf::test::CRecordingLayer& recorded = nf::test::CRecordingLayers::Get(layer);
    EXPECT_EQ(recorded.GetRenderColor(), nf::Color(130, 255, 255, 255)) << "white at the arrow's alpha";
    // Byte 63 turns the arrow about the clip's origin, then moves it to (100, 200).
    const nf::Matrix3 expected = nf::Matrix3::MakeRotation(CNavigationArrows::DecodeAngle(63)) *
                                 nf::Matrix3::MakeTranslation(100, 200) * renderer->GetTransform();
    // The one layer is shared by the arrows, so it can be compared with a single arrow's matrix
    // only because just one was lit. In the product the leftmost factor acts first: turn, then
    // move, then the renderer's own transform.
    const nf::Matrix3& actual = recorded.GetRenderTransform();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(actual.M[row][column], expected.M[row][column], 1e-4) << row << ", " << column;
}

TEST(NavigationArrowLimits, KeepTheFirst255ArrowsOfASceneElement)
{
    CQuestRunner runner(HarbourQuest());
    runner.Start();
    std::string xml = R"(<?xml version="1.0"?><arrows><level id="harbour"><s id="pier">)";
    // The 45 arrows over the limit must be skipped without ending the read, which is why a second
    // scene element follows them.
    for (int arrow = 0; arrow < 300; ++arrow)
        xml += R"(<arrow crossscene_id="hall" pos="1 1" angle="0"/>)";
    xml += R"(</s><s id="isle"><arrow crossscene_id="pier" pos="5 5" angle="0"/></s></level></arrows>)";
    nf::core::CSettings document;
    ASSERT_TRUE(document.ParseXml(xml));

    CLogCapture log;
    CNavigationArrows arrows;
    // This overload takes the root element of a parsed document, so no file is needed.
    arrows.LoadForLevel(runner.GetLevel(), *document.FindFirstChild());
    ASSERT_EQ(arrows.GetSceneRecordCount(), 2);
    EXPECT_EQ(arrows.GetSceneRecord(0).ArrowCount, 255);
    EXPECT_TRUE(log.Contains("has more than 255 arrows"));
    nf::Name isle;
    isle.Assign("isle");
    arrows.OnSceneOpened(runner.GetLevel().FindScene(isle));
    ASSERT_EQ(arrows.GetCurrentArrows().size(), 1u) << "the next record is read in its place";
    EXPECT_EQ(arrows.GetCurrentArrows()[0].Position, (nf::Vector2{5, 5}));
}

TEST(Compass, StaysInertButShowsTheArrowsWhenDriven)
{
    CNavigationArrows arrows;
    CCompass compass(arrows);
    EXPECT_EQ(compass.GetState(), CCompass::kNormal);
    EXPECT_FALSE(arrows.IsShown()) << "the first state changes nothing";

    // The pointer moves the compass between normal and over, and a click on it switches between
    // over and apply. The arrows are shown in the over state and hidden again on the return to
    // normal.
    compass.OnMouseMove({950, 50});
    EXPECT_EQ(compass.GetState(), CCompass::kOver);
    EXPECT_TRUE(arrows.IsShown());
    EXPECT_TRUE(compass.OnClick({950, 50}));
    EXPECT_EQ(compass.GetState(), CCompass::kApply);
    compass.OnMouseMove({10, 500});
    EXPECT_EQ(compass.GetState(), CCompass::kApply) << "apply stays when the pointer leaves";
    EXPECT_FALSE(compass.OnClick({10, 500}));

    uint8_t record[CCompass::kStateSize] = {};
    ASSERT_TRUE(compass.SaveState(record, sizeof(record)));
    // Apply is stored as 1 in four bytes, low byte first. A second compass reads it back, and a
    // buffer of three bytes is refused.
    EXPECT_THAT(record, testing::ElementsAre(1, 0, 0, 0));
    CNavigationArrows otherArrows;
    CCompass other(otherArrows);
    ASSERT_TRUE(other.LoadState(record, sizeof(record)));
    EXPECT_EQ(other.GetState(), CCompass::kApply);
    EXPECT_FALSE(other.LoadState(record, 3));
    // The second click leaves apply for over, not for normal, since the pointer is on the compass.
    // Only the move away after it hides the arrows.
    EXPECT_TRUE(compass.OnClick({950, 50}));
    EXPECT_EQ(compass.GetState(), CCompass::kOver);
    compass.OnMouseMove({10, 500});
    EXPECT_EQ(compass.GetState(), CCompass::kNormal);
    EXPECT_FALSE(arrows.IsShown());
}

} // namespace
} // namespace game
