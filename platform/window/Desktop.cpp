#include "platform/window/Desktop.h"

#include <SDL.h>

#include <memory>
#include <string_view>

namespace nf::platform
{

namespace
{

constexpr int kMainDisplay = 0;

/// A variable of the same name in the user's environment overrides each of these.
void SetHints()
{
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "NFMainWindow", SDL_FALSE);
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");        // The engine counts the buttons itself.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4"); // Quick clicks on two neighbouring objects are two clicks.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"); // One request to close is enough.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

/// Without a display SDL falls back on windows in memory, where the program would run unseen and could not be closed.
/// They are for those who ask for them with SDL_VIDEODRIVER.
bool IsUnwantedFallback()
{
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return (!wanted || *wanted == '\0') && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
}

bool Connect()
{
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (!IsUnwantedFallback())
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display can be reached");
    return false;
}

} // namespace

CDesktop::CDesktop() : m_Available(Connect()) {}

CDesktop::~CDesktop()
{
    if (m_Available)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string CDesktop::GetLastError()
{
    return SDL_GetError();
}

PixelPair CDesktop::GetResolution() const
{
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(kMainDisplay, &mode);
    return {mode.w, mode.h};
}

PixelPair CDesktop::GetWorkAreaSize() const
{
    SDL_Rect area{};
    SDL_GetDisplayUsableBounds(kMainDisplay, &area);
    return {area.w, area.h};
}

std::optional<std::string> CDesktop::GetClipboardText() const
{
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    if (!text || *text == '\0')
        return std::nullopt;
    return text.get();
}

bool CDesktop::SetClipboardText(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace nf::platform
