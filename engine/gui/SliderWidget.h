#pragma once

#include "engine/gui/ImageWidget.h"

namespace nf::gui
{

/// A thumb that moves along a horizontal track, between the widget's insets, and stands for a value from 0 to 1.
///
/// It sends "value_changed".
class CSliderWidget : public CWidget
{
public:
    /// A slider without images.
    CSliderWidget();
    CSliderWidget(const graphics::CSprite& track, const graphics::CSprite& thumb, const Name& id = {},
                  uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    float GetValue() const { return m_Value; }
    /// Limited to 0 .. 1. With `notify` the event is sent, also when nothing has changed.
    void SetValue(float value, bool notify);
    /// Brings the middle of the thumb as near to `x` as it can go, and sends the event.
    void SetValueFromPoint(float x);

    /// Sends "value_changed".
    virtual void FireEvent();

    /// Takes its images, insets and sound from the <slider_template> that the element names.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    /// The height is always the preferred one.
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    void OnCaptureLost() override;

private:
    /// Centres track and thumb on the present height and makes them children.
    void AttachParts();
    /// How far the thumb can travel.
    float GetRun() const;
    void UpdateThumb();

    float m_Value = 0;
    ImageWidgetPtr m_Thumb;
    ImageWidgetPtr m_Track;
    bool m_Dragging = false;
    Name m_Sound;
};

using SliderWidgetPtr = boost::intrusive_ptr<CSliderWidget>;

} // namespace nf::gui
