#include "engine/video/WebMVideo.h"

#include "engine/core/Log.h"

namespace nf::graphics
{

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const char* file)
{
    core::LogError("sound", "Can't play \"%s\": there is no WebM reader", file);
    return false;
}

void CWebMOpaqueVideo::Close()
{
    ReleaseFrameTexture();
}

void CWebMOpaqueVideo::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    DrawFrameTexture(renderer, x, y, width, height, color);
}

int CWebMOpaqueVideo::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : 0;
}

int CWebMOpaqueVideo::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : 0;
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

bool CWebMTranslucentVideo::Open(const char* colourFile, const char* alphaFile)
{
    core::LogError("sound", "Can't play \"%s\" with \"%s\": there is no WebM reader", colourFile, alphaFile);
    return false;
}

void CWebMTranslucentVideo::Close()
{
    ReleaseFrameTexture();
}

void CWebMTranslucentVideo::Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color)
{
    DrawFrameTexture(renderer, x, y, width, height, color);
}

int CWebMTranslucentVideo::GetWidth() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetWidth() : 0;
}

int CWebMTranslucentVideo::GetHeight() const
{
    return GetFrameTexture() ? GetFrameTexture()->GetHeight() : 0;
}

} // namespace nf::graphics
