#pragma once

#include "platform/render/DeviceTexture.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <span>

namespace nf::platform
{

/// A pixel shader made by a device; shared like a texture.
class CDeviceShader : public std::enable_shared_from_this<CDeviceShader>
{
public:
    virtual ~CDeviceShader() = default;
};

using DeviceShaderPtr = std::shared_ptr<CDeviceShader>;

/// A marker in the command stream that tells when the graphics processor has passed it. Must not outlive its device.
class CEventQuery
{
public:
    virtual ~CEventQuery() = default;

    /// Places the marker behind the commands given so far.
    virtual void Issue() = 0;

    /// Pushes the queued commands out; true while the marker has not been reached.
    virtual bool IsPending() = 0;
};

/// A device that draws pre-transformed, textured, coloured vertices into a window. Main thread only.
class CGraphicsDevice
{
public:
    virtual ~CGraphicsDevice() = default;

    // Life cycle

    /// Ok, DeviceLost or DeviceNotReset.
    virtual RenderResult TestCooperativeLevel() = 0;
    /// Adopts a new size or mode and recovers from a loss. Textures other than render targets keep their contents.
    virtual RenderResult Reset(const PresentParameters& parameters) = 0;
    virtual RenderResult GetCapabilities(DeviceCapabilities& capabilities) = 0;

    // Resources; the output is null after a failure

    /// Fails for a size of zero or beyond the capabilities, and for render targets other than A8R8G8B8.
    virtual RenderResult CreateTexture(const TextureDescription& description, DeviceTexturePtr& texture) = 0;
    virtual RenderResult CreatePixelShader(std::span<const uint8_t> code, DeviceShaderPtr& shader) = 0;
    virtual RenderResult CreateEventQuery(std::unique_ptr<CEventQuery>& query) = 0;

    // State

    virtual void SetRenderState(RenderState state, bool enabled) = 0;
    virtual void SetBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    virtual void SetVertexFormat(uint32_t format) = 0;
    virtual void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    virtual void SetSamplerState(uint32_t stage, SamplerState state, uint32_t value) = 0;
    virtual void SetTexture(uint32_t stage, CDeviceTexture* texture) = 0;
    /// Null stands for the back buffer.
    virtual void SetRenderTarget(CDeviceTexture* target) = 0;
    /// Null stands for the texture stages.
    virtual void SetPixelShader(CDeviceShader* shader) = 0;
    virtual void SetPixelShaderConstants(std::span<const float> constants) = 0;

    // Frame

    virtual RenderResult BeginScene() = 0;
    /// Fills the render target with the colour 0xAARRGGBB.
    virtual void Clear(uint32_t color) = 0;
    /// Draws from the caller's memory, which holds a RenderVertex every `stride` bytes.
    virtual void DrawPrimitives(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) = 0;
    virtual void EndScene() = 0;
    /// Shows the back buffer, whose contents are undefined afterwards.
    virtual RenderResult Present() = 0;
    /// Copies an area of the back buffer into Width x Height opaque pixels 0xAARRGGBB.
    virtual RenderResult ReadBackBuffer(const PixelArea& area, std::span<uint32_t> pixels) = 0;

    // The cursor the device shows by itself, independent of the frame rate

    virtual RenderResult SetCursorImage(CDeviceTexture& image, int hotSpotX, int hotSpotY) = 0;
    virtual void SetCursorPosition(int screenX, int screenY) = 0;
    virtual void ShowCursor(bool show) = 0;
};

} // namespace nf::platform
