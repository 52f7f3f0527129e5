/*
 * Keeps a 32-bit SDL copy of a texture and moves pixels between it and the texels of the base
 * class. Prepare is the way in for drawing and uploads those texels first if no upload has
 * happened yet. Upload expands other formats before handing them to SDL, and Download reads back
 * through ReadTarget. The renderer is held weakly, so these methods check that it still lives
 * before they touch the SDL texture.
 */
#include "platform/render/sdl/SdlTexture.h"

namespace nf::platform
{
namespace
{

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

int GetPitch(uint32_t width)
{
    // Bytes per row of 32-bit pixels without padding: a width of 256 gives 1024.
    return static_cast<int>(width * sizeof(uint32_t));
}

} // namespace

RenderResult ReadTarget(SDL_Renderer* renderer, SDL_Texture* target, const PixelArea& area, void* pixels)
{
    // SDL reads from the current target, so the caller's is remembered and put back even when the
    // read fails.
    SDL_Texture* const current = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, target) != 0)
        return RenderResult::Failed;

    const SDL_Rect rect = {static_cast<int>(area.X), static_cast<int>(area.Y), static_cast<int>(area.Width),
                           static_cast<int>(area.Height)};
    const int result = SDL_RenderReadPixels(renderer, &rect, kPixelFormat, pixels, GetPitch(area.Width));
    SDL_SetRenderTarget(renderer, current);
    return ToRenderResult(result);
}

DeviceTexturePtr CSdlTexture::Create(const SdlRendererPtr& renderer, const TextureDescription& description)
{
    // SDL accepts only textures made with target access as render targets.
    const int access = description.IsRenderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture = SDL_CreateTexture(renderer.get(), kPixelFormat, access, static_cast<int>(description.Width),
                                             static_cast<int>(description.Height));
    if (!texture)
        return nullptr;

    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<CSdlTexture>(renderer, texture, description);
}

CSdlTexture::CSdlTexture(const SdlRendererPtr& renderer, SDL_Texture* texture, const TextureDescription& description)
    : CDeviceTexture(description), m_Renderer(renderer), m_Texture(texture)
{
}

CSdlTexture::~CSdlTexture()
{
    // SDL first runs the queued commands that still need the texture.
    if (!m_Renderer.expired())
        SDL_DestroyTexture(m_Texture);
}

SDL_Texture* CSdlTexture::Prepare()
{
    if (m_Renderer.expired())
        return nullptr;
    // Video memory starts out as garbage.
    if (!m_HasContents)
        Upload(GetTexels());
    return m_Texture;
}

RenderResult CSdlTexture::Upload(std::span<const uint8_t> texels)
{
    if (m_Renderer.expired())
        return RenderResult::DeviceLost;

    // From here on Prepare no longer uploads by itself.
    m_HasContents = true;
    const TextureDescription& description = GetDescription();
    const int pitch = GetPitch(description.Width);
    // This format already has the layout of kPixelFormat, so its texels go to SDL without a copy.
    if (description.Format == TextureFormat::A8R8G8B8)
        return ToRenderResult(SDL_UpdateTexture(m_Texture, nullptr, texels.data(), pitch));

    std::vector<uint32_t> pixels(size_t{description.Width} * description.Height);
    DecodeTexels(description.Format, description.Width, description.Height, texels, pixels);
    return ToRenderResult(SDL_UpdateTexture(m_Texture, nullptr, pixels.data(), pitch));
}

RenderResult CSdlTexture::Download(std::span<uint8_t> texels)
{
    const SdlRendererPtr renderer = m_Renderer.lock();
    // With no renderer or no upload there is nothing to read, and `texels` stays as it was.
    if (!renderer || !m_HasContents)
        return RenderResult::Ok;
    return ReadTarget(renderer.get(), m_Texture, {0, 0, GetDescription().Width, GetDescription().Height},
                      texels.data());
}

} // namespace nf::platform
