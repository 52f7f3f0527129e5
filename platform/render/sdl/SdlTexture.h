#pragma once

#include "platform/render/DeviceTexture.h"

#include <SDL.h>

namespace nf::platform
{

using SdlRendererPtr = std::shared_ptr<SDL_Renderer>;

inline RenderResult ToRenderResult(int sdlResult)
{
    return sdlResult == 0 ? RenderResult::Ok : RenderResult::Failed;
}

/// Reads 0xAARRGGBB pixels out of a render target (null for the back buffer), whichever target is current.
RenderResult ReadTarget(SDL_Renderer* renderer, SDL_Texture* target, const PixelArea& area, void* pixels);

/// A linearly filtered 32-bit SDL texture; the other formats are expanded on upload.
class CSdlTexture final : public CDeviceTexture
{
public:
    /// Null when SDL cannot make the texture.
    static DeviceTexturePtr Create(const SdlRendererPtr& renderer, const TextureDescription& description);

    /// Takes over `texture`.
    CSdlTexture(const SdlRendererPtr& renderer, SDL_Texture* texture, const TextureDescription& description);
    ~CSdlTexture() override;

    /// The texture ready for drawing; null when its device is gone.
    SDL_Texture* Prepare();

private:
    RenderResult Upload(std::span<const uint8_t> texels) override;
    RenderResult Download(std::span<uint8_t> texels) override;

    std::weak_ptr<SDL_Renderer> m_Renderer;
    SDL_Texture* m_Texture; ///< SDL frees it with the renderer, so it is valid only while that lives.
    bool m_HasContents = false;
};

} // namespace nf::platform
