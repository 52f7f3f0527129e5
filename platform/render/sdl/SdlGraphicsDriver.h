#pragma once

#include "platform/render/GraphicsDriver.h"

namespace nf::platform
{

/// The backend over SDL's accelerated renderer. Its window handle is an SDL_Window.
class CSdlGraphicsDriver final : public CGraphicsDriver
{
public:
    /// Null when SDL's video system cannot start.
    static std::unique_ptr<CSdlGraphicsDriver> Create();

    CSdlGraphicsDriver(const CSdlGraphicsDriver&) = delete;
    CSdlGraphicsDriver& operator=(const CSdlGraphicsDriver&) = delete;
    ~CSdlGraphicsDriver() override;

    std::vector<ScreenResolution> GetDisplayModes() override;
    RenderResult CreateDevice(const PresentParameters& parameters, std::unique_ptr<CGraphicsDevice>& device) override;
    /// Always fails: SDL's renderer has no programmable shading.
    RenderResult CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                               CompiledShader& shader, std::string& errors) override;

private:
    CSdlGraphicsDriver() = default;
};

} // namespace nf::platform
