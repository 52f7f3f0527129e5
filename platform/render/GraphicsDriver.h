#pragma once

#include "platform/render/RenderTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nf::platform
{

class CGraphicsDevice;

/// What the shader compiler makes of a source text.
struct CompiledShader
{
    std::vector<uint8_t> Code;
    std::vector<float> DefaultConstants;
};

/// The entry point of a drawing backend: knows the display's modes and makes devices.
class CGraphicsDriver
{
public:
    virtual ~CGraphicsDriver() = default;

    /// Every 32-bit mode of the main display, smallest first, once per refresh rate.
    virtual std::vector<ScreenResolution> GetDisplayModes() = 0;

    /// The device must be destroyed before its driver.
    virtual RenderResult CreateDevice(const PresentParameters& parameters,
                                      std::unique_ptr<CGraphicsDevice>& device) = 0;

    /// After a failure `errors` may hold the compiler's message.
    virtual RenderResult CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                                       CompiledShader& shader, std::string& errors) = 0;
};

/// The backend that draws on this system; null when it cannot start.
std::unique_ptr<CGraphicsDriver> CreateSystemGraphicsDriver();

} // namespace nf::platform
