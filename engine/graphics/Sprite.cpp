/*
 * Holds an image with its placement, look and clock, and turns them into renderer calls. The
 * drawing methods all end in Render, which scales and snaps the destination, applies the transform
 * and leaves the choice of renderer call to DrawImage. Animated images take their frame from the
 * clock, which Reset and SetTexture create when it is needed.
 */
#include "engine/graphics/Sprite.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"

namespace nf::graphics
{

CSprite::CSprite(const CTextureHandle* image) : m_Image(image)
{
    Reset();
}

CSprite CSprite::CreateByName(std::string_view name)
{
    return CSprite(CTextureManager::Instance().FindTexture(name));
}

void CSprite::Reset()
{
    if (IsAnimated())
    {
        EnsureClock();
        m_Clock.SetTime(0);
        m_Clock.SetSpeed(1.0f);
    }
    else
    {
        m_Clock.Reset();
    }

    if (!m_Image)
        return;
    m_Transform = Matrix3::Identity();
    m_Scale = 1.0f;
    m_Color = Color();
    m_Flags = 0;
    // Comes after the image is known, because zeros are replaced by its size: a 64 x 32 image
    // gives (0, 0, 64, 32).
    SetRect({});
}

void CSprite::EnsureClock()
{
    if (!m_Clock)
        m_Clock.Reset(core::CTimeManager::Instance().CreateTimer());
}

void CSprite::SetTexture(const CTextureHandle* image, bool reset)
{
    // Without a reset m_Rect keeps its numbers, including a size that was taken from the previous
    // image.
    m_Image = image;
    if (reset)
        Reset();
    else if (IsAnimated())
        EnsureClock();
}

void CSprite::SetTextureByName(std::string_view name, bool reset)
{
    SetTexture(CTextureManager::Instance().FindTexture(name), reset);
}

Point CSprite::GetSize() const
{
    return m_Image ? Point(m_Image->GetWidth(), m_Image->GetHeight()) : Point();
}

void CSprite::SetRect(const RectF& rect)
{
    m_Rect = rect;
    const Vector2 size(GetSize());
    // The size is filled in now, not when drawing. Without an image it stays 0, and Render draws
    // nothing.
    if (m_Rect.Width == 0)
        m_Rect.Width = size.X;
    if (m_Rect.Height == 0)
        m_Rect.Height = size.Y;
}

ShortRect CSprite::GetSourceRect() const
{
    if (m_SourceRect)
        return *m_SourceRect;
    const CTexture* texture = m_Image ? m_Image->GetTexture() : nullptr;
    if (!texture)
        return {};
    const auto [left, top, right, bottom] = m_Image->GetDefaultUV();
    const Vector2 size(texture->GetWidth(), texture->GetHeight());
    return ShortRect::FromRect({size.X * left, size.Y * top, size.X * (right - left), size.Y * (bottom - top)});
}

void CSprite::SetSourceRect(const Rect& texels)
{
    if (IsAnimated())
        return;
    if (texels.Width == -1 || texels.Height == -1)
        m_SourceRect.reset();
    else
        m_SourceRect = ShortRect::FromRect(texels);
}

bool CSprite::IsAnimated() const
{
    return m_Image && m_Image->IsAnimated();
}

int CSprite::GetCurrentFrame() const
{
    // A negative frame from the image becomes 0.
    return IsAnimated() ? std::max(m_Image->GetFrameAtTime(m_Clock.GetTime()), 0) : 0;
}

void CSprite::SetSequencePosition(int position)
{
    if (m_Image)
        m_Clock.SetTime(m_Image->GetSequenceStartTime(position));
}

void CSprite::DrawAt(CRenderer& renderer, float x, float y) const
{
    const Point size = GetSize();
    Render(renderer, {x, y, size.X, size.Y}, m_Transform);
}

void CSprite::Render(CRenderer& renderer, RectF destination, const Matrix3& transform) const
{
    destination.Width *= m_Scale;
    destination.Height *= m_Scale;
    // Tested after scaling, so a scale of 0 also ends here.
    if (!m_Image || destination.Width == 0 || destination.Height == 0)
        return;
    // Snapping follows the scale but precedes the transform: a width of 15 at scale 0.5 is 7.5 and
    // becomes 7, and the transform may still move it off whole pixels.
    if (m_Flags & SpriteSnapToPixels)
        destination = RectF(Rect(destination));

    // The early return above lies before the push, so each push has its pop and the transform does
    // not reach later draws.
    renderer.PushTransform();
    renderer.MultiplyTransform(transform);
    DrawImage(renderer, destination);
    renderer.PopTransform();
}

void CSprite::DrawImage(CRenderer& renderer, const RectF& destination) const
{
    const bool isNineSlice = (m_Flags & SpriteNineSlice) != 0;
    // A source rectangle takes precedence over the current frame; the nine-slice flag only decides
    // how the chosen part fills the destination.
    if (m_SourceRect && isNineSlice)
        renderer.DrawTextureNineSliceTexels(m_Image, destination, *m_SourceRect, m_Color);
    else if (m_SourceRect)
        renderer.DrawTexturePixels(m_Image, destination, *m_SourceRect, m_Color);
    else if (isNineSlice)
        renderer.DrawTextureNineSlice(m_Image, destination, m_Image->GetFrameUV(GetCurrentFrame()), m_Color);
    else
        renderer.DrawTexture(m_Image, destination, m_Image->GetFrameUV(GetCurrentFrame()), m_Color);
}

} // namespace nf::graphics
