/*
 * Checks how image layers and nested clip views load, change and draw, first through recorded
 * vertices and calls and at the end through pixels. Small builders make XML nodes, DeclareClips or
 * files make them known, and CClip::Load turns them into layers. Textures are built before the
 * clips that use them are loaded. A manual clock supplies the time that Update passes on, and
 * Render sends the result to a recording or an offscreen renderer. For nested clips, CViewLayers
 * replaces the layer creator, so that the calls reaching the inner layers land in one ordered
 * list.
 */
#include "engine/anim/Clip.h"
#include "engine/anim/ClipViewObject.h"
#include "engine/anim/ImageObject.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/TextureHandle.h"

#include "engine/anim/ClipDeclarations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipImage.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/anim/RecordingLayer.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>

namespace nf::misc
{
namespace
{

using test::XmlNode;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Corners run top left, top right, bottom right, bottom left. As a Quad this is (-10, -10, 20,
// 20), which the tests compare against.
constexpr const char* kSquare = "-10 -10 10 -10 10 10 -10 10";

/// A layer with one key at 0 holding the pose.
XmlNode Layer(const char* kind, const char* id, Attributes resource, const char* position = "50 25",
              const char* quad = kSquare, Attributes more = {}, Attributes key = {})
{
    // The caller's key attributes are appended after these four and the layer's extras after the
    // resource. Nothing is merged, so a name passed again stands in the list twice.
    Attributes keyAttributes = {{"t", "0"}, {"p", position}, {"c", "-1"}, {"py", quad}};
    keyAttributes.insert(keyAttributes.end(), key.begin(), key.end());
    Attributes attributes = {{"id", id}, {"vis", "true"}};
    attributes.insert(attributes.end(), resource.begin(), resource.end());
    attributes.insert(attributes.end(), more.begin(), more.end());
    return XmlNode(kind, std::move(attributes), {XmlNode("kp", std::move(keyAttributes))});
}

XmlNode Image(const char* id, const char* image, Attributes more = {}, Attributes key = {})
{
    // The position is the centre of the default 100 by 50 clip from ClipOf.
    return Layer("image", id, {{"i_id", image}}, "50 25", kSquare, std::move(more), std::move(key));
}

XmlNode ClipOf(const char* id, std::vector<XmlNode> layers, const char* w = "100", const char* h = "50")
{
    // The id must stay the first attribute: ImageLayer::Load takes the name of the clip to load
    // from Attributes[0].
    return XmlNode("Clip", {{"id", id}, {"x", "0"}, {"y", "0"}, {"w", w}, {"h", h}}, std::move(layers));
}

class ImageLayer : public testing::Test
{
protected:
    ImageLayer()
    {
        test::DeclareImage("still", 40, 20, 0xFF3366CC);
        // Three frames of 100 ms each, so 100 ms shows the second frame and 220 ms the third.
        test::DeclareAnimation("spark", 16, 16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 100);
        test::BuildTextures();
    }

    /// Declares the clips and loads the first.
    void Load(std::initializer_list<XmlNode> clips)
    {
        test::DeclareClips(clips);
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(m_Clip.Load(clips.begin()->Attributes[0].second, true));
        // With the default size of 100 by 50 this puts the clip's rectangle at (0, 0) to (100,
        // 50), so layer positions and drawn positions agree.
        m_Clip.SetPosition({50, 25}); // the clip's rectangle is where its layers are
        m_Renderer.TakeDraws();
    }

    anim::CImageObject& GetImage(size_t index)
    {
        // A wrong index or a layer of another kind throws here, which fails the test instead of
        // reading a wrong object.
        return dynamic_cast<anim::CImageObject&>(*m_Clip.GetLayers().at(index));
    }

    graphics::VertexList Draw()
    {
        m_Clip.Render(*m_Renderer);
        return m_Renderer.TakeVertices();
    }

    /// The layer alone, outside the clip's transform and region.
    graphics::VertexList DrawLayer(size_t index)
    {
        m_Clip.GetLayers().at(index)->Render(*m_Renderer);
        return m_Renderer.TakeVertices();
    }

    /// The left edge of the texture rectangle drawn by the first layer.
    float DrawnLeftU()
    {
        const graphics::VertexList vertices = DrawLayer(0);
        EXPECT_FALSE(vertices.empty());
        // Starts at 1, the far end of the texture range, so that each vertex can only lower it.
        // Without vertices the result stays 1 beside the failed check.
        float left = 1;
        for (const auto& vertex : vertices)
            left = std::min(left, vertex.U);
        return left;
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
    CClip m_Clip;
};

// Positions may differ by up to 0.01, which absorbs float rounding, while texture coordinates must
// match exactly. Lists of different length are never the same.
bool SamePositions(const graphics::VertexList& a, const graphics::VertexList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::abs(a[i].X - b[i].X) > 0.01f || std::abs(a[i].Y - b[i].Y) > 0.01f || a[i].U != b[i].U ||
            a[i].V != b[i].V)
            return false;
    }
    return true;
}

TEST_F(ImageLayer, TakesItsImageAndTypeFromTheRecord)
{
    Load({ClipOf("c", {Image("a", "still"), Image("b", "nothing")})});
    anim::CImageObject& image = GetImage(0);
    EXPECT_STREQ(image.GetTypeName(), "image");
    EXPECT_EQ(image.GetResourceName(), "still");
    EXPECT_EQ(image.GetQuad(), Quad(-10, -10, 20, 20)) << "the record's quad";
    // Half of the 40 by 20 image on each side of the position gives the corner (-20, -10).
    image.ResetQuad();
    EXPECT_EQ(image.GetQuad(), Quad(-20, -10, 40, 20)) << "the image's own size";

    // An undeclared image draws nothing and keeps its quad.
    anim::CImageObject& missing = GetImage(1);
    EXPECT_EQ(missing.GetTexture(), nullptr);
    EXPECT_EQ(missing.GetResourceName(), "");
    // There is no texture to take a size from, so the quad from the record has to survive the
    // reset.
    missing.ResetQuad();
    EXPECT_EQ(missing.GetQuad(), Quad(-10, -10, 20, 20));
    // The first layer is drawn as well, to show that the empty result of the second comes from its
    // missing image and not from the clip.
    EXPECT_FALSE(DrawLayer(0).empty());
    EXPECT_TRUE(DrawLayer(1).empty());

    // A layer made straight from a resource name has no record, so it starts with the image's own
    // size.
    const anim::CImageObject made("still");
    EXPECT_EQ(made.GetQuad(), Quad(-20, -10, 40, 20));
    const std::unique_ptr<anim::CClipObject> clone = image.Clone();
    EXPECT_EQ(dynamic_cast<anim::CImageObject&>(*clone).GetTexture(), image.GetTexture()) << "shared";
}

TEST_F(ImageLayer, IgnoresMovesUnderATenthAndTurnsUnderAThousandth)
{
    Load({ClipOf("c", {Image("a", "still")})});
    anim::CImageObject& image = GetImage(0);
    image.SetPosition({10, 10});
    // The reference for each case below: every case starts from this pose and is compared with it
    // after one change.
    const graphics::VertexList before = DrawLayer(0);

    struct Case
    {
        const char* What;
        std::function<void(anim::CImageObject&)> Change;
        bool Drawn;
    };
    const Case cases[] = {
        {"position by 0.05",
         [](auto& layer) {
             layer.SetPosition({10.05f, 10.05f});
         },
         false},
        {"one quad corner by 0.05",
         [](auto& layer) {
             Quad quad = layer.GetQuad();
             quad.Corners[2] += Vector2(0.05f, -0.05f);
             layer.SetQuad(quad);
         },
         false},
        {"angle by 0.0009", [](auto& layer) { layer.SetAngle(0.0009f); }, false},
        {"position by 0.1",
         [](auto& layer) {
             layer.SetPosition({10.1f, 10.1f});
         },
         true},
        {"position by 0.1 on one axis",
         [](auto& layer) {
             layer.SetPosition({10, 10.1f});
         },
         true},
        {"one quad corner by 0.1",
         [](auto& layer) {
             Quad quad = layer.GetQuad();
             // One coordinate of one corner is enough, so the threshold holds for each axis and
             // not for the distance of the whole quad.
             quad.Corners[1] += Vector2(0, 0.1f);
             layer.SetQuad(quad);
         },
         true},
        {"angle by 0.0011", [](auto& layer) { layer.SetAngle(0.0011f); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        image.SetPosition({10, 10});
        image.SetQuad(Quad(-10, -10, 20, 20));
        image.SetAngle(0);
        // Taking back a move of 0.05 is itself a move under a tenth and could be ignored, so the
        // layer goes 10 away first and returns by a move that counts.
        image.SetPosition({0, 0}); // leaves the rounding of earlier cases behind
        image.SetPosition({10, 10});
        // Proves that the reset worked. Otherwise a leftover of the previous case could pass for
        // the effect of this one.
        EXPECT_TRUE(SamePositions(DrawLayer(0), before));
        c.Change(image);
        // A corner lies 10 from the centre on each axis, so a turn of 0.0011 shifts it by about
        // 0.011, just over the 0.01 that SamePositions forgives.
        EXPECT_EQ(!SamePositions(DrawLayer(0), before), c.Drawn);
    }
}

TEST_F(ImageLayer, FlipsMirrorTheVertexQuad)
{
    Load({ClipOf("c", {Image("a", "still", {}, {{"fl", "3"}}), Image("b", "still", {}, {{"a", "3.14159265"}}),
                       Image("c", "still", {}, {{"fl", "1"}})})});
    // The flips and the half turn are written on the keys at 0, so the clip is put on that time
    // before drawing.
    m_Clip.Seek(0);
    // The vertices are not needed; the layer is drawn so that its vertex quad is current when it
    // is read below.
    DrawLayer(2);
    const graphics::VertexList flipped = DrawLayer(0);
    const graphics::VertexList turned = DrawLayer(1);
    ASSERT_FALSE(flipped.empty());
    EXPECT_EQ(GetImage(0).GetFlip(), 3);
    // Both flips together exchange corner 0 with 2 and corner 1 with 3. A turn by pi puts the
    // corners in the same places with the same texture coordinates.
    EXPECT_TRUE(SamePositions(flipped, turned)) << "mirrored both ways is half a turn";

    const Quad world = GetImage(2).GetGeometry().GetWorldQuad();
    const Quad& mirrored = GetImage(2).GetVertexQuad();
    // Flip 1 exchanges left and right, so the corners 0 1 2 3 become 1 0 3 2.
    EXPECT_EQ(mirrored, Quad(world.Corners[1], world.Corners[0], world.Corners[3], world.Corners[2]));
    // Flip 2 exchanges top and bottom, giving 3 2 1 0. The layer is drawn again before the quad is
    // read, as above.
    GetImage(2).SetFlip(2);
    DrawLayer(2);
    EXPECT_EQ(GetImage(2).GetVertexQuad(),
              Quad(world.Corners[3], world.Corners[2], world.Corners[1], world.Corners[0]));
}

TEST_F(ImageLayer, AnimatesOnTheFrameDeltaWhateverTheLayersState)
{
    Load({ClipOf("c", {Image("a", "spark")})});
    anim::CImageObject& image = GetImage(0);
    const graphics::CTextureHandle& spark = *image.GetTexture();
    ASSERT_TRUE(spark.IsAnimated());
    // The left edge of a frame's texture rectangle stands for the frame, to be compared with what
    // DrawnLeftU finds in the vertices.
    const auto frameU = [&](int frame) { return spark.GetFrameUV(frame).Left; };

    EXPECT_EQ(DrawnLeftU(), frameU(0));
    m_Clock.AdvanceFrame(100);
    m_Clip.Update();
    EXPECT_EQ(image.GetAnimationTime(), 100);
    EXPECT_EQ(DrawnLeftU(), frameU(1));
    // 100 and 120 add up to 220 ms, which falls into the third frame, from 200 to 300.
    m_Clock.AdvanceFrame(120);
    m_Clip.Update();
    EXPECT_EQ(DrawnLeftU(), frameU(2));

    image.Play();
    EXPECT_EQ(image.GetAnimationTime(), 0) << "every Play restarts it";
    EXPECT_EQ(DrawnLeftU(), frameU(0));

    m_Clip.Pause();
    EXPECT_EQ(image.GetState(), anim::CClipObject::Paused);
    // Play set the time back to 0, so 150 ms lead to the second frame although the layer is
    // paused.
    m_Clock.AdvanceFrame(150);
    m_Clip.Update();
    EXPECT_EQ(image.GetAnimationTime(), 150) << "the layer's pause does not hold it";
    EXPECT_EQ(DrawnLeftU(), frameU(1));

    // Pauses the time system as a whole, so the 100 ms that follow do not reach the animation. The
    // manager is a singleton, and the pause has to be lifted again before the test ends or later
    // tests would inherit it.
    core::CTimeManager::Instance().Pause(true);
    m_Clock.AdvanceFrame(100);
    m_Clip.Update();
    EXPECT_EQ(image.GetAnimationTime(), 150) << "the time system's pause does";
    core::CTimeManager::Instance().Pause(false);
}

TEST_F(ImageLayer, DrawsUnderTheClipsColourAndRegionAndKeepsAdditiveToItself)
{
    // The first layer is larger than the clip's rectangle, the second draws normally after an additive one.
    Load({ClipOf("c", {Layer("image", "big", {{"i_id", "still"}}, "50 25", "-100 -100 100 -100 100 100 -100 100"),
                       Image("add", "still", {{"add_b", "true"}, {"c", "-8355712"}}), Image("plain", "still")})});
    m_Clip.SetPosition({300, 200});
    // Alpha comes first, then red, green and blue. This opaque red multiplied with the layer's
    // white gives 0xFFFF0000.
    m_Clip.SetColor(Color(255, 255, 0, 0));
    m_Clip.Render(*m_Renderer);
    const std::vector<test::RecordedDraw> draws = m_Renderer.TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    // The big layer reaches 100 to each side of (300, 200), so uncut it would span 200 to 400 in x
    // and 100 to 300 in y. The limits are the clip's rectangle, 250 to 350 and 175 to 225, moved
    // by the device's half pixel with 0.1 of slack.
    for (const auto& vertex : draws[0].Vertices)
    {
        // The clip's rectangle (0, 0, 100, 50) is centred at (300, 200); the device shifts vertices by -0.5.
        EXPECT_GE(vertex.X, 249.4f);
        EXPECT_LE(vertex.X, 349.6f);
        EXPECT_GE(vertex.Y, 174.4f);
        EXPECT_LE(vertex.Y, 224.6f);
        EXPECT_EQ(vertex.Diffuse, 0xFFFF0000u) << "the layer's white times the clip's red";
    }
    EXPECT_EQ(draws[1].DestinationBlend, platform::BlendFactor::One) << "additive";
    // The first layer was drawn before the additive one, so equal factors show that the additive
    // blend did not leak into the layer after it.
    EXPECT_EQ(draws[2].SourceBlend, draws[0].SourceBlend) << "the next layer blends as before";
    EXPECT_EQ(draws[2].DestinationBlend, draws[0].DestinationBlend);
    EXPECT_NE(draws[2].DestinationBlend, platform::BlendFactor::One);
}

/// Makes real clip views and records every other kind; the image layers note the clip view's state when paused.
class CViewLayers
{
public:
    CViewLayers()
    {
        // The previous creator is kept and put back by the destructor, since the creator is shared
        // by all clips. The lambda holds this, so it must not be called after the object is gone.
        m_Previous = SetClipLayerCreator([this](uint32_t kind) -> std::unique_ptr<anim::CClipObject> {
            if (kind == ClipLayerClipView)
                return std::make_unique<CClipViewObject>();
            // A kind outside this range gets no layer. Clip views are picked out before the check
            // because they have to be real for nesting to happen.
            if (kind < ClipLayerImage || kind > ClipLayerText)
                return nullptr;
            return std::make_unique<CWatchingLayer>(kind, m_Calls, *this);
        });
    }
    ~CViewLayers() { SetClipLayerCreator(std::move(m_Previous)); }

    // Hands over the calls so far and leaves an empty list, so each Take covers only the steps
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(*m_Calls, {}); }
    // Set by a test after loading. While it is null, Pause writes no note about the view.
    const anim::CClipObject* Watched = nullptr;

private:
    class CWatchingLayer : public test::CRecordingLayer
    {
    public:
        // The base class is initialised first and gets a copy of the pointer, and only then is the
        // pointer moved into the member. Both therefore write to the same list, and notes and
        // calls keep their order.
        CWatchingLayer(uint32_t kind, std::shared_ptr<std::vector<std::string>> calls, CViewLayers& owner)
            : CRecordingLayer(kind, calls), m_Calls(std::move(calls)), m_Owner(owner)
        {
        }
        // The note is written before the layer's own Pause is recorded, so the list shows which
        // state the outer view had when the call arrived.
        void Pause() override
        {
            if (m_Owner.Watched)
                m_Calls->push_back(m_Owner.Watched->GetState() == Paused ? "view paused" : "view not paused");
            CRecordingLayer::Pause();
        }

    private:
        std::shared_ptr<std::vector<std::string>> m_Calls;
        // A plain reference to an object that lives as long as the test's body, while the
        // fixture's clip and its layers live longer. It is read only in Pause, so layers must not
        // be paused after the owner is gone.
        CViewLayers& m_Owner;
    };

    // Shared because the layers in the fixture's clip outlive this object and keep the list alive.
    std::shared_ptr<std::vector<std::string>> m_Calls = std::make_shared<std::vector<std::string>>();
    ClipLayerCreator m_Previous;
};

class ClipViewLayer : public testing::Test
{
protected:
    CClipViewObject& GetView(CClip& clip, size_t index = 0)
    {
        return dynamic_cast<CClipViewObject&>(*clip.GetLayers().at(index));
    }

    test::CManualClock m_Clock;
    test::CLogCapture m_Log;
    CClip m_Clip;
};

XmlNode View(const char* id, const char* clip, const char* quad = "-50 -25 50 -25 50 25 -50 25", Attributes more = {})
{
    // The default quad is 100 by 50, unlike the declared size of the clips shown, so that a test
    // can tell which of the two sizes was used.
    return Layer("clip", id, {{"clip_id", clip}}, "50 25", quad, std::move(more));
}

TEST_F(ClipViewLayer, ShowsTheClipAtTheRecordsSize)
{
    CViewLayers layers;
    test::DeclareClips({ClipOf("outer", {View("v", "inner")}, "400", "300"),
                        ClipOf("inner", {Image("a", "x"), Image("b", "y")}, "200", "100")});
    ASSERT_TRUE(m_Clip.Load("outer", true));
    CClipViewObject& view = GetView(m_Clip);
    EXPECT_STREQ(view.GetTypeName(), "clip");
    EXPECT_EQ(view.GetResourceName(), "inner");
    EXPECT_EQ(view.GetClip().GetName(), "inner");
    EXPECT_EQ(view.GetClip().GetLayers().size(), 2u);
    EXPECT_EQ(view.GetClip().GetSize(), Vector2(100, 50)) << "|BR - TL| of the record's quad";
    EXPECT_EQ(view.GetQuad(), Quad(-50, -25, 100, 50));
    EXPECT_EQ(view.GetPosition(), Vector2(50, 25));

    // A quad given the other way round has the same size.
    view.SetQuad(Quad(Vector2(30, 10), Vector2(-30, 10), Vector2(-30, -10), Vector2(30, -10)));
    // Bottom right minus top left is (-60, -20) here, and the size takes the absolute values.
    EXPECT_EQ(view.GetClip().GetSize(), Vector2(60, 20));
    // The inner clip is declared as 200 by 100, so half of it on each side gives the corner (-100,
    // -50).
    view.ResetQuad();
    EXPECT_EQ(view.GetQuad(), Quad(-100, -50, 200, 100)) << "the declared size";

    view.SetFlip(3);
    // Taking bit 1 out of 3 leaves 2, and the embedded clip has to follow both calls.
    view.RemoveFlip(1);
    EXPECT_EQ(view.GetClip().GetFlipFlags(), 2);
    view.SetColor(Color(10, 20, 30, 40));
    EXPECT_EQ(view.GetClip().GetColor(), Color(10, 20, 30, 40));
    view.SetAngle(0.5f);
    EXPECT_EQ(view.GetClip().GetAngle(), 0.5f);
    view.SetAdditiveBlend(true);
    EXPECT_TRUE(view.GetClip().IsAdditiveBlend());

    // Unlike an image layer's clone, which shares the texture, this copy must have separate
    // layers, or playing one view would move the other.
    const std::unique_ptr<anim::CClipObject> clone = view.Clone();
    const CClip& copied = dynamic_cast<CClipViewObject&>(*clone).GetClip();
    EXPECT_EQ(copied.GetLayers().size(), 2u);
    EXPECT_NE(copied.GetLayers()[0], view.GetClip().GetLayers()[0]) << "a clip of its own";
}

TEST_F(ClipViewLayer, PassesEveryOperationOnAfterItsOwn)
{
    CViewLayers layers;
    test::DeclareClips({ClipOf("outer", {View("v", "inner", "-50 -25 50 -25 50 25 -50 25", {{"vis", "true"}})}),
                        ClipOf("inner", {Image("a", "x"), Image("b", "y")})});
    ASSERT_TRUE(m_Clip.Load("outer", true));
    CClipViewObject& view = GetView(m_Clip);
    // Set after loading, because the view does not exist earlier. The Take that follows drops the
    // calls of the load.
    layers.Watched = &view;
    layers.Take();

    // Pause, Play, Stop, Seek and SetTime reach the layers from last to first, so b comes before
    // a. StopSounds, SetMuted, RefreshTexture, Update and Render go from first to last.
    m_Clip.Pause();
    EXPECT_THAT(layers.Take(), testing::ElementsAre("view paused", "b Pause", "view paused", "a Pause"))
        << "the view's own pause, with its sounds, comes before the embedded layers'";
    // These five run without a Take in between, so the list below also proves that the operations
    // do not overlap.
    m_Clip.Play();
    m_Clip.Stop();
    m_Clip.Seek(30);
    m_Clip.SetTime(40);
    m_Clip.SetMuted(true);
    // The view's own Stop stops its sounds, which reach the embedded layers before the embedded Stop does.
    EXPECT_THAT(layers.Take(), testing::ElementsAre("b Play", "a Play", "a StopSounds", "b StopSounds", "b Stop",
                                                    "b StopSounds", "a Stop", "a StopSounds", "b Seek", "a Seek",
                                                    "b SetTime", "a SetTime", "a SetMuted true", "b SetMuted true"));
    EXPECT_EQ(view.GetClip().GetLayers()[0]->GetTime(), 40);
    m_Clip.RefreshTextures();
    EXPECT_THAT(layers.Take(), testing::ElementsAre("a RefreshTexture", "b RefreshTexture"));

    test::CRecordingRenderer renderer;
    m_Clip.Update();
    m_Clip.Render(*renderer);
    EXPECT_THAT(layers.Take(), testing::ElementsAre("a Update", "b Update", "a Render", "b Render"));
}

TEST_F(ClipViewLayer, AnUndeclaredClipLeavesTheViewEmpty)
{
    CViewLayers layers;
    test::DeclareClips({ClipOf("outer", {View("v", "nowhere")})});
    // The outer clip still loads. The view keeps the name it was given, but the clip inside has no
    // layers and no size.
    ASSERT_TRUE(m_Clip.Load("outer", true));
    CClipViewObject& view = GetView(m_Clip);
    EXPECT_EQ(view.GetResourceName(), "nowhere");
    EXPECT_TRUE(view.GetClip().GetLayers().empty());
    EXPECT_EQ(view.GetClip().GetDeclaredSize(), Vector2(0, 0));
}

TEST_F(ClipViewLayer, AClipThatShowsItselfLoadsOnceAndLogs)
{
    CViewLayers layers;
    test::DeclareClips({ClipOf("self", {View("v", "self"), Image("a", "x")}), ClipOf("ping", {View("v", "pong")}),
                        ClipOf("pong", {View("v", "ping"), Image("b", "x")})});

    ASSERT_TRUE(m_Clip.Load("self", true));
    // While self is loading, its view asks for self again. That inner load is refused with one log
    // line, which leaves the view empty and ends the recursion.
    EXPECT_TRUE(GetView(m_Clip).GetClip().GetLayers().empty());
    EXPECT_EQ(m_Log.Count("'self'"), 1);
    EXPECT_EQ(m_Clip.GetLayers().size(), 2u) << "the clip's other layers load";

    // Cleared so that the line count below covers only this load.
    m_Log.Clear();
    ASSERT_TRUE(m_Clip.Load("ping", true));
    const CClip& pong = GetView(m_Clip).GetClip();
    EXPECT_EQ(pong.GetName(), "pong");
    ASSERT_EQ(pong.GetLayers().size(), 2u);
    // The chain is ping, pong, ping: the third step is refused, so pong keeps its two layers and
    // only the view inside it is empty.
    EXPECT_TRUE(dynamic_cast<const CClipViewObject&>(*pong.GetLayers()[0]).GetClip().GetLayers().empty());
    EXPECT_EQ(m_Log.Count("'ping'"), 1);
    EXPECT_EQ(m_Log.GetLines().size(), 1u);

    // Once loaded, the same clip may be shown again elsewhere.
    CClip other;
    // The refusal applies only while a clip is being loaded, so starting from pong now reaches
    // ping.
    EXPECT_TRUE(other.Load("pong", true));
    EXPECT_EQ(GetView(other).GetClip().GetName(), "ping");
}

TEST_F(ClipViewLayer, AClipFiledUnderAnotherNameStillCannotShowItself)
{
    CViewLayers layers;
    // A damaged image files the declaration "bll" as "all"; the guard knows it all the same.
    test::ClipLayerSpec view;
    view.Kind = ClipLayerClipView;
    view.Name = "v";
    view.Resource = test::MakeNamedResource("all");
    view.Keys = {test::MakeKey(0)};
    std::vector<uint8_t> image = test::WriteClipImage({{"all", 0, RectF(0, 0, 10, 10), {view}}});
    // The position of the declaration is read from the image itself, and the name's first letter
    // is changed at that place.
    const uint32_t declaration = LoadLE<uint32_t>(image.data() + 8 + 96);
    // Stops the test if the letter is not where it is expected, before another byte gets
    // overwritten.
    ASSERT_EQ(image[declaration + 4 + 8], 'a');
    image[declaration + 4 + 8] = 'b';
    ASSERT_TRUE(CClipDeclarations::Instance().LoadImage(std::move(image)));
    // The clip is found under the filed name all, which the view asks for too, while its
    // declaration now says bll. A guard that compared only the declared name would miss the loop.
    ASSERT_TRUE(m_Clip.Load("all", true));
    EXPECT_TRUE(GetView(m_Clip).GetClip().GetLayers().empty());
    EXPECT_EQ(m_Log.Count("'all'"), 1);
}

} // namespace
} // namespace nf::misc

namespace nf::misc
{
namespace
{

/// A key at t with a position, a quad of w x h about it, an angle and a colour; more attributes after them.
XmlNode Key(int t, const char* position, float w, float h, float angle = 0, const char* color = "-1",
            Attributes more = {})
{
    // Four corners at half the size on each side, clockwise from the top left: 48 by 48 gives -24
    // -24, 24 -24, 24 24 and -24 24.
    const std::string quad = std::to_string(-w / 2) + " " + std::to_string(-h / 2) + " " + std::to_string(w / 2) + " " +
                             std::to_string(-h / 2) + " " + std::to_string(w / 2) + " " + std::to_string(h / 2) + " " +
                             std::to_string(-w / 2) + " " + std::to_string(h / 2);
    Attributes attributes = {{"t", std::to_string(t)},     {"p", position}, {"py", quad},
                             {"a", std::to_string(angle)}, {"c", color},    {"itpl", "true"}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return XmlNode("kp", std::move(attributes));
}

XmlNode Layer(const char* kind, const char* id, Attributes attributes, std::vector<XmlNode> children)
{
    // Id and visibility go in front of the caller's attributes. The list of nodes as fourth
    // argument tells this overload from the Layer further up, which makes a single key itself.
    attributes.insert(attributes.begin(), {{"id", id}, {"vis", "true"}});
    return XmlNode(kind, std::move(attributes), std::move(children));
}

TEST(ClipPicture, ShowsStillAnimatedNestedMirroredAndAdditiveLayers)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(600, 400);
    test::DeclareFrames("crate", 48, 48, {0xFFC08040});
    // Each frame lasts 250 ms, so 700 ms fall into the third one, which is blue.
    test::DeclareAnimation("spark", 32, 32, {0xFFFF0000, 0xFF00C000, 0xFF0000FF}, 250);
    // White with the left 30 of its 60 columns painted red, so that a left-right flip is visible
    // in the picture.
    imagelib::ImageBuffer flag(60, 40, 0xFFFFFFFF);
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 30; ++x)
            flag.At(x, y) = 0xFFE02020;
    test::DeclareImage("flag", flag);
    test::DeclareImage("glow", 80, 80, 0xFF404040);
    test::BuildTextures();

    // The points are fractions of the path's quad. The first, (0.5, 0), is the middle of the top
    // edge: 300 + 0 and 200 - 120, which is the (300, 80) of the crate's keys.
    const XmlNode track("path",
                        {{"id", "track"},
                         {"vis", "true"},
                         {"closed", "1"},
                         {"p", "300 200"},
                         {"py", "-200 -120 200 -120 200 120 -200 120"}},
                        {XmlNode("p", {{"a", "0.5 0"}, {"p1", "0.78 0"}, {"p2", "0.22 0"}}),
                         XmlNode("p", {{"a", "1 0.5"}, {"p1", "1 0.78"}, {"p2", "1 0.22"}}),
                         XmlNode("p", {{"a", "0.5 1"}, {"p1", "0.22 1"}, {"p2", "0.78 1"}}),
                         XmlNode("p", {{"a", "0 0.5"}, {"p1", "0 0.22"}, {"p2", "0 0.78"}})});
    // A clip with a path must be the root of its file, so each clip has a file of its own.
    test::WriteFile(
        "clips/scene.xml",
        test::MakeXmlDocument(XmlNode(
            "Clip", {{"id", "scene"}, {"x", "0"}, {"y", "0"}, {"w", "600"}, {"h", "400"}},
            {track,
             Layer("image", "crate", {{"i_id", "crate"}, {"path", "track"}, {"snap", "true"}, {"at", "1"}},
                   {Key(0, "300 80", 48, 48, 0, "-1", {{"k", "0"}}),
                    Key(2000, "300 80", 48, 48, 0, "-1", {{"k", "0.45"}})}),
             Layer("image", "spark", {{"i_id", "spark"}}, {Key(0, "300 200", 64, 64)}),
             Layer("clip", "view", {{"clip_id", "inner"}},
                   {Key(0, "470 110", 160, 120, 0.3f, "-8323200"), Key(2000, "470 110", 160, 120, 1.3f, "-8323200")}),
             Layer("image", "mirrored", {{"i_id", "flag"}}, {Key(0, "120 330", 60, 40, 0, "-1", {{"fl", "1"}})}),
             Layer("image", "glow", {{"i_id", "glow"}, {"add_b", "true"}}, {Key(0, "330 200", 80, 80)})})));
    test::WriteFile(
        "clips/inner.xml",
        test::MakeXmlDocument(XmlNode("Clip", {{"id", "inner"}, {"x", "0"}, {"y", "0"}, {"w", "100"}, {"h", "100"}},
                                      {Layer("image", "a", {{"i_id", "crate"}}, {Key(0, "30 30", 40, 40)}),
                                       Layer("image", "b", {{"i_id", "flag"}}, {Key(0, "65 70", 60, 40)})})));
    // Reads the clip files written above, so both must exist by now: scene shows inner through its
    // view layer.
    ASSERT_TRUE(CClipDeclarations::Instance().Load());
    CClip clip;
    ASSERT_TRUE(clip.Load("scene", true));
    // The centre of the 600 by 400 clip lies on the centre of the picture, so layer positions can
    // be read as pixels in the checks below.
    clip.SetPosition({300, 200});
    // The clip has six children, but the path is not counted as a layer.
    ASSERT_EQ(clip.GetLayers().size(), 5u);

    // Draws one frame on black. The path is drawn last, on top of the layers, and the pixels are
    // read before NextFrame goes on.
    const auto draw = [&](const char* name) {
        renderer->Clear(Color(0xFF000000));
        clip.Update();
        clip.Render(*renderer);
        clip.FindPath("track")->Render(*renderer);
        test::Frame frame = renderer.ReadFrame();
        frame.Keep(name);
        renderer.NextFrame();
        return frame;
    };

    // The spark covers x 268 to 332 and the glow 290 to 370. So 280 shows the spark alone, 310
    // both, where red stays at its maximum and 0x40 is added to green and blue, and 350 the glow
    // alone.
    const test::Frame first = draw("clip-layers-0ms");
    EXPECT_TRUE(test::IsNearColor(first.At(280, 190), 0xFFFF0000, 4)) << "the spark's first frame";
    EXPECT_TRUE(test::IsNearColor(first.At(310, 190), 0xFFFF4040, 4)) << "the glow adds to it";
    EXPECT_TRUE(test::IsNearColor(first.At(350, 190), 0xFF404040, 4)) << "and to the black beside it";
    EXPECT_TRUE(test::IsNearColor(first.At(100, 330), 0xFFFFFFFF, 4)) << "the mirrored flag's white half is left";
    EXPECT_TRUE(test::IsNearColor(first.At(140, 330), 0xFFE02020, 4));
    EXPECT_TRUE(test::IsNearColor(first.At(290, 70), 0xFFC08040, 4)) << "the crate at the top of the track";

    clock.AdvanceFrame(700);
    const test::Frame later = draw("clip-layers-700ms");
    EXPECT_TRUE(test::IsNearColor(later.At(280, 190), 0xFF0000FF, 4)) << "the spark's third frame";
    EXPECT_FALSE(test::IsNearColor(later.At(290, 70), 0xFFC08040, 4)) << "the crate moved on along the track";
    // The angle goes from 0.3 to 1.3 in 2000 ms, so 700 ms add 0.35.
    EXPECT_NEAR(clip.FindLayer("view")->GetAngle(), 0.3f + 0.35f, 0.01f) << "the nested clip turns";
}

} // namespace
} // namespace nf::misc
