/*
 * Connects the main window's messages to the one GUI window on screen. `HandleMessage` sorts a
 * message into key or pointer input, translates its codes and coordinates, and calls the matching
 * `On...` method, which passes it to the current window. `SetWindow` only stores a pending window
 * and `Update` makes the exchange, so a handler that asks for another window still finishes in its
 * own. Input delivery, updating and drawing go through `GetLiveWindow`, which gives nothing for a
 * disabled or closed window. Pointer positions depend on the viewport and scale last given to
 * `SetScreenMapping`.
 */
#include "engine/gui/WindowManager.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/SystemIntegration.h"
#include "engine/graphics/Viewport.h"
#include "engine/gui/CursorManager.h"

#include <array>
#include <utility>

namespace nf::gui
{

using namespace platform;
using core::CApplicationServices;
using core::CSystemIntegration;

namespace
{

// Searched from start to end by `VirtualKeyToKeyCode`, so the order carries no meaning. A key that
// is missing here and is no digit, letter or F1 to F12, such as Shift, reaches the window as
// `KeyCode::None`.
constexpr std::pair<VirtualKey, KeyCode> kNamedKeys[] = {
    {VK_LEFT, KeyCode::Left},     {VK_RIGHT, KeyCode::Right},     {VK_UP, KeyCode::Up},
    {VK_DOWN, KeyCode::Down},     {VK_HOME, KeyCode::Home},       {VK_END, KeyCode::End},
    {VK_PRIOR, KeyCode::PageUp},  {VK_NEXT, KeyCode::PageDown},   {VK_INSERT, KeyCode::Insert},
    {VK_DELETE, KeyCode::Delete}, {VK_SPACE, KeyCode::Space},     {VK_BACK, KeyCode::Backspace},
    {VK_RETURN, KeyCode::Enter},  {VK_TAB, KeyCode::Tab},         {VK_ESCAPE, KeyCode::Escape},
    {VK_OEM_2, KeyCode::Slash},   {VK_OEM_MINUS, KeyCode::Minus}, {VK_OEM_PLUS, KeyCode::Plus},
};

// Gives the modifier bit itself or 0, so that callers can join the results with `|`. Without
// system integration the modifier counts as up.
KeyModifiers GetModifierIfDown(VirtualKey key, KeyModifiers modifier)
{
    const CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    return system && system->IsModifierDown(key) ? modifier : 0;
}

void SetMouseCapture(bool capture)
{
    if (CSystemIntegration* system = CApplicationServices::FindSystemIntegration())
        system->SetMouseCapture(capture);
}

} // namespace

KeyCode VirtualKeyToKeyCode(int32_t virtualKey)
{
    // Works only while `KeyCode` gives digits and letters the values of their characters: the A
    // key is 65 on both sides.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return static_cast<KeyCode>(virtualKey);
    // Relies on F1 to F12 being consecutive in `KeyCode` too: VK_F5 is VK_F1 + 4 and becomes F1 +
    // 4.
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + virtualKey - VK_F1);
    for (const auto& [key, code] : kNamedKeys)
    {
        if (key == virtualKey)
            return code;
    }
    return KeyCode::None;
}

/// The window is looked up anew for the broadcast phase, because the targeted one may have closed or disabled it.
template <typename Handler, typename... Args>
void CWindowManager::DeliverInTwoPhases(Handler handler, const Args&... args)
{
    // The flag is passed last, after the event's own arguments: false for the targeted phase, then
    // true for the broadcast.
    for (const bool broadcast : {false, true})
    {
        if (const WindowPtr window = GetLiveWindow())
            ((*window).*handler)(args..., broadcast);
    }
}

void CWindowManager::Update()
{
    m_Listeners.Update();
    // The exchange comes before the tree update, so a new window gets `OnShow` before its first
    // `UpdateTree`.
    if (m_PendingWindow)
        ShowPendingWindow();

    // The flag is tested before the update, so a window that closes during `UpdateTree` is dropped
    // at the next call; until then `GetLiveWindow` already hides it. `OnClose` is not called from
    // here.
    if (m_CurrentWindow && m_CurrentWindow->HasAnyFlag(kWidgetClosed))
        m_CurrentWindow.reset();
    else if (const WindowPtr window = GetLiveWindow())
        window->UpdateTree();
}

void CWindowManager::Render(graphics::CRenderer& renderer)
{
    if (const WindowPtr window = GetLiveWindow())
        window->RenderChild(renderer);
}

void CWindowManager::Shutdown()
{
    m_CurrentWindow.reset();
    m_PendingWindow.reset();
}

void CWindowManager::SetScreenMapping(const RectF& viewport, const Vector2& scale)
{
    m_Viewport = viewport;
    m_Scale = scale;
}

Point CWindowManager::ScreenToWindow(const Point& pixel) const
{
    // Two steps: viewport and scale turn the window pixel into a logical one, then the window
    // moves it into its own space. `WindowToScreen` undoes them in reverse order.
    return m_CurrentWindow ? m_CurrentWindow->ToLocal(graphics::PixelToSource(pixel, m_Viewport, m_Scale)) : pixel;
}

Point CWindowManager::WindowToScreen(const Point& point) const
{
    return m_CurrentWindow ? graphics::SourceToPixel(m_CurrentWindow->ToParent(point), m_Viewport, m_Scale) : point;
}

void CWindowManager::HandleMessage(WindowHandle, uint32_t message, WParam wParam, LParam lParam)
{
    const CApplicationServices* application = CApplicationServices::Get();
    if (application && application->IsReplayPlaying())
        return;

    const auto extra = static_cast<int32_t>(lParam);
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(VirtualKeyToKeyCode(static_cast<int32_t>(wParam)), GetKeyModifiers(), extra);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return OnKeyUp(VirtualKeyToKeyCode(static_cast<int32_t>(wParam)), GetKeyModifiers(), extra);
    case WM_CHAR:
        return OnChar(LowWord(wParam), GetKeyModifiers(), extra);
    }

    // The range covers moves, the left, right and middle buttons, and the wheel. The block applies
    // to these alone; key messages have returned above.
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL && !CCursorManager::Instance().IsInputBlocked())
    {
        // The halves are signed, because a captured mouse can be left of or above the client area:
        // 0xFFF6 must become -10, not 65526.
        const Point pixel(static_cast<int16_t>(LowWord(lParam)), static_cast<int16_t>(HighWord(lParam)));
        HandlePointerMessage(message, wParam, pixel);
    }
}

// Nested presses share one capture: left down (1) takes it, right down (2) and left up (1) change
// nothing, right up (0) gives it back.
void CWindowManager::CountButton(bool pressed)
{
    if (pressed)
    {
        if (++m_PressedButtons == 1)
            SetMouseCapture(true);
    }
    else if (--m_PressedButtons <= 0) // Below zero after a press that went to another program.
    {
        ReleaseCapture();
    }
}

void CWindowManager::ReleaseCapture()
{
    // Also brings a negative count back to 0; otherwise the next press would reach 0 instead of 1
    // and take no capture.
    m_PressedButtons = 0;
    SetMouseCapture(false);
}

void CWindowManager::OnCaptureLost()
{
    // Uses the current window even if it is disabled, since a drag begun earlier must end there
    // too.
    if (const WindowPtr window = m_CurrentWindow)
        window->OnCaptureLost();
}

KeyModifiers CWindowManager::GetKeyModifiers()
{
    return GetModifierIfDown(VK_SHIFT, kModifierShift) | GetModifierIfDown(VK_CONTROL, kModifierCtrl) |
           GetModifierIfDown(VK_MENU, kModifierAlt);
}

KeyModifiers CWindowManager::GetMouseModifiers(uint16_t keyState)
{
    // Shift and Ctrl come from the message, as they were when it was made. Its key state has no
    // bit for Alt, so that is asked from the system.
    return ((keyState & MK_SHIFT) ? kModifierShift : 0) | ((keyState & MK_CONTROL) ? kModifierCtrl : 0) |
           GetModifierIfDown(VK_MENU, kModifierAlt);
}

void CWindowManager::OnChar(char16_t character, KeyModifiers modifiers, int32_t extra)
{
    // Character and key events have no broadcast phase: the window gets them once, with the flag
    // false.
    if (const WindowPtr window = GetLiveWindow())
        window->OnChar(character, modifiers, extra, false);
}

void CWindowManager::OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra)
{
    if (const WindowPtr window = GetLiveWindow())
        window->OnKeyDown(key, modifiers, extra, false);
}

void CWindowManager::OnKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra)
{
    if (const WindowPtr window = GetLiveWindow())
        window->OnKeyUp(key, modifiers, extra, false);
}

void CWindowManager::OnMouseMove(const Point& point, KeyModifiers modifiers, uint32_t time)
{
    // Tested here as well as in `HandleMessage`, because this method is public and can be called
    // without a message.
    if (!AcceptsPointerInput())
        return;
    // Listeners come before the window and work in window pixels, so the point is converted back.
    // They take a list of points; a mouse supplies exactly one.
    m_Listeners.OnMouseMove(std::array{WindowToScreen(point)}, time);
    DeliverInTwoPhases(&CBaseWindow::OnMouseMove, point, modifiers);
}

void CWindowManager::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, uint32_t time)
{
    if (!AcceptsPointerInput())
        return;
    m_Listeners.OnMouseDown(std::array{WindowToScreen(point)}, time);
    DeliverInTwoPhases(&CBaseWindow::OnMouseDown, point, button, modifiers);
}

void CWindowManager::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, uint32_t time)
{
    if (!AcceptsPointerInput())
        return;
    m_Listeners.OnMouseUp(std::array{WindowToScreen(point)}, time);
    DeliverInTwoPhases(&CBaseWindow::OnMouseUp, point, button, modifiers);
}

void CWindowManager::OnMouseDoubleClick(const Point& point, KeyModifiers modifiers)
{
    if (AcceptsPointerInput())
        DeliverInTwoPhases(&CBaseWindow::OnMouseDoubleClick, point, modifiers);
}

void CWindowManager::OnMouseWheel(const Point& point, int32_t notches, KeyModifiers modifiers)
{
    if (AcceptsPointerInput())
        DeliverInTwoPhases(&CBaseWindow::OnMouseWheel, point, notches, modifiers);
}

void CWindowManager::OnPointEvent9(const Point& pixel)
{
    // Unlike the mouse methods, this one and the point events below convert the pixel themselves
    // and do not ask whether the cursor manager blocks input.
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent9, ScreenToWindow(pixel));
}

void CWindowManager::OnPointEvent10(const Point& pixel)
{
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent10, ScreenToWindow(pixel));
}

void CWindowManager::OnPointEvent11(const Point& pixel, int32_t value)
{
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent11, ScreenToWindow(pixel), value);
}

void CWindowManager::OnPointEvent12(const Point& pixel, int32_t value)
{
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent12, ScreenToWindow(pixel), value);
}

void CWindowManager::OnPointEvent13(const Point& pixel, float first, float second, int32_t value)
{
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent13, ScreenToWindow(pixel), first, second, value);
}

void CWindowManager::OnPointEvent14(const Point& pixel, float first, float second, int32_t value)
{
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent14, ScreenToWindow(pixel), first, second, value);
}

void CWindowManager::OnPointEvent15(const Point& pixel, float first, int32_t value)
{
    DeliverInTwoPhases(&CBaseWindow::OnPointEvent15, ScreenToWindow(pixel), first, value);
}

void CWindowManager::ShowPendingWindow()
{
    // The local pointer keeps the old window alive while its hook runs.
    if (const WindowPtr closing = m_CurrentWindow)
        closing->OnClose();
    // The pending window is read only after `OnClose`, so a window set by that hook is the one
    // shown. Emptying the slot before `OnShow` lets that hook queue another window for the next
    // `Update`.
    m_CurrentWindow = std::exchange(m_PendingWindow, nullptr);
    if (const WindowPtr shown = m_CurrentWindow)
        shown->OnShow();
}

WindowPtr CWindowManager::GetLiveWindow() const
{
    return m_CurrentWindow && m_CurrentWindow->AcceptsInput() ? m_CurrentWindow : nullptr;
}

bool CWindowManager::AcceptsPointerInput() const
{
    return GetLiveWindow() && !CCursorManager::Instance().IsInputBlocked();
}

void CWindowManager::HandlePointerMessage(uint32_t message, WParam wParam, const Point& pixel)
{
    const CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    const uint32_t time = system ? system->GetLastMessageTime() : 0;
    const KeyModifiers modifiers = GetMouseModifiers(LowWord(wParam));
    if (message == WM_MOUSEMOVE)
        return HandlePointerMove(pixel, modifiers, time);
    if (message == WM_MOUSEWHEEL)
    {
        // The high word is a signed rotation: 0xFF88 is -120. The division drops a part of a
        // notch.
        const int32_t notches = static_cast<int16_t>(HighWord(wParam)) / kWheelDelta;
        // Wheel messages carry screen coordinates, while the other pointer messages carry client
        // coordinates, so only this one is converted first.
        return OnMouseWheel(ScreenToWindow(system ? system->ScreenToClient(pixel) : pixel), notches, modifiers);
    }

    // What is no release counts as a press, double clicks included: Windows sends one in place of
    // the second press, so down, up, double click, up counts 1, 0, 1, 0.
    CountButton(message != WM_LBUTTONUP && message != WM_RBUTTONUP && message != WM_MBUTTONUP);
    const Point point = ScreenToWindow(pixel);
    switch (message)
    {
    case WM_LBUTTONDOWN:
        return OnMouseDown(point, MouseButton::Left, modifiers, time);
    case WM_LBUTTONUP:
        return OnMouseUp(point, MouseButton::Left, modifiers, time);
    case WM_LBUTTONDBLCLK:
        return OnMouseDoubleClick(point, modifiers);
    case WM_RBUTTONDOWN:
        return OnMouseDown(point, MouseButton::Right, modifiers, time);
    case WM_RBUTTONUP:
        return OnMouseUp(point, MouseButton::Right, modifiers, time);
    // The second press of a right double click is delivered as an ordinary press; only the left
    // button has a double-click event.
    case WM_RBUTTONDBLCLK:
        return OnMouseDown(point, MouseButton::Right, modifiers);
    case WM_MBUTTONDOWN:
        return OnMouseDown(point, MouseButton::Middle, modifiers);
    case WM_MBUTTONUP:
        return OnMouseUp(point, MouseButton::Middle, modifiers);
    }
}

/// A pointer over a letterbox bar acts on the nearest edge of the game area; in full screen it is moved there.
void CWindowManager::HandlePointerMove(const Point& pixel, KeyModifiers modifiers, uint32_t time)
{
    const Point inside = graphics::ClampToViewport(pixel, m_Viewport);
    CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    // This move ends here: neither the cursor manager nor the window sees the position on the bar.
    // In windowed mode the cursor stays where it is and the clamped point is used below.
    if (inside != pixel && system && CApplicationServices::Get()->GetScreenMode().Fullscreen)
        return system->SetCursorPosition(system->ClientToScreen(inside));

    CCursorManager& cursors = CCursorManager::Instance();
    // The cursor manager gets logical pixels, without the step into the window's space, and gets
    // them before the handlers run. `ApplyCursor` comes last, so that a cursor chosen by a handler
    // during this move can take effect at once.
    cursors.SetMousePosition(graphics::PixelToSource(inside, m_Viewport, m_Scale));
    OnMouseMove(ScreenToWindow(inside), modifiers, time);
    cursors.ApplyCursor();
}

} // namespace nf::gui
