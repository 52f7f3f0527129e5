/*
 * Declares the device that draws through an SDL renderer, along with the window handle type it
 * takes over. Calls for features the fixed pipeline lacks have empty bodies, so shared rendering
 * code can issue them without checking the backend. The members hold the state that lasts between
 * draws, and their order matters: they are destroyed from last to first, so cursor and textures go
 * before the renderer, and the renderer before its window.
 */
#pragma once

#include "platform/render/GraphicsDevice.h"
#include "platform/render/sdl/SdlGeometry.h"
#include "platform/render/sdl/SdlTexture.h"

namespace nf::platform
{

using SdlWindowPtr = std::unique_ptr<SDL_Window, void (*)(SDL_Window*)>;

/// A device over an SDL renderer. Its pipeline is fixed: stage 0 modulates a clamped, linearly filtered texture by the
/// vertex colour, and of the other settings only blending can be changed. It is never lost.
class CSdlGraphicsDevice final : public CGraphicsDevice
{
public:
    // Takes over both handles; whether the window is really destroyed at the end depends on the
    // deleter it comes with.
    CSdlGraphicsDevice(SdlWindowPtr window, SdlRendererPtr renderer);

    // Callers that poll for a lost device therefore never see a reason to reset.
    RenderResult TestCooperativeLevel() override { return RenderResult::Ok; }
    RenderResult Reset(const PresentParameters& parameters) override;
    RenderResult GetCapabilities(DeviceCapabilities& capabilities) override;

    RenderResult CreateTexture(const TextureDescription& description, DeviceTexturePtr& texture) override;
    // Fails with NotAvailable and a null shader, so callers need a path that works without one.
    RenderResult CreatePixelShader(std::span<const uint8_t> code, DeviceShaderPtr& shader) override;
    RenderResult CreateEventQuery(std::unique_ptr<CEventQuery>& query) override;

    void SetRenderState(RenderState state, bool enabled) override;
    void SetBlendFactors(BlendFactor source, BlendFactor destination) override;
    void SetVertexFormat(uint32_t) override {}
    void SetTextureStageState(uint32_t, TextureStageState, uint32_t) override {}
    void SetSamplerState(uint32_t, SamplerState, uint32_t) override {}
    void SetTexture(uint32_t stage, CDeviceTexture* texture) override;
    void SetRenderTarget(CDeviceTexture* target) override;
    void SetPixelShader(CDeviceShader*) override {}
    void SetPixelShaderConstants(std::span<const float>) override {}

    // Scenes need no bracketing here; Present ends the frame.
    RenderResult BeginScene() override { return RenderResult::Ok; }
    void Clear(uint32_t color) override;
    void DrawPrimitives(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
    void EndScene() override {}
    RenderResult Present() override;
    RenderResult ReadBackBuffer(const PixelArea& area, std::span<uint32_t> pixels) override;

    RenderResult SetCursorImage(CDeviceTexture& image, int hotSpotX, int hotSpotY) override;
    /// The window system moves the cursor with the pointer.
    void SetCursorPosition(int, int) override {}
    void ShowCursor(bool show) override;

private:
    SdlWindowPtr m_Window;
    SdlRendererPtr m_Renderer;
    std::shared_ptr<CSdlTexture> m_Texture;
    // Keeps the texture alive for as long as SDL draws into it; null while the window's back
    // buffer is the target.
    std::shared_ptr<CSdlTexture> m_RenderTarget;
    // Kept apart from m_BlendMode, so switching blending off and on again brings back the last
    // factors.
    bool m_IsBlending = false;
    SDL_BlendMode m_BlendMode = SDL_BLENDMODE_NONE;
    // Holds the converted vertices of the latest draw and reuses their storage for the next.
    CSdlGeometry m_Geometry;
    std::unique_ptr<SDL_Cursor, decltype(&SDL_FreeCursor)> m_Cursor{nullptr, SDL_FreeCursor};
    // What the caller last asked for through ShowCursor, not what SDL currently displays.
    bool m_IsCursorShown = false;
};

} // namespace nf::platform
