#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "platform/window/WindowMessages.h"

#include <optional>
#include <string>
#include <string_view>

namespace nf::core
{

/// The window message being handled.
struct WindowMessageRecord
{
    platform::WindowHandle Window = nullptr;
    uint32_t Message = platform::WM_NULL;
    platform::WParam wParam = 0;
    platform::LParam lParam = 0;
    platform::LResult Result = 0;
    bool Handling = false;
};

/// One of the system's own pointer shapes: by name ("arrow", "hand", "ibeam", "wait") or, without one, by id.
struct SystemCursor
{
    uint32_t Id = platform::IDC_ARROW;
    FixedString<char16_t, 28> CursorName;

    bool operator==(const SystemCursor&) const = default;
};

/// The engine's way to the operating system: main window, message loop, pointer, keyboard state and clipboard.
///
/// Main thread only. "Screen" positions are desktop pixels, "client" positions pixels of the main window's inside.
class CSystemIntegration
{
public:
    virtual ~CSystemIntegration() = default;

    // Life cycle.

    virtual bool Init() = 0;
    /// Runs the message loop until `Quit`.
    virtual int Run() = 0;
    /// Ends the message loop after the current pass, for good.
    virtual void Quit() = 0;
    virtual void Shutdown() = 0;
    /// False when the program already runs; that instance has then been asked to show itself.
    virtual bool CheckSingleInstance() = 0;
    /// Runs a message loop that `BreakLoop` or `Quit` ends.
    virtual int RunLoop() = 0;
    virtual void BreakLoop() = 0;

    virtual void SetPlatformOption(int32_t /*option*/, bool /*value*/) {}
    virtual bool PlatformQuery(int32_t /*query*/) { return true; }

    // Main window and desktop.

    /// Creates the main window, or changes it, for a screen mode with the given client size.
    virtual bool SetupWindow(bool fullscreen, bool is32Bit, int32_t width, int32_t height) = 0;
    /// Null until the first `SetupWindow`.
    virtual platform::WindowHandle GetWindowHandle() const = 0;
    virtual Point GetDesktopResolution() const = 0;
    /// The size of the desktop without its panels, at (0, 0).
    virtual Rect GetWorkArea() const = 0;
    /// Desktop pixels per nominal pixel of 1/96 inch.
    virtual Vector2 GetDpiScale() const { return {1, 1}; }
    /// The size of the main window's inside, at (0, 0).
    virtual Rect GetClientRect() const = 0;
    /// The rectangle with its size grown by the frame of a window.
    virtual Rect ClientToWindowSize(Rect client) const = 0;
    virtual Point ScreenToClient(Point screen) const = 0;
    virtual Point ClientToScreen(Point client) const = 0;

    // Messages.

    /// Never null. A message handled inside another's handler has a record of its own.
    virtual WindowMessageRecord* GetCurrentMessage() = 0;
    /// Gives the current message the system's own treatment, and stores and returns its result.
    virtual platform::LResult DefaultProcessMessage() = 0;
    /// Queues a message for the main window.
    virtual void PostMessage(uint32_t message, platform::WParam wParam = 0, platform::LParam lParam = 0) = 0;
    /// The time stamp, in milliseconds, of the last message that the loop took.
    virtual uint32_t GetLastMessageTime() const = 0;

    // Pointer.

    virtual void SetCursorPosition(Point screen) = 0;
    /// In screen coordinates.
    virtual Point GetCursorPosition() const = 0;
    /// Stores the pointer's shape; `apply` also shows it.
    virtual void SetSystemCursor(const SystemCursor& cursor, bool apply) = 0;
    virtual SystemCursor GetSystemCursor() const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() const = 0;
    /// Confines the pointer to a rectangle of the screen, or frees it.
    virtual void ClipCursor(std::optional<Rect> screenArea) = 0;
    /// While captured, the main window gets pointer messages from outside itself too.
    virtual void SetMouseCapture(bool capture) = 0;

    // Keyboard and clipboard.

    /// Whether VK_SHIFT, VK_CONTROL or VK_MENU is held.
    virtual bool IsModifierDown(platform::VirtualKey key) const = 0;
    /// False, with an empty text, when the clipboard holds no text.
    virtual bool GetClipboardText(std::u16string& text) = 0;
    virtual bool SetClipboardText(std::u16string_view text) = 0;

protected:
    // What an implementation reports to the application; nothing happens while there is none.

    static void OnIdle();
    static void OnPaint();
    static void SetApplicationActive(bool active);
    static void SetMinimized(bool minimized);
};

} // namespace nf::core
