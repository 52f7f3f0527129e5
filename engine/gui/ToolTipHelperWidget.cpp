#include "engine/gui/ToolTipHelperWidget.h"

#include "engine/core/TimeManager.h"
#include "engine/gui/Window.h"

#include <utility>

namespace nf::gui
{

namespace
{

constexpr int32_t kDelayMs = 500;
constexpr Vector2 kOffsetFromPointer(0, 30);

/// The window that holds a widget, if it is one with tooltips and no modal window covers it.
CWindow* FindUncoveredWindow(const CBaseWidget& widget)
{
    for (CBaseWidget* parent = widget.GetParent(); parent; parent = parent->GetParent())
    {
        if (auto* window = dynamic_cast<CBaseWindow*>(parent))
            return window->GetModalWindow() ? nullptr : dynamic_cast<CWindow*>(window);
    }
    return nullptr;
}

bool IsReachedByInput(const CBaseWidget& widget)
{
    return widget.AcceptsInput() && (!widget.GetParent() || IsReachedByInput(*widget.GetParent()));
}

} // namespace

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget("ToolTipHelperWidget", kAutomaticLayer, kInputMouseMove)
{
    AddFlags(kWidgetHidden);
}

CToolTipHelperWidget::~CToolTipHelperWidget()
{
    EndHover();
}

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetAnchors(kAnchorAll);
}

bool CToolTipHelperWidget::OnMouseMove(const Point& point, KeyModifiers, bool broadcast)
{
    const Vector2 pointer(point);
    const bool inside = RectF(0, 0, GetSize().X, GetSize().Y).Contains(pointer.X, pointer.Y);
    if (inside && !broadcast)
    {
        // The delay counts from the pointer's arrival, not from its last move.
        if (!m_HoverStart)
            m_HoverStart = core::CTimeManager::Instance().GetTime();
        m_Pointer = point;
    }
    else if (!inside && broadcast)
    {
        EndHover();
    }
    return false;
}

void CToolTipHelperWidget::Update()
{
    if (!IsReachedByInput(*this))
        return EndHover(); // The pointer will not be seen leaving.
    if (m_Shown || !m_HoverStart || core::CTimeManager::Instance().GetTime() - *m_HoverStart <= kDelayMs)
        return;

    if (CWindow* window = FindUncoveredWindow(*this))
    {
        const auto origin = Vector2(Point(GetAbsolutePosition(false)));
        window->ShowToolTip(Point(origin + Vector2(m_Pointer) + kOffsetFromPointer), GetText());
        m_ShownIn = window;
    }
    // Also under a modal window: the next try is after the pointer has left and come back.
    m_Shown = true;
    ResetHover();
}

void CToolTipHelperWidget::EndHover()
{
    if (CWindow* window = std::exchange(m_ShownIn, {}).Get())
        window->HideToolTip();
    m_Shown = false;
    ResetHover();
}

} // namespace nf::gui
