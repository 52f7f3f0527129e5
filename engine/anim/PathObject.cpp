/*
 * Adapts a Bezier path to the layer interface. The path's geometry is the one store of position,
 * quad and angle, so each setter copies it, changes one member and writes the whole back.
 */
#include "engine/anim/PathObject.h"

namespace nf::misc
{

void CPathObject::Render(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Bezier.DebugDraw(renderer, Color(0xFFFFFF00));
}

void CPathObject::SetPosition(const Vector2& position)
{
    LayerGeometry geometry = m_Bezier.GetGeometry();
    geometry.Position = position;
    m_Bezier.SetGeometry(geometry);
}

void CPathObject::SetQuad(const Quad& quad)
{
    LayerGeometry geometry = m_Bezier.GetGeometry();
    geometry.Shape = quad;
    m_Bezier.SetGeometry(geometry);
}

void CPathObject::SetAngle(float angle)
{
    LayerGeometry geometry = m_Bezier.GetGeometry();
    geometry.Angle = angle;
    m_Bezier.SetGeometry(geometry);
}

bool CPathObject::HitTest(const Vector2& point) const
{
    // Without a segment there is no curve to measure the distance to.
    if (m_Bezier.GetSegmentCount() == 0)
        return false;
    Vector2 offset;
    m_Bezier.NearestFraction(point, offset);
    // Squares are compared, which spares a root: the offset (2, 2) gives 8 against 9 and hits, (3,
    // 1) gives 10 and misses.
    return offset.Dot(offset) <= kHitDistance * kHitDistance;
}

void CPathObject::Load(const ClipLayerRecord& record, LoadPathHelper& paths)
{
    CClipObject::Load(record, paths);
    m_Bezier.SetClosed(record.IsPathClosed());
    for (int i = 0; i < record.GetPathPointCount(); ++i)
    {
        const ClipPathPoint point = record.GetPathPoint(i);
        m_Bezier.AddPoint({point.Control1, point.Control2, point.Anchor});
    }
}

} // namespace nf::misc
