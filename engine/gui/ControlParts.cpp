/*
 * Applies a whole list of parts to a control in list order, and fades a widget by rewriting its
 * alpha while red, green and blue stay.
 */
#include "engine/gui/ControlParts.h"

namespace nf::gui
{

void AddParts(CBaseWidget& control, std::initializer_list<WidgetPtr> parts)
{
    for (const WidgetPtr& part : parts)
        control.AddChild(part);
}

void DropParts(CBaseWidget& control, std::initializer_list<WidgetPtr> parts)
{
    for (const WidgetPtr& part : parts)
        control.RemoveChild(part);
    control.RemoveClosedChildren();
}

void SetOpacity(CBaseWidget& widget, float opacity)
{
    const Color& color = widget.GetColor();
    widget.SetColor({Truncate(opacity * 255), color.R, color.G, color.B});
}

} // namespace nf::gui
