/*
 * Compiles shaders from files and keeps the compiled code apart from the device objects made from
 * it. Load stores the code in the shader and the device object in a registry that all shaders
 * share, keyed by the address of the code. ReleaseDeviceShaders drops the objects but keeps the
 * entries, so that RecreateDeviceShaders can rebuild them from the code without reading or
 * compiling a file again.
 */
#include "engine/graphics/PixelShader.h"

#include "engine/core/FileSystem.h"
#include "engine/graphics/Direct3D.h"

#include <map>

namespace nf::graphics
{
namespace
{

using ShaderRegistry = std::map<const platform::CompiledShader*, platform::DeviceShaderPtr>;

/// The device object of every loaded shader; null while it is released.
ShaderRegistry& GetRegistry()
{
    // Never deleted, so that a shader destroyed during program exit still finds it.
    static ShaderRegistry* const registry = new ShaderRegistry;
    return *registry;
}

platform::DeviceShaderPtr CreateDeviceShader(CGraphicsDevice& device, const platform::CompiledShader& compiled)
{
    platform::DeviceShaderPtr shader;
    if (device.CreatePixelShader(compiled.Code, shader) != RenderResult::Ok)
        core::LogError("graphics", "CreatePixelShader failed");
    return shader;
}

} // namespace

CPixelShader::CPixelShader() = default;

CPixelShader::~CPixelShader()
{
    Release();
}

bool CPixelShader::Load(std::string_view path, std::string_view entryPoint, std::string_view profile)
{
    // The old shader goes first, so a Load that fails leaves none.
    Release();
    CGraphicsDevice* const device = CDirect3D::Instance().GetDevice();
    if (!device)
        return false;
    const core::CFileBlock source = core::CFileSystem::Instance().Read(path);
    if (!source)
        return false;

    auto compiled = std::make_unique<platform::CompiledShader>();
    std::string errors;
    if (!CDirect3D::Instance().CompileShader(source.GetText(), entryPoint, profile, *compiled, errors))
    {
        if (!errors.empty())
            core::LogError("graphics", "LoadShader failed: %s", errors.c_str());
        return false;
    }

    platform::DeviceShaderPtr shader = CreateDeviceShader(*device, *compiled);
    if (!shader)
        return false;
    m_Compiled = std::move(compiled);
    GetRegistry()[m_Compiled.get()] = std::move(shader);
    return true;
}

void CPixelShader::Release()
{
    // The entry must go before the code, because RecreateDeviceShaders reads the code through the
    // key. Without code the key is null, which matches no entry.
    GetRegistry().erase(m_Compiled.get());
    m_Compiled.reset();
}

CDeviceShader* CPixelShader::GetDeviceShader() const
{
    return m_Compiled ? GetRegistry()[m_Compiled.get()].get() : nullptr;
}

void CPixelShader::SetDefaults() const
{
    CGraphicsDevice* const device = CDirect3D::Instance().GetDevice();
    if (device && m_Compiled)
        device->SetPixelShaderConstants(m_Compiled->DefaultConstants);
}

void ReleaseDeviceShaders()
{
    for (auto& [compiled, shader] : GetRegistry())
        shader.reset();
}

void RecreateDeviceShaders()
{
    CGraphicsDevice* const device = CDirect3D::Instance().GetDevice();
    if (!device)
        return;
    // A failure leaves null here, and the next call tries again.
    for (auto& [compiled, shader] : GetRegistry())
        shader = CreateDeviceShader(*device, *compiled);
}

} // namespace nf::graphics
