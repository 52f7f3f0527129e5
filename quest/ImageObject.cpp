/*
 * Runs a placed picture: the record gives its geometry, tint and flips, the texture manager finds
 * its texture by name, and a counter driven by the level's clock picks the frame. `Update` moves
 * the counter, which `Draw` and the pixel branch of the hit test turn into a frame. Without a
 * texture the object neither animates nor draws, and no point hits it.
 */
#include "quest/ImageObject.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAlphaMasks.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"

#include <cmath>

namespace qe
{

using nf::graphics::CTextureAlphaMasks;
using nf::graphics::CTextureManager;

void CImageObject::Init(const QuestObjectView& record)
{
    SetDescription(record);
    const ImageRecord image = record.GetImage();
    m_Position = image.Position;
    m_Size = image.Size;
    m_Angle = image.Angle;
    m_Color = image.Color;
    m_Texture = CTextureManager::Instance().FindTexture(image.ImageId.GetView());
    // The flips are independent bits, so a picture mirrored both ways gets 1 | 2 = 3.
    m_Flip = static_cast<uint8_t>((image.FlipH ? FlipHorizontal : 0) | (image.FlipV ? FlipVertical : 0));
}

void CImageObject::SetTexture(std::string_view imageId)
{
    m_Texture = CTextureManager::Instance().FindTexture(imageId);
}

std::unique_ptr<CSceneObject> CImageObject::Clone() const
{
    // Plain `new`, because `std::make_unique` cannot reach the protected copy constructor. The
    // copy points to the same texture and keeps the animation time, speed and pause.
    return std::unique_ptr<CSceneObject>(new CImageObject(*this));
}

void CImageObject::Update()
{
    if (!m_Texture || !m_Texture->IsAnimated() || m_Paused)
        return;
    const float step = static_cast<float>(GetLevelClockIncrement()) * m_Speed;
    // The negated comparison refuses NaN as well as large steps. The bound lies below the 32-bit
    // limit of 2147483647, so the cast that follows is defined; it drops the fraction, and a step
    // of 15 at speed 0.5 adds 7.
    if (!(std::abs(step) < 2e9f))
        return;
    // Wraps as the stored 32 bits would, instead of overflowing.
    m_AnimationTime = static_cast<int32_t>(int64_t{m_AnimationTime} + static_cast<int32_t>(step));
}

int CImageObject::GetAnimationDuration() const
{
    if (!m_Texture)
        return 0;
    // A length of 3000 at speed 2 gives 1500. Speed 0 gives infinity or NaN, which the next line
    // turns into 0 before the cast.
    const float duration = static_cast<float>(m_Texture->GetTotalDuration()) / m_Speed;
    return std::isfinite(duration) && std::abs(duration) < 2e9f ? static_cast<int>(duration) : 0;
}

void CImageObject::SetAnimationFrame(int position)
{
    m_AnimationTime = m_Texture ? m_Texture->GetSequenceStartTime(position) : 0;
}

int CImageObject::GetCurrentFrame() const
{
    if (m_Texture && m_Texture->IsAnimated())
        return m_Texture->GetFrameAtTime(m_AnimationTime);
    return 0;
}

void CImageObject::Draw(nf::graphics::CRenderer& renderer)
{
    if (!m_Texture)
        return;
    const int frame = GetCurrentFrame();
    // An unflipped picture turned by less than `kHalfDegree` is drawn upright, without touching
    // the transform stack.
    if (m_Flip != 0 || std::abs(m_Angle) >= kHalfDegree)
    {
        // The rectangle drawn with this is centred on the origin, so mirroring and turning pivot
        // on the picture's centre and the translation then puts it in place. A size of 100 by 40
        // starts at -50, -20.
        const nf::Matrix3 transform =
            nf::Matrix3::MakeScale((m_Flip & FlipHorizontal) ? -1.0f : 1.0f, (m_Flip & FlipVertical) ? -1.0f : 1.0f) *
            nf::Matrix3::MakeRotation(m_Angle) * nf::Matrix3::MakeTranslation(m_Position.X, m_Position.Y);
        renderer.PushTransform();
        renderer.MultiplyTransform(transform);
        renderer.DrawFrame(m_Texture, nf::RectF(-m_Size.X / 2, -m_Size.Y / 2, m_Size.X, m_Size.Y), frame, m_Color);
        renderer.PopTransform();
        return;
    }
    renderer.DrawFrame(m_Texture,
                       nf::RectF(m_Position.X - m_Size.X / 2, m_Position.Y - m_Size.Y / 2, m_Size.X, m_Size.Y), frame,
                       m_Color);
}

bool CImageObject::HitTest(const nf::Point& point) const
{
    if (!m_Texture)
        return false;
    const float width = m_Texture->GetWidth();
    const float height = m_Texture->GetHeight();
    const nf::Vector2 d = ToSourcePoint(point, m_Position, m_Angle, m_Size, {width, height});
    // A NaN coordinate fails these tests and counts as a miss. With width 64, x may be 0 up to
    // just below 64, so the casts give a valid pixel.
    if (!(d.X >= 0 && d.X < width && d.Y >= 0 && d.Y < height))
        return false;
    return IsPixelOpaque(static_cast<int>(d.X), static_cast<int>(d.Y));
}

bool CImageObject::IsPixelOpaque(int x, int y) const
{
    const CTextureAlphaMasks& masks = CTextureAlphaMasks::Instance();
    if (masks.IsLoaded())
        return masks.IsOpaque(m_Texture, x, y);
    const int frame = m_Texture->IsAnimated() ? m_Texture->GetFrameAtTime(m_AnimationTime) : nf::graphics::kNoFrame;
    const uint32_t* pixel = m_Texture->GetPixelPtrConst(x, y, frame);
    nf::graphics::CTexture* texture = m_Texture->GetTexture();
    // A null pixel alone does not cause a read-back: the texture must have no pixel copy yet. If
    // there is still no pixel afterwards, the point counts as transparent.
    if (!pixel && texture && texture->GetPixelBuffer().empty())
    {
        // Read back once per texture: later tests find the copy.
        m_Texture->CreatePixelBuffer();
        m_Texture->ReadPixels();
        pixel = m_Texture->GetPixelPtrConst(x, y, frame);
    }
    // Alpha is the top byte, and any value but 0 hits: 0x01000000 is opaque here, 0x00FFFFFF is
    // not.
    return pixel && (*pixel >> 24) != 0;
}

} // namespace qe
