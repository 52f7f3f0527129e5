#pragma once

#include "engine/core/Geometry.h"
#include "engine/graphics/RenderTypes.h"

#include <array>
#include <cstddef>
#include <span>

namespace nf::graphics
{

/// A convex polygon in window pixels: a clip region, or a shape on its way through one.
class ClipPolygon
{
public:
    /// Corners a clip region keeps; the room above is for the corners that clipping adds.
    static constexpr size_t kMaxRegionCorners = 24;
    static constexpr size_t kCapacity = 32;

    ClipPolygon() = default;
    explicit ClipPolygon(std::span<const Vector2> corners);

    size_t GetCount() const { return m_Count; }
    const Vector2& operator[](size_t index) const { return m_Corners[index]; }

    /// True when the polygon encloses nothing; as a region it clips everything away.
    bool IsEmpty() const { return m_Count < 3; }

    /// False when the corners all but lie in one line or point.
    bool HasArea() const;

    /// True when the other polygon has the same corners in the same order, to within half a pixel.
    bool Matches(const ClipPolygon& other) const;

    void Clear() { m_Count = 0; }

    /// Appends a corner; ignored when the polygon is full.
    void Add(const Vector2& corner);

    /// Cuts off the least significant corners until at most `count` (three or more) are left. Never widens the shape.
    void Simplify(size_t count);

private:
    std::array<Vector2, kCapacity> m_Corners;
    size_t m_Count = 0;
};

/// A directed edge.
struct Segment
{
    Vector2 Start;
    Vector2 End;
};

/// The line A*x + B*y + C = 0 through an edge of a clip region; the region lies on its positive side.
struct ClipLine
{
    explicit ClipLine(const Segment& edge);

    /// The signed distance of the point, times the length of the edge.
    float Evaluate(const Vector2& point) const;

    double A;
    double B;
    double C;
};

/// The edges of a clip region, directed so that the region lies on the positive side of each one's ClipLine.
class ClipEdgeList
{
public:
    explicit ClipEdgeList(const ClipPolygon& region);

    const Segment* begin() const { return m_Edges.data(); }
    const Segment* end() const { return m_Edges.data() + m_Count; }

private:
    std::array<Segment, ClipPolygon::kCapacity> m_Edges;
    size_t m_Count;
};

/// The part of a polygon inside a region (Sutherland-Hodgman).
ClipPolygon ClipToRegion(const ClipPolygon& subject, const ClipEdgeList& region);

/// Clips a triangle list, or a line when there are exactly two vertices, to a region. A cut triangle becomes a fan
/// with interpolated texture coordinates and the first vertex's colour; a line keeps two vertices or none.
/// `scratch` is working memory.
void ClipPrimitives(const ClipPolygon& region, VertexList& vertices, VertexList& scratch);

} // namespace nf::graphics
