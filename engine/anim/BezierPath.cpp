/*
 * Keeps a chain of cubic curves in unit coordinates of a quad and measures it in world units, so
 * that a share of its length can be turned into a position and a position into a share. Segments
 * refer to points by index and sample themselves through the current geometry, so points and
 * geometry must be in place before a segment is added. A closing segment, if there is one, is the
 * last in the list, and both AddPoint and SetClosed rely on that. The queries walk the segments in
 * order, adding up their lengths until they reach the wanted distance.
 */
#include "engine/anim/BezierPath.h"

#include "engine/anim/ClipTransform.h"
#include "engine/graphics/Renderer.h"

#include <limits>

namespace nf::misc
{
namespace
{

// Normalise divides by the box's width and height, so a box thinner than this in either direction
// is left alone.
constexpr float kMinBoxExtent = 0.001f;
constexpr float kStepTolerance = 0.001f;

bool IsInUnitSquare(Vector2 point)
{
    return point.X >= 0 && point.X <= 1 && point.Y >= 0 && point.Y <= 1;
}

Vector2 Lerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * t;
}

} // namespace

BezierPath::BezierPath()
{
    m_Geometry.Shape = Quad(0, 0, 1, 1);
}

BezierPath::BezierPath(const BezierPath& other)
    : m_Closed(other.m_Closed), m_Length(other.m_Length), m_Geometry(other.m_Geometry)
{
    // The closed flag and the geometry are already copied, and AddPoint needs both: one decides on
    // the closing segment, the other gives the samples their world positions. The copy is
    // therefore measured in the current geometry, even if the source was given it after its own
    // measuring.
    for (const BezierPoint& point : other.m_Points)
        AddPoint(point);
}

BezierPath& BezierPath::operator=(const BezierPath& other)
{
    // Assigning a path to itself would otherwise clear the points it is about to read.
    if (this != &other)
    {
        m_Points.clear();
        m_Segments.clear();
        m_Closed = other.m_Closed;
        m_Length = other.m_Length;
        m_Geometry = other.m_Geometry;
        for (const BezierPoint& point : other.m_Points)
            AddPoint(point);
    }
    return *this;
}

void BezierPath::AddPoint(const BezierPoint& point)
{
    if (!IsInUnitSquare(point.Anchor))
        return;
    m_Points.push_back(point);
    const size_t count = m_Points.size();
    if (count >= 2)
    {
        // The closing segment gives way to one that ends at the new point. With two points the
        // segments are 0-1 and 1-0; a third point drops 1-0 and adds 1-2 and 2-0. For the second
        // point there is nothing to drop yet.
        if (m_Closed && !m_Segments.empty())
            m_Segments.pop_back();
        AddSegment(count - 2, count - 1);
        if (m_Closed)
            AddSegment(count - 1, 0);
    }
    UpdateLength();
}

void BezierPath::SetClosed(bool closed)
{
    if (m_Closed && !closed && !m_Segments.empty())
    {
        m_Segments.pop_back();
        // Measured before Normalise, which returns without measuring when the box is too thin.
        UpdateLength();
        m_Closed = closed;
        Normalise();
    }
    else if (!m_Closed && closed && m_Points.size() >= 2)
    {
        AddSegment(m_Points.size() - 1, 0);
        UpdateLength();
        m_Closed = closed;
        Normalise();
    }
    // With fewer than two points just the flag changes, and AddPoint makes the closing segment
    // when the second point arrives.
    m_Closed = closed;
}

Vector2 BezierPath::PointAt(float fraction) const
{
    // Finds the segment that holds the distance, then the step of its length table, and places the
    // curve parameter in proportion inside that step. Halfway through step 4 this gives t = 4.5 /
    // 16 = 0.28125.
    float distance = Clamp(fraction, 0.0f, 1.0f) * m_Length;
    const BezierSegment* found = nullptr;
    float sum = 0;
    for (const BezierSegment& segment : m_Segments)
    {
        if (distance <= sum + segment.GetTotal())
        {
            found = &segment;
            break;
        }
        sum += segment.GetTotal();
    }
    if (!found)
        return {-1, -1};
    distance -= sum;
    for (int k = 0; k < BezierSegment::kSteps; ++k)
    {
        const float next = found->GetLengthTo(k + 1);
        // Subtracting the earlier segments can leave the distance a rounding error above the last
        // table entry. The tolerance still accepts it, and the clamp below keeps t from passing 1.
        if (distance <= next + kStepTolerance)
        {
            const float start = found->GetLengthTo(k);
            // A step of no length has no place inside it.
            const float inStep = next > start ? (distance - start) / (next - start) : 0.0f;
            return CurveAt(*found, Clamp((inStep + k) / BezierSegment::kSteps, 0.0f, 1.0f));
        }
    }
    return {-1, -1};
}

float BezierPath::NearestFraction(const Vector2& point, Vector2& offset) const
{
    if (m_Segments.empty())
        return 0;
    // The search starts from the path's first anchor, at fraction 0, and treats each segment as 16
    // straight chords in world units.
    offset = ToWorld(m_Points[m_Segments.front().A].Anchor) - point;
    float best = offset.Length();
    float result = 0;
    float sum = 0;
    for (const BezierSegment& segment : m_Segments)
    {
        for (int k = 0; k < BezierSegment::kSteps; ++k)
        {
            // Step k runs from sample k - 1 to sample k. The samples leave out both ends of the
            // curve, so the anchors stand in for them at steps 0 and 15.
            const Vector2 a = ToWorld(k == 0 ? m_Points[segment.A].Anchor : segment.Samples[k - 1]);
            const Vector2 b =
                ToWorld(k == BezierSegment::kSampleCount ? m_Points[segment.B].Anchor : segment.Samples[k]);
            const Vector2 closest = ClosestPointOnSegment(a, b, point);
            const float distance = (closest - point).Length();
            // A tie keeps the earlier place, so a point nearest to the start of a closed path
            // gives 0 and not 1.
            if (distance < best)
            {
                best = distance;
                offset = closest - point;
                // All anchors and samples in one place give a path of no length, where every point is the start.
                result = m_Length > 0 ? (sum + segment.GetLengthTo(k) + (closest - a).Length()) / m_Length : 0;
            }
        }
        sum += segment.GetTotal();
    }
    return result;
}

void BezierPath::DebugDraw(graphics::CRenderer& renderer, const Color& color) const
{
    for (const BezierSegment& segment : m_Segments)
    {
        Vector2 from = ToWorld(m_Points[segment.A].Anchor);
        for (int k = 0; k < BezierSegment::kSteps; ++k)
        {
            const Vector2 to =
                ToWorld(k == BezierSegment::kSampleCount ? m_Points[segment.B].Anchor : segment.Samples[k]);
            renderer.DrawLine(from, to, color);
            from = to;
        }
    }
    for (const BezierPoint& point : m_Points)
    {
        const Vector2 anchor = ToWorld(point.Anchor);
        renderer.DrawRectOutline(RectF(anchor - Vector2(2, 2), anchor + Vector2(2, 2)), color);
    }
}

int BezierPath::GetPointIndex(const BezierPoint* point) const
{
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        // Compares addresses, not values, so an equal point held elsewhere gives -1.
        if (&m_Points[i] == point)
            return static_cast<int>(i);
    }
    return -1;
}

int BezierPath::GetSegmentIndex(const BezierSegment* segment) const
{
    for (size_t i = 0; i < m_Segments.size(); ++i)
    {
        if (&m_Segments[i] == segment)
            return static_cast<int>(i);
    }
    return -1;
}

void BezierPath::AddWorldPoint(const BezierPoint& point)
{
    AddPoint({ToLocal(point.Control1), ToLocal(point.Control2), ToLocal(point.Anchor)});
    Normalise();
}

void BezierPath::InsertPointAt(float fraction)
{
    float t = 0;
    const int found = FindSegmentAt(fraction, &t);
    if (found < 0)
        return;
    const BezierSegment& segment = m_Segments[found];
    BezierPoint& a = m_Points[segment.A];
    BezierPoint& b = m_Points[segment.B];
    // De Casteljau in unit coordinates, which map to the world by a bilinear map.
    const Vector2 p01 = Lerp(a.Anchor, a.Control1, t);
    const Vector2 p12 = Lerp(a.Control1, b.Control2, t);
    const Vector2 p23 = Lerp(b.Control2, b.Anchor, t);
    // Halving a curve with coordinates 0, 0, 1, 1 gives p01 = 0, p12 = 0.5, p23 = 1, left = 0.25,
    // right = 0.75 and the new anchor at 0.5.
    const Vector2 left = Lerp(p01, p12, t);
    const Vector2 right = Lerp(p12, p23, t);
    // The members are in the order Control1, Control2, Anchor: right shapes the segment that
    // leaves the new point, left the one that arrives.
    const BezierPoint inserted{right, left, Lerp(left, right, t)};
    // The neighbours' controls are shortened to match the split. This must precede the insertion,
    // which can move the points and leave a and b dangling.
    a.Control1 = p01;
    b.Control2 = p23;
    // The closing segment ends at point 0. Its new point goes to the end of the list, so that
    // point 0 remains the start of the path: among three points, splitting 2-0 inserts at index 3.
    const size_t at = segment.B == 0 ? m_Points.size() : segment.B;
    m_Points.insert(m_Points.begin() + static_cast<ptrdiff_t>(at), inserted);
    RebuildSegments();
}

void BezierPath::RemovePoint(size_t index)
{
    if (index >= m_Points.size())
        return;
    m_Points.erase(m_Points.begin() + static_cast<ptrdiff_t>(index));
    // Indices after the erased point have shifted, so the segments are built anew. A single
    // remaining point gives no segments and length 0.
    RebuildSegments();
}

void BezierPath::RemoveAllPoints()
{
    m_Points.clear();
    m_Segments.clear();
    // The closed flag and the geometry stay as they were.
    m_Length = 0;
}

void BezierPath::SetPoint(size_t index, const BezierPoint& point)
{
    if (index >= m_Points.size())
        return;
    // Unlike AddPoint, this takes an anchor outside the unit square; Normalise then fits the box
    // around it unless the box is too thin.
    m_Points[index] = point;
    RebuildSegments();
    Normalise();
}

int BezierPath::FindSegmentAt(float fraction, float* segmentFraction) const
{
    const float distance = Clamp(fraction, 0.0f, 1.0f) * m_Length;
    float sum = 0;
    for (size_t i = 0; i < m_Segments.size(); ++i)
    {
        const float total = m_Segments[i].GetTotal();
        // With lengths 10 and 30, fraction 0.5 is distance 20, which gives segment 1 and a place
        // of (20 - 10) / 30 = 1/3. A distance on a joint belongs to the segment before it.
        if (distance <= sum + total)
        {
            if (segmentFraction)
                *segmentFraction = total > 0 ? (distance - sum) / total : 0;
            return static_cast<int>(i);
        }
        sum += total;
    }
    return -1;
}

int BezierPath::FindNearestAnchor(const Vector2& point) const
{
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        const float distance = (ToWorld(m_Points[i].Anchor) - point).Length();
        if (distance < best)
        {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

Vector2 BezierPath::ToWorld(Vector2 unit) const
{
    return QuadPointFromUV(m_Geometry.GetWorldQuad(), unit);
}

Vector2 BezierPath::ToLocal(Vector2 world) const
{
    return ToUnit(world, true);
}

Vector2 BezierPath::ToUnit(Vector2 world, bool limited) const
{
    // Undoes the geometry's placement: the position first, then the rotation about it.
    const Vector2 local = RotatePoint(world - m_Geometry.Position, -m_Geometry.Angle);
    // The engine's inverse takes a quad centred on the origin.
    Vector2 center;
    const Quad& shape = m_Geometry.Shape;
    // The crossing of the diagonals is taken as the quad's centre.
    IntersectLines(shape.GetCorner(0), shape.GetCorner(2), shape.GetCorner(1), shape.GetCorner(3), center);
    const Quad centred = shape + (Vector2() - center);
    if (limited)
        return QuadUVFromPoint(centred, local - center);
    // The same inverse without its limits to the unit square.
    const auto& [q0, q1, q2, q3] = centred.Corners;
    Vector2 middle;
    IntersectLines(q0, q2, q1, q3, middle);
    const Vector2 offset = local - center - middle;
    const auto unit = [](float along, float extent) { return extent == 0 ? 0.0f : along / extent; };
    // X is measured from corner 0 towards corner 1, Y from corner 1 towards corner 2. In a
    // rectangle from -5 to 5 across, an offset of 7 gives 12 / 10 = 1.2.
    return {unit(offset.X - q0.X, q1.X - q0.X), unit(offset.Y - q1.Y, q2.Y - q1.Y)};
}

Vector2 BezierPath::CurveAt(const BezierSegment& segment, float t) const
{
    const BezierPoint& a = m_Points[segment.A];
    const BezierPoint& b = m_Points[segment.B];
    // The four control points are mapped to the world before the curve is evaluated, so the
    // lengths measured from it are world lengths.
    return CubicBezierPoint(ToWorld(a.Anchor), ToWorld(b.Anchor), ToWorld(a.Control1), ToWorld(b.Control2), t);
}

void BezierPath::Sample(BezierSegment& segment) const
{
    Vector2 previous = ToWorld(m_Points[segment.A].Anchor);
    float length = 0;
    for (int i = 1; i <= BezierSegment::kSampleCount; ++i)
    {
        const Vector2 sample = CurveAt(segment, static_cast<float>(i) / BezierSegment::kSteps);
        // Lengths are running sums of chords and so never decrease, which PointAt needs for its
        // search.
        length += (sample - previous).Length();
        segment.Lengths[i - 1] = length;
        // A curve whose controls leave the quad runs outside it: its samples are kept where it runs.
        segment.Samples[i - 1] = ToUnit(sample, false);
        previous = sample;
    }
    segment.Lengths[BezierSegment::kSteps - 1] = length + (ToWorld(m_Points[segment.B].Anchor) - previous).Length();
}

void BezierPath::AddSegment(size_t a, size_t b)
{
    // The reference stays valid because Sample adds no segment.
    BezierSegment& segment = m_Segments.emplace_back();
    segment.A = a;
    segment.B = b;
    Sample(segment);
}

void BezierPath::RebuildSegments()
{
    m_Segments.clear();
    for (size_t i = 1; i < m_Points.size(); ++i)
        AddSegment(i - 1, i);
    if (m_Closed && m_Points.size() >= 2)
        AddSegment(m_Points.size() - 1, 0);
    UpdateLength();
}

void BezierPath::Normalise()
{
    if (m_Segments.empty())
        return;
    // Fits an upright box around the anchors and samples and makes it the new quad. The controls
    // are left out of the box, so they may end up outside 0..1.
    Vector2 low = ToWorld(m_Points[m_Segments.front().A].Anchor);
    Vector2 high = low;
    const auto include = [&](Vector2 world) {
        low = Min(low, world);
        high = Max(high, world);
    };
    for (const BezierSegment& segment : m_Segments)
    {
        include(ToWorld(m_Points[segment.A].Anchor));
        include(ToWorld(m_Points[segment.B].Anchor));
        for (const Vector2& sample : segment.Samples)
            include(ToWorld(sample));
    }
    const Vector2 extent = high - low;
    // Written as a negated test so that a NaN extent also returns here.
    if (!(extent.X >= kMinBoxExtent && extent.Y >= kMinBoxExtent))
        return;
    const auto rescale = [&](Vector2& unit) {
        const Vector2 world = ToWorld(unit);
        unit = {(world.X - low.X) / extent.X, (world.Y - low.Y) / extent.Y};
    };
    // The points must be converted while the old geometry is still set, since rescale reads their
    // world positions through it. In a box from 100 to 300, a world X of 150 becomes 0.25.
    for (BezierPoint& point : m_Points)
    {
        rescale(point.Anchor);
        rescale(point.Control1);
        rescale(point.Control2);
    }
    const Vector2 center = (low + high) * 0.5f;
    m_Geometry.Position = center;
    // The shape is stored relative to its centre, because the position already holds that centre.
    m_Geometry.Shape = Quad(RectF(low.X, low.Y, extent.X, extent.Y)) + (Vector2() - center);
    m_Geometry.Angle = 0;
    // The old samples are in coordinates of the former quad, so they are taken again.
    for (BezierSegment& segment : m_Segments)
        Sample(segment);
    UpdateLength();
}

void BezierPath::UpdateLength()
{
    m_Length = 0;
    for (const BezierSegment& segment : m_Segments)
        m_Length += segment.GetTotal();
}

} // namespace nf::misc
