/*
 * Keeps a click area as a polygon of points copied from its record, and works out its position,
 * bounds and size from them on each call. HitTest hands the points to IsInsidePolygon, which
 * counts edge crossings to the left and right of the clicked point. Init replaces the points as a
 * whole and can be called again.
 */
#include "quest/AreaObject.h"

#include <algorithm>

namespace qe
{

void CAreaObject::Init(const QuestObjectView& record)
{
    SetDescription(record);
    const uint32_t count = record.GetArea().PointCount;
    m_Points.clear();
    m_Points.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        m_Points.push_back(record.GetAreaPoint(index));
}

std::unique_ptr<CSceneObject> CAreaObject::Clone() const
{
    // make_unique could not reach the protected copy constructor.
    return std::unique_ptr<CSceneObject>(new CAreaObject(*this));
}

bool CAreaObject::HitTest(const nf::Point& point) const
{
    return IsInsidePolygon(m_Points, point);
}

nf::Vector2 CAreaObject::GetPosition() const
{
    if (m_Points.empty())
        return {};
    nf::Vector2 sum;
    for (const nf::Vector2& point : m_Points)
        sum += point;
    return sum / static_cast<float>(m_Points.size());
}

nf::RectF CAreaObject::GetBounds() const
{
    if (m_Points.empty())
        return {};
    // Starts from a real point, not from zero, which would pull the origin into the box.
    nf::Vector2 low = m_Points.front();
    nf::Vector2 high = low;
    for (const nf::Vector2& point : m_Points)
    {
        low = nf::Min(low, point);
        high = nf::Max(high, point);
    }
    return nf::RectF(low.X, low.Y, high.X - low.X, high.Y - low.Y);
}

nf::Vector2 CAreaObject::GetSize() const
{
    const nf::RectF bounds = GetBounds();
    return {bounds.Width, bounds.Height};
}

namespace
{

/// How far the scan line reaches to either side of the point.
constexpr double kScanReach = 10000;

} // namespace

bool IsInsidePolygon(std::span<const nf::Vector2> points, const nf::Point& point)
{
    if (points.size() < 3)
        return false;
    const double px = point.X;
    const double py = point.Y;
    int left = 0;
    int right = 0;
    for (size_t index = 0; index < points.size(); ++index)
    {
        const nf::Vector2 before = points[index == 0 ? points.size() - 1 : index - 1];
        const nf::Vector2 a = points[index];
        const nf::Vector2 b = points[(index + 1) % points.size()];
        // An edge along the scan line, or parallel to it, crosses it nowhere.
        if (a.Y == b.Y)
            continue;
        // The crossing of the edge's line with the scan line, exact on the scan line's y.
        const double x = a.X + (py - a.Y) * (double{b.X} - a.X) / (double{b.Y} - a.Y);
        const bool onScan = x > px - kScanReach && x < px + kScanReach;
        const bool atA = py == a.Y;
        const bool atB = py == b.Y;
        // A corner on the scan line is left to the edge that starts there, so it is counted at
        // most once, and only when its neighbours lie on opposite sides. In the diamond (0,5),
        // (5,0), (10,5), (5,10), the line y = 5 counts (0,5), as (10 - 5) * (0 - 5) is below 0;
        // the line y = 0 only touches (5,0) and counts nothing.
        if (atB)
            continue;
        if (atA)
        {
            if (!((double{before.Y} - py) * (double{b.Y} - py) < 0))
                continue;
        }
        else
        {
            const bool insideEdge = (py > a.Y && py < b.Y) || (py < a.Y && py > b.Y);
            if (!insideEdge || !onScan)
                continue;
        }
        // A point exactly on a counted crossing is inside, whatever the parity.
        if (x == px)
            return true;
        if (x < px)
            ++left;
        else
            ++right;
    }
    // For (5,5) in the square from (0,0) to (10,10), the vertical edges cross at x = 0 and x = 10,
    // one on each side.
    return left % 2 == 1 && right % 2 == 1;
}

} // namespace qe
