#pragma once

#include "engine/graphics/TextureRecords.h"

#include <list>
#include <memory>
#include <vector>

namespace nf::platform
{
class CDeviceTexture;
}

namespace nf::graphics
{

class CTextureManager;

/// One surface: a device texture that is created and loaded on first use, with an optional copy of its pixels.
///
/// Textures live in their manager's pool. The reference count only tells the pool which of them are still wanted.
class CTexture
{
public:
    /// `flags` are TextureFlags.
    CTexture(CTextureManager& manager, uint16_t width, uint16_t height, uint8_t flags);
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    ~CTexture();

    void AddRef() { ++m_RefCount; }
    void Release() { --m_RefCount; }
    int GetRefCount() const { return m_RefCount; }

    /// In texels.
    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint8_t GetFlags() const { return m_Flags; }
    bool IsRenderTarget() const { return (m_Flags & TextureRenderTarget) != 0; }
    /// Lets the manager unload the texture when video memory runs short. One without a file then comes back blank.
    void MarkEvictable() { m_Flags |= TextureEvictable; }
    PixelFormat GetFormat() const { return m_Format; }
    /// 0 without a device texture.
    uint32_t GetVideoMemoryBytes() const { return m_VideoMemoryBytes; }
    /// Empty for a texture that was not made from a declaration.
    const SurfaceRecord& GetSurfaceRecord() const { return m_Surface; }
    std::string_view GetSurfacePath() const { return m_Surface.Path; }

    /// The device texture, loaded when there is none and marked as used in this frame; null when it cannot be created.
    platform::CDeviceTexture* GetDeviceTexture();
    bool HasDeviceTexture() const { return m_DeviceTexture != nullptr; }

    /// Creates the device texture and fills it. A creation that failed is tried again at most once a frame, and only
    /// its first failure is logged.
    void Load();
    void Unload();
    /// Gives up the device texture, and with it the pixel copy.
    void ReleaseDeviceTexture();

    /// Replaces the texels by tightly packed rows. False, changing nothing, when size or format are not the texture's
    /// or there are too few bytes.
    bool Fill(ByteSpan texels, uint32_t width, uint32_t height, PixelFormat format);
    /// Replaces the texels by width x height pixels 0xAARRGGBB.
    bool Upload(std::span<const uint32_t> pixels);

    /// The pixel copy: width x height pixels 0xAARRGGBB whatever the format; empty when there is none.
    std::span<uint32_t> GetPixelBuffer() { return m_Pixels; }
    /// Makes a pixel copy that is all zero.
    void CreatePixelBuffer();
    void FreePixelBuffer();
    /// Fills the pixel copy from the device texture.
    void ReadPixels();
    /// Fills the device texture from the pixel copy; false when either is missing.
    bool UploadPixelBuffer();

private:
    friend class CTexturePool;

    /// Moves the texture to the most recently used end of the pool's usage list.
    void Touch();
    void Unlink();

    CTextureManager& m_Manager;
    std::shared_ptr<platform::CDeviceTexture> m_DeviceTexture;
    std::vector<uint32_t> m_Pixels;
    uint16_t m_Width;
    uint16_t m_Height;
    int m_RefCount = 0;
    uint8_t m_Flags;
    PixelFormat m_Format = PixelFormat::Argb8888;
    std::optional<int32_t> m_FailedCreationStamp; ///< The frame of the last try, while creating has failed.
    uint32_t m_VideoMemoryBytes = 0;
    int32_t m_LastUsedStamp = 0;
    SurfaceRecord m_Surface;
    std::optional<std::list<CTexture*>::iterator> m_UsagePosition;
};

inline void intrusive_ptr_add_ref(CTexture* texture)
{
    texture->AddRef();
}

inline void intrusive_ptr_release(CTexture* texture)
{
    texture->Release();
}

} // namespace nf::graphics
