/*
 * Ties a widget to its parent: it passes focus requests and events upwards, adds up positions
 * along the parent chain and adapts its place when the parent changes size. Requests climb from
 * parent to parent until an override handles them, and end silently at a widget without a parent.
 * On a resize each axis is worked out on its own from the anchors and the parent's old and new
 * length.
 */
#include "engine/gui/Widget.h"

#include "engine/core/SettingsGroup.h"

namespace nf::gui
{

namespace
{

/// A widget's place along one axis of its parent.
struct Span
{
    float Start;
    float Length;
};

Span FollowParent(Span span, bool keepsStart, bool keepsEnd, float oldParentLength, float parentLength)
{
    const float growth = parentLength - oldParentLength;
    if (keepsStart && keepsEnd)
        return {span.Start, span.Length + growth};
    // A start of 80 in a parent that grows from 100 to 150 becomes 130.
    if (keepsEnd)
        return {span.Start + growth, span.Length};
    // Scaling from an empty parent would divide by zero, so the span stays as it is.
    if (keepsStart || oldParentLength == 0)
        return span;
    // Growing from 100 to 150 turns start 20 and length 40 into 30 and 60.
    const float ratio = parentLength / oldParentLength;
    return {span.Start * ratio, span.Length * ratio};
}

} // namespace

CWidget::CWidget(const Name& id, uint32_t layer, InputEventMask eventMask)
    : CBaseWidget(id), m_Layer(layer), m_EventMask(eventMask)
{
}

void CWidget::SetLayer(uint32_t layer)
{
    m_Layer = layer;
    if (CBaseWidget* parent = GetParent())
        parent->OnChildLayerChanged(this);
}

void CWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    CBaseWidget::LoadFromSettings(element, templatesRoot);
    // Signed, so that -1 is the topmost layer.
    if (int32_t layer = 0; element.ReadInt("layer", layer))
        m_Layer = static_cast<uint32_t>(layer);
}

Vector2 CWidget::GetAbsolutePosition(bool includeWindows) const
{
    const CBaseWidget* parent = GetParent();
    return parent ? parent->GetAbsolutePosition(includeWindows) + GetPosition() : GetPosition();
}

void CWidget::SetFocus(CWidget* widget)
{
    if (CBaseWidget* parent = GetParent())
        parent->SetFocus(widget);
}

void CWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent(name, sender);
}

void CWidget::SetParent(CBaseWidget* parent)
{
    LinkToParent(parent);
}

void CWidget::ClearParent()
{
    LinkToParent(nullptr);
}

void CWidget::OnFocus(bool focused)
{
    m_Focused = focused;
}

void CWidget::OnParentResized(float oldParentWidth, float oldParentHeight)
{
    const CBaseWidget* parent = GetParent();
    if (!parent)
        return;

    // The parent must already have its new size here; only the old one is passed in. Position and
    // size are both read before either is set.
    const Vector2 position = GetPosition();
    const Vector2 size = GetSize();
    const Span horizontal = FollowParent({position.X, size.X}, m_Anchors & kAnchorLeft, m_Anchors & kAnchorRight,
                                         oldParentWidth, parent->GetSize().X);
    const Span vertical = FollowParent({position.Y, size.Y}, m_Anchors & kAnchorTop, m_Anchors & kAnchorBottom,
                                       oldParentHeight, parent->GetSize().Y);

    if (Vector2(horizontal.Start, vertical.Start) != position)
        SetPosition(horizontal.Start, vertical.Start);
    if (Vector2(horizontal.Length, vertical.Length) != size)
        SetSize(horizontal.Length, vertical.Length);
}

} // namespace nf::gui
