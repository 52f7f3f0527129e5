/*
 * Checks the colour, rectangle, matrix, quad and line arithmetic against values worked out by
 * hand, with most weight on the edges: overflow, touching borders, nearly parallel lines and
 * shapes without area. Exact results are compared with EXPECT_EQ, and those that pass through
 * rounding with IsNear. Points are row vectors, so in a matrix product the left factor acts first.
 */
#include "engine/core/Geometry.h"

#include "tests/support/Printers.h"

#include <numbers>

namespace nf
{
namespace
{

using test::IsNear;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

TEST(Color, PacksScalesAndModulates)
{
    EXPECT_EQ(Color(0x80FF0000), Color(128, 255, 0, 0));
    EXPECT_EQ(Color(128, 255, 2, 1).ToArgb(), 0x80FF0201);
    EXPECT_EQ(Color(200, 100, 50) * 1.5f, Color(255, 150, 75));
    EXPECT_EQ(Color(200, 100, 50) * 1e9f, Color());
    // Three arguments leave alpha at 255. Each channel is multiplied as a fraction of 255: 128 *
    // 128 / 255 gives 64.
    EXPECT_EQ(Color(255, 128, 0) * Color(0x80808080), Color(128, 128, 64, 0));
    // Blue is -9 + 3 = -6, which counts as 0; clamping the operands before the addition would give
    // 3.
    EXPECT_EQ(Color(200, 1, -9) + Color(200, 2, 3), Color(255, 3, 0));
    EXPECT_TRUE(Color(300, 255, 255, 255).IsOpaqueWhite());
}

TEST(Geometry, ConversionsTruncateTowardZeroAndSaturate)
{
    EXPECT_EQ(Rect(RectF(1.9, -1.9, 3.5, 3.5)), Rect(1, -1, 3, 3));
    EXPECT_EQ(Rect::FromPoints({5.5, 1}, {2, 4.5}), Rect(2, 1, 3, 3));
    EXPECT_EQ(Point(7, -7) / 2, Point(3, -3));
    EXPECT_EQ(Point(Vector2(1e20, -1e20)), Point(INT32_MAX, INT32_MIN));
    EXPECT_EQ(Truncate(NAN), 0);
    // The upper bound comes before the lower one.
    EXPECT_EQ(Clamp(5u, 10u, 0u), 5u);
    EXPECT_EQ(Clamp(11.0f, 10.0f, 0.0f), 10.0f);
}

TEST(Geometry, RectanglesExcludeTheirFarEdges)
{
    const Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.Contains(0, 0));
    EXPECT_FALSE(rect.Contains(10, 0));
    EXPECT_FALSE(RectF(rect).Contains(0, 10));
    // The right edge, 5 + INT32_MAX, does not fit in 32 bits and must not wrap to a negative
    // number. Vertically, -5 to 3 is cut to 0 to 3.
    EXPECT_EQ(rect.Intersect({5, -5, INT32_MAX, 8}), Rect(5, 0, 5, 3));
    // Rectangles that touch give an empty one at the shared edge, while those with a gap between
    // them give the default Rect.
    EXPECT_EQ(rect.Intersect({10, 0, 5, 5}), Rect(10, 0, 0, 5));
    EXPECT_EQ(rect.Intersect({11, 0, 5, 5}), Rect());
    EXPECT_EQ(Margins(1, 2, 3, 4).ShrinkRect(RectF(rect)), RectF(1, 2, 6, 4));
}

TEST(Geometry, MatricesApplyLeftToRightAndInvert)
{
    EXPECT_THAT(Vector2(20, 10).Transform(Matrix3::MakeRotationAbout(kQuarterTurn, 10, 10)), IsNear(10, 20));
    // Scaling first gives (2, 3) and then (12, 23); the other order would give (22, 63).
    EXPECT_THAT(Vector2(1, 1).Transform(Matrix3::MakeScale(2, 3) * Matrix3::MakeTranslation(10, 20)), IsNear(12, 23));

    const Matrix3 matrix = Matrix3::MakeScale(2, -3) * Matrix3::MakeRotationAbout(0.7f, 4, 9);
    EXPECT_THAT(Vector2(5, 6).Transform(matrix).Transform(matrix.Inverse()), IsNear(5, 6));
    EXPECT_EQ(Matrix3::MakeScale(2, 3) - Matrix3(), Matrix3(1, 0, 0, 0, 2, 0, 0, 0, 0));
}

TEST(Geometry, QuadContainsOnlyItsInside)
{
    const Quad square(-5, -5, 10, 10);
    // The mirror reverses the winding of the corners, and the last matrix turns, enlarges and
    // moves the square. The answer must not depend on any of these, and points on an edge count as
    // outside.
    for (const Matrix3& matrix : {Matrix3(), Matrix3::MakeScale(-1, 1), Matrix3(1, 1, 0, -1, 1, 0, 3, 4, 1)})
    {
        const std::pair<Vector2, bool> cases[] = {{{0, 0}, true},   {{4, -4}, true}, {{5, 5}, false}, {{0, -5}, false},
                                                  {{-6, 0}, false}, {{6, 0}, false}, {{0, 6}, false}};
        for (const auto& [point, inside] : cases)
        {
            const Vector2 moved = point.Transform(matrix);
            EXPECT_EQ((square * matrix).Contains(moved.X, moved.Y), inside) << testing::PrintToString(moved);
        }
    }
    EXPECT_FALSE(Quad().Contains(0, 0));
}

TEST(Geometry, ProjectsOnLinesAndSegments)
{
    // The x values differ by just 0.0005, so the line is taken as vertical and x comes out as
    // exactly 5.
    EXPECT_EQ(ProjectPointOnLine({5, 0}, {5.0005, 10}, {9, 4}), Vector2(5, 4));
    EXPECT_THAT(ProjectPointOnLine({0, 1}, {2, 3}, {4, 1}), IsNear(2, 3));
    EXPECT_THAT(ClosestPointOnSegment({0, 0}, {10, 10}, {4, 0}), IsNear(2, 2));
    EXPECT_EQ(ClosestPointOnSegment({0, 0}, {10, 10}, {30, 12}), Vector2(10, 10));
    EXPECT_EQ(ClosestPointOnSegment({0, 0}, {10, 0}, {-1, 3}), Vector2(0, 0));
}

TEST(Geometry, IntersectsLinesAndSegments)
{
    Vector2 point(-1, -1);
    EXPECT_FALSE(IntersectLines({0, 0}, {1, 0}, {0, 1}, {1, 1.0005}, point));
    EXPECT_EQ(point, Vector2(-1, -1));
    EXPECT_TRUE(IntersectSegments({0, 0}, {4, 4}, {0, 2}, {2, 0}, point));
    EXPECT_THAT(point, IsNear(1, 1));
    // The lines cross at (5, 5), beyond the end of the first segment. The result is false, yet the
    // point is still written, unlike for parallel lines, which leave it alone.
    EXPECT_FALSE(IntersectSegments({0, 0}, {4, 4}, {0, 10}, {10, 0}, point));
    EXPECT_THAT(point, IsNear(5, 5));
}

TEST(Geometry, BezierTakesItsEndsFirst)
{
    const auto at = [](float t) { return CubicBezierPoint({0, 0}, {64, 0}, {0, 64}, {64, 128}, t); };
    EXPECT_THAT(at(0), IsNear(0, 0));
    // The arguments are start, end, then the two control points. At 0.25, x is 64 * 9/64 + 64 *
    // 1/64 = 10 and y is 64 * 27/64 + 128 * 9/64 = 45.
    EXPECT_THAT(at(0.25f), IsNear(10, 45));
    EXPECT_THAT(at(1), IsNear(64, 0));
}

TEST(Geometry, MapsBetweenQuadAndUnitCoordinates)
{
    const Quad quad(-10, -20, 20, 40);
    EXPECT_THAT(QuadPointFromUV(quad, {0.25, 0.75}), IsNear(-5, 10));
    EXPECT_THAT(QuadUVFromPoint(quad, {-5, 10}), IsNear(0.25, 0.75));
    // Points outside the quad are clamped to the range 0 to 1 on each axis.
    EXPECT_THAT(QuadUVFromPoint(quad, {99, -99}), IsNear(1, 0));
    EXPECT_THAT(QuadUVFromPoint(Quad(), {0, 0}), IsNear(0, 0));
}

TEST(Geometry, AngleIsSignedAgainstTheRotation)
{
    // The first point is the pivot. Going from +x to +y is a positive turn for MakeRotationAbout
    // but a negative angle here.
    EXPECT_FLOAT_EQ(SignedAngleBetween({1, 1}, {3, 1}, {1, 5}).Radians, -kQuarterTurn);
    EXPECT_FLOAT_EQ(SignedAngleBetween({1, 1}, {1, 5}, {3, 1}).Radians, kQuarterTurn);
    EXPECT_FALSE(SignedAngleBetween({1, 1}, {1, 1}, {3, 1}).Valid);
}

} // namespace
} // namespace nf
