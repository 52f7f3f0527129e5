/*
 * Declares the Linux application object, which owns the desktop connection, the main window, the
 * message queue and the instance guard, and answers the base class's system calls from them.
 */
#pragma once

#include "engine/core/StandaloneApplication.h"
#include "platform/window/Desktop.h"
#include "platform/window/InstanceGuard.h"
#include "platform/window/MainWindow.h"
#include "platform/window/MessageQueue.h"

namespace nf::core
{

/// The system integration of the Linux desktop. Until the main window exists, what concerns it does nothing.
class CStandaloneApplicationLinux : public CStandaloneApplication
{
public:
    explicit CStandaloneApplicationLinux(bool resizable);

    /// False when there is no window system to connect to.
    bool Init() override;
    void Shutdown() override;
    bool CheckSingleInstance() override;

    bool SetupWindow(bool fullscreen, bool is32Bit, int32_t width, int32_t height) override;
    platform::WindowHandle GetWindowHandle() const override { return m_Window ? m_Window->GetHandle() : nullptr; }
    Point GetDesktopResolution() const override { return m_DesktopResolution; }
    Rect GetWorkArea() const override;
    Rect GetClientRect() const override;
    Rect ClientToWindowSize(Rect client) const override;
    // This and `ClientToScreen` are exact inverses as long as the window's client origin does not
    // move between the calls.
    Point ScreenToClient(Point screen) const override { return screen - GetClientOrigin(); }
    Point ClientToScreen(Point client) const override { return client + GetClientOrigin(); }

    void SetCursorPosition(Point screen) override;
    Point GetCursorPosition() const override;
    void ShowCursor(bool show) override;
    void ClipCursor(std::optional<Rect> screenArea) override;
    void SetMouseCapture(bool capture) override;

    bool IsModifierDown(platform::VirtualKey key) const override { return m_Messages.IsModifierDown(key); }
    bool GetClipboardText(std::u16string& text) override;
    bool SetClipboardText(std::u16string_view text) override;

private:
    // Besides taking a message it updates the mouse capture and watches the frame, so it has to be
    // called regularly.
    std::optional<platform::QueuedMessage> TakeSystemMessage() override;
    void SaveDisplayMode() final;
    void RestoreWindow() override;
    void RaiseWindow() override;

    void WatchFrameSize();
    Point GetClientOrigin() const;

    // Used only when the window is created.
    const bool m_Resizable;
    // Declared before the window, so it is destroyed after it.
    platform::CDesktop m_Desktop;
    // Null until `SetupWindow` succeeds and again after `Shutdown`.
    std::unique_ptr<platform::CMainWindow> m_Window;
    platform::CMessageQueue m_Messages;
    platform::CInstanceGuard m_InstanceGuard;
    // Taken by `SaveDisplayMode`, first in the constructor; a later change of the desktop shows
    // only after another save.
    Point m_DesktopResolution;
    // The frame size last seen by `WatchFrameSize`, kept to detect a change.
    platform::PixelPair m_FrameSize;
};

} // namespace nf::core
