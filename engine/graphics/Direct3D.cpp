/*
 * Owns the graphics driver and its device, and creates both on demand. CreateDevice starts the
 * driver through the factory, then resets the existing device or creates a new one, and reads the
 * capabilities last. The creation steps share one remembered failure code, which keeps repeated
 * attempts from logging the same error again.
 */
#include "engine/graphics/Direct3D.h"

namespace nf::graphics
{

CDirect3D& CDirect3D::Instance()
{
    // The instance is never deleted, so the device and driver are not destroyed at process exit
    // unless Release(false) was called.
    static CDirect3D* const instance = new CDirect3D;
    return *instance;
}

void CDirect3D::SetDriverFactory(DriverFactory factory)
{
    Release(false);
    m_DriverFactory = std::move(factory);
    // Forgets the old backend's failure, so that the same code from the new one is logged.
    m_LastCreationFailure = RenderResult::Ok;
}

platform::CGraphicsDriver* CDirect3D::GetDirect3D()
{
    if (!m_Driver)
        m_Driver = m_DriverFactory();
    return m_Driver.get();
}

bool CDirect3D::CreateDevice(void* window, uint32_t width, uint32_t height, bool fullscreen)
{
    if (!GetDirect3D())
        return CheckCreationStep(RenderResult::NotAvailable, "Create D3D device");

    const platform::PresentParameters parameters = {window, width, height, fullscreen};
    // A failed reset leaves m_Device in place, so the next call tries a reset again.
    const bool isUp = m_Device ? CheckCreationStep(m_Device->Reset(parameters), "Reset D3D device")
                               : CheckCreationStep(m_Driver->CreateDevice(parameters, m_Device), "Create D3D device");
    if (!isUp || !CheckCreationStep(m_Device->GetCapabilities(m_Capabilities), "Get device capabilities"))
        return false;

    m_LastCreationFailure = RenderResult::Ok;
    return true;
}

void CDirect3D::Release(bool keepDevice)
{
    // Unbinds the render target first, while the device still exists.
    if (m_Device)
        m_Device->SetRenderTarget(GetBackBufferSurface());
    if (keepDevice)
        return;

    // The device goes before the driver that created it.
    m_Device.reset();
    m_Driver.reset();
}

bool CDirect3D::CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                              platform::CompiledShader& shader, std::string& errors)
{
    return GetDirect3D() && m_Driver->CompileShader(source, entryPoint, profile, shader, errors) == RenderResult::Ok;
}

/// True for a success. The renderer tries again on every frame, which must not fill the log.
bool CDirect3D::CheckCreationStep(RenderResult result, const char* operation)
{
    // A success does not clear the remembered code here; CreateDevice does so after its last step.
    // A reset that succeeds before the same capabilities failure on every frame therefore logs
    // that failure once.
    if (result != m_LastCreationFailure && CheckD3DResult(result, operation, core::LogLevel::Error))
        m_LastCreationFailure = result;
    return result == RenderResult::Ok;
}

bool CheckD3DResult(RenderResult result, const char* operation, core::LogLevel level)
{
    if (result == RenderResult::Ok)
        return false;
    core::CLog::Instance().Print("graphics", level, "%s failed, result: %x", operation, static_cast<unsigned>(result));
    return true;
}

} // namespace nf::graphics
