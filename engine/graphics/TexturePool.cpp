#include "engine/graphics/TexturePool.h"

#include "engine/core/Log.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Resample.h"
#include "engine/graphics/SurfaceFile.h"
#include "engine/graphics/TextureManager.h"
#include "platform/render/DeviceTexture.h"

namespace nf::graphics
{
namespace
{

std::optional<platform::TextureFormat> ToDeviceFormat(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Argb8888:
        return platform::TextureFormat::A8R8G8B8;
    case PixelFormat::Argb4444:
        return platform::TextureFormat::A4R4G4B4;
    case PixelFormat::Rgb565:
        return platform::TextureFormat::R5G6B5;
    case PixelFormat::Argb1555:
        return platform::TextureFormat::A1R5G5B5;
    case PixelFormat::Dxt1:
        return platform::TextureFormat::Dxt1;
    case PixelFormat::Dxt3:
        return platform::TextureFormat::Dxt3;
    case PixelFormat::Dxt5:
        return platform::TextureFormat::Dxt5;
    default:
        return std::nullopt;
    }
}

/// The texture's pixel copy or, when it has none, its pixels as read back from the device.
std::vector<uint32_t> FetchPixels(CTexture& texture)
{
    const bool hasCopy = !texture.GetPixelBuffer().empty();
    if (!hasCopy)
    {
        texture.CreatePixelBuffer();
        texture.ReadPixels();
    }
    std::vector<uint32_t> pixels(texture.GetPixelBuffer().begin(), texture.GetPixelBuffer().end());
    if (!hasCopy)
        texture.FreePixelBuffer();
    return pixels;
}

} // namespace

CTexture* CTexturePool::CreateTexture(uint16_t width, uint16_t height, uint8_t flags)
{
    return &m_Textures.emplace_back(m_Manager, width, height, flags);
}

CTexture* CTexturePool::CreateTexture(const SurfaceRecord& surface)
{
    CTexture* texture = CreateTexture(surface.Width, surface.Height, static_cast<uint8_t>(surface.Flags));
    texture->m_Format = surface.Format;
    texture->m_Surface = surface;
    return texture;
}

bool CTexturePool::CreateDeviceTexture(CTexture* texture, bool reportFailure)
{
    texture->ReleaseDeviceTexture();

    const std::optional<platform::TextureFormat> format = ToDeviceFormat(texture->m_Format);
    if (!format)
    {
        if (reportFailure)
            core::LogError(kTextureLogChannel, "unknown format for windows texture: %d",
                           static_cast<int>(texture->m_Format));
        return false;
    }
    CGraphicsDevice* device = CDirect3D::Instance().GetDevice();
    if (!device)
        return false;

    const platform::TextureDescription description = {texture->m_Width, texture->m_Height, *format,
                                                      texture->IsRenderTarget()};
    const RenderResult result = device->CreateTexture(description, texture->m_DeviceTexture);
    if (result != RenderResult::Ok)
    {
        if (reportFailure)
            CheckD3DResult(result, "Create texture", core::LogLevel::Error);
        return false;
    }

    // The texture is not in the usage list yet, so the eviction that this may start cannot take it.
    texture->m_VideoMemoryBytes =
        static_cast<uint32_t>(GetTextureBytes(description.Width, description.Height, texture->m_Format));
    m_Manager.AddVideoMemory(texture->m_VideoMemoryBytes);
    return true;
}

bool CTexturePool::CreateSurface(CTexture* texture, bool reportFailure)
{
    return texture->HasDeviceTexture() || CreateDeviceTexture(texture, reportFailure);
}

bool CTexturePool::CopyTexture(CTexture* source, CTexture* target)
{
    return CreateScaledCopy(source, target, source->GetWidth(), source->GetHeight());
}

bool CTexturePool::CreateScaledCopy(CTexture* source, CTexture* target, uint16_t width, uint16_t height)
{
    const std::vector<uint32_t> sourcePixels = FetchPixels(*source);
    if (sourcePixels.empty())
        return false;
    std::vector<uint32_t> pixels(size_t{width} * height);
    misc::imagelib::ResampleBox(sourcePixels, source->GetWidth(), source->GetHeight(), pixels, width, height);

    target->m_Width = width;
    target->m_Height = height;
    target->m_Format = PixelFormat::Argb8888;
    target->m_Flags = (target->m_Flags & ~TextureRenderTarget) | (source->m_Flags & TextureRenderTarget);
    return CreateDeviceTexture(target) && target->Upload(pixels);
}

void CTexturePool::ReleaseAll()
{
    for (CTexture& texture : m_Textures)
    {
        texture.m_FailedCreationStamp.reset();
        texture.ReleaseDeviceTexture();
    }
}

void CTexturePool::ReleaseRenderTargets()
{
    for (CTexture& texture : m_Textures)
    {
        texture.m_FailedCreationStamp.reset();
        if (texture.IsRenderTarget())
            texture.ReleaseDeviceTexture();
    }
}

void CTexturePool::RestoreAll()
{
    for (CTexture& texture : m_Textures)
    {
        if (!texture.HasDeviceTexture() && !(texture.m_Flags & TextureNotResident))
            texture.Load();
    }
}

void CTexturePool::UnloadEvictable()
{
    for (CTexture& texture : m_Textures)
    {
        if (texture.m_Flags & TextureEvictable)
            texture.Unload();
    }
}

void CTexturePool::UnloadLeastRecentlyUsed(uint64_t bytes)
{
    uint64_t freed = 0;
    for (auto next = m_UsageOrder.begin(); next != m_UsageOrder.end() && freed < bytes;)
    {
        CTexture* texture = *next++; // Unloading takes it out of the list.
        if (texture->m_Flags & TextureEvictable)
        {
            freed += texture->m_VideoMemoryBytes;
            texture->Unload();
        }
    }
}

void CTexturePool::EraseUnused()
{
    m_Textures.remove_if([](const CTexture& texture) { return texture.GetRefCount() == 0; });
}

CTexture* CTexturePool::FindByDeviceTexture(const CDeviceTexture* deviceTexture)
{
    const auto found = std::find_if(m_Textures.begin(), m_Textures.end(), [&](const CTexture& texture) {
        return deviceTexture && texture.m_DeviceTexture.get() == deviceTexture;
    });
    return found != m_Textures.end() ? &*found : nullptr;
}

CTexture* CTexturePool::FindBySurfacePath(std::string_view path)
{
    const auto found = std::find_if(m_Textures.begin(), m_Textures.end(),
                                    [&](const CTexture& texture) { return texture.GetSurfacePath() == path; });
    return found != m_Textures.end() ? &*found : nullptr;
}

} // namespace nf::graphics
