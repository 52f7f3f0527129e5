#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"

namespace nf::gui
{

/// A frame drawn over its children that keeps the pointer from them and reports every press as "on_mouse_down".
class CImageBoxWidget : public CWidget
{
public:
    /// Kept for the box's owner; the box itself draws the same in every mode.
    enum class StretchMode : uint32_t
    {
        No,
        Fit,
        Width,
        Height,
        Fill,
    };

    /// The box takes the size of its frame.
    explicit CImageBoxWidget(const Name& frameName = {}, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                             InputEventMask eventMask = 0);
    explicit CImageBoxWidget(const graphics::CSprite& frame, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                             InputEventMask eventMask = 0);

    StretchMode GetStretchMode() const { return m_StretchMode; }
    /// A value that names no mode is ignored.
    void SetStretchMode(StretchMode mode);

    /// Centres a widget on the box, which from now on updates it and draws it within its insets. The widget does not
    /// become a child, and the box does not keep it alive.
    void SetContent(CBaseWidget* content);

    /// A width or height that is still 0 is taken from the frame.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void SetSize(float width, float height) override;
    void Update() override;
    void Render(graphics::CRenderer& renderer) override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast) override;

private:
    void FillSizeFromFrame();

    graphics::CSprite m_Frame;
    CWeakLink<CBaseWidget> m_Content;
    StretchMode m_StretchMode = StretchMode::Fit;
};

using ImageBoxWidgetPtr = boost::intrusive_ptr<CImageBoxWidget>;

} // namespace nf::gui
