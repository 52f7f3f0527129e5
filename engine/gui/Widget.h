#pragma once

#include "engine/gui/BaseWidget.h"

namespace nf::gui
{

/// The parent's edges to which a widget keeps its distance when the parent is resized. With both edges of an axis
/// it stretches; with neither it scales in proportion.
using AnchorFlags = uint32_t;
inline constexpr AnchorFlags kAnchorLeft = 1;
inline constexpr AnchorFlags kAnchorRight = 2;
inline constexpr AnchorFlags kAnchorTop = 4;
inline constexpr AnchorFlags kAnchorBottom = 8;
inline constexpr AnchorFlags kAnchorAll = kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom;

/// Asks `AddChild` to choose the layer.
inline constexpr uint32_t kAutomaticLayer = 0;
/// Stays above the children that are added later.
inline constexpr uint32_t kTopmostLayer = 0xFFFFFFFF;

/// The base of every control, and by itself a plain panel: a widget that lives in a parent's child list.
class CWidget : public CBaseWidget
{
public:
    explicit CWidget(const Name& id = {}, uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    /// The order among siblings, higher on top. The parent re-sorts its children at its next update.
    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(uint32_t layer);

    AnchorFlags GetAnchors() const { return m_Anchors; }
    void SetAnchors(AnchorFlags anchors) { m_Anchors = anchors; }

    bool IsFocused() const { return m_Focused; }

    /// Adds "layer" to what the base reads.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    Vector2 GetAbsolutePosition(bool includeWindows) const override;
    InputEventMask GetEventMask() const override { return m_EventMask; }
    /// Both are passed on to the parent.
    void SetFocus(CWidget* widget) override;
    void OnEvent(const char* name, CBaseWidget* sender) override;

    // Called by the parent and by the window.
    virtual void SetParent(CBaseWidget* parent);
    virtual void ClearParent();
    virtual void OnFocus(bool focused);
    virtual void OnParentResized(float oldParentWidth, float oldParentHeight);

protected:
    /// Reports an event of this control to its parent, if it has one.
    void SendEvent(const char* name) { CWidget::OnEvent(name, this); }

private:
    uint32_t m_Layer;
    InputEventMask m_EventMask;
    AnchorFlags m_Anchors = kAnchorLeft | kAnchorTop;
    bool m_Focused = false;
};

} // namespace nf::gui
