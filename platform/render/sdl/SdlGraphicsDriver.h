#pragma once

#include "platform/render/GraphicsDriver.h"

namespace nf::platform
{

/// The backend over SDL's accelerated renderer. Its window handle is an SDL_Window.
class CSdlGraphicsDriver final : public CGraphicsDriver
{
public:
    /// What the devices draw into.
    enum class Target
    {
        GivenWindow,
        HiddenWindow, ///< For programs without a main window: one of the device's own, of the size it is created with.
    };

    /// Null when SDL's video system cannot start.
    static std::unique_ptr<CSdlGraphicsDriver> Create(Target target);

    CSdlGraphicsDriver(const CSdlGraphicsDriver&) = delete;
    CSdlGraphicsDriver& operator=(const CSdlGraphicsDriver&) = delete;
    ~CSdlGraphicsDriver() override;

    std::vector<ScreenResolution> GetDisplayModes() override;
    RenderResult CreateDevice(const PresentParameters& parameters, std::unique_ptr<CGraphicsDevice>& device) override;
    /// Always fails: SDL's renderer has no programmable shading.
    RenderResult CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                               CompiledShader& shader, std::string& errors) override;

private:
    explicit CSdlGraphicsDriver(Target target) : m_Target(target) {}

    Target m_Target;
};

} // namespace nf::platform
