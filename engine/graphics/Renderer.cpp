// The renderer's screen mode, mapping and frame. The draw calls are in RendererShapes.cpp and RendererText.cpp.

#include "engine/graphics/Renderer.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/core/SystemIntegration.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/FillrateStatistics.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/ScreenMapping.h"
#include "engine/graphics/TextureManager.h"

#include <algorithm>

namespace nf::graphics
{
namespace
{

using core::CApplicationServices;

constexpr const char* kLogChannel = "renderer";

} // namespace

CRenderer::CRenderer() : m_Device(std::make_unique<CRenderDevice>()) {}

CRenderer::~CRenderer()
{
    ReleaseDeviceResources(false);
}

bool CRenderer::EnumerateDisplayModes()
{
    return m_Device->EnumerateModes(m_DisplayModes);
}

bool CRenderer::SetDisplayMode(bool fullscreen, bool is32Bit, uint32_t width, uint32_t height)
{
    const bool isSame = fullscreen == m_IsFullscreen && is32Bit == m_Is32Bit && width == m_Width && height == m_Height;
    // An unchanged mode still goes through InitGraphics when the last attempt failed or there is
    // no device.
    if (isSame && !m_InitFailed && CDirect3D::Instance().GetDevice())
        return true;

    m_IsFullscreen = fullscreen;
    m_Is32Bit = is32Bit;
    m_Width = width;
    m_Height = height;
    return InitGraphics();
}

bool CRenderer::InitGraphics()
{
    ReleaseDeviceResources(true);

    const core::CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    // In a window the client area replaces the requested size. Negative sizes are raised to 0
    // before the cast, because -1 would turn into 4294967295.
    if (system && !m_IsFullscreen)
    {
        const Rect client = system->GetClientRect();
        m_Width = static_cast<uint32_t>(std::max(client.Width, 0));
        m_Height = static_cast<uint32_t>(std::max(client.Height, 0));
    }

    // At this point the flag still holds the result of the previous attempt; CreateDevice below
    // overwrites it.
    if (!m_InitFailed)
    {
        core::LogInfo(kLogChannel,
                      "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i m_Width=%i m_Height=%i "
                      "m_IsFullscreen=%i",
                      m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_IsFullscreen);
    }

    // Set before the attempt, so that an early return leaves the device marked as lost and the
    // next TestDevice comes back here.
    m_DeviceLost = true;
    m_Device->OnBeforeReset();
    void* const window = system ? system->GetWindowHandle() : nullptr;
    m_InitFailed = !CDirect3D::Instance().CreateDevice(window, m_Width, m_Height, m_IsFullscreen);

    // Runs even after a failure, because m_Width and m_Height may already have changed and the
    // projection and the listener depend on them.
    UpdateMapping();
    if (m_InitFailed)
        return false;

    core::LogInfo(kLogChannel,
                  "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f m_AspectOffset.Y=%f "
                  "m_AspectOffset.X=%f",
                  m_AspectK.X, m_AspectK.Y, m_AspectOffset.Y, m_AspectOffset.X);
    m_Device->ApplyDefaultStates();
    m_DeviceLost = false;
    return true;
}

// For a reset only the render targets go and the other surfaces stay. A full release drops the
// shaders and all surfaces before the device itself is released.
void CRenderer::ReleaseDeviceResources(bool forReset)
{
    if (forReset)
    {
        CTextureManager::Instance().ReleaseRenderTargets();
    }
    else
    {
        ReleaseDeviceShaders();
        CTextureManager::Instance().ReleaseAllSurfaces();
    }
    CDirect3D::Instance().Release(forReset);
}

void CRenderer::RequestModeChange(bool is32Bit)
{
    m_ModeChangePending = true;
    m_PendingIs32Bit = is32Bit;
}

void CRenderer::ApplyPendingModeChange()
{
    CApplicationServices* const application = CApplicationServices::Get();
    // In full screen the request stays pending, and TestDevice picks it up once the device is
    // lost.
    if (!m_ModeChangePending || m_IsFullscreen || !application)
        return;

    m_ModeChangePending = false;
    int32_t width = 0;
    int32_t height = 0;
    application->GetWindowSize(width, height);
    application->SetScreenMode(false, m_PendingIs32Bit, width, height);
}

void CRenderer::SetScreenMappingListener(ScreenMappingListener listener)
{
    // The listener is not called here; it first hears of the mapping at the next UpdateMapping.
    m_ScreenMappingListener = std::move(listener);
}

void CRenderer::SetSourceSize(int width, int height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    UpdateMapping();
}

void CRenderer::SetKeepAspect(bool keepAspect)
{
    m_KeepAspect = keepAspect;
    UpdateMapping();
}

RectF CRenderer::GetViewportRect() const
{
    // The offset is taken off on both sides, since the bars are equal. A window 1000 wide with an
    // offset of 100 leaves a viewport from 100 that is 800 wide.
    const Vector2 size = Vector2(m_Width, m_Height) - 2 * m_AspectOffset;
    return {m_AspectOffset.X, m_AspectOffset.Y, size.X, size.Y};
}

bool CRenderer::BeginScene()
{
    // TestDevice can return true right after restarting the screen mode without looking at the
    // outcome, so the device is checked again.
    if (!TestDevice() || !CDirect3D::Instance().GetDevice())
        return false;
    if (!m_Device->BeginScene())
    {
        // Marking the device as lost makes the next TestDevice run InitGraphics.
        m_DeviceLost = true;
        return false;
    }

    // Each frame starts from the default state, so pushes left open in the last frame do not carry
    // over.
    m_StateStack.Reset();
    CFillrateStatistics::Instance().BeginFrame();
    return true;
}

bool CRenderer::EndScene()
{
    m_Device->Present();
    CFillrateStatistics::Instance().EndFrame();
    return true;
}

bool CRenderer::TestDevice()
{
    CGraphicsDevice* const device = CDirect3D::Instance().GetDevice();
    // A missing device counts as Ok here and falls through to InitGraphics at the end.
    const RenderResult level = device ? device->TestCooperativeLevel() : RenderResult::Ok;
    if (CheckD3DResult(level, "Test cooperative level", core::LogLevel::Detail))
    {
        m_DeviceLost = true;
        // DeviceNotReset means that the device can be reset now, so the code goes on to do that.
        // Any other failure ends the attempt, and the next call tests again.
        if (level != RenderResult::DeviceNotReset)
            return false;
    }

    CApplicationServices* const application = CApplicationServices::Get();
    if (m_DeviceLost && m_ModeChangePending && m_IsFullscreen && application)
    {
        // The desktop changed under the full screen: start over at its new size.
        m_ModeChangePending = false;
        ReleaseDeviceResources(false);
        application->SetScreenMode(true, m_PendingIs32Bit, 0, 0);
        return true;
    }
    // A healthy device returns true without touching anything; a lost or missing one is reset or
    // created first.
    return (device && !m_DeviceLost) || InitGraphics();
}

void CRenderer::Flush()
{
    m_Device->Flush();
}

void CRenderer::Clear(const Color& color)
{
    m_Device->Clear(color);
}

void CRenderer::SetRenderTarget(CTexture* texture)
{
    if (!texture)
        return m_Device->SetRenderTarget(nullptr);
    // A null target must not be passed on here, because it would select the back buffer instead of
    // leaving the target alone.
    if (CDeviceTexture* const target = texture->IsRenderTarget() ? texture->GetDeviceTexture() : nullptr)
        m_Device->SetRenderTarget(target);
}

bool CRenderer::ReadBackBuffer(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height, const Rect& area)
{
    pixels.clear();
    width = height = 0;
    CGraphicsDevice* const device = CDirect3D::Instance().GetDevice();
    const Rect mapped = MapToBackBuffer(area);
    if (m_DeviceLost || !device || mapped.Width == 0 || mapped.Height == 0)
        return false;

    // Batched vertices have to reach the device first, or the copy would lack the latest draw
    // calls.
    Flush();
    const platform::PixelArea source = {static_cast<uint32_t>(mapped.X), static_cast<uint32_t>(mapped.Y),
                                        static_cast<uint32_t>(mapped.Width), static_cast<uint32_t>(mapped.Height)};
    // Read into a local buffer, so that the caller's outputs stay empty if the read fails.
    std::vector<uint32_t> copy(source.GetPixelCount());
    if (CheckD3DResult(device->ReadBackBuffer(source, copy), "Read back buffer", core::LogLevel::Error))
        return false;

    pixels = std::move(copy);
    width = source.Width;
    height = source.Height;
    return true;
}

void CRenderer::UpdateMapping()
{
    const Point windowSize(static_cast<int32_t>(m_Width), static_cast<int32_t>(m_Height));
    const ScreenMapping mapping = ComputeAspect(GetSourceSize(), windowSize, m_KeepAspect);
    m_AspectK = mapping.Scale;
    m_AspectOffset = mapping.Offset;
    // The state stack needs the new projection at once, because later vertices and clip regions
    // are both computed with it. Clip regions already on the stack keep the old mapping.
    m_StateStack.SetProjection(m_AspectK, m_AspectOffset);
    if (m_ScreenMappingListener)
        m_ScreenMappingListener(GetViewportRect(), m_AspectK);
}

Rect CRenderer::MapToBackBuffer(const Rect& area) const
{
    const Rect backBuffer(0, 0, m_Width, m_Height);
    // Tests the area as given, before it is cut to the source, so an area that lies wholly outside
    // the screen is not taken for a request for the whole buffer.
    if (area.Width == 0 || area.Height == 0)
        return backBuffer;

    const Rect visible = area.Intersect({0, 0, m_SourceWidth, m_SourceHeight});
    // Two opposite corners are enough, since the projection only scales and moves. With scale 2
    // and offset (100, 0), the area from (10, 10) to (30, 30) maps to (120, 20) to (160, 60).
    const Quad corners = Quad(RectF(visible)) * m_StateStack.GetProjection();
    return Rect::FromPoints(corners.GetCorner(0), corners.GetCorner(2)).Intersect(backBuffer);
}

} // namespace nf::graphics
