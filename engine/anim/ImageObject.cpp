/*
 * Draws one texture on a quad that can be moved, turned and mirrored. The setters change only the
 * stored geometry or flip bits and mark the object dirty; Render then rebuilds the cached world
 * corners once, however many setters ran since the last draw. Colour, blending and the animation
 * time are read afresh at each draw, so they need no such mark.
 */
#include "engine/anim/ImageObject.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"

#include <cmath>
#include <utility>

namespace nf::misc::anim
{
namespace
{

// Both axes must be close. A NaN coordinate compares false, so it counts as a move.
bool IsNear(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.X - b.X) < CImageObject::kPositionThreshold &&
           std::fabs(a.Y - b.Y) < CImageObject::kPositionThreshold;
}

} // namespace

CImageObject::CImageObject(std::string_view image)
{
    SetTexture(image);
    ResetQuad();
}

void CImageObject::SetTexture(std::string_view image)
{
    m_Texture = graphics::CTextureManager::Instance().FindTexture(image);
}

void CImageObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible() || !m_Texture)
        return;
    if (m_Dirty)
    {
        Quad& quad = m_VertexQuad;
        // Mirroring swaps corners of the world quad, after the turn, so the flip follows the
        // image's own axes and GetQuad still returns the unmirrored shape. With both bits set the
        // corners 0, 1, 2, 3 become 2, 3, 0, 1, a half turn.
        quad = m_Geometry.GetWorldQuad();
        // Corners 0 to 3 are top-left, top-right, bottom-right and bottom-left.
        if (m_Flip & 2)
        {
            std::swap(quad.Corners[0], quad.Corners[3]);
            std::swap(quad.Corners[1], quad.Corners[2]);
        }
        if (m_Flip & 1)
        {
            std::swap(quad.Corners[0], quad.Corners[1]);
            std::swap(quad.Corners[3], quad.Corners[2]);
        }
        m_Dirty = false;
    }
    if (m_Additive)
    {
        renderer.PushBlendMode();
        renderer.SetBlendMode(graphics::BlendAdditive);
    }
    if (m_Texture->IsAnimated())
        renderer.DrawFrameQuad(m_Texture, m_VertexQuad, m_Texture->GetFrameAtTime(m_AnimationTime), m_Color);
    else
        renderer.DrawTextureQuad(m_Texture, m_VertexQuad, m_Texture->GetDefaultUV(), m_Color);
    if (m_Additive)
        renderer.PopBlendMode();
}

void CImageObject::Update()
{
    // Wraps like the time system's own 32-bit clock instead of overflowing.
    m_AnimationTime = static_cast<int32_t>(static_cast<uint32_t>(m_AnimationTime) +
                                           static_cast<uint32_t>(core::CTimeManager::Instance().GetFrameDelta()));
}

Name CImageObject::GetResourceName() const
{
    return m_Texture ? Name(m_Texture->GetName()) : Name();
}

void CImageObject::SetPosition(const Vector2& position)
{
    // The comparison is with the last accepted position, so slow movement is delayed, not lost:
    // from 0, a target of 0.06 is dropped and the next one of 0.12 is taken.
    if (IsNear(position, m_Geometry.Position))
        return;
    m_Geometry.Position = position;
    m_Dirty = true;
}

void CImageObject::SetQuad(const Quad& quad)
{
    bool near = true;
    // One corner that moved far enough makes the whole new quad count.
    for (int i = 0; i < 4; ++i)
        near = near && IsNear(quad.Corners[i], m_Geometry.Shape.Corners[i]);
    if (near)
        return;
    m_Geometry.Shape = quad;
    m_Dirty = true;
}

void CImageObject::ResetQuad()
{
    if (!m_Texture)
        return;
    const float width = m_Texture->GetWidth();
    const float height = m_Texture->GetHeight();
    // A 64 by 32 texture gives -32, -16, 64 and 32.
    SetQuad(Quad(-width / 2, -height / 2, width, height));
}

void CImageObject::SetAngle(float angle)
{
    // The negated test also turns away a NaN angle.
    if (!(std::fabs(angle - m_Geometry.Angle) > kAngleThreshold))
        return;
    m_Geometry.Angle = angle;
    m_Dirty = true;
}

void CImageObject::SetFlip(int flip)
{
    if (flip == m_Flip)
        return;
    m_Flip = flip;
    m_Dirty = true;
}

void CImageObject::Load(const ClipLayerRecord& record, LoadPathHelper& paths)
{
    SetTexture(record.GetResourceName(clip_layout::kImageId));
    CClipObject::Load(record, paths);
}

void CImageObject::Play()
{
    CClipObject::Play();
    m_AnimationTime = 0;
}

} // namespace nf::misc::anim
