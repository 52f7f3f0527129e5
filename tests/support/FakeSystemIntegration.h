#pragma once

#include "engine/core/ApplicationServices.h"
#include "engine/core/StandaloneApplication.h"

#include <set>
#include <vector>

namespace nf::test
{

/// A desktop that exists only as the fields below, under the engine's real message pump.
///
/// `Send` handles a message at once; `PostMessage` or `Incoming` queue one for `RunPass` or `Run`.
class CFakeSystemIntegration : public core::CStandaloneApplication
{
public:
    // What the test sets.
    Point DesktopResolution{1920, 1080};
    Rect WorkArea{0, 0, 1920, 1040};
    Point FrameSize{6, 30};
    Vector2 DpiScale{1, 1};
    Point ClientOrigin; ///< Where the client area lies on the screen.
    std::set<platform::VirtualKey> HeldModifiers;
    std::deque<platform::QueuedMessage> Incoming;
    bool InitSucceeds = true;
    bool SetupWindowSucceeds = true;
    bool IsOnlyInstance = true;
    bool CopySucceeds = true;

    // What both the test and the engine change.
    Point ClientSize{1024, 768};
    Point CursorPosition; ///< On the screen.
    std::optional<std::u16string> Clipboard;

    // What the engine did.
    std::vector<core::ScreenMode> WindowSetups;
    std::optional<Rect> CursorClip;
    bool MouseCaptured = false;
    int RestoreCount = 0;
    int RaiseCount = 0;
    int SaveDisplayModeCount = 0;
    int ShutdownCount = 0;

    platform::LResult Send(uint32_t message, platform::WParam wParam = 0, platform::LParam lParam = 0)
    {
        return HandleMessage(GetWindowHandle(), message, wParam, lParam);
    }

    bool Init() override { return InitSucceeds && CStandaloneApplication::Init(); }
    void Shutdown() override { ++ShutdownCount; }
    bool CheckSingleInstance() override { return IsOnlyInstance; }

    bool SetupWindow(bool fullscreen, bool is32Bit, int32_t width, int32_t height) override;
    /// Only an identity: there is no window behind it.
    platform::WindowHandle GetWindowHandle() const override;
    Point GetDesktopResolution() const override { return DesktopResolution; }
    Rect GetWorkArea() const override { return WorkArea; }
    Vector2 GetDpiScale() const override { return DpiScale; }
    Rect GetClientRect() const override { return {0, 0, ClientSize.X, ClientSize.Y}; }
    Rect ClientToWindowSize(Rect client) const override;
    Point ScreenToClient(Point screen) const override { return screen - ClientOrigin; }
    Point ClientToScreen(Point client) const override { return client + ClientOrigin; }

    void SetCursorPosition(Point screen) override { CursorPosition = screen; }
    Point GetCursorPosition() const override { return CursorPosition; }
    void ClipCursor(std::optional<Rect> screenArea) override { CursorClip = screenArea; }
    void SetMouseCapture(bool capture) override { MouseCaptured = capture; }

    bool IsModifierDown(platform::VirtualKey key) const override { return HeldModifiers.contains(key); }
    bool GetClipboardText(std::u16string& text) override;
    bool SetClipboardText(std::u16string_view text) override;

private:
    std::optional<platform::QueuedMessage> TakeSystemMessage() override;
    void SaveDisplayMode() override { ++SaveDisplayModeCount; }
    void RestoreWindow() override { ++RestoreCount; }
    void RaiseWindow() override { ++RaiseCount; }
};

} // namespace nf::test
