#pragma once

#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureInfo.h"

#include <boost/smart_ptr/intrusive_ptr.hpp>

namespace nf::graphics
{

/// What `GetFrameAtTime` answers when no frame applies; as a frame number it stands for frame 0.
constexpr int kNoFrame = -1;

/// An image as draw calls take it: a counted reference to a texture, and the description of the image on it.
class CTextureHandle
{
public:
    /// No texture, no frames and a size of 0 x 0.
    CTextureHandle() = default;
    CTextureHandle(CTexture* texture, TextureInfo info) : m_Texture(texture), m_Info(std::move(info)) {}

    /// One frame that covers the whole texture; an empty handle for null.
    static CTextureHandle FromTexture(CTexture* texture);

    void Assign(const CTextureHandle& other) { *this = other; }

    CTexture* GetTexture() const { return m_Texture.get(); }
    /// Keeps the image's description.
    void SetTexture(CTexture* texture) { m_Texture = texture; }

    const TextureInfo& GetInfo() const { return m_Info; }
    /// The declared image's id.
    std::string_view GetName() const { return m_Info.GetName(); }
    /// In logical-screen pixels.
    uint16_t GetWidth() const { return m_Info.GetWidth(); }
    uint16_t GetHeight() const { return m_Info.GetHeight(); }

    int GetRectCount() const { return m_Info.GetRectCount(); }
    /// Frame 0's rectangle for a frame that the image does not have.
    UVBox GetFrameUV(int frame) const;
    /// Frame 0's rectangle; all zero when there is none.
    UVBox GetDefaultUV() const;

    bool IsAnimated() const { return m_Info.GetFrameCount() > 1; }
    /// Milliseconds of one pass through the play sequence.
    int GetTotalDuration() const { return m_Info.GetTotalDuration(); }
    /// The frame to show that many milliseconds into the animation, or `kNoFrame`.
    int GetFrameAtTime(int32_t time) const;
    /// When a position of the play sequence begins; 0 for one outside it.
    int GetSequenceStartTime(int position) const;

    /// A pixel 0xAARRGGBB of a frame in the texture's pixel copy; null without a copy or outside the image.
    uint32_t* GetPixelPtr(int x, int y, int frame = kNoFrame) const;
    const uint32_t* GetPixelPtrConst(int x, int y, int frame = kNoFrame) const { return GetPixelPtr(x, y, frame); }

    // These act on the texture, and do nothing without one.

    /// Keeps a pixel copy that exists already.
    void CreatePixelBuffer() const;
    void ReadPixels() const;
    void UploadPixels() const;
    void FreePixelBuffer() const;
    void Unload() const;

private:
    boost::intrusive_ptr<CTexture> m_Texture;
    TextureInfo m_Info;
};

} // namespace nf::graphics
