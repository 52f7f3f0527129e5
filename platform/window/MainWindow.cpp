/*
 * Wraps one SDL window and the pointer over it. Create makes the window hidden, brings it into the
 * wanted mode and only then shows it. SetMode goes through EnterFullscreen or EnterWindow, which
 * rely on IsFullscreen to tell a real change of mode from a mere change of size. The frame size,
 * the system cursors and the state of the capture are kept between calls, because SDL cannot
 * always supply them or need not be asked again.
 */
#include "platform/window/MainWindow.h"

#include <SDL.h>

#include <algorithm>

namespace nf::platform
{

namespace
{

constexpr int kMainDisplay = 0;

SDL_SystemCursor ToSdlCursor(uint32_t id)
{
    switch (id)
    {
    case IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_HAND:
        return SDL_SYSTEM_CURSOR_HAND;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

std::unique_ptr<CMainWindow> CMainWindow::Create(const std::string& title, bool resizable, bool fullscreen,
                                                 PixelPair size)
{
    const auto create = [&](Uint32 flags) {
        flags |= SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.X, size.Y, flags);
    };
    // Asking for OpenGL now spares the drawing backend from making the window a second time.
    SDL_Window* handle = create(SDL_WINDOW_OPENGL);
    if (!handle)
        handle = create(0);
    if (!handle)
        return nullptr;

    // Owned from here on, so a failing SetMode below also destroys the window.
    std::unique_ptr<CMainWindow> window(new CMainWindow(handle));
    // EnterWindow centres only a window that comes back from full screen, so a new one is centred
    // here.
    if (!fullscreen)
        window->Center();
    if (!window->SetMode(fullscreen, size))
        return nullptr;
    SDL_ShowWindow(handle);
    return window;
}

CMainWindow::~CMainWindow()
{
    // Gives the mouse back while the window still exists.
    SetCapture(false);
    // An entry is null when its cursor could not be created; SDL_FreeCursor ignores null.
    for (const auto& [id, cursor] : m_Cursors)
        SDL_FreeCursor(cursor);
    SDL_DestroyWindow(m_Window);
}

bool CMainWindow::SetMode(bool fullscreen, PixelPair size)
{
    // The screen saver setting changes only once the mode has been entered.
    if (!(fullscreen ? EnterFullscreen(size) : EnterWindow(size)))
        return false;
    if (fullscreen)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    return true;
}

void CMainWindow::Restore()
{
    SDL_RestoreWindow(m_Window);
}

void CMainWindow::Raise()
{
    SDL_RaiseWindow(m_Window);
}

PixelPair CMainWindow::GetClientOrigin() const
{
    PixelPair origin;
    SDL_GetWindowPosition(m_Window, &origin.X, &origin.Y);
    return origin;
}

PixelPair CMainWindow::GetClientSize() const
{
    PixelPair size;
    SDL_GetWindowSize(m_Window, &size.X, &size.Y);
    return size;
}

PixelPair CMainWindow::GetFrameSize() const
{
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right);
    // Borders of 1 left, 1 right, 30 top and 1 bottom give {2, 31}. With no top border the last
    // known size is kept.
    if (top != 0) // There is no frame in full screen, nor for a moment after it.
        m_FrameSize = {left + right, top + bottom};
    return m_FrameSize;
}

PixelPair CMainWindow::GetPointerPosition() const
{
    PixelPair position;
    if (SDL_GetMouseFocus() == m_Window)
    {
        // Not every window system tells where the pointer is on the desktop; all of them do inside the window.
        SDL_GetMouseState(&position.X, &position.Y);
        return position;
    }
    // With the pointer at (500, 300) on the desktop and the client area at (420, 200) the result
    // is (80, 100). It is negative to the left of the window or above it.
    SDL_GetGlobalMouseState(&position.X, &position.Y);
    const PixelPair origin = GetClientOrigin();
    return {position.X - origin.X, position.Y - origin.Y};
}

void CMainWindow::SetPointerPosition(PixelPair position)
{
    SDL_WarpMouseInWindow(m_Window, position.X, position.Y);
}

void CMainWindow::ShowPointer(uint32_t systemCursorId)
{
    const auto [entry, isNew] = m_Cursors.try_emplace(systemCursorId);
    // A cursor is created once per id. A failure stays in the map as null and is not tried again;
    // the pointer then keeps its present shape.
    if (isNew)
        entry->second = SDL_CreateSystemCursor(ToSdlCursor(systemCursorId));
    if (entry->second && entry->second != SDL_GetCursor())
        SDL_SetCursor(entry->second);
    SDL_ShowCursor(SDL_ENABLE);
}

void CMainWindow::HidePointer()
{
    SDL_ShowCursor(SDL_DISABLE);
}

void CMainWindow::ConfinePointer(PixelPair origin, PixelPair size)
{
    const SDL_Rect area{origin.X, origin.Y, size.X, size.Y};
    SDL_SetWindowMouseRect(m_Window, &area);
}

void CMainWindow::FreePointer()
{
    SDL_SetWindowMouseRect(m_Window, nullptr);
}

void CMainWindow::SetCapture(bool capture)
{
    m_CaptureWanted = capture;
    UpdateCapture();
}

void CMainWindow::UpdateCapture()
{
    // The capture needs both the wish and a pressed button. SDL is called only when the outcome
    // changes, so this can run after every batch of events.
    const bool capture = m_CaptureWanted && SDL_GetMouseState(nullptr, nullptr) != 0;
    if (capture != m_Captured)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
    m_Captured = capture;
}

bool CMainWindow::IsFullscreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so both kinds of full screen count.
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool CMainWindow::EnterFullscreen(PixelPair size)
{
    GetFrameSize(); // Remembered for the way back.

    // The engine knows the modes of the main display only, so that is the one to fill.
    if (!IsFullscreen() && SDL_GetWindowDisplayIndex(m_Window) != kMainDisplay)
        Center();

    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(kMainDisplay, &mode) != 0)
        return false;
    // At the desktop's own size no change of display mode is needed, and a borderless window over
    // the whole display is enough.
    if (size == PixelPair{mode.w, mode.h})
        return SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;

    // The desktop's pixel format is kept, and a refresh rate of 0 leaves the choice to SDL. The
    // mode has to be set before full screen is entered, which uses it.
    mode = {mode.format, size.X, size.Y, 0, nullptr};
    return SDL_SetWindowDisplayMode(m_Window, &mode) == 0 &&
           SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool CMainWindow::EnterWindow(PixelPair size)
{
    const bool wasFullscreen = IsFullscreen();
    if (SDL_SetWindowFullscreen(m_Window, 0) != 0)
        return false;
    // After full screen the size is set without asking whether it already matches.
    if (wasFullscreen || size != GetClientSize())
        SDL_SetWindowSize(m_Window, size.X, size.Y);
    if (wasFullscreen)
        Center();
    return true;
}

void CMainWindow::Center()
{
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(kMainDisplay, &area) != 0)
        return;
    const PixelPair size = GetClientSize();
    // An 800x600 client area in a 1920x1040 work area goes 560 right of and 220 below its corner.
    // A window too large for the area starts at the corner, so that its top left part stays in
    // reach.
    SDL_SetWindowPosition(m_Window, area.x + std::max(0, area.w / 2 - size.X / 2),
                          area.y + std::max(0, area.h / 2 - size.Y / 2));
}

} // namespace nf::platform
