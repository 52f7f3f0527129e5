/*
 * Clips triangle lists and single lines to a convex region given in window pixels. ClipPrimitives
 * first tries to settle an upright rectangle by comparing bounds, and otherwise turns the region
 * into directed edges. An edge becomes a ClipLine, whose value is positive on the region's side:
 * lines are shortened edge by edge, while triangles are cut to polygons and split into fans again.
 * Points within a small tolerance of an edge count as inside, so a shape that shares a border with
 * the region keeps it.
 */
#include "engine/graphics/Clipping.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace nf::graphics
{
namespace
{

/// A point whose ClipLine value is smaller than this lies on the line.
constexpr float kLineTolerance = 0.1f;
constexpr float kHalfPixel = 0.5f;

/// An axis-aligned region.
struct Bounds
{
    float MinX;
    float MaxX;
    float MinY;
    float MaxY;
};

enum class Overlap
{
    None,
    Partial,
    Whole,
};

bool IsNear(float a, float b)
{
    return std::abs(a - b) < kHalfPixel;
}

Vector2 GetPosition(const RenderVertex& vertex)
{
    return {vertex.X, vertex.Y};
}

/// Twice the signed area of a triangle; positive when it runs clockwise on the screen.
float GetDoubleArea(Vector2 a, Vector2 b, Vector2 c)
{
    return (b - a).Cross(c - a);
}

float GetDoubleArea(const ClipPolygon& polygon)
{
    float area = 0;
    for (size_t i = 2; i < polygon.GetCount(); ++i)
        area += GetDoubleArea(polygon[0], polygon[i - 1], polygon[i]);
    return area;
}

/// Where the line through two points, whose ClipLine values are given, meets the clip line.
Vector2 GetCrossing(Vector2 from, double fromValue, Vector2 to, double toValue)
{
    // With values of -30 and 10, t is -30 / -40 = 0.75, three quarters of the way to the second
    // point.
    const double t = fromValue / (fromValue - toValue);
    return {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t};
}

// Walks the closed outline, beginning with the edge from the last corner to the first. The result
// is cleared before the subject is read, so the two must be different polygons.
void ClipToLine(const ClipPolygon& subject, const ClipLine& line, ClipPolygon& result)
{
    result.Clear();
    if (subject.GetCount() < 2)
        return;

    Vector2 previous = subject[subject.GetCount() - 1];
    float previousValue = line.Evaluate(previous);
    for (size_t i = 0; i < subject.GetCount(); ++i)
    {
        const Vector2 corner = subject[i];
        const float value = line.Evaluate(corner);
        // Both ends must be off the line by the full tolerance, on opposite sides. That keeps the
        // divisor in GetCrossing at 0.2 or more in magnitude, and a corner on the line gets no
        // near-duplicate beside it. The crossing goes in before the corner to preserve the
        // outline's order.
        if (std::min(value, previousValue) <= -kLineTolerance && std::max(value, previousValue) >= kLineTolerance)
            result.Add(GetCrossing(previous, previousValue, corner, value));
        if (value > -kLineTolerance)
            result.Add(corner);
        previous = corner;
        previousValue = value;
    }
}

std::optional<Bounds> GetRectangleBounds(const ClipPolygon& c)
{
    // The first edge must be the horizontal one: (0,0), (10,0), (10,10), (0,10) passes, while the
    // same square listed with (0,10) second takes the general path.
    if (c.GetCount() != 4 || !IsNear(c[0].Y, c[1].Y) || !IsNear(c[2].Y, c[3].Y) || !IsNear(c[0].X, c[3].X) ||
        !IsNear(c[1].X, c[2].X))
        return std::nullopt;
    return Bounds{std::min(c[0].X, c[1].X), std::max(c[0].X, c[1].X), std::min(c[0].Y, c[2].Y),
                  std::max(c[0].Y, c[2].Y)};
}

Overlap GetOverlap(const Bounds& region, const VertexList& vertices)
{
    if (IsNear(region.MinX, region.MaxX) || IsNear(region.MinY, region.MaxY))
        return Overlap::None;

    Bounds shape = {vertices[0].X, vertices[0].X, vertices[0].Y, vertices[0].Y};
    for (const RenderVertex& vertex : vertices)
    {
        shape = {std::min(shape.MinX, vertex.X), std::max(shape.MaxX, vertex.X), std::min(shape.MinY, vertex.Y),
                 std::max(shape.MaxY, vertex.Y)};
    }

    // Whole is tested before None because a line exactly on the border, such as a vertical one at
    // MinX, meets both conditions and has to stay.
    if (shape.MinX >= region.MinX && shape.MaxX <= region.MaxX && shape.MinY >= region.MinY &&
        shape.MaxY <= region.MaxY)
        return Overlap::Whole;
    if (shape.MaxX <= region.MinX || shape.MinX >= region.MaxX || shape.MaxY <= region.MinY ||
        shape.MinY >= region.MaxY)
        return Overlap::None;
    return Overlap::Partial;
}

/// Moves an end of a line towards the other one, by a fraction of the way.
void Shorten(RenderVertex& end, const RenderVertex& other, float fraction)
{
    for (float RenderVertex::*field : {&RenderVertex::X, &RenderVertex::Y, &RenderVertex::U, &RenderVertex::V})
        end.*field += (other.*field - end.*field) * fraction;
}

/// False when nothing of the line is left.
bool ClipSegment(const ClipEdgeList& region, RenderVertex& from, RenderVertex& to)
{
    for (const Segment& edge : region)
    {
        const ClipLine line(edge);
        const float fromValue = line.Evaluate(GetPosition(from));
        const float toValue = line.Evaluate(GetPosition(to));
        // A line along the border has both values within the tolerance; testing for inside first
        // keeps it.
        if (std::min(fromValue, toValue) > -kLineTolerance)
            continue;
        if (std::max(fromValue, toValue) < kLineTolerance)
            return false;

        // The end with the smaller value is outside and moves onto the clip line. This happens in
        // place, so the next edge sees the shortened line.
        if (fromValue < toValue)
            Shorten(from, to, fromValue / (fromValue - toValue));
        else
            Shorten(to, from, toValue / (toValue - fromValue));
    }
    return true;
}

void ClipTriangle(const ClipEdgeList& region, std::span<const RenderVertex, 3> triangle, const RenderVertex& model,
                  VertexList& output)
{
    const Vector2 a = GetPosition(triangle[0]);
    const Vector2 b = GetPosition(triangle[1]);
    const Vector2 c = GetPosition(triangle[2]);
    const float area = GetDoubleArea(a, b, c);
    // Rejects zero, subnormal, infinite and NaN areas, because the weights below divide by this
    // value.
    if (!std::isnormal(area))
        return;

    const auto vertexAt = [&](Vector2 point) {
        // The sign cancels in the division, so either winding works. For a = (0,0), b = (10,0), c
        // = (0,10) and the point (5,0), the doubled areas are 50 and 0 out of 100: halfway from a
        // to b, and nothing of c.
        const float weightB = GetDoubleArea(a, point, c) / area;
        const float weightC = GetDoubleArea(a, b, point) / area;
        const auto interpolate = [&](float RenderVertex::*field) {
            const float base = triangle[0].*field;
            return Clamp(base + (triangle[1].*field - base) * weightB + (triangle[2].*field - base) * weightC, 0.0f,
                         1.0f);
        };
        // Fields other than X, Y, U and V come from the model, which ClipPrimitives sets to the
        // first vertex of the whole list, not of this triangle.
        RenderVertex vertex = model;
        vertex.X = point.X;
        vertex.Y = point.Y;
        vertex.U = interpolate(&RenderVertex::U);
        vertex.V = interpolate(&RenderVertex::V);
        return vertex;
    };

    const ClipPolygon visible = ClipToRegion(ClipPolygon(std::array{a, b, c}), region);
    // A fan over n corners has n - 2 triangles: five corners make nine vertices, fewer than three
    // make none.
    for (size_t i = 2; i < visible.GetCount(); ++i)
        output.insert(output.end(), {vertexAt(visible[0]), vertexAt(visible[i - 1]), vertexAt(visible[i])});
}

} // namespace

ClipPolygon::ClipPolygon(std::span<const Vector2> corners)
{
    for (const Vector2& corner : corners)
        Add(corner);
}

void ClipPolygon::Add(const Vector2& corner)
{
    if (m_Count < kCapacity)
        m_Corners[m_Count++] = corner;
}

bool ClipPolygon::HasArea() const
{
    return std::abs(GetDoubleArea(*this)) > kLineTolerance;
}

bool ClipPolygon::Matches(const ClipPolygon& other) const
{
    return std::equal(m_Corners.begin(), m_Corners.begin() + m_Count, other.m_Corners.begin(),
                      other.m_Corners.begin() + other.m_Count,
                      [](Vector2 a, Vector2 b) { return IsNear(a.X, b.X) && IsNear(a.Y, b.Y); });
}

// Repeatedly drops the corner that spans the smallest triangle with its two neighbours. The areas
// are measured anew after a removal, since the neighbours have changed. Of (0,0), (5,0), (10,0),
// (10,10), (0,10), the corner (5,0) spans no area and goes first.
void ClipPolygon::Simplify(size_t count)
{
    const auto areaCutOffWith = [this](size_t i) {
        return std::abs(
            GetDoubleArea(m_Corners[(i + m_Count - 1) % m_Count], m_Corners[i], m_Corners[(i + 1) % m_Count]));
    };
    for (; m_Count > count; --m_Count)
    {
        size_t least = 0;
        for (size_t i = 1; i < m_Count; ++i)
            least = areaCutOffWith(i) < areaCutOffWith(least) ? i : least;
        std::shift_left(m_Corners.begin() + least, m_Corners.begin() + m_Count, 1);
    }
}

// C is computed from A and B, so the members must stay declared in that order. For the edge (0,0)
// to (0,10), A is 10 and B and C are 0; the point (3,5) then evaluates to 30, a distance of 3
// times a length of 10.
ClipLine::ClipLine(const Segment& edge)
    : A(edge.End.Y - edge.Start.Y), B(edge.Start.X - edge.End.X),
      C(-static_cast<double>(edge.Start.X) * A - static_cast<double>(edge.Start.Y) * B)
{
}

float ClipLine::Evaluate(const Vector2& point) const
{
    return static_cast<float>(A * point.X + B * point.Y + C);
}

ClipEdgeList::ClipEdgeList(const ClipPolygon& region) : m_Count(region.GetCount())
{
    // The winding is judged by the whole area, because clipping may leave the first corners all but in line.
    const bool backwards = GetDoubleArea(region) > 0;
    for (size_t i = 0; i < m_Count; ++i)
    {
        m_Edges[i] = backwards ? Segment{region[(m_Count - i) % m_Count], region[m_Count - i - 1]}
                               : Segment{region[(m_Count + i - 1) % m_Count], region[i]};
    }
}

// A pass reads one polygon and writes the other, then they change roles, so `current` holds the
// latest result. Without edges the subject comes back uncut, so ClipPrimitives has to deal with an
// empty region beforehand.
ClipPolygon ClipToRegion(const ClipPolygon& subject, const ClipEdgeList& region)
{
    ClipPolygon first = subject;
    ClipPolygon second;
    ClipPolygon* current = &first;
    ClipPolygon* next = &second;
    for (const Segment& edge : region)
    {
        ClipToLine(*current, ClipLine(edge), *next);
        std::swap(current, next);
    }
    return *current;
}

void ClipPrimitives(const ClipPolygon& region, VertexList& vertices, VertexList& scratch)
{
    if (region.IsEmpty())
        return vertices.clear();
    if (vertices.size() < 2)
        return;

    const std::optional<Bounds> rectangle = GetRectangleBounds(region);
    const Overlap overlap = rectangle ? GetOverlap(*rectangle, vertices) : Overlap::Partial;
    if (overlap == Overlap::None)
        return vertices.clear();
    if (overlap == Overlap::Whole)
        return;

    const ClipEdgeList edges(region);
    if (vertices.size() == 2)
    {
        if (!ClipSegment(edges, vertices[0], vertices[1]))
            vertices.clear();
        return;
    }

    // ClipTriangle reads its corners and the model from `vertices` while it appends, so the output
    // needs a list of its own.
    scratch.clear();
    // One or two vertices left over after the last full triangle are dropped.
    for (size_t i = 0; i + 3 <= vertices.size(); i += 3)
        ClipTriangle(edges, std::span(vertices).subspan(i).first<3>(), vertices[0], scratch);
    vertices = scratch;
}

} // namespace nf::graphics
