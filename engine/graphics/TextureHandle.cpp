/*
 * Answers draw-time questions about an image by combining its description with the texture it lies
 * on. Frame numbers lead to rectangles, and times lead to frame numbers through the play sequence
 * and the delays. Pixel access turns a frame's rectangle back into texel positions in the
 * texture's pixel copy, which has to exist first. The remaining calls pass on to the texture if
 * there is one.
 */
#include "engine/graphics/TextureHandle.h"

namespace nf::graphics
{

CTextureHandle CTextureHandle::FromTexture(CTexture* texture)
{
    if (!texture)
        return {};
    return {texture, TextureInfo::CreateWholeSurface({}, texture->GetWidth(), texture->GetHeight())};
}

UVBox CTextureHandle::GetFrameUV(int frame) const
{
    return frame >= 0 && frame < GetRectCount() ? m_Info.GetUVRect(frame) : GetDefaultUV();
}

UVBox CTextureHandle::GetDefaultUV() const
{
    return GetRectCount() > 0 ? m_Info.GetUVRect(0) : UVBox();
}

int CTextureHandle::GetFrameAtTime(int32_t time) const
{
    // A still image has no timing to consult: one frame is always frame 0.
    if (!IsAnimated())
        return m_Info.GetFrameCount() == 1 ? 0 : kNoFrame;
    const int length = m_Info.GetSequenceLength();
    if (length == 0)
        return kNoFrame;

    const int duration = GetTotalDuration();
    // An animation that plays once stays on its last frame; the other types wrap around below.
    if (m_Info.GetAnimationType() == AnimationType::Once && time >= duration)
        return m_Info.GetSequenceFrame(length - 1);
    // Leaving here for a zero duration also keeps the modulo below from dividing by zero.
    if (length == 1 || duration == 0)
        return m_Info.GetSequenceFrame(0);

    // Delays of 100, 50 and 200 last 350 in total. Time 480 wraps to 130; taking off 100 leaves
    // 30, and taking off 50 goes below zero, so position 1 is showing.
    int64_t rest = time >= duration ? time % duration : time;
    for (int position = 0; position < length; ++position)
    {
        const int frame = m_Info.GetSequenceFrame(position);
        rest -= m_Info.GetFrameDelay(frame);
        if (rest < 0)
            return frame;
    }
    // Reached when the stored total exceeds the sum of the delays and the time falls into the
    // difference.
    return kNoFrame;
}

int CTextureHandle::GetSequenceStartTime(int position) const
{
    if (position >= m_Info.GetSequenceLength())
        return 0;
    int time = 0;
    for (int earlier = 0; earlier < position; ++earlier)
        time += m_Info.GetFrameDelay(m_Info.GetSequenceFrame(earlier));
    return time;
}

uint32_t* CTextureHandle::GetPixelPtr(int x, int y, int frame) const
{
    if (!m_Texture || m_Texture->GetPixelBuffer().empty() || !Rect(0, 0, GetWidth(), GetHeight()).Contains(x, y))
        return nullptr;

    const int width = m_Texture->GetWidth();
    const int height = m_Texture->GetHeight();
    const UVBox uv = GetFrameUV(frame);
    // On a texture 256 wide, a frame whose left edge is 0.25 puts x = 10 in column 74. The sum is
    // 64 bits wide so that it cannot overflow before the range check.
    const int64_t column = int64_t{Truncate(width * uv.Left)} + x;
    const int64_t row = int64_t{Truncate(height * uv.Top)} + y;
    if (column < 0 || column >= width || row < 0 || row >= height)
        return nullptr;
    return &m_Texture->GetPixelBuffer()[row * width + column];
}

void CTextureHandle::CreatePixelBuffer() const
{
    if (m_Texture && m_Texture->GetPixelBuffer().empty())
        m_Texture->CreatePixelBuffer();
}

void CTextureHandle::ReadPixels() const
{
    if (m_Texture)
        m_Texture->ReadPixels();
}

void CTextureHandle::UploadPixels() const
{
    if (m_Texture)
        m_Texture->UploadPixelBuffer();
}

void CTextureHandle::FreePixelBuffer() const
{
    if (m_Texture)
        m_Texture->FreePixelBuffer();
}

void CTextureHandle::Unload() const
{
    if (m_Texture)
        m_Texture->Unload();
}

} // namespace nf::graphics
