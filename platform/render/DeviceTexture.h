#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/render/TextureFormat.h"

#include <memory>
#include <span>
#include <vector>

namespace nf::platform
{

struct TextureDescription
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    TextureFormat Format = TextureFormat::A8R8G8B8;
    bool IsRenderTarget = false;

    /// True when a device of these capabilities can make such a texture.
    bool IsSupportedBy(const DeviceCapabilities& capabilities) const;
};

/// The texels of a locked texture, in the texture's own format.
struct LockedRect
{
    std::span<uint8_t> Bits;
    size_t Pitch = 0; ///< Bytes from one row (of texels, or of 4x4 blocks) to the next.
};

/// A one-level texture of a graphics device, backed by a copy of its texels in main memory.
///
/// Textures are shared: the device and pending batches hold on to the ones they use, so the creator may drop its
/// pointer at any time. A texture that outlives its device can still be locked and read, but is no longer drawn.
/// A new texture is all zero bits.
class CDeviceTexture : public std::enable_shared_from_this<CDeviceTexture>
{
public:
    CDeviceTexture(const CDeviceTexture&) = delete;
    CDeviceTexture& operator=(const CDeviceTexture&) = delete;
    virtual ~CDeviceTexture() = default;

    const TextureDescription& GetDescription() const { return m_Description; }

    /// Opens the texels for reading and writing. Fails when the texture is locked already.
    RenderResult Lock(LockedRect& locked);

    /// Sends the texels to the device. Fails when the texture is not locked.
    RenderResult Unlock();

    /// Reads the texture back as Width x Height pixels 0xAARRGGBB, whatever its format.
    /// Fails while it is locked and when `pixels` has another size.
    RenderResult ReadPixels(std::span<uint32_t> pixels);

protected:
    explicit CDeviceTexture(const TextureDescription& description);

    /// The main-memory copy, allocated at its first use.
    std::span<uint8_t> GetTexels();

    /// Hands the texels that were just written to the backend.
    virtual RenderResult Upload(std::span<const uint8_t> texels) = 0;

    /// Refreshes the main-memory copy of a render target with what was drawn into it.
    virtual RenderResult Download(std::span<uint8_t> texels) = 0;

private:
    RenderResult RefreshTexels();

    TextureDescription m_Description;
    std::vector<uint8_t> m_Texels;
    bool m_IsLocked = false;
};

using DeviceTexturePtr = std::shared_ptr<CDeviceTexture>;

/// A share in the texture, or null for null.
inline DeviceTexturePtr ShareTexture(CDeviceTexture* texture)
{
    return texture ? texture->shared_from_this() : nullptr;
}

} // namespace nf::platform
