#pragma once

#include "engine/core/Log.h"
#include "engine/graphics/RenderTypes.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/GraphicsDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nf::graphics
{

/// The process-wide holder of the graphics driver and the one device. Main thread only.
class CDirect3D
{
public:
    using DriverFactory = std::function<std::unique_ptr<platform::CGraphicsDriver>()>;

    static CDirect3D& Instance();

    /// Chooses the backend in place of the system's own; the current device and driver are released.
    void SetDriverFactory(DriverFactory factory);

    /// The driver, started on demand; null when it cannot start.
    platform::CGraphicsDriver* GetDirect3D();

    /// Null until a creation has succeeded, and again after a full release.
    CGraphicsDevice* GetDevice() const { return m_Device.get(); }

    /// The surface to bind as render target to return to the back buffer, which the device knows as "no texture".
    CDeviceTexture* GetBackBufferSurface() const { return nullptr; }

    const platform::DeviceCapabilities& GetCapabilities() const { return m_Capabilities; }

    /// Resets the device, or creates one when there is none. A failure that repeats the previous one is not logged.
    bool CreateDevice(void* window, uint32_t width, uint32_t height, bool fullscreen);

    /// Lets go of the render target; unless `keepDevice` is set, also of the device and the driver.
    void Release(bool keepDevice);

    bool CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                       platform::CompiledShader& shader, std::string& errors);

private:
    CDirect3D() = default;

    bool CheckCreationStep(RenderResult result, const char* operation);

    DriverFactory m_DriverFactory = platform::CreateSystemGraphicsDriver;
    std::unique_ptr<platform::CGraphicsDriver> m_Driver;
    std::unique_ptr<CGraphicsDevice> m_Device;
    platform::DeviceCapabilities m_Capabilities;
    RenderResult m_LastCreationFailure = RenderResult::Ok;
};

/// Logs a failed device call under the operation's name. Returns true for a FAILURE.
bool CheckD3DResult(RenderResult result, const char* operation, core::LogLevel level);

} // namespace nf::graphics
