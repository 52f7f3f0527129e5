#pragma once

#include "engine/anim/LayerGeometry.h"
#include "engine/core/Color.h"

#include <array>
#include <cstddef>
#include <vector>

namespace nf::graphics
{
class CRenderer;
}

namespace nf::misc
{

/// One point of a path, in unit coordinates of the path's quad. The first control point shapes the segment that
/// leaves the point, the second the segment that arrives at it.
struct BezierPoint
{
    Vector2 Control1;
    Vector2 Control2;
    Vector2 Anchor;
};

/// A cubic segment between two points of its path, with a table that maps arc length to the curve parameter.
struct BezierSegment
{
    static constexpr int kSampleCount = 15;
    static constexpr int kSteps = kSampleCount + 1;

    size_t A = 0; ///< Indices into the path's points.
    size_t B = 0;
    /// The curve at t = i / 16 for i = 1..15, in unit coordinates.
    std::array<Vector2, kSampleCount> Samples;
    /// In world units: entry i - 1 is the length from A's anchor to sample i, the last is the whole segment's.
    std::array<float, kSteps> Lengths{};

    /// The length to sample k (0 at A, 16 the whole).
    float GetLengthTo(int k) const { return k == 0 ? 0 : Lengths[k - 1]; }
    float GetTotal() const { return Lengths[kSteps - 1]; }
};

/// A chain of cubic Bezier segments that layers follow. The points are kept in unit coordinates of the geometry's
/// quad, and each segment samples itself, so that a fraction of the length maps to a point at nearly uniform speed.
class BezierPath
{
public:
    BezierPath();
    /// Copies the closed flag, the length and the geometry, then adds every point again.
    BezierPath(const BezierPath& other);
    BezierPath& operator=(const BezierPath& other);

    /// Refused unless the anchor lies in the unit square.
    void AddPoint(const BezierPoint& point);
    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }

    /// The point at a fraction of the length, in world coordinates; (-1, -1) without a segment.
    Vector2 PointAt(float fraction) const;
    /// The fraction of the length of the path's point nearest to the world point, and the offset from the given point
    /// to it. 0, with the offset unchanged, without a segment; 0 for a path of no length.
    float NearestFraction(const Vector2& point, Vector2& offset) const;

    const LayerGeometry& GetGeometry() const { return m_Geometry; }
    /// Replaces the geometry only: the curve moves with it but is not measured again.
    void SetGeometry(const LayerGeometry& geometry) { m_Geometry = geometry; }

    /// The segments as lines and a small square around each anchor.
    void DebugDraw(graphics::CRenderer& renderer, const Color& color) const;

    float GetLength() const { return m_Length; }
    size_t GetPointCount() const { return m_Points.size(); }
    const BezierPoint& GetPoint(size_t index) const { return m_Points[index]; }
    size_t GetSegmentCount() const { return m_Segments.size(); }
    const BezierSegment& GetSegment(size_t index) const { return m_Segments[index]; }
    const BezierPoint& GetSegmentStart(size_t index) const { return m_Points[m_Segments[index].A]; }
    const BezierPoint& GetSegmentEnd(size_t index) const { return m_Points[m_Segments[index].B]; }
    /// -1 for a point that is not this path's.
    int GetPointIndex(const BezierPoint* point) const;
    int GetSegmentIndex(const BezierSegment* segment) const;

    /// A point given in world coordinates; the path is normalised afterwards.
    void AddWorldPoint(const BezierPoint& point);
    /// Splits the segment at the fraction of the length with a new point on the curve.
    void InsertPointAt(float fraction);
    void RemovePoint(size_t index);
    void RemoveAllPoints();
    /// Replaces one point's positions, given in unit coordinates; the path is normalised afterwards.
    void SetPoint(size_t index, const BezierPoint& point);
    /// The segment that holds the fraction of the length and the fraction's place inside it; -1 without one.
    int FindSegmentAt(float fraction, float* segmentFraction = nullptr) const;
    /// The index of the anchor nearest to the world point; -1 without points.
    int FindNearestAnchor(const Vector2& point) const;

    Vector2 ToWorld(Vector2 unit) const;
    Vector2 ToLocal(Vector2 world) const;

private:
    /// Unit coordinates of a world point; unless `limited`, outside 0..1 where the point lies outside the quad.
    Vector2 ToUnit(Vector2 world, bool limited) const;
    /// The segment's curve at t, in world coordinates.
    Vector2 CurveAt(const BezierSegment& segment, float t) const;
    void Sample(BezierSegment& segment) const;
    void AddSegment(size_t a, size_t b);
    void RebuildSegments();
    void Normalise();
    void UpdateLength();

    std::vector<BezierPoint> m_Points;
    std::vector<BezierSegment> m_Segments;
    bool m_Closed = true;
    float m_Length = 0;
    LayerGeometry m_Geometry;
};

} // namespace nf::misc
