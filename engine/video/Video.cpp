/*
 * Holds what video players have in common, namely the texture that shows the current frame, and
 * the two functions that choose and open a player by file name. A player makes the texture once,
 * uploads whole frames of the same size into it and draws it through a handle. Releasing the
 * handle is what allows a texture of another size to be made.
 */
#include "engine/video/Video.h"

#include "engine/core/MessageBox.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/video/TheoraVideo.h"
#include "engine/video/WebMVideo.h"

#include <cstring>

namespace nf::graphics
{

namespace
{

bool IsTheoraFile(const char* file)
{
    // The match is case-sensitive and may fall anywhere in the name: "a.ogv.webm" counts as
    // Theora, "A.OGV" does not.
    return std::strstr(file, ".ogv") != nullptr;
}

} // namespace

CVideo::~CVideo() = default;

void CVideo::RenderStretched(CRenderer& renderer, float x, float y, float width, float height)
{
    Render(renderer, x, y, width, height, Color(0xFFFFFFFF));
}

void CVideo::RenderAt(CRenderer& renderer, float x, float y)
{
    Render(renderer, x, y, -1, -1, Color(0xFFFFFFFF));
}

bool CVideo::MakeFrameTexture(int width, int height)
{
    // An existing texture is kept whatever size is asked for, so a new size takes effect only
    // after ReleaseFrameTexture.
    if (m_Handle.GetTexture())
        return true;
    if (width <= 0 || height <= 0)
        return false;
    CTexture* texture =
        CTextureManager::Instance().CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    m_Handle = CTextureHandle::FromTexture(texture);
    return texture != nullptr;
}

void CVideo::UploadFrame(std::span<const uint32_t> pixels)
{
    CTexture* texture = m_Handle.GetTexture();
    // A buffer that is still empty, or holds a frame of another size, is dropped here and the
    // texture keeps its old picture.
    if (texture && pixels.size() == size_t{texture->GetWidth()} * texture->GetHeight())
        texture->Upload(pixels);
}

void CVideo::ReleaseFrameTexture()
{
    if (!m_Handle.GetTexture())
        return;
    // The handle is let go first, so that this player no longer holds the texture when the manager
    // looks for unused ones.
    m_Handle = CTextureHandle();
    CTextureManager::Instance().ReleaseUnused();
}

void CVideo::DrawFrameTexture(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    const CTexture* texture = m_Handle.GetTexture();
    if (!texture)
        return;
    if (width < 0)
        width = texture->GetWidth();
    if (height < 0)
        height = texture->GetHeight();
    renderer.DrawFrame(&m_Handle, RectF(x, y, width, height), -1, color);
}

CVideo* CreateOpaqueVideo(const char* file, bool* ok)
{
    if (ok)
        *ok = true;
    // A null name is replaced before it reaches strstr and the %s of the message, neither of which
    // takes a null pointer.
    const char* name = file ? file : "";
    if (IsTheoraFile(name))
    {
        auto* video = new CTheoraOpaqueVideo();
        if (!video->Open(name))
        {
            core::ShowMessageBoxFormat("Error", "Can't load opaque Theora video: %s", name);
            if (ok)
                *ok = false;
        }
        return video;
    }
    auto* video = new CWebMOpaqueVideo();
    if (!video->Open(name))
    {
        core::ShowMessageBoxFormat("Error", "Can't load opaque WebM video: %s", name);
        if (ok)
            *ok = false;
    }
    return video;
}

CVideo* CreateTranslucentVideo(const char* colourFile, const char* alphaFile, bool* ok)
{
    // Set to true up front, so the caller's flag has a defined value on each path and the failure
    // branches only have to lower it.
    if (ok)
        *ok = true;
    const char* colour = colourFile ? colourFile : "";
    const char* alpha = alphaFile ? alphaFile : "";
    if (IsTheoraFile(colour))
    {
        auto* video = new CTheoraTranslucentVideo();
        if (!video->Open(colour, alpha))
        {
            core::ShowMessageBoxFormat("Error", "Can't load translucent Theora video: '%s' and '%s'", colour, alpha);
            if (ok)
                *ok = false;
        }
        return video;
    }
    auto* video = new CWebMTranslucentVideo();
    if (!video->Open(colour, alpha))
    {
        core::ShowMessageBoxFormat("Error", "Can't load translucent WebM video: '%s' and '%s'", colour, alpha);
        if (ok)
            *ok = false;
    }
    return video;
}

} // namespace nf::graphics
