/*
 * Checks paths of cubic segments: their length and the points at fractions of it, the nearest
 * place to a world position, and how copies, edits and geometry changes keep points and segments
 * in step. The free tests build paths in a square of 100 units, so that expected places can be
 * worked out by hand. The fixture loads a path layer from XML and holds its hit test and drawing
 * against PointAt.
 */
#include "engine/anim/BezierPath.h"

#include "engine/anim/Clip.h"
#include "tests/support/ManualClock.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::misc
{
namespace
{

using test::XmlNode;

/// Unit coordinates are a hundredth of world units: (u, v) lies at (100 u, 100 v).
LayerGeometry MakeSquare()
{
    // The shape is relative to the position: corners from -50 to 50 around (50, 50) span 0 to 100
    // on both axes.
    return {{50, 50}, Quad(-50, -50, 100, 100), 0};
}

/// A point whose segments leave and arrive straight along the chords.
BezierPoint Straight(Vector2 anchor)
{
    // The order is the control towards the next point, the control towards the previous one, then
    // the anchor. A segment uses the first control of its start and the second of its end.
    return {anchor, anchor, anchor};
}

BezierPath MakePath(std::initializer_list<BezierPoint> points, bool closed)
{
    BezierPath path;
    path.SetGeometry(MakeSquare());
    // Closing comes before the points are added, because closing a path that has points refits its
    // geometry to the curve, and the unit coordinates would no longer be hundredths.
    path.SetClosed(closed);
    for (const BezierPoint& point : points)
        path.AddPoint(point);
    return path;
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance) << "x";
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << "y";
}

TEST(BezierPath, ASegmentWithControlsOnItsChordIsWalkedEvenly)
{
    // Control points at a third and two thirds make the parameter proportional to the length.
    const BezierPath path = MakePath({{{1.0f / 3, 0.5f}, {}, {0, 0.5f}}, {{}, {2.0f / 3, 0.5f}, {1, 0.5f}}}, false);
    ASSERT_EQ(path.GetSegmentCount(), 1u);
    EXPECT_NEAR(path.GetLength(), 100, 0.01);
    for (const float fraction : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f})
        ExpectNear(path.PointAt(fraction), {100 * fraction, 50}, 0.05f);
    // Fractions outside 0 to 1 are clamped to the ends rather than carried on along the line.
    ExpectNear(path.PointAt(1.2f), path.PointAt(1));
    ExpectNear(path.PointAt(-0.3f), path.PointAt(0));
}

TEST(BezierPath, AClosedPathHasASegmentBackToItsStart)
{
    const std::initializer_list<BezierPoint> points = {Straight({0, 0}), Straight({1, 0}), Straight({1, 1})};
    EXPECT_EQ(MakePath(points, false).GetSegmentCount(), 2u);
    const BezierPath closed = MakePath(points, true);
    ASSERT_EQ(closed.GetSegmentCount(), 3u);
    // The closing segment runs from the last point back to the first; it adds the diagonal of
    // 141.4 to the two sides of 100.
    EXPECT_EQ(closed.GetSegment(2).A, 2u);
    EXPECT_EQ(closed.GetSegment(2).B, 0u);
    EXPECT_NEAR(closed.GetLength(), 200 + 100 * std::sqrt(2.0f), 0.5);
}

TEST(BezierPath, RefusesAnchorsOutsideTheUnitSquare)
{
    // The second and third points are refused. The last is taken: its anchor (1, 1) lies on the
    // edge, which still counts as inside, and its controls may lie anywhere.
    const BezierPath path = MakePath(
        {Straight({0, 0}), Straight({1.01f, 0.5f}), Straight({0.5f, -0.1f}), {{2, 2}, {-1, -1}, {1, 1}}}, false);
    EXPECT_EQ(path.GetPointCount(), 2u);
}

TEST(BezierPath, WithoutASegmentThereIsNoPointAndNoNearestPlace)
{
    // Even a closed path needs two points for a segment. PointAt then answers with (-1, -1), and
    // NearestFraction returns 0 and leaves the caller's offset as it was.
    const BezierPath path = MakePath({Straight({0.5f, 0.5f})}, true);
    EXPECT_EQ(path.PointAt(0.5f), Vector2(-1, -1));
    Vector2 offset(7, 7);
    EXPECT_EQ(path.NearestFraction({10, 10}, offset), 0);
    EXPECT_EQ(offset, Vector2(7, 7));
}

TEST(BezierPath, APathOfNoLengthGivesTheStart)
{
    // Two points in one place do form a segment, but one of length 0, so a fraction cannot be had
    // by dividing by the length.
    const BezierPath path = MakePath({Straight({0.5f, 0.5f}), Straight({0.5f, 0.5f})}, false);
    ASSERT_EQ(path.GetLength(), 0);
    Vector2 offset;
    EXPECT_EQ(path.NearestFraction({10, 10}, offset), 0);
    // The offset leads from the given position to the path: (50, 50) less (10, 10).
    ExpectNear(offset, {40, 40});
    ExpectNear(path.PointAt(0.7f), {50, 50});
}

TEST(BezierPath, FindsTheNearestPlaceOnTheCurve)
{
    const BezierPath path = MakePath({Straight({0, 0}), Straight({1, 0}), Straight({1, 1})}, false);
    Vector2 offset;
    // The nearest place is (30, 0), 30 units along a path of 200, hence 0.15. The second position
    // meets the other side at (100, 70), after 170 units, hence 0.85.
    EXPECT_NEAR(path.NearestFraction({30, -10}, offset), 0.15f, 0.01);
    ExpectNear(offset, {0, 10}, 0.1f);
    EXPECT_NEAR(path.NearestFraction({120, 70}, offset), 0.85f, 0.01);
    ExpectNear(offset, {-20, 0}, 0.1f);
}

TEST(BezierPath, ACurveThatLeavesItsQuadIsSampledWhereItRuns)
{
    // Controls above the quad bow the curve up to v = -0.625 at its middle, (50, -62.5) in the world.
    const BezierPath path = MakePath({{{0.25f, -1}, {0, 0.5f}, {0, 0.5f}}, {{1, 0.5f}, {0.75f, -1}, {1, 0.5f}}}, false);
    ASSERT_EQ(path.GetSegmentCount(), 1u);
    // Sample 7 is the one at parameter 0.5, where the curve is (start + 3 * control + 3 * control
    // + end) / 8: for v, (0.5 - 3 - 3 + 0.5) / 8 = -0.625.
    ExpectNear(path.GetSegment(0).Samples[7], {0.5f, -0.625f});
    Vector2 offset;
    EXPECT_NEAR(path.NearestFraction({50, -62.5f}, offset), 0.5f, 0.01);
    EXPECT_LT(offset.Length(), 0.5f) << "the nearest place is on the curve, not on the quad's edge";
}

TEST(BezierPath, ACopysSegmentsReferToItsOwnPoints)
{
    const BezierPath original = MakePath({Straight({0, 0}), Straight({1, 0}), Straight({1, 1})}, true);
    const BezierPath copy(original);
    BezierPath assigned;
    assigned = original;
    // The cast gives both pointers one type, without which the list's type cannot be deduced.
    for (const BezierPath* path : {&copy, static_cast<const BezierPath*>(&assigned)})
    {
        ASSERT_EQ(path->GetSegmentCount(), 3u);
        for (size_t i = 0; i < path->GetSegmentCount(); ++i)
        {
            // GetPointIndex goes by address. Had a copy kept references into the original, the
            // first check would give -1 and the second the index.
            EXPECT_EQ(path->GetPointIndex(&path->GetSegmentStart(i)), static_cast<int>(i));
            EXPECT_EQ(original.GetPointIndex(&path->GetSegmentStart(i)), -1);
        }
        EXPECT_EQ(path->GetLength(), original.GetLength());
        ExpectNear(path->PointAt(0.4f), original.PointAt(0.4f));
    }
}

TEST(BezierPath, ClosingNormalisesTheGeometryToTheCurvesBox)
{
    BezierPath path = MakePath({Straight({0.2f, 0.4f}), Straight({0.6f, 0.4f}), Straight({0.6f, 0.8f})}, false);
    const Vector2 before = path.PointAt(0.3f);
    path.SetClosed(true);
    // In the world the points are (20, 40), (60, 40) and (60, 80). Their box is 40 units wide and
    // high with its centre at (40, 60), so the corner is at -20 and the last point becomes (1, 1).
    ExpectNear(path.GetGeometry().Position, {40, 60});
    ExpectNear(path.GetGeometry().Shape.GetCorner(0), {-20, -20});
    ExpectNear(path.GetPoint(2).Anchor, {1, 1});
    ExpectNear(path.ToWorld(path.GetPoint(0).Anchor), {20, 40});
    // Opening the path again removes the closing segment, so the fraction 0.3 means the same place
    // as before although the unit coordinates have changed.
    path.SetClosed(false);
    ExpectNear(path.PointAt(0.3f), before);
}

TEST(BezierPath, AMovedGeometryMovesTheCurveWithoutMeasuringItAgain)
{
    BezierPath path = MakePath({Straight({0, 0.5f}), Straight({1, 0.5f})}, false);
    LayerGeometry geometry = path.GetGeometry();
    geometry.Position = {150, 50};
    geometry.Shape = Quad(-100, -50, 200, 100);
    path.SetGeometry(geometry);
    // The quad is now 200 wide and the line runs from x = 50 to 250, yet the length stays as
    // measured when the points were added. Fractions still hold, as the curve is only mapped anew.
    EXPECT_NEAR(path.GetLength(), 100, 0.01);
    ExpectNear(path.PointAt(0.5f), {150, 50}, 0.05f);
}

TEST(BezierPath, InsertingAPointKeepsTheCurve)
{
    BezierPath path = MakePath({{{0.5f, 0}, {}, {0, 0}}, {{}, {1, 0.5f}, {1, 1}}}, false);
    const Vector2 middle = path.PointAt(0.5f);
    path.InsertPointAt(0.5f);
    ASSERT_EQ(path.GetPointCount(), 3u);
    ASSERT_EQ(path.GetSegmentCount(), 2u);
    Vector2 offset;
    // The offset tells how far the split curve has moved away from its former middle.
    path.NearestFraction(middle, offset);
    EXPECT_LT(offset.Length(), 1.5f);
    // The new point took index 1 and moved the old end from 1 to 2.
    EXPECT_EQ(path.FindNearestAnchor({100, 100}), 2);
    path.RemovePoint(1);
    EXPECT_EQ(path.GetSegmentCount(), 1u);
    path.RemoveAllPoints();
    EXPECT_EQ(path.GetLength(), 0);
}

/// A path layer of the clip "c", from (100, 300) to (500, 300) with a bend.
class PathLayer : public testing::Test
{
protected:
    PathLayer()
    {
        // The quad maps u to x = 100 + 400 u and v to y = 200 + 200 v. The controls thus lie at
        // (200, 100) and (400, 500), one above and one below the chord, and the curve is an S
        // through (300, 300).
        test::DeclareClips(XmlNode("Clip", {{"id", "c"}, {"w", "600"}, {"h", "600"}},
                                   {XmlNode("path",
                                            {{"id", "bend"},
                                             {"vis", "true"},
                                             {"closed", "0"},
                                             {"p", "300 300"},
                                             {"py", "-200 -100 200 -100 200 100 -200 100"}},
                                            {XmlNode("p", {{"a", "0 0.5"}, {"p1", "0.25 -0.5"}}),
                                             XmlNode("p", {{"a", "1 0.5"}, {"p2", "0.75 1.5"}})})}));
        // An ASSERT cannot be used in a constructor, as it returns from the function.
        EXPECT_TRUE(m_Clip.Load("c", true));
    }

    CPathObject& GetPath() { return *m_Clip.FindPath("bend"); }

    // Declared before the clip, so it exists before the clip is built and until after it is
    // destroyed.
    test::CManualClock m_Clock;
    CClip m_Clip;
};

TEST_F(PathLayer, IsHitWithinThreeUnitsOfItsCurve)
{
    const Vector2 start = GetPath().PointAt(0);
    ExpectNear(start, {100, 300});
    EXPECT_STREQ(GetPath().GetTypeName(), "path");
    // The curve leaves the start to the right, so for a position to its left the start itself is
    // the nearest place and the distance is exactly the shift.
    EXPECT_TRUE(GetPath().HitTest(start + Vector2(-2.9f, 0)));
    EXPECT_FALSE(GetPath().HitTest(start + Vector2(-3.1f, 0)));
    // Across the curve at its turning point, where it is straightest.
    const Vector2 middle = GetPath().PointAt(0.5f);
    const Vector2 along = GetPath().PointAt(0.51f) - GetPath().PointAt(0.49f);
    // The direction along the curve, turned by a right angle and brought to length 1, so that the
    // factors below are distances in units.
    const Vector2 across = Vector2(-along.Y, along.X) / along.Length();
    EXPECT_TRUE(GetPath().HitTest(middle + across * 2.9f));
    EXPECT_FALSE(GetPath().HitTest(middle + across * 3.1f));
    EXPECT_FALSE(GetPath().HitTest(middle - across * 3.1f));
    EXPECT_TRUE(m_Clip.GetLayers().empty()) << "paths are not drawn layers";
}

TEST_F(PathLayer, DrawsItselfAsLinesAndAnchorSquares)
{
    test::CRecordingRenderer renderer;
    GetPath().Render(*renderer);
    const std::vector<test::RecordedDraw> draws = renderer.TakeDraws();
    ASSERT_FALSE(draws.empty());
    size_t vertices = 0;
    for (const test::RecordedDraw& draw : draws)
    {
        // Summed over the draws, so that it does not matter how the lines are split into batches.
        vertices += draw.Vertices.size();
        for (const platform::RenderVertex& vertex : draw.Vertices)
            EXPECT_EQ(vertex.Diffuse, 0xFFFFFF00u);
    }
    // 16 lines of two vertices, and two outlines of four edges.
    EXPECT_EQ(vertices, 16 * 2 + 2 * 4 * 2);
}

TEST_F(PathLayer, LooksLikeItsCurve)
{
    // The target has the clip's size, so world coordinates serve as pixel coordinates.
    test::COffscreenRenderer renderer(600, 600);
    renderer->Clear(Color(0xFF000000));
    GetPath().Render(*renderer);
    const test::Frame frame = renderer.ReadFrame();
    frame.Keep("path-layer-debug-draw");
    for (const float fraction : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
    {
        const Vector2 on = GetPath().PointAt(fraction);
        // One yellow pixel among the nine around the point is enough, which allows for the
        // rounding of a thin line.
        bool yellow = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                yellow = yellow || test::IsNearColor(frame.At(on.X + dx, on.Y + dy), 0xFFFFFF00, 8);
        EXPECT_TRUE(yellow) << fraction;
    }
    ExpectNear(GetPath().PointAt(0.5f), {300, 300}, 0.5f);
    EXPECT_EQ(frame.At(300, 250), 0xFF000000u) << "the curve swings through the middle, not above it";
}

} // namespace
} // namespace nf::misc
