#pragma once

#include "engine/gui/Widget.h"

#include <algorithm>
#include <initializer_list>

// What the controls that are put together from smaller widgets, their parts, have in common.
namespace nf::gui
{

/// Each part goes in front of those before it. Null parts are skipped.
void AddParts(CBaseWidget& control, std::initializer_list<WidgetPtr> parts);
/// Takes the parts out of the control at once and for good, to make room for new ones. Null parts are skipped.
void DropParts(CBaseWidget& control, std::initializer_list<WidgetPtr> parts);

inline void MoveTo(CBaseWidget& widget, Vector2 position)
{
    widget.SetPosition(position.X, position.Y);
}

inline void Resize(CBaseWidget& widget, Vector2 size)
{
    widget.SetSize(size.X, size.Y);
}

/// The widget's rectangle in its parent's space, without its transform.
inline RectF GetBounds(const CBaseWidget& widget)
{
    return {widget.GetPosition().X, widget.GetPosition().Y, widget.GetSize().X, widget.GetSize().Y};
}

/// Whether a point of the parent's space lies within the widget's outline, whatever the widget's state.
inline bool Covers(const CBaseWidget& widget, const Point& point)
{
    const Vector2 at(point);
    return widget.GetParentQuad().Contains(at.X, at.Y);
}

inline void SetVisible(CBaseWidget& widget, bool visible)
{
    widget.SwitchFlags(kWidgetHidden, !visible);
}

/// Sets the alpha of the widget's colour from an opacity of 0 to 1.
void SetOpacity(CBaseWidget& widget, float opacity);

/// The value limited to `low` .. `high`; `low` for what is not a number, as a GUI file may give.
constexpr float ClampNumber(float value, float low, float high)
{
    return value > low ? std::min(value, high) : low;
}

} // namespace nf::gui
