// How input travels from a widget to its children.

#include "engine/gui/BaseWidget.h"
#include "engine/gui/ChildSnapshot.h"

#include <functional>

namespace nf::gui
{

namespace
{

// Decides whether a broadcast enters a child at all. Only this widget's flags are tested; a
// disabled or closed widget deeper down is skipped when its own parent asks the same question.
bool ListensFor(const CBaseWidget& widget, InputEventMask event)
{
    return widget.AcceptsInput() && (widget.GetSubtreeEventMask() & event) != 0;
}

} // namespace

// Walks the whole subtree on each call, as nothing is cached. Disabled and closed descendants
// count too, so a set bit means that a listener exists, not that it will get the event.
InputEventMask CBaseWidget::GetSubtreeEventMask() const
{
    InputEventMask mask = GetEventMask();
    for (const WidgetPtr& child : m_Children)
        mask |= child->GetSubtreeEventMask();
    return mask;
}

// Calls the handler of each child whose subtree listens, even when the child's own mask lacks the
// event: its handler has to pass the key on to the listeners below. Answers are dropped, so no
// child can keep a key from its siblings.
template <typename Handler, typename... Args>
bool CBaseWidget::DispatchKey(InputEventMask event, Handler handler, Args... args)
{
    for (const WidgetPtr& child : SnapshotChildren(*this))
    {
        // Asked right before each call, so a child that an earlier sibling's handler has closed or
        // disabled gets nothing although it is still in the snapshot.
        if (ListensFor(*child, event))
            std::invoke(handler, *child, args..., true);
    }
    return false;
}

// The event bit matters in the broadcast phase only; the targeted phase goes by position and does
// not look at masks.
template <typename Handler, typename... Args>
bool CBaseWidget::DispatchPointer(InputEventMask event, bool broadcast, Handler handler, const Point& point,
                                  Args... args)
{
    return broadcast ? DispatchBroadcast(event, handler, point, args...) : DispatchTargeted(handler, point, args...);
}

template <typename Handler, typename... Args>
bool CBaseWidget::DispatchTargeted(Handler handler, const Point& point, Args... args)
{
    // With no transform, a child at (40, 20) gets the point (50, 30) as (10, 10). Its handler
    // repeats the step for its own children, so the point is converted once per level.
    for (const WidgetPtr& child : SnapshotChildren(*this))
    {
        if (!child->AcceptsInput())
            continue;
        const Point local = child->ToLocal(point);
        // A hit child that answers false does not end the search: the next one behind it under the
        // same point is tried.
        if (child->HitTest(local) && std::invoke(handler, *child, local, args..., false))
            return true;
    }
    return false;
}

template <typename Handler, typename... Args>
bool CBaseWidget::DispatchBroadcast(InputEventMask event, Handler handler, const Point& point, Args... args)
{
    bool handled = false;
    for (const WidgetPtr& child : SnapshotChildren(*this))
    {
        if (!ListensFor(*child, event))
            continue;
        // No hit test follows, so the point may be negative or beyond the child's size, and a
        // handler that cares must test it itself.
        const Point local = child->ToLocal(point);
        // A child that only holds listeners is passed over, whatever its own handler would do.
        if (child->GetEventMask() & event)
            handled |= std::invoke(handler, *child, local, args..., true);
        else
            handled |= child->DispatchBroadcast(event, handler, local, args...);
    }
    return handled;
}

bool CBaseWidget::OnChar(char16_t character, KeyModifiers modifiers, int32_t extra, bool)
{
    return DispatchKey(kInputChar, &CBaseWidget::OnChar, character, modifiers, extra);
}

bool CBaseWidget::OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool)
{
    return DispatchKey(kInputKeyDown, &CBaseWidget::OnKeyDown, key, modifiers, extra);
}

bool CBaseWidget::OnKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra, bool)
{
    return DispatchKey(kInputKeyUp, &CBaseWidget::OnKeyUp, key, modifiers, extra);
}

// The event bit and the member pointer must name the same event: the bit picks the children, the
// pointer what is called on them. The method is virtual, so a child's override runs.
bool CBaseWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    return DispatchPointer(kInputMouseMove, broadcast, &CBaseWidget::OnMouseMove, point, modifiers);
}

bool CBaseWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    return DispatchPointer(kInputMouseDown, broadcast, &CBaseWidget::OnMouseDown, point, button, modifiers);
}

bool CBaseWidget::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    return DispatchPointer(kInputMouseUp, broadcast, &CBaseWidget::OnMouseUp, point, button, modifiers);
}

bool CBaseWidget::OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    return DispatchPointer(kInputDoubleClick, broadcast, &CBaseWidget::OnMouseDoubleClick, point, modifiers);
}

bool CBaseWidget::OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast)
{
    return DispatchPointer(kInputMouseWheel, broadcast, &CBaseWidget::OnMouseWheel, point, notches, modifiers);
}

bool CBaseWidget::OnPointEvent9(const Point& point, bool broadcast)
{
    return DispatchPointer(kInputPointEvent9, broadcast, &CBaseWidget::OnPointEvent9, point);
}

bool CBaseWidget::OnPointEvent10(const Point& point, bool broadcast)
{
    return DispatchPointer(kInputPointEvent10, broadcast, &CBaseWidget::OnPointEvent10, point);
}

bool CBaseWidget::OnPointEvent11(const Point& point, int value, bool broadcast)
{
    return DispatchPointer(kInputPointEvent11, broadcast, &CBaseWidget::OnPointEvent11, point, value);
}

bool CBaseWidget::OnPointEvent12(const Point& point, int value, bool broadcast)
{
    return DispatchPointer(kInputPointEvent12, broadcast, &CBaseWidget::OnPointEvent12, point, value);
}

bool CBaseWidget::OnPointEvent13(const Point& point, float first, float second, int value, bool broadcast)
{
    return DispatchPointer(kInputPointEvent13, broadcast, &CBaseWidget::OnPointEvent13, point, first, second, value);
}

bool CBaseWidget::OnPointEvent14(const Point& point, float first, float second, int value, bool broadcast)
{
    return DispatchPointer(kInputPointEvent14, broadcast, &CBaseWidget::OnPointEvent14, point, first, second, value);
}

bool CBaseWidget::OnPointEvent15(const Point& point, float first, int value, bool broadcast)
{
    return DispatchPointer(kInputPointEvent15, broadcast, &CBaseWidget::OnPointEvent15, point, first, value);
}

void CBaseWidget::OnCaptureLost()
{
    // Neither flags nor masks are consulted, so a drag also ends in a widget that was disabled or
    // hidden after it began.
    for (const WidgetPtr& child : SnapshotChildren(*this))
        child->OnCaptureLost();
}

} // namespace nf::gui
