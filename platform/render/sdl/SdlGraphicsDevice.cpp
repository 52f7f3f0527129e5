/*
 * Turns device calls into calls on an SDL renderer. The state setters mostly store what they are
 * given, and DrawPrimitives brings it together: it prepares the bound texture, applies the blend
 * mode, has the geometry converter build a triangle list and hands that to SDL. Render target
 * changes and clears go to SDL at once. Textures come in as plain pointers and are held as shared
 * ones while bound, so the caller may let go of them.
 */
#include "platform/render/sdl/SdlGraphicsDevice.h"

#include <algorithm>

namespace nf::platform
{
namespace
{

// The alpha bits of an ARGB pixel; or-ing them in turns 0x00123456 into 0xFF123456.
constexpr uint32_t kOpaque = 0xFF000000;

/// SDL offers no fence; handing all queued commands to the driver is the nearest it has.
class CSdlEventQuery final : public CEventQuery
{
public:
    // The renderer is borrowed from the device, so a query must not be polled after its device is
    // gone.
    explicit CSdlEventQuery(SDL_Renderer* renderer) : m_Renderer(renderer) {}

    void Issue() override {}

    bool IsPending() override
    {
        // With batching on, SDL holds draw commands back until something flushes them, so the work
        // is done here and not in Issue.
        SDL_RenderFlush(m_Renderer);
        // A caller that polls until the query is done therefore leaves its loop after the first
        // call.
        return false;
    }

private:
    SDL_Renderer* m_Renderer;
};

SDL_BlendFactor ToSdlFactor(BlendFactor factor)
{
    // Indexed by the numeric value of the factor, so the entries must keep the order in which
    // BlendFactor declares its values, and a new factor needs an entry here.
    constexpr SDL_BlendFactor kFactors[] = {SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_SRC_ALPHA,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA};
    return kFactors[static_cast<size_t>(factor)];
}

SDL_BlendMode ToSdlBlendMode(BlendFactor source, BlendFactor destination)
{
    // The pairs that match a built-in SDL mode are picked out first, because renderers need not
    // support composed modes.
    if (source == BlendFactor::One && destination == BlendFactor::Zero)
        return SDL_BLENDMODE_NONE;
    if (source == BlendFactor::SourceAlpha && destination == BlendFactor::InverseSourceAlpha)
        return SDL_BLENDMODE_BLEND;
    if (source == BlendFactor::SourceAlpha && destination == BlendFactor::One)
        return SDL_BLENDMODE_ADD;
    // Colour and alpha get the same factors: One with One gives source plus destination in all
    // four channels.
    return SDL_ComposeCustomBlendMode(ToSdlFactor(source), ToSdlFactor(destination), SDL_BLENDOPERATION_ADD,
                                      ToSdlFactor(source), ToSdlFactor(destination), SDL_BLENDOPERATION_ADD);
}

/// SDL reports 0 for "no limit".
uint32_t LimitTextureSide(int reported)
{
    // A reported 0 gives kMaxTextureSide, and so does a larger limit; a smaller one is passed on
    // as it is.
    return reported > 0 ? std::min(static_cast<uint32_t>(reported), kMaxTextureSide) : kMaxTextureSide;
}

std::shared_ptr<CSdlTexture> ShareSdlTexture(CDeviceTexture* texture)
{
    // A texture of another backend fails the cast and comes out as null, which the callers treat
    // as no texture.
    return std::dynamic_pointer_cast<CSdlTexture>(ShareTexture(texture));
}

} // namespace

CSdlGraphicsDevice::CSdlGraphicsDevice(SdlWindowPtr window, SdlRendererPtr renderer)
    : m_Window(std::move(window)), m_Renderer(std::move(renderer))
{
}

// Blend settings and cursor survive a reset; the bound texture and the render target are dropped.
RenderResult CSdlGraphicsDevice::Reset(const PresentParameters&)
{
    // The window layer has given the window its size and mode already; the back buffer is the whole of it.
    SetTexture(0, nullptr);
    // Must come before the viewport call, because SDL sets the viewport of the current target;
    // null there means the whole of it.
    SetRenderTarget(nullptr);
    return ToRenderResult(SDL_RenderSetViewport(m_Renderer.get(), nullptr));
}

RenderResult CSdlGraphicsDevice::GetCapabilities(DeviceCapabilities& capabilities)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_Renderer.get(), &info) != 0)
        return RenderResult::Failed;
    capabilities = {LimitTextureSide(info.max_texture_width), LimitTextureSide(info.max_texture_height)};
    return RenderResult::Ok;
}

RenderResult CSdlGraphicsDevice::CreateTexture(const TextureDescription& description, DeviceTexturePtr& texture)
{
    // Cleared first, so that a failed call never leaves the caller with an old texture.
    texture = nullptr;
    DeviceCapabilities capabilities;
    if (GetCapabilities(capabilities) != RenderResult::Ok || !description.IsSupportedBy(capabilities))
        return RenderResult::InvalidCall;

    texture = CSdlTexture::Create(m_Renderer, description);
    return texture ? RenderResult::Ok : RenderResult::OutOfVideoMemory;
}

RenderResult CSdlGraphicsDevice::CreatePixelShader(std::span<const uint8_t>, DeviceShaderPtr& shader)
{
    shader = nullptr;
    return RenderResult::NotAvailable;
}

RenderResult CSdlGraphicsDevice::CreateEventQuery(std::unique_ptr<CEventQuery>& query)
{
    query = std::make_unique<CSdlEventQuery>(m_Renderer.get());
    return RenderResult::Ok;
}

void CSdlGraphicsDevice::SetRenderState(RenderState state, bool enabled)
{
    // Other states are ignored, as the pipeline has no switch for them.
    if (state == RenderState::AlphaBlending)
        m_IsBlending = enabled;
}

void CSdlGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor destination)
{
    // Stored even while blending is off; the next draw decides whether it counts.
    m_BlendMode = ToSdlBlendMode(source, destination);
}

void CSdlGraphicsDevice::SetTexture(uint32_t stage, CDeviceTexture* texture)
{
    if (stage == 0)
        m_Texture = ShareSdlTexture(texture);
}

void CSdlGraphicsDevice::SetRenderTarget(CDeviceTexture* target)
{
    std::shared_ptr<CSdlTexture> texture = ShareSdlTexture(target);
    // The old target is released only after SDL has switched away from it, and if SDL refuses, it
    // stays both set and owned.
    if (SDL_SetRenderTarget(m_Renderer.get(), texture ? texture->Prepare() : nullptr) == 0)
        m_RenderTarget = std::move(texture);
}

void CSdlGraphicsDevice::Clear(uint32_t color)
{
    // The colour is ARGB: 0xFF336699 gives red 0x33, green 0x66, blue 0x99 and alpha 0xFF. Draws
    // are unaffected by this setting, since their vertices carry their own colours.
    SDL_SetRenderDrawColor(m_Renderer.get(), static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color), static_cast<Uint8>(color >> 24));
    SDL_RenderClear(m_Renderer.get());
}

void CSdlGraphicsDevice::DrawPrimitives(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride)
{
    SDL_Texture* const texture = m_Texture ? m_Texture->Prepare() : nullptr;
    // Drawing on with a null texture would fill the shape with plain vertex colour, so the draw is
    // skipped instead.
    if (m_Texture && !texture)
        return;

    // SDL takes the blend mode from the texture when there is one.
    const SDL_BlendMode blendMode = m_IsBlending ? m_BlendMode : SDL_BLENDMODE_NONE;
    if (texture)
        SDL_SetTextureBlendMode(texture, blendMode);
    else
        SDL_SetRenderDrawBlendMode(m_Renderer.get(), blendMode);

    // The span points into m_Geometry and lasts until the next conversion, which is enough because
    // SDL copies the vertices when it queues them.
    const std::span<const SDL_Vertex> triangles = m_Geometry.Convert(type, primitiveCount, vertices, stride);
    // Lines of zero length convert to nothing, so the list can be empty even for a positive
    // primitive count.
    if (!triangles.empty())
        SDL_RenderGeometry(m_Renderer.get(), texture, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
}

RenderResult CSdlGraphicsDevice::Present()
{
    SDL_RenderPresent(m_Renderer.get());
    return RenderResult::Ok;
}

RenderResult CSdlGraphicsDevice::ReadBackBuffer(const PixelArea& area, std::span<uint32_t> pixels)
{
    int width = 0;
    int height = 0;
    // Measured in pixels, because on a high-density display the window size in screen units is
    // smaller than the back buffer.
    SDL_GetWindowSizeInPixels(m_Window.get(), &width, &height);
    // The buffer must fit exactly: an area of 4x2 needs 8 pixels, no more and no fewer.
    if (!area.LiesWithin(static_cast<uint32_t>(width), static_cast<uint32_t>(height)) ||
        pixels.size() != area.GetPixelCount())
        return RenderResult::InvalidCall;

    const RenderResult result = ReadTarget(m_Renderer.get(), nullptr, area, pixels.data());
    for (uint32_t& pixel : pixels)
        pixel |= kOpaque;
    return result;
}

RenderResult CSdlGraphicsDevice::SetCursorImage(CDeviceTexture& image, int hotSpotX, int hotSpotY)
{
    const int width = static_cast<int>(image.GetDescription().Width);
    const int height = static_cast<int>(image.GetDescription().Height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (const RenderResult result = image.ReadPixels(pixels); result != RenderResult::Ok)
        return result;

    // The surface uses the pixel vector in place, with rows of width * 4 bytes (128 for a width of
    // 32), so the vector has to outlive it.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    SDL_Cursor* const cursor = surface ? SDL_CreateColorCursor(surface.get(), hotSpotX, hotSpotY) : nullptr;
    if (!cursor)
        return RenderResult::NotAvailable;

    // The new cursor is put in place before the old one is freed; freeing the active cursor would
    // make SDL fall back to its default.
    if (m_IsCursorShown)
        SDL_SetCursor(cursor);
    m_Cursor.reset(cursor);
    return RenderResult::Ok;
}

void CSdlGraphicsDevice::ShowCursor(bool show)
{
    // Remembered so that an image set later appears at once if the cursor is meant to be visible.
    m_IsCursorShown = show;
    if (show)
    {
        // Without an image this passes null, which leaves SDL's current cursor in place and merely
        // redraws it.
        SDL_SetCursor(m_Cursor.get());
        SDL_ShowCursor(SDL_ENABLE);
    }
    else if (m_Cursor && SDL_GetCursor() == m_Cursor.get())
    {
        // Any other cursor belongs to the window layer.
        SDL_ShowCursor(SDL_DISABLE);
    }
}

} // namespace nf::platform
