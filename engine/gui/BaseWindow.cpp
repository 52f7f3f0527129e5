/*
 * Runs a window as the root of its widgets and as one link in a chain of modal windows. It holds
 * its modal window by a counted reference, and the modal reaches back through its parent link.
 * Keys and pointer events go to the modal first, whose mere presence keeps them from this window's
 * own widgets; without one, keys go to the focused widget and then the children, pointer events to
 * the children. Updating and drawing take this window's widgets first and the modal after them.
 */
#include "engine/gui/BaseWindow.h"

#include <functional>
#include <utility>

namespace nf::gui
{

namespace
{

bool IsInside(const CBaseWidget& widget, const CBaseWidget& ancestor)
{
    const CBaseWidget* parent = widget.GetParent();
    return parent && (parent == &ancestor || IsInside(*parent, ancestor));
}

} // namespace

CBaseWindow::CBaseWindow(const Name& id) : CBaseWidget(id) {}

CBaseWindow::~CBaseWindow()
{
    // Before the modal window goes, whose destructor may ask for its owner.
    BreakLinks();
}

// The modal chain. Every call into the modal window goes through a reference of its own, because the window may have
// itself closed or replaced before the call returns.

WindowPtr CBaseWindow::GetTopmostWindow()
{
    return m_ModalWindow ? m_ModalWindow->GetTopmostWindow() : this;
}

void CBaseWindow::ShowModal(WindowPtr window)
{
    if (!window)
        return;
    const WindowPtr replaced = m_ModalWindow;
    if (replaced)
        replaced->AskToClose();

    // Stored and linked before OnShow, which may therefore ask for its owner or close the window
    // again.
    m_ModalWindow = window;
    window->LinkToParent(this);
    window->OnShow();
}

void CBaseWindow::CloseModal()
{
    const WindowPtr modal = m_ModalWindow;
    // OnClose may have put a successor in place through ShowModal, and the comparison keeps that
    // one from being dropped instead.
    if (modal && modal->AskToClose() && m_ModalWindow == modal)
        m_ModalWindow.reset();
}

/// A window that shows its successor from `OnClose` is not asked a second time, which would never end.
bool CBaseWindow::AskToClose()
{
    // Suppose window M calls ShowModal(N) on its owner from OnClose: the nested request finds the
    // flag set and gets true, N is stored, and the outer CloseModal sees that M has been replaced.
    if (std::exchange(m_IsClosing, true))
        return true;
    const bool allowed = OnClose();
    m_IsClosing = false;
    return allowed;
}

void CBaseWindow::OnShow() {}

bool CBaseWindow::OnClose()
{
    return true;
}

Vector2 CBaseWindow::GetAbsolutePosition(bool includeWindows) const
{
    // A control's climb ends here: without windows, this window is the origin. With them, a modal
    // at (10, 10) shown by a top-level window at (100, 50) yields (110, 60).
    if (!includeWindows)
        return {};
    const CBaseWidget* owner = GetParent();
    return owner ? owner->GetAbsolutePosition(true) + GetPosition() : GetPosition();
}

void CBaseWindow::Update()
{
    // A modal that closed itself is noticed here. If its OnClose refuses, it stays and is asked
    // again at each update while the flag remains set.
    if (m_ModalWindow && m_ModalWindow->HasAnyFlag(kWidgetClosed))
        CloseModal();
    if (const WindowPtr modal = m_ModalWindow)
        modal->UpdateTree();
}

void CBaseWindow::Render(graphics::CRenderer& renderer)
{
    if (!HasAnyFlag(kWidgetHidden))
        CBaseWidget::Render(renderer);
    // Drawn within this window's space, so the modal's position counts from this window's corner,
    // as RoutePointerToModal and GetAbsolutePosition also take it.
    if (const WindowPtr modal = m_ModalWindow)
        modal->RenderChild(renderer);
}

// The focus.

void CBaseWindow::SetFocus(CWidget* widget)
{
    const WidgetPtr previous = GetFocusedWidget();
    const WidgetPtr next = widget;
    if (next == previous)
        return;

    // Stored first: the widgets report the change in events whose handlers may move the focus again.
    m_FocusedWidget = widget;
    if (previous && previous->AcceptsInput())
        previous->OnFocus(false);
    // If A's handler moves the focus to C during a change from A to B, the nested call has
    // finished by now, and B is not told that it has the focus.
    if (next && next->AcceptsInput() && next == GetFocusedWidget())
        next->OnFocus(true);
}

void CBaseWindow::OnDescendantDropped()
{
    const WidgetPtr focused = GetFocusedWidget();
    if (!focused || IsInside(*focused, *this))
        return;
    // Cleared before the call, so a handler that asks finds no focus. AcceptsInput is not tested
    // as in SetFocus: a widget dropped because it was closed still hears of the loss.
    m_FocusedWidget = nullptr;
    focused->OnFocus(false);
}

// Input.

template <typename Handler, typename... Args>
bool CBaseWindow::RouteToModal(Handler handler, Args... args)
{
    // The result tells whether there is a modal window, not whether it handled the event: a
    // disabled one still shields this window. The local reference keeps the answer right when the
    // handler closes the modal.
    const WindowPtr modal = m_ModalWindow;
    if (modal && modal->AcceptsInput())
        std::invoke(handler, *modal, args...);
    return modal != nullptr;
}

template <typename Handler, typename... Args>
bool CBaseWindow::RoutePointerToModal(Handler handler, const Point& point, Args... args)
{
    // There is no hit test, so the modal also gets clicks beside it, with a point outside its
    // rectangle.
    return m_ModalWindow && RouteToModal(handler, m_ModalWindow->ToLocal(point), args...);
}

template <typename Handler, typename... Args>
bool CBaseWindow::RouteToFocus(Handler handler, Args... args)
{
    const WidgetPtr focused = GetFocusedWidget();
    return focused && focused->AcceptsInput() && std::invoke(handler, *focused, args...);
}

bool CBaseWindow::OnChar(char16_t character, KeyModifiers modifiers, int32_t extra, bool broadcast)
{
    if (RouteToModal(&CBaseWidget::OnChar, character, modifiers, extra, broadcast))
        return true;
    // The base call comes after and always gives false, so the answer is the focused widget's. If
    // that widget also listens for the key, it may get it a second time, then marked as a
    // broadcast.
    const bool handled = RouteToFocus(&CBaseWidget::OnChar, character, modifiers, extra, broadcast);
    CBaseWidget::OnChar(character, modifiers, extra, broadcast);
    return handled;
}

bool CBaseWindow::OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast)
{
    if (RouteToModal(&CBaseWidget::OnKeyDown, key, modifiers, extra, broadcast))
        return true;
    const bool handled = RouteToFocus(&CBaseWidget::OnKeyDown, key, modifiers, extra, broadcast);
    CBaseWidget::OnKeyDown(key, modifiers, extra, broadcast);
    return handled;
}

bool CBaseWindow::OnKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast)
{
    if (RouteToModal(&CBaseWidget::OnKeyUp, key, modifiers, extra, broadcast))
        return true;
    const bool handled = RouteToFocus(&CBaseWidget::OnKeyUp, key, modifiers, extra, broadcast);
    CBaseWidget::OnKeyUp(key, modifiers, extra, broadcast);
    return handled;
}

bool CBaseWindow::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    // Both phases pass here, so while a modal is open even this window's widgets that follow every
    // pointer move hear nothing.
    return RoutePointerToModal(&CBaseWidget::OnMouseMove, point, modifiers, broadcast) ||
           CBaseWidget::OnMouseMove(point, modifiers, broadcast);
}

bool CBaseWindow::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnMouseDown, point, button, modifiers, broadcast) ||
           CBaseWidget::OnMouseDown(point, button, modifiers, broadcast);
}

bool CBaseWindow::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnMouseUp, point, button, modifiers, broadcast) ||
           CBaseWidget::OnMouseUp(point, button, modifiers, broadcast);
}

bool CBaseWindow::OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnMouseDoubleClick, point, modifiers, broadcast) ||
           CBaseWidget::OnMouseDoubleClick(point, modifiers, broadcast);
}

bool CBaseWindow::OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnMouseWheel, point, notches, modifiers, broadcast) ||
           CBaseWidget::OnMouseWheel(point, notches, modifiers, broadcast);
}

bool CBaseWindow::OnPointEvent9(const Point& point, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent9, point, broadcast) ||
           CBaseWidget::OnPointEvent9(point, broadcast);
}

bool CBaseWindow::OnPointEvent10(const Point& point, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent10, point, broadcast) ||
           CBaseWidget::OnPointEvent10(point, broadcast);
}

bool CBaseWindow::OnPointEvent11(const Point& point, int value, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent11, point, value, broadcast) ||
           CBaseWidget::OnPointEvent11(point, value, broadcast);
}

bool CBaseWindow::OnPointEvent12(const Point& point, int value, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent12, point, value, broadcast) ||
           CBaseWidget::OnPointEvent12(point, value, broadcast);
}

bool CBaseWindow::OnPointEvent13(const Point& point, float first, float second, int value, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent13, point, first, second, value, broadcast) ||
           CBaseWidget::OnPointEvent13(point, first, second, value, broadcast);
}

bool CBaseWindow::OnPointEvent14(const Point& point, float first, float second, int value, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent14, point, first, second, value, broadcast) ||
           CBaseWidget::OnPointEvent14(point, first, second, value, broadcast);
}

bool CBaseWindow::OnPointEvent15(const Point& point, float first, int value, bool broadcast)
{
    return RoutePointerToModal(&CBaseWidget::OnPointEvent15, point, first, value, broadcast) ||
           CBaseWidget::OnPointEvent15(point, first, value, broadcast);
}

void CBaseWindow::OnCaptureLost()
{
    // Unlike other input this reaches both sides, since a drag may have begun here before the
    // modal was opened.
    CBaseWidget::OnCaptureLost();
    if (const WindowPtr modal = m_ModalWindow)
        modal->OnCaptureLost();
}

} // namespace nf::gui
