/*
 * Loads small made-up levels and checks how scene objects are created, cloned, flagged, drawn,
 * animated and hit. A level's record becomes a prototype, a clone of the prototype becomes the
 * live object in the scene, and the tests mostly act on that live object. SceneObjects registers
 * an area type that logs the calls it gets, which shows the order in which groups reach their
 * children. ImageObjects adds textures, a hand-driven clock and a recording renderer, so drawing
 * is checked by the rectangles and vertices it produces. Polygon hits and alpha clamping are
 * tested as plain functions, without a level.
 */
#include "engine/core/TimeManager.h"
#include "engine/graphics/TextureAlphaMasks.h"
#include "quest/Level.h"
#include "tests/quest/LevelKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/graphics/TextureBindumps.h"

#include <gmock/gmock.h>

#include <numbers>

namespace qe
{
namespace
{

using nf::Point;
using nf::RectF;
using nf::Vector2;
using nf::test::QuestImage;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace qe::test;

/// An area that writes down what is asked of it, made by the ctype "probe".
class CProbeArea : public CAreaObject
{
public:
    CProbeArea(CScene* scene, std::vector<std::string>* calls) : CAreaObject(scene), m_Calls(calls) {}

    void Update() override { m_Calls->push_back("update " + std::string(GetName())); }
    // Logs before it answers, so even a miss shows that the group asked this child. The const
    // method can write because the list is reached through a pointer.
    bool HitTest(const Point& point) const override
    {
        m_Calls->push_back("hit " + std::string(GetName()));
        return CAreaObject::HitTest(point);
    }
    // Live objects are clones of prototypes. The copy takes the pointer along, so clones log into
    // the same list, which the fixture owns.
    std::unique_ptr<CSceneObject> Clone() const override { return std::make_unique<CProbeArea>(*this); }
    // Keeps the last position set, apart from the polygon's points, so that a test can read back
    // what a group passed down.
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    Vector2 GetPosition() const override { return m_Position; }
    void Draw(nf::graphics::CRenderer& /*renderer*/) override { m_Calls->push_back("draw " + std::string(GetName())); }

private:
    std::vector<std::string>* m_Calls;
    Vector2 m_Position;
};

// Works only while a SceneObjects fixture lives, since the fixture registers the creator for
// "probe". Without points the probe is still updated and drawn, but its HitTest finds nothing.
Object MakeProbe(const std::string& id, std::vector<Vector2> points = {})
{
    Object probe = MakeArea(id, std::move(points));
    probe.CType = "probe";
    return probe;
}

// Fixture for tests that need custom objects. The creators live in a registry outside the fixture,
// so each test has to leave it empty for the next.
class SceneObjects : public testing::Test
{
protected:
    SceneObjects()
    {
        CustomObjectCreators()["probe"] = [this](CScene* scene) {
            return std::make_unique<CProbeArea>(scene, &m_Calls);
        };
    }
    // Also removes creators that a test added itself, such as "picture", whose lambda refers to a
    // local of the test.
    ~SceneObjects() override { CustomObjectCreators().clear(); }

    std::vector<std::string> TakeCalls() { return std::exchange(m_Calls, {}); }

    CLevelMaker m_Maker;
    std::vector<std::string> m_Calls;
};

TEST_F(SceneObjects, EveryKindIsMadeByItsCodeAndRecordsThatMakeNoneAreSkipped)
{
    Object stranger = MakeImage("stranger", "none", {}, {});
    stranger.CType = "nobody_knows";
    Object custom = MakeImage("custom", "none", {}, {});
    custom.CType = "picture";
    int made = 0;
    CustomObjectCreators()["picture"] = [&made](CScene* scene) {
        ++made;
        return std::make_unique<CImageObject>(scene);
    };
    Object wrongKind = MakeImage("wrong_kind", "none", {}, {});
    wrongKind.CType = "probe";

    nf::test::CLogCapture log;
    // Ten records go in: the unknown kind, the stranger and the wrong kind are dropped, and seven
    // remain in record order.
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeImage("image", "none", {}, {}, 10),
        MakeOfKind(QuestImage::Unknown, "unknown"),
        MakeGroup("group", {MakeArea("child", {}), MakeOfKind(QuestImage::Clip, "child_clip")}, 11),
        MakeOfKind(QuestImage::Clip, "clip"),
        MakeArea("area", {{0, 0}, {1, 0}, {0, 1}}, 12),
        MakeOfKind(QuestImage::Video, "video"),
        stranger,
        custom,
        wrongKind,
        MakeImage("last", "none", {}, {}),
    });
    const CScene& scene = *level->GetStartScene();
    std::vector<std::pair<std::string, int>> live;
    std::vector<float> depths;
    for (const auto& object : scene.GetObjects())
    {
        live.emplace_back(object->GetName(), object->GetType());
        depths.push_back(object->GetDepth());
    }
    EXPECT_THAT(live, ElementsAre(std::pair("image", SceneObjectImage), std::pair("group", SceneObjectGroup),
                                  std::pair("clip", SceneObjectClip), std::pair("area", SceneObjectArea),
                                  std::pair("video", SceneObjectVideo), std::pair("custom", SceneObjectImage),
                                  std::pair("last", SceneObjectImage)));
    // Depth falls by 1 for each object kept. Dropped records leave no gap, so "group" gets -2
    // though its record is the third.
    EXPECT_THAT(depths, ElementsAre(-1, -2, -3, -4, -5, -6, -7));
    EXPECT_EQ(made, 1) << "the prototype is made by the creator, the live object is its clone";
    ASSERT_EQ(scene.GetPrototypes().size(), 7u);
    const auto& group = static_cast<const CGroupObject&>(*scene.GetObjects()[1]);
    ASSERT_EQ(group.GetChildCount(), 2u);
    EXPECT_EQ(group.GetChildren()[0]->GetPath(), "S/child");
    EXPECT_EQ(group.GetChildren()[1]->GetType(), SceneObjectClip);

    for (const char* skipped :
         {"'unknown' (kind 0", "'stranger' (kind 3, ctype 'nobody_knows') has a ctype that no creator knows",
          "'wrong_kind' (kind 3, ctype 'probe') has a ctype whose creator makes another kind"})
        EXPECT_EQ(log.Count(skipped), 1) << skipped;
    EXPECT_EQ(log.Count("skipped"), 3);
}

TEST_F(SceneObjects, LiveObjectsAreClonesThatChangeAlone)
{
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeImage("image", "none", {10, 20}, {30, 40}, 5),
        MakeGroup("group", {MakeImage("a", "none", {1, 1}, {2, 2})}),
    });
    const CScene& scene = *level->GetStartScene();
    CSceneObject& image = *scene.GetObjects()[0];
    const CSceneObject& prototype = *scene.GetPrototypes()[0];
    ASSERT_NE(&image, &prototype);
    image.SetFlags(ObjectHidden);
    image.SetPosition(7, 8);
    image.SetAlpha(0.5f);
    EXPECT_EQ(prototype.GetFlags(), 0);
    EXPECT_EQ(prototype.GetPosition(), Vector2(10, 20));
    EXPECT_EQ(prototype.GetAlpha(), -1);
    EXPECT_EQ(prototype.GetDepth(), 0) << "only live objects get depths";
    EXPECT_EQ(image.GetGuid(), 5u);
    EXPECT_EQ(image.GetRecordData(), prototype.GetRecordData()) << "the record is shared";

    CSceneObject& group = *scene.GetObjects()[1];
    // A group takes its position from its children and passes a new one on to them. If the live
    // group shared its child with the prototype, the prototype would now answer (50, 60).
    group.SetPosition(50, 60);
    EXPECT_EQ(scene.GetPrototypes()[1]->GetPosition(), Vector2(1, 1)) << "children are cloned too";

    // The live image stands at (7, 8) by now, so (10, 20) can only come from the prototype.
    const std::unique_ptr<CSceneObject> clone = scene.CloneObjectByName(nf::Name("image"));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetPosition(), Vector2(10, 20)) << "cloned from the prototype";
    EXPECT_EQ(scene.CloneObjectByName(nf::Name("nothing")), nullptr);
}

TEST_F(SceneObjects, FlagsSayWhatIsClickableAndVisible)
{
    const struct
    {
        // Inactive alone blocks clicks but keeps the object visible; hidden or removed ends both.
        // In 0x12340008 the high half is cut off, and the 0x0008 left over affects neither.
        uint32_t Flags;
        bool Clickable;
        bool Visible;
    } cases[] = {
        {0, true, true},
        {ObjectInactive, false, true},
        {ObjectHidden, false, false},
        {ObjectRemoved, false, false},
        {ObjectInactive | ObjectHidden, false, false},
        {0x8000, true, true},
        {0x12340008, true, true},
    };
    for (const auto& [flags, clickable, visible] : cases)
    {
        SCOPED_TRACE(flags);
        Object record = MakeImage("image", "none", {}, {});
        record.Flags = flags;
        const std::unique_ptr<CLevel> level = m_Maker.MakeScene({record});
        const CSceneObject& object = *level->GetStartScene()->GetObjects()[0];
        EXPECT_EQ(object.GetFlags(), static_cast<uint16_t>(flags)) << "the low 16 bits, others kept";
        EXPECT_EQ(object.IsClickable(), clickable);
        EXPECT_EQ(object.IsVisible(), visible);
    }

    CAreaObject object(nullptr);
    object.SetFlags(ObjectHidden | 0x100);
    // SetFlags adds bits: 0x102 | 1 gives 0x103. Clearing hidden and removed (2 and 4) then leaves
    // 0x101, and toggling inactive and removed (1 and 4) turns that into 0x104.
    object.SetFlags(ObjectInactive);
    EXPECT_EQ(object.GetFlags(), 0x103);
    object.ClearFlags(ObjectHidden | ObjectRemoved);
    EXPECT_EQ(object.GetFlags(), 0x101);
    object.ToggleFlags(ObjectInactive | ObjectRemoved);
    EXPECT_EQ(object.GetFlags(), 0x104);
    // HasFlags asks for any of the bits, not all: 0x104 has removed but not hidden, and still
    // passes.
    EXPECT_TRUE(object.HasFlags(ObjectRemoved | ObjectHidden));
    EXPECT_FALSE(object.HasFlags(ObjectHidden | ObjectInactive));
    EXPECT_EQ(object.GetName(), "");
    EXPECT_EQ(object.GetGuid(), 0u);
    EXPECT_EQ(object.GetPath(), "/");
}

TEST(SceneObjectAlpha, OverridesClampIntoTheTint)
{
    const struct
    {
        // Overrides run from 0 to 1 and are clamped, so 100 is not read as percent. The product
        // with 255 is cut, not rounded: 0.5 * 255 = 127.5 gives 127.
        float Alpha;
        int Expected;
    } cases[] = {
        {-1, 255}, {-0.5f, 0}, {0, 0}, {0.25f, 63}, {0.5f, 127}, {1, 255}, {1.5f, 255}, {100, 255}, {200, 255},
    };
    for (const auto& [alpha, expected] : cases)
    {
        SCOPED_TRACE(alpha);
        if (alpha > -1)
        {
            EXPECT_EQ(GetAlphaOverrideColor(alpha).A, expected);
        }
    }
}

/// The quest's images, on the recording device.
class ImageObjects : public SceneObjects
{
protected:
    ImageObjects()
    {
        nf::test::DeclareImage("plain", 40, 20, 0xFF808080);
        nf::test::DeclareAnimation("spark", 8, 8, {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333}, 100);
        // Row 0 ends up solid, solid, clear, clear, and row 1 clear, nearly clear, clear, clear.
        // Pixel (1, 1) has alpha 1 of 255, to show that any alpha above 0 counts as a hit.
        nf::test::ImageBuffer holes(4, 2, 0xFFFFFFFF);
        holes.At(2, 0) = 0;
        holes.At(3, 0) = 0;
        holes.At(2, 1) = 0;
        holes.At(3, 1) = 0;
        holes.At(1, 1) = 0x01FFFFFF;
        holes.At(0, 1) = 0;
        m_Holes = holes;
        nf::test::DeclareImage("holes", holes);
        nf::test::BuildTextures();
    }

    // The level is stored because it owns the object returned. Growing the vector moves the
    // pointers and not the levels, so earlier references hold. The record must be one that yields
    // an image, since the first object is cast without a check.
    CImageObject& MakeImageObject(Object record)
    {
        m_Levels.push_back(m_Maker.MakeScene({std::move(record)}));
        return static_cast<CImageObject&>(*m_Levels.back()->GetStartScene()->GetObjects()[0]);
    }

    /// Every vertex drawn, without the device's shift.
    nf::graphics::VertexList DrawVertices(CSceneObject& object)
    {
        m_Renderer.TakeDraws();
        object.Render(*m_Renderer);
        return m_Renderer.TakeVertices();
    }

    nf::test::CManualClock m_Clock;
    nf::test::CRecordingRenderer m_Renderer;
    nf::test::ImageBuffer m_Holes;
    std::vector<std::unique_ptr<CLevel>> m_Levels;
};

TEST_F(ImageObjects, DrawCentredAndRotateOnlyFromHalfADegree)
{
    // The position is the centre: 100 - 40/2 = 80 and 50 - 20/2 = 40. Half a degree is about
    // 0.0087 radians, so 0.005 and -0.008 still draw the plain rectangle.
    CImageObject& image = MakeImageObject(MakeImage("i", "plain", {100, 50}, {40, 20}));
    image.Render(*m_Renderer);
    image.SetAngle(0.005f);
    image.Render(*m_Renderer);
    image.SetAngle(-0.008f);
    image.Render(*m_Renderer);
    image.SetSize(80, 10);
    image.SetAngle(0);
    image.Render(*m_Renderer);
    EXPECT_THAT(m_Renderer.TakeRects(), ElementsAre(RectF(80, 40, 40, 20), RectF(80, 40, 40, 20), RectF(80, 40, 40, 20),
                                                    RectF(60, 45, 80, 10)));

    image.SetSize(40, 20);
    image.SetAngle(std::numbers::pi_v<float> / 2);
    // Taken before the render, so it has to be empty: changing size and angle draws nothing. The
    // next take then holds the turned image alone.
    const std::vector<RectF> rotated = m_Renderer.TakeRects();
    image.Render(*m_Renderer);
    const std::vector<RectF> quarter = m_Renderer.TakeRects();
    ASSERT_EQ(quarter.size(), 1u);
    // A quarter turn about (100, 50) swaps the sides to 20 by 40, so the corner is at 100 - 10 =
    // 90 and 50 - 20 = 30.
    EXPECT_NEAR(quarter[0].X, 90, 1e-3);
    EXPECT_NEAR(quarter[0].Y, 30, 1e-3);
    EXPECT_NEAR(quarter[0].Width, 20, 1e-3);
    EXPECT_NEAR(quarter[0].Height, 40, 1e-3);
    EXPECT_THAT(rotated, IsEmpty());
    EXPECT_EQ(m_Renderer->GetTransform(), nf::Matrix3()) << "the transform is popped";
}

TEST_F(ImageObjects, FlipsMirrorTheImageInPlace)
{
    const struct
    {
        bool FlipH;
        bool FlipV;
        Vector2 TopLeftUV;
    } cases[] = {
        {false, false, {0, 0}},
        {true, false, {1, 0}},
        {false, true, {0, 1}},
        {true, true, {1, 1}},
    };
    for (const auto& [flipH, flipV, topLeft] : cases)
    {
        SCOPED_TRACE(testing::Message() << flipH << flipV);
        Object record = MakeImage("i", "plain", {100, 50}, {40, 20});
        record.FlipH = flipH;
        record.FlipV = flipV;
        CImageObject& image = MakeImageObject(record);
        EXPECT_EQ(image.GetFlip(), (flipH ? 1 : 0) | (flipV ? 2 : 0));
        const nf::graphics::VertexList vertices = DrawVertices(image);
        ASSERT_EQ(vertices.size(), 6u);
        for (const auto& vertex : vertices)
        {
            if (std::abs(vertex.X - 80) < 1e-3 && std::abs(vertex.Y - 40) < 1e-3)
            {
                EXPECT_EQ(Vector2(vertex.U, vertex.V), topLeft);
            }
            // The vertices stay within 80..120 by 40..60, so a flip changes which part of the
            // texture a corner shows and does not move the image.
            EXPECT_GE(vertex.X, 80 - 1e-3);
            EXPECT_LE(vertex.X, 120 + 1e-3);
            EXPECT_GE(vertex.Y, 40 - 1e-3);
            EXPECT_LE(vertex.Y, 60 + 1e-3);
        }
    }
}

TEST_F(ImageObjects, AnimateOnTheLevelClock)
{
    m_Clock.AdvanceFrame(0);
    CImageObject& image = MakeImageObject(MakeImage("i", "spark", {4, 4}, {8, 8}));
    // The frames lie side by side in the texture, so U at the first vertex tells the frame. At 250
    // ms, with 100 for each of 4 frames, it is frame 2 and U is 2 / 4 = 0.5.
    const auto frameU = [&] { return DrawVertices(image).at(0).U; };
    EXPECT_EQ(frameU(), 0);

    m_Clock.AdvanceFrame(250);
    image.Update();
    EXPECT_EQ(image.GetAnimationTime(), 250);
    EXPECT_EQ(image.GetCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(frameU(), 0.5f);

    m_Levels.back()->SetPaused(true);
    EXPECT_TRUE(m_Levels.back()->IsPaused());
    // These 100 ms are not made up after the pause, as the 300 below shows.
    m_Clock.AdvanceFrame(100);
    image.Update();
    EXPECT_EQ(image.GetAnimationTime(), 250) << "the level's clock stands still";
    m_Levels.back()->SetPaused(false);

    // At half speed 101 ms add 50.5, cut to 50, and 250 + 50 = 300. The duration goes the other
    // way: 4 * 100 / 0.5 = 800.
    image.SetAnimationSpeed(0.5f);
    m_Clock.AdvanceFrame(101);
    image.Update();
    EXPECT_EQ(image.GetAnimationTime(), 300) << "50.5 truncated";
    EXPECT_EQ(image.GetAnimationDuration(), 800);
    image.SetAnimationPaused(true);
    m_Clock.AdvanceFrame(100);
    image.Update();
    EXPECT_EQ(image.GetAnimationTime(), 300);
    image.ResetAnimation();
    EXPECT_EQ(image.GetCurrentFrame(), 0);
    image.SetAnimationFrame(3);
    EXPECT_EQ(image.GetCurrentFrame(), 3);

    CImageObject& still = MakeImageObject(MakeImage("i", "plain", {4, 4}, {8, 8}));
    m_Clock.AdvanceFrame(100);
    still.Update();
    EXPECT_EQ(still.GetAnimationTime(), 0) << "a still image does not count time";
}

TEST_F(ImageObjects, WithoutATextureNothingIsDrawnOrHit)
{
    CImageObject& image = MakeImageObject(MakeImage("i", "undeclared", {10, 10}, {20, 20}));
    EXPECT_EQ(image.GetTexture(), nullptr);
    EXPECT_THAT(DrawVertices(image), IsEmpty());
    EXPECT_FALSE(image.HitTest({10, 10}));
    EXPECT_EQ(image.GetAnimationDuration(), 0);
}

TEST_F(ImageObjects, RenderAppliesTheAlphaOverride)
{
    CImageObject& image = MakeImageObject(MakeImage("i", "plain", {100, 50}, {40, 20}));
    const struct
    {
        float Alpha;
        uint32_t Diffuse;
    } cases[] = {{-1, 0xFFFFFFFF}, {0.5f, 0x7FFFFFFF}, {1, 0xFFFFFFFF}, {100, 0xFFFFFFFF}, {200, 0xFFFFFFFF}};
    for (const auto& [alpha, diffuse] : cases)
    {
        SCOPED_TRACE(alpha);
        image.SetAlpha(alpha);
        const nf::graphics::VertexList vertices = DrawVertices(image);
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices[0].Diffuse, diffuse);
        EXPECT_EQ(m_Renderer->GetColor(), nf::Color()) << "the colour is popped";
    }
    image.SetAlpha(0);
    EXPECT_THAT(DrawVertices(image), IsEmpty()) << "fully transparent";

    image.SetAlpha(0.5f);
    image.SetColor(nf::Color(128, 255, 0, 0));
    // The renderer's own tint is set before the object draws. Alphas of 128, 127 and 128 out of
    // 255 multiply to just under 32, which is cut to 31, or 0x1F.
    m_Renderer->SetColor(nf::Color(0x80FFFFFF));
    const nf::graphics::VertexList tinted = DrawVertices(image);
    ASSERT_FALSE(tinted.empty());
    EXPECT_EQ(tinted[0].Diffuse >> 24, 0x1Fu) << "the object's, the override's and the renderer's alpha multiply";
    EXPECT_EQ(tinted[0].Diffuse & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ImageObjects, HitTestsTurnAndScaleThePointIntoTheImage)
{
    CImageObject& image = MakeImageObject(MakeImage("i", "plain", {100, 100}, {40, 20}));
    const struct
    {
        float Angle;
        Vector2 Size;
        // At 40 by 20 the image covers x 80..119 and y 90..109: the left and top edges belong to
        // it, the right and bottom ones do not. After a quarter turn it is 20 wide and 40 high, so
        // (100, 118) is in and (115, 100) is out.
        Point At;
        bool Hit;
    } cases[] = {
        {0, {40, 20}, {80, 90}, true},
        {0, {40, 20}, {119, 109}, true},
        {0, {40, 20}, {120, 100}, false},
        {0, {40, 20}, {100, 110}, false},
        {0, {40, 20}, {79, 100}, false},
        {0.005f, {40, 20}, {119, 109}, true},
        {std::numbers::pi_v<float> / 2, {40, 20}, {100, 118}, true},
        {std::numbers::pi_v<float> / 2, {40, 20}, {115, 100}, false},
        {0, {80, 40}, {61, 81}, true},
        {0, {80, 40}, {139, 119}, true},
        {0, {80, 40}, {140, 100}, false},
        {0, {0, 0}, {100, 100}, false},
        {0, {40.5f, 20.9f}, {80, 90}, true},
    };
    for (const auto& [angle, size, at, hit] : cases)
    {
        SCOPED_TRACE(testing::Message() << angle << " " << size.X << "x" << size.Y << " at " << at.X << "," << at.Y);
        image.SetAngle(angle);
        image.SetSize(size.X, size.Y);
        EXPECT_EQ(image.HitTest(at), hit);
    }
}

TEST_F(ImageObjects, MasksAndPixelsAnswerAlike)
{
    // The image covers scene pixels (10..13, 20..21), one to one, and twice as large at (100, 100).
    CImageObject& image = MakeImageObject(MakeImage("i", "holes", {12, 21}, {4, 2}));
    CImageObject& doubled = MakeImageObject(MakeImage("i", "holes", {104, 102}, {8, 4}));
    std::vector<bool> expected;
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
            expected.push_back((m_Holes.At(x, y) >> 24) != 0);
    }
    const auto answers = [&](const CImageObject& object, Point origin, int scale) {
        std::vector<bool> hits;
        for (int y = 0; y < 2; ++y)
        {
            for (int x = 0; x < 4; ++x)
            {
                const bool hit = object.HitTest(origin + Point(x * scale, y * scale));
                if (scale > 1)
                {
                    EXPECT_EQ(object.HitTest(origin + Point(x * scale + 1, y * scale + 1)), hit);
                }
                hits.push_back(hit);
            }
        }
        return hits;
    };
    // Written out as well, so that a mistake in the pixels cannot change both sides of the
    // comparisons alike.
    EXPECT_THAT(expected, ElementsAre(true, true, false, false, false, true, false, false));
    EXPECT_EQ(answers(image, {10, 20}, 1), expected) << "by the pixels";
    EXPECT_EQ(answers(doubled, {100, 100}, 2), expected) << "by the pixels, at twice the size";

    auto& masks = nf::graphics::CTextureAlphaMasks::Instance();
    const std::vector<uint8_t> file = nf::test::MakeAlphaMasksBindump({nf::test::MakeAlphaMask("holes", m_Holes)});
    // The masks point into `file`, which therefore has to live for as long as they are loaded.
    ASSERT_TRUE(masks.LoadFromMemory(file)); // kept in place
    EXPECT_EQ(answers(image, {10, 20}, 1), expected) << "by the masks";
    EXPECT_EQ(answers(doubled, {100, 100}, 2), expected) << "by the masks, at twice the size";

    // Masks that differ from the pixels show which of the two answers.
    const std::vector<uint8_t> opaque =
        nf::test::MakeAlphaMasksBindump({nf::test::MakeAlphaMask("holes", nf::test::ImageBuffer(4, 2, 0xFFFFFFFF))});
    ASSERT_TRUE(masks.LoadFromMemory(opaque));
    // Pixel (2, 0) is clear in the texture but solid in this mask, so a hit means that the mask
    // decides.
    EXPECT_TRUE(image.HitTest({12, 20}));
    // The masks belong to a shared instance and point into `opaque`, so they are released before
    // it goes out of scope.
    masks.Release();
}

TEST(AreaPolygons, CountCrossingsOnBothSides)
{
    // The answers follow from the edges that a horizontal line through the point crosses on either
    // side. For the square at y 20 these are at x 10 and 30: one on each side of (20, 20), but two
    // to the left of (40, 20).
    const std::vector<Vector2> square = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const std::vector<Vector2> diamond = {{20, 0}, {40, 20}, {20, 40}, {0, 20}};
    const std::vector<Vector2> peak = {{0, 0}, {20, 20}, {40, 0}};
    const std::vector<Vector2> slant = {{0, 0}, {20, 40}, {40, 0}};
    const std::vector<Vector2> notch = {{0, 0}, {40, 0}, {40, 40}, {20, 20}, {0, 40}};
    const struct
    {
        const char* Case;
        const std::vector<Vector2>& Points;
        // A vertex on the line counts by how its edges run. The diamond's corners at y 20 are
        // passed through and count once; the peak's tip at (20, 20) is only touched and must not
        // make the count odd.
        Point At;
        // Points on the left, right and slanted edges count as inside, those on an edge along the
        // line do not. In the notch, y 30 is crossed at x 0, 10, 30 and 40: two on each side of
        // (20, 30), so that point is outside.
        bool Inside;
    } cases[] = {
        {"inside", square, {20, 20}, true},
        {"outside to the right", square, {40, 20}, false},
        {"outside to the left", square, {5, 20}, false},
        {"above", square, {20, 5}, false},
        {"on the right edge: the crossing is at P.x", square, {30, 20}, true},
        {"on the left edge", square, {10, 20}, true},
        {"on a slanted edge", slant, {10, 20}, true},
        {"on the top edge, which lies along the scan line", square, {20, 10}, false},
        {"on the bottom edge", square, {20, 30}, false},
        {"vertices crossed once each", diamond, {20, 20}, true},
        {"beside vertices crossed", diamond, {50, 20}, false},
        {"a vertex touched from below", peak, {10, 20}, false},
        {"the touched vertex itself", peak, {20, 20}, false},
        {"below the touched vertex", peak, {20, 10}, true},
        {"in a concave notch", notch, {20, 30}, false},
        {"beside the notch", notch, {10, 30}, true},
        {"the notch's vertex", notch, {30, 20}, true},
    };
    for (const auto& [name, points, at, inside] : cases)
        EXPECT_EQ(IsInsidePolygon(points, at), inside) << name;

    EXPECT_FALSE(IsInsidePolygon(std::vector<Vector2>{{0, 0}, {40, 40}}, {20, 20})) << "under 3 points";
    EXPECT_FALSE(IsInsidePolygon({}, {0, 0}));
    EXPECT_FALSE(IsInsidePolygon(std::vector<Vector2>{{0, 0}, {40, 0}, {80, 0}}, {20, 0})) << "all along the line";
}

TEST_F(SceneObjects, AreasReadTheirPointsFromTheRecord)
{
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeArea("door", {{10, 10}, {30, 10}, {30, 50}, {10, 50}}),
        MakeArea("none", {}),
    });
    const CSceneObject& door = *level->GetStartScene()->GetObjects()[0];
    EXPECT_TRUE(door.HitTest({20, 20}));
    EXPECT_FALSE(door.HitTest({31, 20}));
    // Position and size come from the bounds of the points: x 10..30 and y 10..50 give the centre
    // (20, 30) and a size of 20 by 40.
    EXPECT_EQ(door.GetPosition(), Vector2(20, 30));
    EXPECT_EQ(door.GetSize(), Vector2(20, 40));
    EXPECT_EQ(static_cast<const CAreaObject&>(door).GetBounds(), RectF(10, 10, 20, 40));
    const std::unique_ptr<CSceneObject> clone = door.Clone();
    EXPECT_TRUE(clone->HitTest({20, 20}));

    const CSceneObject& none = *level->GetStartScene()->GetObjects()[1];
    EXPECT_FALSE(none.HitTest({0, 0}));
    EXPECT_EQ(none.GetPosition(), Vector2());
    EXPECT_EQ(none.GetSize(), Vector2());
}

TEST_F(SceneObjects, GroupsUpdateFirstToLastDrawLastToFirstAndHitOnlyByClickableChildren)
{
    // Each probe with points has its own stretch of x, so a point picks out one child; "back" has
    // none and cannot be hit.
    Object hidden = MakeProbe("hidden", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    hidden.Flags = ObjectHidden;
    Object inactive = MakeProbe("inactive", {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    inactive.Flags = ObjectInactive;
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({
        MakeGroup("group",
                  {MakeProbe("front", {{40, 0}, {50, 0}, {50, 10}, {40, 10}}), hidden, inactive, MakeProbe("back")}),
    });
    CGroupObject& group = static_cast<CGroupObject&>(*level->GetStartScene()->GetObjects()[0]);
    group.Update();
    EXPECT_THAT(TakeCalls(), ElementsAre("update front", "update hidden", "update inactive", "update back"));

    nf::test::CRecordingRenderer renderer;
    // Children are drawn in reverse, so the first one ends up on top, and hit tests ask it first.
    group.Render(*renderer);
    EXPECT_THAT(TakeCalls(), ElementsAre("draw back", "draw inactive", "draw front"));

    EXPECT_FALSE(group.HitTest({25, 5})) << "the inactive child is not asked";
    EXPECT_FALSE(group.HitTest({5, 5})) << "nor the hidden one";
    // Two misses make two full rounds in child order. The hit below stops at "front", so "back" is
    // not asked.
    EXPECT_THAT(TakeCalls(), ElementsAre("hit front", "hit back", "hit front", "hit back"));
    EXPECT_TRUE(group.HitTest({45, 5}));
    EXPECT_THAT(TakeCalls(), ElementsAre("hit front"));

    group.SetPosition(100, 200);
    for (const auto& child : group.GetChildren())
        EXPECT_EQ(child->GetPosition(), Vector2(100, 200)) << child->GetName();
    EXPECT_EQ(group.GetPosition(), Vector2(100, 200));
    EXPECT_EQ(group.FindChild(nf::Name("inactive")), group.GetChildren()[2].get());
    EXPECT_EQ(group.FindChild(nf::Name("nothing")), nullptr);
    EXPECT_EQ(group.FindClickableChild(), group.GetChildren()[0].get());
}

TEST_F(SceneObjects, EmptyGroupsHaveNoPositionSizeOrAngle)
{
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({MakeGroup("group", {})});
    CSceneObject& group = *level->GetStartScene()->GetObjects()[0];
    // There is no child to take these values and the group keeps none itself, so the getters
    // answer zero.
    group.SetPosition(5, 6);
    group.SetSize(7, 8);
    group.SetAngle(1);
    EXPECT_EQ(group.GetPosition(), Vector2());
    EXPECT_EQ(group.GetSize(), Vector2());
    EXPECT_EQ(group.GetAngle(), 0);
    EXPECT_FALSE(group.HitTest({0, 0}));
    nf::test::CRecordingRenderer renderer;
    group.Render(*renderer);
    EXPECT_THAT(renderer.TakeDraws(), IsEmpty());
}

TEST_F(SceneObjects, GroupsNestOnlyAsDeepAsTheImageAllows)
{
    Object nested = MakeArea("leaf", {});
    // Built from the inside out: the leaf's group gets the highest number and "g1" ends up
    // outermost.
    for (int depth = kMaxGroupDepth + 1; depth >= 1; --depth)
        nested = MakeGroup("g" + std::to_string(depth), {nested});
    nf::test::CLogCapture log;
    const std::unique_ptr<CLevel> level = m_Maker.MakeScene({nested});
    const CSceneObject* object = level->GetStartScene()->GetObjects()[0].get();
    int depth = 0;
    while (object && object->GetType() == SceneObjectGroup)
    {
        ++depth;
        const auto& children = static_cast<const CGroupObject*>(object)->GetChildren();
        // The last group kept is empty, since its only child was dropped, and the walk ends on
        // null.
        object = children.empty() ? nullptr : children[0].get();
    }
    EXPECT_EQ(depth, kMaxGroupDepth);
    // The text ties the test to a limit of 64: "g65" is the first group past it, so another limit
    // needs another name here.
    EXPECT_TRUE(log.Contains("'g65' (kind 1, ctype '') is a group nested too deep; skipped"));
}

} // namespace
} // namespace qe
