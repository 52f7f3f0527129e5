/*
 * Keeps a main-memory copy of a texture's texels and moves them to and from the backend: Lock
 * hands out the copy, Unlock uploads it and ReadPixels decodes it. The lock flag makes Lock and
 * Unlock alternate and bars ReadPixels in between.
 */
#include "platform/render/DeviceTexture.h"

namespace nf::platform
{

bool TextureDescription::IsSupportedBy(const DeviceCapabilities& capabilities) const
{
    return Width > 0 && Width <= capabilities.MaxTextureWidth && Height > 0 &&
           Height <= capabilities.MaxTextureHeight && (!IsRenderTarget || Format == TextureFormat::A8R8G8B8);
}

CDeviceTexture::CDeviceTexture(const TextureDescription& description) : m_Description(description) {}

RenderResult CDeviceTexture::Lock(LockedRect& locked)
{
    locked = {};
    if (m_IsLocked)
        return RenderResult::InvalidCall;
    if (const RenderResult result = RefreshTexels(); result != RenderResult::Ok)
        return result;

    m_IsLocked = true;
    locked = {GetTexels(), GetRowBytes(m_Description.Format, m_Description.Width)};
    return RenderResult::Ok;
}

RenderResult CDeviceTexture::Unlock()
{
    if (!m_IsLocked)
        return RenderResult::InvalidCall;
    // Cleared before the upload, so the lock ends even when the upload fails.
    m_IsLocked = false;
    return Upload(GetTexels());
}

RenderResult CDeviceTexture::ReadPixels(std::span<uint32_t> pixels)
{
    if (m_IsLocked || pixels.size() != size_t{m_Description.Width} * m_Description.Height)
        return RenderResult::InvalidCall;
    if (const RenderResult result = RefreshTexels(); result != RenderResult::Ok)
        return result;

    DecodeTexels(m_Description.Format, m_Description.Width, m_Description.Height, GetTexels(), pixels);
    return RenderResult::Ok;
}

std::span<uint8_t> CDeviceTexture::GetTexels()
{
    const TextureFormat format = m_Description.Format;
    // The description never changes, so only the first call allocates, with zeroed bytes, and
    // later calls return the same memory.
    m_Texels.resize(GetRowBytes(format, m_Description.Width) * GetRowCount(format, m_Description.Height));
    return m_Texels;
}

RenderResult CDeviceTexture::RefreshTexels()
{
    // Drawing changes a render target without touching the copy; other textures change only
    // through Lock.
    return m_Description.IsRenderTarget ? Download(GetTexels()) : RenderResult::Ok;
}

} // namespace nf::platform
