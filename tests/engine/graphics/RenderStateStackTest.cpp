/*
 * Checks the stack of transforms, colours, blend modes and clip regions that vertices pass through
 * on their way to the screen. Vertices are multiplied by the current transform, then projected and
 * shifted by half a pixel. A clip region is fixed in projected coordinates when it is added, and
 * each further one can only shrink what is visible. Most clipping tests measure the area of the
 * triangles that are left, because the way a shape is cut into triangles is not laid down.
 */
#include "engine/graphics/RenderStateStack.h"
#include "tests/support/Printers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace nf::graphics
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kTint = 0x80112233;

/// Two triangles with the whole texture across them.
VertexList MakeRect(const RectF& rect)
{
    // Position and texture coordinates both grow linearly from the same u and v, so after clipping
    // the right coordinates can be worked out from a vertex's position.
    const auto corner = [&](float u, float v) {
        return RenderVertex{
            .X = rect.X + u * rect.Width, .Y = rect.Y + v * rect.Height, .Diffuse = kTint, .U = u, .V = v};
    };
    return {corner(0, 0), corner(1, 0), corner(0, 1), corner(0, 1), corner(1, 0), corner(1, 1)};
}

Vector2 PositionOf(const RenderVertex& vertex)
{
    return {vertex.X, vertex.Y};
}

// Expects whole triangles, three vertices each. The absolute value makes winding irrelevant, and
// triangles that overlap count twice.
float AreaOf(const VertexList& triangles)
{
    float area = 0;
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        const Vector2 a = PositionOf(triangles[i]);
        area += std::abs((PositionOf(triangles[i + 1]) - a).Cross(PositionOf(triangles[i + 2]) - a)) / 2;
    }
    return area;
}

// Gives the visible part of a rectangle already in projected coordinates, as ClipVertices applies
// no transform. The default covers 1000 by 1000 around the origin, so a stack without a clip
// region yields 1000000.
float GetVisibleArea(CRenderStateStack& stack, const RectF& rect = {-500, -500, 1000, 1000})
{
    VertexList vertices = MakeRect(rect);
    stack.ClipVertices(vertices);
    return AreaOf(vertices);
}

TEST(RenderStateStack, VerticesGoThroughNewestTransformFirstThenProjectionAndShift)
{
    CRenderStateStack stack;
    stack.SetProjection({2, 3}, {100, 200});
    stack.MultiplyTransform(Matrix3::MakeTranslation(10, 20));
    stack.MultiplyTransform(Matrix3::MakeScale(5, 5));
    VertexList vertices = {{.X = 1, .Y = 1}};
    stack.TransformVertices(vertices, false);
    // Scaling comes first: (1, 1) becomes (5, 5), then (15, 25) by translation. The projection
    // gives 15 * 2 + 100 = 130 and 25 * 3 + 200 = 275, and the shift takes half a pixel off both.
    EXPECT_EQ(PositionOf(vertices[0]), Vector2(129.5f, 274.5f));

    stack.Reset();
    vertices = {{.X = 1, .Y = 1}};
    stack.TransformVertices(vertices, false);
    EXPECT_EQ(PositionOf(vertices[0]), Vector2(101.5f, 202.5f)) << "a reset keeps only the projection";
}

TEST(RenderStateStack, NestsToAnyDepthAndSurvivesSurplusPops)
{
    constexpr int kDepth = 100;
    CRenderStateStack stack;
    for (int depth = 1; depth <= kDepth; ++depth)
    {
        stack.PushState();
        stack.MultiplyTransform(Matrix3::MakeTranslation(1, 0));
        stack.SetColor(Color(depth, 0, 0));
        stack.SetBlendMode(BlendAdditive);
        // Has to follow MultiplyTransform, since the region is placed by the transform of that
        // moment. At a given depth it reaches from x = depth to 202 - depth, inside the region one
        // level up, so the area is that of the newest region: 2000 at depth 1 and 20 at depth 100.
        stack.IntersectClip(Quad(0, 0, 2 * (kDepth + 1 - depth), 10));
    }
    for (int depth = kDepth; depth >= 1; --depth)
    {
        EXPECT_EQ(stack.GetTransform(), Matrix3::MakeTranslation(depth, 0));
        EXPECT_EQ(stack.GetColor(), Color(depth, 0, 0));
        EXPECT_NEAR(GetVisibleArea(stack), 20 * (kDepth + 1 - depth), 0.1f);
        stack.PopState();
    }

    // Everything pushed is gone by now, so these pops find nothing of their own to undo and must
    // leave the defaults in place.
    stack.PopState();
    stack.PopTransform();
    stack.PopColor();
    stack.PopBlendMode();
    EXPECT_EQ(stack.GetTransform(), Matrix3::Identity());
    EXPECT_EQ(stack.GetColor(), Color());
    EXPECT_EQ(stack.GetBlendMode(), BlendNormal);
    EXPECT_EQ(GetVisibleArea(stack), 1000 * 1000);
}

TEST(Clipping, RegionsLeaveTheExpectedAreaWithTheTextureInPlace)
{
    struct Case
    {
        const char* Name;
        std::vector<Quad> Regions;
        RectF Shape;
        float Area;
    };
    const Quad square(0, 0, 100, 100);
    const Quad diamond({50, 0}, {100, 50}, {50, 100}, {0, 50});
    // Some areas worked out: over a corner, 10 by 5 remain of the shape. The diamond covers 5000,
    // of which the square from 0 to 50 takes a quarter, 1250. The shape outside its edge lies
    // within the diamond's bounding box, so testing the box is not enough. Three corners in line
    // have no winding of their own, so it must come from the rest of the outline. An empty region
    // has to stay empty and must not be taken for no clipping.
    const Case cases[] = {
        {"inside", {square}, {10, 10, 20, 20}, 400},
        {"to the left", {square}, {-50, 10, 20, 20}, 0},
        {"touching from outside", {square}, {-20, 10, 20, 20}, 0},
        {"below", {square}, {10, 100, 20, 20}, 0},
        {"half inside", {square}, {-10, 10, 20, 20}, 200},
        {"over a corner", {square}, {90, 95, 20, 20}, 50},
        {"around the region", {square}, {-50, -50, 200, 200}, 10000},
        {"mirrored shape", {square}, {10, 10, -20, 20}, 200},
        {"mirrored region", {Quad(100, 0, -100, 100)}, {-10, 10, 20, 20}, 200},
        {"shape without area", {square}, {-10, 10, 20, 0}, 0},
        {"region under half a pixel", {Quad(10, 0, 0.4f, 100)}, {0, 0, 50, 50}, 0},
        {"rotated region", {diamond}, {0, 0, 50, 50}, 1250},
        {"outside a rotated region's edge", {diamond}, {0, 0, 20, 20}, 0},
        {"same region twice", {square, square}, {-50, -50, 200, 200}, 10000},
        {"a region never widens", {square, Quad(-50, -50, 200, 200)}, {-50, -50, 200, 200}, 10000},
        {"a region of size zero never widens", {Quad(10, 10, 0, 0), square}, {0, 0, 50, 50}, 0},
        {"overlapping regions", {square, Quad(50, 50, 100, 100), diamond}, {0, 0, 200, 200}, 1250},
        {"regions apart stay empty", {square, Quad(200, 0, 10, 10), square}, {0, 0, 300, 300}, 0},
        {"region that starts with three corners in line",
         {Quad({0, 0}, {50, 0}, {100, 0}, {0, 100})},
         {-50, -50, 200, 200},
         5000},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        CRenderStateStack stack;
        for (const Quad& region : test.Regions)
            stack.IntersectClip(region);
        VertexList vertices = MakeRect(test.Shape);
        stack.ClipVertices(vertices);

        ASSERT_EQ(vertices.size() % 3, 0u);
        EXPECT_NEAR(AreaOf(vertices), test.Area, 0.01f);
        // Slivers without area must not be left behind: where nothing is visible, the list has to
        // be empty.
        EXPECT_EQ(vertices.empty(), test.Area == 0);
        for (const RenderVertex& vertex : vertices)
        {
            // The shape of height 0 causes no division by zero here, because it leaves no vertices
            // to loop over.
            EXPECT_NEAR(vertex.U, (vertex.X - test.Shape.X) / test.Shape.Width, 1e-5f);
            EXPECT_NEAR(vertex.V, (vertex.Y - test.Shape.Y) / test.Shape.Height, 1e-5f);
            EXPECT_EQ(vertex.Diffuse, kTint);
        }
    }
}

TEST(Clipping, RegionFollowsTransformAndProjectionAndCanBeBypassed)
{
    CRenderStateStack stack;
    stack.SetProjection({2, 2}, {100, 0});
    stack.MultiplyTransform(Matrix3::MakeTranslation(10, 10));
    stack.IntersectClip(Quad(0, 0, 10, 10));
    // The region covers 10 to 20 on both axes, which projects to x 120 to 140 and y 20 to 40. The
    // rectangle shares 10 by 20 with it. The half-pixel shift does not apply to the region, or the
    // height would be 19.5 and the area 195.
    EXPECT_NEAR(GetVisibleArea(stack, {120, 20, 10, 100}), 200, 0.01f);

    // Lands at x 220 to 240, well outside the region, so just the call that bypasses clipping
    // keeps its 6 vertices.
    VertexList clipped = MakeRect({50, 50, 10, 10});
    VertexList unclipped = clipped;
    stack.TransformVertices(clipped, false);
    stack.TransformVertices(unclipped, true);
    EXPECT_TRUE(clipped.empty());
    EXPECT_EQ(unclipped.size(), 6u);
}

TEST(Clipping, LineKeepsTwoVerticesOrNone)
{
    struct Case
    {
        Vector2 From;
        Vector2 To;
        std::vector<Vector2> Expected;
    };
    // In the case from (-30, 10) to (10, -30) the ends lie beyond different edges and the line
    // passes the corner at (0, 0) outside. No single edge rules it out, yet nothing may remain.
    const Case cases[] = {
        {{10, 10}, {20, 30}, {{10, 10}, {20, 30}}},
        {{-100, 50}, {50, 50}, {{0, 50}, {50, 50}}},
        {{50, 50}, {50, 250}, {{50, 50}, {50, 100}}},
        {{150, 150}, {-50, -50}, {{100, 100}, {0, 0}}},
        {{-50, 1}, {150, 1}, {{0, 1}, {100, 1}}},
        {{-30, 10}, {10, -30}, {}},
        {{200, 0}, {300, 0}, {}},
    };
    CRenderStateStack stack;
    stack.IntersectClip(Quad(0, 0, 100, 100));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::PrintToString(test.From));
        // ClipVertices gets no primitive type, so a list of two vertices is what marks a line.
        VertexList line = {{.X = test.From.X, .Y = test.From.Y}, {.X = test.To.X, .Y = test.To.Y}};
        stack.ClipVertices(line);
        ASSERT_EQ(line.size(), test.Expected.size());
        for (size_t i = 0; i < line.size(); ++i)
            EXPECT_LT((PositionOf(line[i]) - test.Expected[i]).Length(), 0.001f);
    }
}

TEST(Clipping, RegionOfMoreCornersThanFitStaysCloseToItsShape)
{
    constexpr int kRotations = 20;
    constexpr float kCircleArea = kPi * 100 * 100;
    CRenderStateStack stack;
    // Turns the square in steps of 4.5 degrees up to 85.5, as 90 would repeat the first one.
    // Exactly intersected, the 20 squares form an outline of 80 corners around a circle of radius
    // 100, about 0.05 percent larger than the circle. The 3 percent allowed below leave room for
    // corners that are merged.
    for (int i = 0; i < kRotations; ++i)
        stack.IntersectClip(Quad(-100, -100, 200, 200) * Matrix3::MakeRotation(kPi / 2 * i / kRotations));
    EXPECT_NEAR(GetVisibleArea(stack), kCircleArea, 0.03f * kCircleArea);
}

TEST(Clipping, NonsensicalRegionsAndShapesAreHarmless)
{
    // A quad that crosses itself, one with NaN, an infinite one and an empty one. No area is laid
    // down for them; what comes out just has to consist of whole triangles.
    const Quad regions[] = {Quad({0, 0}, {100, 100}, {100, 0}, {0, 100}), Quad(NAN, 0, 10, 10),
                            Quad(0, 0, INFINITY, INFINITY), Quad()};
    for (const Quad& region : regions)
    {
        CRenderStateStack stack;
        stack.IntersectClip(Quad(-10, -10, 200, 200));
        stack.IntersectClip(region);
        for (const RectF shape : {RectF(-50, -50, 300, 300), RectF(NAN, 0, 10, 10), RectF(0, 0, INFINITY, 10)})
        {
            VertexList vertices = MakeRect(shape);
            stack.ClipVertices(vertices);
            EXPECT_EQ(vertices.size() % 3, 0u);
        }
    }
}

} // namespace
} // namespace nf::graphics
