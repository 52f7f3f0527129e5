#pragma once

#include "engine/gui/BaseWindow.h"
#include "engine/gui/InputListener.h"
#include "platform/window/WindowMessages.h"

namespace nf::gui
{

/// The engine's code for a virtual key; `KeyCode::None` for a key that has none.
KeyCode VirtualKeyToKeyCode(int32_t virtualKey);

/// The root of the GUI: holds the window on screen, updates and draws it, and turns window messages into its input.
/// Main thread only.
class CWindowManager
{
public:
    // The window.

    /// The window replaces the current one at the next `Update`. Null only withdraws a window not yet shown.
    void SetWindow(WindowPtr window) { m_PendingWindow = std::move(window); }
    WindowPtr GetWindow() const { return m_CurrentWindow; }
    void Update();
    void Render(graphics::CRenderer& renderer);
    /// Drops both windows without calling their hooks.
    void Shutdown();

    // Coordinates.

    /// The game area in window pixels, and window pixels per logical pixel.
    void SetScreenMapping(const RectF& viewport, const Vector2& scale);
    /// From window pixels into the current window's space, and back; unchanged while there is no window.
    Point ScreenToWindow(const Point& pixel) const;
    Point WindowToScreen(const Point& point) const;

    // Input from the main window.

    /// Ignores everything while a replay plays, and pointer messages while the cursor manager blocks input.
    void HandleMessage(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                       platform::LParam lParam);
    /// Keeps the mouse captured for as long as any button is down.
    void CountButton(bool pressed);
    void ReleaseCapture();
    /// Ends the drags of the current window, for when the release of their button will not be seen.
    void OnCaptureLost();
    static KeyModifiers GetKeyModifiers();
    static KeyModifiers GetMouseModifiers(uint16_t keyState);
    InputListenerList& GetInputListeners() { return m_Listeners; }

    // Delivery to the current window, unless it is disabled or closed. Points are in its space.

    void OnChar(char16_t character, KeyModifiers modifiers, int32_t extra);
    void OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra);
    void OnKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra);
    void OnMouseMove(const Point& point, KeyModifiers modifiers, uint32_t time = 0);
    void OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, uint32_t time = 0);
    void OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, uint32_t time = 0);
    void OnMouseDoubleClick(const Point& point, KeyModifiers modifiers);
    void OnMouseWheel(const Point& point, int32_t notches, KeyModifiers modifiers);

    // Events of input devices that this platform does not have. Points are in window pixels.

    void OnPointEvent9(const Point& pixel);
    void OnPointEvent10(const Point& pixel);
    void OnPointEvent11(const Point& pixel, int32_t value);
    void OnPointEvent12(const Point& pixel, int32_t value);
    void OnPointEvent13(const Point& pixel, float first, float second, int32_t value);
    void OnPointEvent14(const Point& pixel, float first, float second, int32_t value);
    void OnPointEvent15(const Point& pixel, float first, int32_t value);

private:
    void ShowPendingWindow();
    /// The current window unless it is disabled or closed.
    WindowPtr GetLiveWindow() const;
    bool AcceptsPointerInput() const;

    void HandlePointerMessage(uint32_t message, platform::WParam wParam, const Point& pixel);
    void HandlePointerMove(const Point& pixel, KeyModifiers modifiers, uint32_t time);

    template <typename Handler, typename... Args>
    void DeliverInTwoPhases(Handler handler, const Args&... args);

    WindowPtr m_PendingWindow;
    WindowPtr m_CurrentWindow;
    RectF m_Viewport;
    Vector2 m_Scale{1, 1};
    int32_t m_PressedButtons = 0;
    InputListenerList m_Listeners;
};

} // namespace nf::gui
