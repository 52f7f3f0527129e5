#pragma once

#include "platform/window/Desktop.h"
#include "platform/window/WindowMessages.h"

#include <map>
#include <memory>

struct SDL_Cursor;

namespace nf::platform
{

/// The program's one window, and the mouse pointer over it. It must not outlive the `CDesktop`.
class CMainWindow
{
public:
    /// Null when the window system refuses. A window is centred in the work area.
    static std::unique_ptr<CMainWindow> Create(const std::string& title, bool resizable, bool fullscreen,
                                               PixelPair size);

    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;
    ~CMainWindow();

    WindowHandle GetHandle() const { return m_Window; }

    /// A window that comes back from full screen is centred; one that only changes its size stays where it is.
    bool SetMode(bool fullscreen, PixelPair size);
    /// Undoes minimising and maximising.
    void Restore();
    void Raise();

    PixelPair GetClientOrigin() const;
    PixelPair GetClientSize() const;
    /// What the frame adds to the client size in a window; zero until the window has had a frame.
    PixelPair GetFrameSize() const;

    // The pointer; positions are relative to the client area.

    PixelPair GetPointerPosition() const;
    void SetPointerPosition(PixelPair position);
    /// An unknown id shows the arrow.
    void ShowPointer(uint32_t systemCursorId);
    void HidePointer();
    void ConfinePointer(PixelPair origin, PixelPair size);
    void FreePointer();

    /// The capture holds only while a button is down: beyond that it would keep the user from every other window.
    void SetCapture(bool capture);
    /// Follows the buttons' state; to be called whenever events have been read.
    void UpdateCapture();

private:
    explicit CMainWindow(WindowHandle window) : m_Window(window) {}

    bool IsFullscreen() const;
    bool EnterFullscreen(PixelPair size);
    bool EnterWindow(PixelPair size);
    void Center();

    WindowHandle m_Window;
    std::map<uint32_t, SDL_Cursor*> m_Cursors;
    mutable PixelPair m_FrameSize;
    bool m_CaptureWanted = false;
    bool m_Captured = false;
};

} // namespace nf::platform
