/*
 * Keeps the texture records of a manager in a list and gives them device textures on demand.
 * Making a record costs no video memory: CreateDeviceTexture translates the format, asks the
 * device, and reports the bytes to the manager, while a failure leaves its reason in
 * m_CreationFailure. Copies run through the same path after their pixels have been fetched and
 * resampled. Around a change of device, one of the release calls comes first and RestoreAll
 * afterwards loads what was lost. Memory is won back by unloading evictable textures, which keeps
 * their records; only EraseUnused destroys those.
 */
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

// Formats without a case, such as the RGBA orders, have no device counterpart here. They give
// nothing, which CreateDeviceTexture turns into a failure before it asks for the device.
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

/// For the log.
const char* GetFormatName(PixelFormat format)
{
    // The format's number is the index, so the order must follow the values of PixelFormat. With
    // sixteen names, number 16 or above gives "unknown" instead of reading past the end.
    constexpr const char* kNames[] = {
        "none",
        "32-bit ARGB",
        "32-bit RGBA",
        "16-bit ARGB 4444",
        "16-bit RGBA 4444",
        "16-bit RGB 565",
        "16-bit ARGB 1555",
        "16-bit RGBA 5551",
        "PVRTC 4 bits per pixel",
        "PVRTC 2 bits per pixel",
        "ETC",
        "DXT1",
        "DXT2",
        "DXT3",
        "DXT4",
        "DXT5",
    };
    const auto code = static_cast<size_t>(format);
    return code < std::size(kNames) ? kNames[code] : "unknown";
}

/// Why the device made no texture of that description, in words.
std::string DescribeCreationFailure(const CTexture& texture, const platform::TextureDescription& description,
                                    RenderResult result)
{
    const platform::DeviceCapabilities& capabilities = CDirect3D::Instance().GetCapabilities();
    // The size checks come before the result code because they explain more than the code does.
    // The file case must precede the general empty size, or a missing file would be reported only
    // as 0 x 0 texels.
    if ((description.Width == 0 || description.Height == 0) && (texture.GetFlags() & TextureSizedFromFile))
        return "its file gave no size: it is missing or cannot be read";
    if (description.Width == 0 || description.Height == 0)
        return core::FormatText("its size, %u x %u texels, is empty", unsigned{description.Width},
                                unsigned{description.Height});
    // One side over the limit is enough: 4096 x 16 texels are refused where the device's largest
    // texture is 2048 x 2048.
    if (description.Width > capabilities.MaxTextureWidth || description.Height > capabilities.MaxTextureHeight)
        return core::FormatText("its %u x %u texels are more than the device's largest texture, %u x %u",
                                unsigned{description.Width}, unsigned{description.Height},
                                unsigned{capabilities.MaxTextureWidth}, unsigned{capabilities.MaxTextureHeight});
    switch (result)
    {
    case RenderResult::OutOfVideoMemory:
        return "video memory is full";
    case RenderResult::DeviceLost:
    case RenderResult::DeviceNotReset:
        return "the graphics device is lost";
    case RenderResult::NotAvailable:
        return "the graphics device cannot make such a texture";
    case RenderResult::InvalidCall:
        return "the graphics device refuses a texture of that size or format";
    default:
        return "the graphics driver failed";
    }
}

/// The texture's pixel copy or, when it has none, its pixels as read back from the device.
std::vector<uint32_t> FetchPixels(CTexture& texture)
{
    // Remembers whether the pixel copy was there before, so that only a copy made here is freed
    // again and the texture ends up as it was found.
    const bool hasCopy = !texture.GetPixelBuffer().empty();
    if (!hasCopy)
    {
        texture.CreatePixelBuffer();
        texture.ReadPixels();
    }
    // The pixels are duplicated before FreePixelBuffer drops the texture's own buffer.
    std::vector<uint32_t> pixels(texture.GetPixelBuffer().begin(), texture.GetPixelBuffer().end());
    if (!hasCopy)
        texture.FreePixelBuffer();
    return pixels;
}

} // namespace

std::string DescribeTexture(const CTexture& texture)
{
    if (texture.GetSurfacePath().empty())
        return core::FormatText("a %u x %u texture without a file", unsigned{texture.GetWidth()},
                                unsigned{texture.GetHeight()});
    return core::FormatText("\"%s\"", texture.GetSurfaceRecord().Path.GetText());
}

// The list never moves its elements, so the returned pointer stays good while other textures are
// added or erased. The pool remains the owner.
CTexture* CTexturePool::CreateTexture(uint16_t width, uint16_t height, uint8_t flags)
{
    return &m_Textures.emplace_back(m_Manager, width, height, flags);
}

CTexture* CTexturePool::CreateTexture(const SurfaceRecord& surface)
{
    // The record holds 16 bits of flags and the texture 8; the highest TextureFlags bit is 0x20,
    // so each of them fits.
    CTexture* texture = CreateTexture(surface.Width, surface.Height, static_cast<uint8_t>(surface.Flags));
    texture->m_Format = surface.Format;
    texture->m_Surface = surface;
    return texture;
}

bool CTexturePool::CreateDeviceTexture(CTexture* texture, bool reportFailure)
{
    // The old device texture goes first, so its memory is not held beside the new one. After a
    // failure the texture therefore has none at all.
    texture->ReleaseDeviceTexture();

    const std::optional<platform::TextureFormat> format = ToDeviceFormat(texture->m_Format);
    if (!format)
    {
        if (reportFailure)
            core::LogError(kTextureLogChannel, "unknown format for windows texture: %d",
                           static_cast<int>(texture->m_Format));
        m_CreationFailure =
            core::FormatText("the device has no texture of its format, %s", GetFormatName(texture->m_Format));
        return false;
    }
    CGraphicsDevice* device = CDirect3D::Instance().GetDevice();
    if (!device)
    {
        m_CreationFailure = "there is no graphics device";
        return false;
    }

    const platform::TextureDescription description = {texture->m_Width, texture->m_Height, *format,
                                                      texture->IsRenderTarget()};
    const RenderResult result = device->CreateTexture(description, texture->m_DeviceTexture);
    if (result != RenderResult::Ok)
    {
        // Success does not clear this text, so it tells something about a call only when that call
        // has failed.
        m_CreationFailure = DescribeCreationFailure(*texture, description, result);
        if (reportFailure)
            core::LogError("graphics", "Create texture failed, result: %x, for %s: %s", static_cast<unsigned>(result),
                           DescribeTexture(*texture).c_str(), m_CreationFailure.c_str());
        return false;
    }

    // The texture is not in the usage list yet, so the eviction that this may start cannot take it.
    texture->m_VideoMemoryBytes =
        static_cast<uint32_t>(GetTextureBytes(description.Width, description.Height, texture->m_Format));
    // The manager is given the same byte count that the texture keeps, which is also what
    // UnloadLeastRecentlyUsed adds up.
    m_Manager.AddVideoMemory(texture->m_VideoMemoryBytes);
    return true;
}

// A device texture that is already there is kept with its contents; CreateDeviceTexture would
// replace it with a blank one.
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
    // Without the size_t the product would be computed as int, which 65535 x 65535 overflows.
    std::vector<uint32_t> pixels(size_t{width} * height);
    misc::imagelib::ResampleBox(sourcePixels, source->GetWidth(), source->GetHeight(), pixels, width, height);

    // Size and format must be set before CreateDeviceTexture, which builds its description from
    // them. The format matches the 32-bit pixels that are uploaded.
    target->m_Width = width;
    target->m_Height = height;
    target->m_Format = PixelFormat::Argb8888;
    // Only the render target bit follows the source; the target keeps its others. With 0x0A in the
    // target and 0x04 in the source the result is 0x02.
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
        // The stamp is cleared for each texture, not just for render targets, so that ordinary
        // textures that failed get another try too.
        texture.m_FailedCreationStamp.reset();
        if (texture.IsRenderTarget())
            texture.ReleaseDeviceTexture();
    }
}

void CTexturePool::RestoreAll()
{
    for (CTexture& texture : m_Textures)
    {
        // Textures marked as not resident are left alone, because their next use loads them.
        if (!texture.HasDeviceTexture() && !(texture.m_Flags & TextureNotResident))
            texture.Load();
    }
}

void CTexturePool::UnloadEvictable()
{
    // Walks the textures rather than the usage order, since unloading changes the latter during
    // the loop.
    for (CTexture& texture : m_Textures)
    {
        if (texture.m_Flags & TextureEvictable)
            texture.Unload();
    }
}

// Whole textures are unloaded, so more may be freed than asked for: with evictable textures of 2,
// 2 and 1 MB and a request for 3 MB, the first two go and the third stays. Textures that are not
// evictable are passed over and count for nothing.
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

// Destroys the records, so a pointer kept without a reference dangles afterwards. Pointers to the
// remaining textures stay good.
void CTexturePool::EraseUnused()
{
    m_Textures.remove_if([](const CTexture& texture) { return texture.GetRefCount() == 0; });
}

CTexture* CTexturePool::FindByDeviceTexture(const CDeviceTexture* deviceTexture)
{
    const auto found = std::find_if(m_Textures.begin(), m_Textures.end(), [&](const CTexture& texture) {
        // Textures without a device texture hold null as well, so a null argument would otherwise
        // find the first of them.
        return deviceTexture && texture.m_DeviceTexture.get() == deviceTexture;
    });
    return found != m_Textures.end() ? &*found : nullptr;
}

// The first match in order of creation wins. An empty path finds the first texture without a file.
CTexture* CTexturePool::FindBySurfacePath(std::string_view path)
{
    const auto found = std::find_if(m_Textures.begin(), m_Textures.end(),
                                    [&](const CTexture& texture) { return texture.GetSurfacePath() == path; });
    return found != m_Textures.end() ? &*found : nullptr;
}

} // namespace nf::graphics
