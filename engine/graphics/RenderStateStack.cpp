/*
 * Keeps the nested drawing state and turns vertices from source coordinates into device
 * coordinates with it. Clip regions are stored in window pixels, after transform and projection,
 * so a later change of transform does not move them. TransformVertices therefore brings vertices
 * into the same space before it clips them against the top region.
 */
#include "engine/graphics/RenderStateStack.h"

namespace nf::graphics
{
namespace
{

/// The device has pixel centres at whole coordinates, the logical screen has pixel corners there.
constexpr float kPixelCentreShift = 0.5f;

} // namespace

CRenderStateStack::CRenderStateStack()
{
    m_ClipRegions.reserve(kUsualDepth);
    Reset();
}

void CRenderStateStack::Reset()
{
    m_Transforms.Reset(Matrix3::Identity());
    m_Colors.Reset(Color());
    m_ClipRegions.clear();
    m_BlendModes.Reset(BlendNormal);
    m_Shaders.Reset(nullptr);
}

void CRenderStateStack::SetProjection(const Vector2& scale, const Vector2& offset)
{
    m_Projection = Matrix3::MakeScale(scale.X, scale.Y) * Matrix3::MakeTranslation(offset.X, offset.Y);
}

void CRenderStateStack::TransformVertices(VertexList& vertices, bool noClip)
{
    // Matrices apply from left to right: first the current transform, then the projection.
    const Matrix3 toWindow = GetTransform() * m_Projection;
    for (RenderVertex& vertex : vertices)
    {
        const Vector2 position = Vector2(vertex.X, vertex.Y).Transform(toWindow);
        vertex.X = position.X;
        vertex.Y = position.Y;
    }

    if (!noClip)
        ClipVertices(vertices);

    // The shift comes after clipping because the regions are kept without it. A span from 0 to 4
    // becomes -0.5 to 3.5 and so covers the pixel centres 0 to 3.
    for (RenderVertex& vertex : vertices)
    {
        vertex.X -= kPixelCentreShift;
        vertex.Y -= kPixelCentreShift;
    }
}

void CRenderStateStack::ClipVertices(VertexList& vertices)
{
    if (!m_ClipRegions.empty())
        ClipPrimitives(m_ClipRegions.back(), vertices, m_ClipScratch);
}

void CRenderStateStack::IntersectClip(const Quad& quad)
{
    const ClipPolygon polygon((quad * GetTransform() * m_Projection).Corners);
    if (m_ClipRegions.empty())
        return m_ClipRegions.push_back(polygon);

    // The edges of a region that has shrunk to a point cut nothing off, so clipping by them would widen it.
    ClipPolygon& region = m_ClipRegions.back();
    if (!region.HasArea())
        return region.Clear();

    region = region.Matches(polygon) ? polygon : ClipToRegion(polygon, ClipEdgeList(region));
    region.Simplify(ClipPolygon::kMaxRegionCorners);
}

void CRenderStateStack::PushState()
{
    m_Transforms.Push();
    m_Colors.Push();
    m_BlendModes.Push();
    m_Shaders.Push();
    // With no region nothing is saved. The first IntersectClip after this push then adds one
    // entry, and the matching PopState removes it, which leaves clipping off again.
    if (!m_ClipRegions.empty())
        m_ClipRegions.push_back(m_ClipRegions.back());
}

void CRenderStateStack::PopState()
{
    m_Transforms.Pop();
    m_Colors.Pop();
    m_BlendModes.Pop();
    m_Shaders.Pop();
    if (!m_ClipRegions.empty())
        m_ClipRegions.pop_back();
}

} // namespace nf::graphics
