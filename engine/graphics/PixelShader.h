#pragma once

#include "engine/graphics/RenderTypes.h"

#include <memory>
#include <string_view>

namespace nf::platform
{
struct CompiledShader;
}

namespace nf::graphics
{

/// A pixel shader compiled at run time from a content file. Its code outlives the device; main thread only.
class CPixelShader
{
public:
    CPixelShader();
    CPixelShader(const CPixelShader&) = delete;
    CPixelShader& operator=(const CPixelShader&) = delete;
    virtual ~CPixelShader();

    /// Replaces the shader. False without a device, without the file, and when it does not compile.
    bool Load(std::string_view path, std::string_view entryPoint, std::string_view profile);
    void Release();

    /// Null without code, and while the device shaders are released.
    CDeviceShader* GetDeviceShader() const;

    /// Sets the device's shader constants to the defaults that this shader declares.
    void SetDefaults() const;

private:
    std::unique_ptr<platform::CompiledShader> m_Compiled;
};

/// Releases the device object of every loaded shader, before the device is destroyed.
void ReleaseDeviceShaders();

/// Makes the device object of every loaded shader anew.
void RecreateDeviceShaders();

} // namespace nf::graphics
