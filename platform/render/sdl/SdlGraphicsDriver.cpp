#include "platform/render/sdl/SdlGraphicsDriver.h"

#include "platform/render/sdl/SdlGraphicsDevice.h"

#include <SDL.h>

namespace nf::platform
{
namespace
{

ScreenResolution GetResolution(const SDL_DisplayMode& mode)
{
    return {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h)};
}

SdlWindowPtr CreateHiddenWindow(const PresentParameters& parameters)
{
    return {SDL_CreateWindow("", 0, 0, static_cast<int>(parameters.Width), static_cast<int>(parameters.Height),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN),
            SDL_DestroyWindow};
}

SdlWindowPtr BorrowWindow(const PresentParameters& parameters)
{
    return {static_cast<SDL_Window*>(parameters.Window), [](SDL_Window*) {}};
}

} // namespace

std::unique_ptr<CGraphicsDriver> CreateSystemGraphicsDriver()
{
    return CSdlGraphicsDriver::Create(CSdlGraphicsDriver::Target::GivenWindow);
}

std::unique_ptr<CSdlGraphicsDriver> CSdlGraphicsDriver::Create(Target target)
{
    // SDL counts the users of a subsystem, so this neither needs nor disturbs the window layer's own start-up.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    return std::unique_ptr<CSdlGraphicsDriver>(new CSdlGraphicsDriver(target));
}

CSdlGraphicsDriver::~CSdlGraphicsDriver()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<ScreenResolution> CSdlGraphicsDriver::GetDisplayModes()
{
    constexpr int kMainDisplay = 0;
    std::vector<ScreenResolution> modes;
    // SDL lists the largest mode first.
    for (int index = SDL_GetNumDisplayModes(kMainDisplay) - 1; index >= 0; --index)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(kMainDisplay, index, &mode) == 0 && SDL_BYTESPERPIXEL(mode.format) == 4)
            modes.push_back(GetResolution(mode));
    }

    // A display that cannot switch modes may list none at all.
    if (SDL_DisplayMode desktop; modes.empty() && SDL_GetDesktopDisplayMode(kMainDisplay, &desktop) == 0)
        modes.push_back(GetResolution(desktop));
    return modes;
}

RenderResult CSdlGraphicsDriver::CreateDevice(const PresentParameters& parameters,
                                              std::unique_ptr<CGraphicsDevice>& device)
{
    SdlWindowPtr window = m_Target == Target::HiddenWindow ? CreateHiddenWindow(parameters) : BorrowWindow(parameters);
    if (!window)
        return RenderResult::InvalidCall;

    // SDL stops batching by itself as soon as the environment names a render driver.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The software renderer will not do: it truncates coordinates and does not filter.
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        return RenderResult::NotAvailable;

    device = std::make_unique<CSdlGraphicsDevice>(std::move(window), SdlRendererPtr(renderer, SDL_DestroyRenderer));
    return RenderResult::Ok;
}

RenderResult CSdlGraphicsDriver::CompileShader(std::string_view, std::string_view, std::string_view, CompiledShader&,
                                               std::string& errors)
{
    errors = "no shader can be compiled on this platform";
    return RenderResult::NotAvailable;
}

} // namespace nf::platform
