/*
 * Checks how a clip passes playback, updates and drawing on to its layers, which layers it
 * creates, how a copy ties its layers to its own paths, and how its transform reaches them. The
 * fixture loads clips built from XML nodes; their layers record the calls they get, and the
 * fixture's Load empties that record so that a test sees only what it causes itself. Much depends
 * on the attribute "absolute_transform": with it the clip moves the layers themselves, without it
 * they keep their poses and the transform is applied when rendering.
 */
#include "engine/anim/Clip.h"

#include "tests/support/ManualClock.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <cmath>

namespace nf::misc
{
namespace
{

using test::XmlNode;
using testing::ElementsAre;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Makes a visible layer. Unless children are given, it gets two keys that move a quad of 10 by 10
// from (10, 20) to (30, 20) in 1000 ms.
XmlNode Layer(const char* kind, const char* id, Attributes more = {}, std::vector<XmlNode> children = {})
{
    // The defaults go in front, so a "vis" given by the caller stands after the "true" here. The
    // tests of hidden layers need the later value to win.
    more.insert(more.begin(), {{"id", id}, {"vis", "true"}});
    if (children.empty())
        children = {XmlNode("kp", {{"t", "0"}, {"p", "10 20"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}}),
                    XmlNode("kp", {{"t", "1000"}, {"p", "30 20"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}})};
    return XmlNode(kind, std::move(more), std::move(children));
}

XmlNode Clip(Attributes attributes, std::vector<XmlNode> layers)
{
    // Every clip is named "c", so a later declaration in a test is loaded under the same name.
    attributes.insert(attributes.begin(), {"id", "c"});
    return XmlNode("Clip", std::move(attributes), std::move(layers));
}

Vector2 Apply(const Matrix3& matrix, Vector2 point)
{
    return point.Transform(matrix);
}

void ExpectNear(Vector2 actual, Vector2 expected)
{
    EXPECT_NEAR(actual.X, expected.X, 0.01) << "x";
    EXPECT_NEAR(actual.Y, expected.Y, 0.01) << "y";
}

class Clip : public testing::Test
{
protected:
    /// Declares "c" with the rectangle (x, y, 100, 50), and loads it.
    void Load(std::vector<XmlNode> layers, Attributes clip = {}, const char* x = "0", const char* y = "0")
    {
        // The size is fixed here; tests that need another one, or the calls made by loading,
        // declare the clip themselves.
        clip.insert(clip.end(), {{"x", x}, {"y", y}, {"w", "100"}, {"h", "50"}});
        // Inside the fixture the plain name Clip means the class itself, so the helper function
        // needs its full name.
        test::DeclareClips(::nf::misc::Clip(clip, std::move(layers)));
        ASSERT_TRUE(m_Clip.Load("c", true));
        // Drops the calls recorded while loading.
        m_Layers.Take();
    }

    test::CRecordingLayer& GetLayer(size_t index) { return test::CRecordingLayers::Get(m_Clip.GetLayers().at(index)); }

    // The clip is declared last and so destroyed first, while the recording layers and the clock
    // still exist.
    test::CManualClock m_Clock;
    test::CRecordingLayers m_Layers;
    CClip m_Clip;
};

TEST_F(Clip, PlaybackReachesTheLayersLastFirstAndEverythingElseFirstFirst)
{
    // One layer of each kind, with ids in the order of declaration, so that the record shows the
    // order of the calls.
    Load({Layer("image", "a"), Layer("text", "b"), Layer("particle", "c"), Layer("clip", "d")});
    const std::vector<uint32_t> kinds = {ClipLayerImage, ClipLayerText, ClipLayerParticle, ClipLayerClipView};
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(GetLayer(i).GetKind(), kinds[i]);

    // These five calls go from "d" back to "a". Stop also makes each layer end its sounds before
    // the next layer is reached.
    m_Clip.Play();
    m_Clip.Pause();
    m_Clip.Stop();
    m_Clip.Seek(10);
    m_Clip.SetTime(20);
    EXPECT_THAT(m_Layers.Take(), ElementsAre("d Play", "c Play", "b Play", "a Play", "d Pause", "c Pause", "b Pause",
                                             "a Pause", "d Stop", "d StopSounds", "c Stop", "c StopSounds", "b Stop",
                                             "b StopSounds", "a Stop", "a StopSounds", "d Seek", "c Seek", "b Seek",
                                             "a Seek", "d SetTime", "c SetTime", "b SetTime", "a SetTime"));
    test::CRecordingRenderer renderer;
    // These calls go from "a" to "d"; the two orders are checked apart because code may depend on
    // either.
    m_Clip.Update();
    m_Clip.Render(*renderer);
    m_Clip.SetMuted(true);
    m_Clip.StopSounds();
    m_Clip.RefreshTextures();
    EXPECT_THAT(m_Layers.Take(),
                ElementsAre("a Update", "b Update", "c Update", "d Update", "a Render", "b Render", "c Render",
                            "d Render", "a SetMuted true", "b SetMuted true", "c SetMuted true", "d SetMuted true",
                            "a StopSounds", "b StopSounds", "c StopSounds", "d StopSounds", "a RefreshTexture",
                            "b RefreshTexture", "c RefreshTexture", "d RefreshTexture"));
}

TEST_F(Clip, LoadSetsTheTimeTo0AndPlays)
{
    // Declared by hand, since the fixture's Load would drop the very calls that are checked here.
    test::DeclareClips(::nf::misc::Clip({{"w", "100"}, {"h", "50"}}, {Layer("image", "a")}));
    // Set before loading, so that a load without reset can be told from one with it.
    m_Clip.SetPosition({5, 5});
    m_Clip.SetColor(Color(0x80FFFFFF));
    ASSERT_TRUE(m_Clip.Load("c", false));
    // The first entry has no id in front because the layer has not yet read its own when it stops
    // its sounds.
    EXPECT_THAT(m_Layers.Take(), ElementsAre(" StopSounds", "a SetTime", "a Play"))
        << "the sounds stop before the record is taken";
    EXPECT_EQ(m_Clip.GetPosition(), Vector2(5, 5)) << "without reset the transform stays";
    EXPECT_EQ(m_Clip.GetColor(), Color(0x80FFFFFF));
    // With reset, position and colour return to their defaults and the size becomes the declared
    // 100 by 50.
    ASSERT_TRUE(m_Clip.Load("c", true));
    EXPECT_EQ(m_Clip.GetPosition(), Vector2());
    EXPECT_EQ(m_Clip.GetColor(), Color());
    EXPECT_EQ(m_Clip.GetSize(), Vector2(100, 50));
    EXPECT_EQ(m_Clip.GetLayers()[0]->GetState(), anim::CClipObject::Playing);
    EXPECT_EQ(m_Clip.GetName(), "c");
}

TEST_F(Clip, CreatesOnlyTheVisibleLayersOfTheKindsItKnows)
{
    // A layer without "vis" counts as hidden. The path is visible but becomes one of the clip's
    // paths, not a layer.
    Load({Layer("image", "hidden", {{"vis", "false"}}), XmlNode("image", {{"id", "unset"}}),
          XmlNode("path", {{"id", "track"}, {"vis", "true"}}), Layer("image", "shown")});
    ASSERT_EQ(m_Clip.GetLayers().size(), 1u);
    EXPECT_EQ(m_Clip.GetLayers()[0]->GetName(), "shown");
    EXPECT_EQ(m_Clip.GetPaths().size(), 1u);
    EXPECT_EQ(m_Clip.FindLayer("shown"), m_Clip.GetLayers()[0]);
    EXPECT_EQ(m_Clip.FindLayer("hidden"), nullptr);

    // A static setting that all clips share, so it is switched back right after the load.
    CClip::SetCreateHiddenLayers(true);
    ASSERT_TRUE(m_Clip.Load("c", true));
    CClip::SetCreateHiddenLayers(false);
    // "hidden", "unset" and "shown"; the path is still not a layer.
    EXPECT_EQ(m_Clip.GetLayers().size(), 3u);
}

TEST_F(Clip, AClipOfOnlyHiddenLayersLoadsEmpty)
{
    // The ASSERT in Load already checks that loading succeeds although no layer is created.
    Load({Layer("image", "a", {{"vis", "false"}})});
    EXPECT_TRUE(m_Clip.GetLayers().empty());
}

TEST_F(Clip, AnUndeclaredNameLeavesTheClipEmpty)
{
    Load({Layer("image", "a")});
    EXPECT_EQ(m_Clip.GetDeclaredSize(), Vector2(100, 50));
    // A failed load does not keep the former clip: layers, declared size and name are all gone,
    // and updating or rendering the empty clip must still work.
    EXPECT_FALSE(m_Clip.Load("missing", true));
    EXPECT_TRUE(m_Clip.GetLayers().empty());
    EXPECT_EQ(m_Clip.GetDeclaredSize(), Vector2());
    EXPECT_EQ(m_Clip.GetName(), "");
    EXPECT_EQ(CClip().GetDeclaredSize(), Vector2());
    test::CRecordingRenderer renderer;
    m_Clip.Update();
    m_Clip.Render(*renderer);
    EXPECT_TRUE(renderer.TakeDraws().empty());
}

TEST_F(Clip, ACopysLayersFollowTheCopysPaths)
{
    // The path names itself as the path to follow, the smallest case of a path that refers to
    // another.
    const XmlNode path("path", {{"id", "track"}, {"closed", "0"}, {"path", "track"}},
                       {XmlNode("p", {{"a", "0 0"}}), XmlNode("p", {{"a", "1 1"}})});
    Load({path, Layer("image", "a", {{"path", "track"}, {"snap", "true"}}), Layer("image", "b")});
    const CClip copy(m_Clip);
    ASSERT_EQ(copy.GetLayers().size(), 2u);
    ASSERT_EQ(copy.GetPaths().size(), 1u);
    // The pointer must lead into the copy's own list. One that still led into the original would
    // dangle once the original is gone.
    EXPECT_EQ(copy.GetLayers()[0]->GetPath(), &copy.GetPaths()[0]);
    EXPECT_EQ(copy.GetLayers()[1]->GetPath(), nullptr);
    EXPECT_EQ(copy.GetPaths()[0].GetPath(), &copy.GetPaths()[0]) << "a path that follows a path";
    EXPECT_EQ(m_Clip.GetLayers()[0]->GetPath(), &m_Clip.GetPaths()[0]);
    EXPECT_EQ(copy.GetName(), "c");
    EXPECT_EQ(copy.GetSize(), m_Clip.GetSize());

    // Assignment has to relink the layers just as the copy constructor does.
    CClip assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetLayers()[0]->GetPath(), &assigned.GetPaths()[0]);
}

TEST_F(Clip, TheKeyTransformAndTheRenderMatrixAgreeOnlyForARectangleAtTheOrigin)
{
    for (const auto& [x, y] : {std::pair{"0", "0"}, {"30", "20"}})
    {
        SCOPED_TRACE(x);
        Load({Layer("image", "a")}, {{"absolute_transform", "true"}}, x, y);
        m_Clip.SetPosition({300, 200});
        const RectF rect = m_Clip.GetRect();
        // With the rectangle at (30, 20) the centre is (80, 45), but the point that the key
        // transform sends to the clip's position is (20, 5). At (0, 0) both are (50, 25).
        const Vector2 centre(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
        ExpectNear(Apply(m_Clip.GetRenderMatrix(), centre), {300, 200});
        // The key transform's origin is x - w/2 where the matrix moves by -x - w/2.
        ExpectNear(m_Clip.GetTransform().ApplyToPoint({rect.Width / 2 - rect.X, rect.Height / 2 - rect.Y}), {300, 200});
    }
}

TEST_F(Clip, AFlippedClipIsMirroredAboutItsCentre)
{
    Load({Layer("image", "a")}, {{"absolute_transform", "true"}});
    m_Clip.SetPosition({300, 200});
    m_Clip.SetFlipFlags(CClip::kFlipLeftRight);
    // The corner lies 50 left of the centre and 25 above it. Mirrored left to right it lands 50
    // right of (300, 200), still 25 above.
    ExpectNear(Apply(m_Clip.GetRenderMatrix(), {0, 0}), {350, 175});
    ExpectNear(m_Clip.GetTransform().ApplyToPoint({0, 0}), {350, 175});
    m_Clip.AddFlipFlags(CClip::kFlipTopBottom);
    // The second flag is added to the first, so the clip is now mirrored both ways.
    EXPECT_EQ(m_Clip.GetFlipFlags(), 3);
    ExpectNear(Apply(m_Clip.GetRenderMatrix(), {0, 0}), {350, 225});
    // Seeking places the layer again from its key, with both flips in force.
    m_Clip.Seek(0);
    // The key 40 left of the centre and 5 above it lands 40 right of it and 5 below.
    ExpectNear(GetLayer(0).GetPosition(), {340, 205});
}

TEST_F(Clip, RendersItsLayersUnderItsTransformColourAndBlending)
{
    Load({Layer("image", "a")});
    m_Clip.SetPosition({300, 200});
    m_Clip.SetSize({200, 50});
    m_Clip.SetAngle(0.5f);
    m_Clip.SetColor(Color(128, 255, 0, 255));
    m_Clip.SetAdditiveBlend(true);
    EXPECT_EQ(GetLayer(0).GetQuad(), Quad(-5, -5, 10, 10)) << "a clip without its own transform only stores the size";
    test::CRecordingRenderer renderer;
    // Half-transparent white: the colours multiply channel by channel, so the layer gets the
    // clip's red, green and blue with the renderer's alpha of 128.
    renderer->SetColor(Color(255, 255, 255, 128));
    m_Clip.Render(*renderer);
    // The leftmost step comes first: the rectangle's centre goes to the origin, then follow the
    // scale of 200 / 100 = 2 in width, the turn, and the move to the position.
    const Matrix3 expected = Matrix3::MakeTranslation(-50, -25) * Matrix3::MakeScale(2, 1) *
                             Matrix3::MakeRotation(0.5f) * Matrix3::MakeTranslation(300, 200);
    ExpectNear(Apply(GetLayer(0).GetRenderTransform(), {10, 20}), Apply(expected, {10, 20}));
    EXPECT_EQ(GetLayer(0).GetRenderColor(), Color(128, 255, 0, 128));
    EXPECT_EQ(GetLayer(0).GetRenderBlendMode(), graphics::BlendAdditive);
    EXPECT_EQ(renderer->GetTransform(), Matrix3()) << "the state is restored";
    EXPECT_EQ(renderer->GetColor(), Color(255, 255, 255, 128));

    // A clip with its own transform draws its layers where they are, clipped to its rectangle.
    Load({Layer("image", "a")}, {{"absolute_transform", "true"}});
    m_Clip.SetPosition({300, 200});
    m_Clip.Render(*renderer);
    EXPECT_EQ(GetLayer(0).GetRenderTransform(), Matrix3());
}

TEST_F(Clip, ARectangleWithoutAreaDrawsNothingAndMovesNoKey)
{
    // Declared by hand because the fixture's Load always gives a rectangle of 100 by 50.
    test::DeclareClips(
        ::nf::misc::Clip({{"w", "0"}, {"h", "50"}, {"absolute_transform", "true"}}, {Layer("image", "a")}));
    ASSERT_TRUE(m_Clip.Load("c", true));
    m_Clip.SetPosition({300, 200});
    m_Clip.Seek(0);
    EXPECT_EQ(GetLayer(0).GetPosition(), Vector2(10, 20)) << "the key's own point, not scaled by 1 / 0";
    // Emptied so that only calls made by Render could show up below.
    m_Layers.Take();
    test::CRecordingRenderer renderer;
    m_Clip.Render(*renderer);
    EXPECT_THAT(m_Layers.Take(), testing::IsEmpty());
}

TEST_F(Clip, AnAbsoluteTransformMovesTurnsAndScalesItsLayers)
{
    // "b" is turned a quarter against the clip by its keys.
    Load({Layer("image", "a"),
          Layer(
              "image", "b", {},
              {XmlNode("kp",
                       {{"t", "0"}, {"p", "10 20"}, {"c", "-1"}, {"py", "-5 -5 5 -5 5 5 -5 5"}, {"a", "1.5707964"}})})},
         {{"absolute_transform", "true"}});
    test::CRecordingLayer& layer = GetLayer(0);
    test::CRecordingLayer& turned = GetLayer(1);
    // The key's (10, 20) measured from the centre (50, 25), with the clip still at position (0,
    // 0).
    ExpectNear(layer.GetPosition(), {-40, -5});
    // From here on each setter moves the layers at once, with no Update or Seek in between.
    m_Clip.SetPosition({100, 100});
    ExpectNear(layer.GetPosition(), {60, 95});
    // A quarter turn takes the offset (-40, -5) to (5, -40), which gives (105, 60).
    m_Clip.SetAngle(std::acos(-1.0f) / 2);
    ExpectNear(layer.GetPosition(), {105, 60});
    EXPECT_NEAR(layer.GetAngle(), std::acos(-1.0f) / 2, 1e-5);
    m_Clip.SetSize({200, 100});
    // The offset (5, -40) is scaled in the clip's own turned frame, by 2 both ways.
    ExpectNear(layer.GetPosition(), {110, 20});
    ExpectNear(layer.GetQuad().GetCorner(2), {10, 10});
    EXPECT_EQ(m_Clip.GetSize(), Vector2(200, 100));
    // Twice as wide only: each quad is scaled in its layer's frame turned against the clip's, so "b" grows in
    // height; the offset (10, -80) is scaled in the clip's frame, where it lies along the width.
    m_Clip.SetSize({400, 100});
    // The offset's -80 is doubled to -160, so y is 100 - 160 = -60, while x stays at 110.
    ExpectNear(layer.GetPosition(), {110, -60});
    ExpectNear(layer.GetQuad().GetCorner(2), {20, 10});
    ExpectNear(turned.GetQuad().GetCorner(2), {10, 20});

    // With no size there is nothing to scale from: the size is only stored.
    m_Clip.SetSize({0, 100});
    const Vector2 squeezed = layer.GetPosition();
    m_Clip.SetSize({50, 50});
    ExpectNear(layer.GetPosition(), squeezed);
    EXPECT_EQ(m_Clip.GetSize(), Vector2(50, 50));
}

TEST_F(Clip, MovingAClipWithoutItsOwnTransformLeavesTheLayers)
{
    // Without "absolute_transform" the setters leave the layer at its key's own point and angle;
    // the clip's values come in when it renders.
    Load({Layer("image", "a")});
    m_Clip.SetPosition({100, 100});
    m_Clip.SetAngle(1);
    m_Clip.SetSize({10, 10});
    ExpectNear(GetLayer(0).GetPosition(), {10, 20});
    EXPECT_EQ(GetLayer(0).GetAngle(), 0);
}

} // namespace
} // namespace nf::misc
