#pragma once

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ImageWidget.h"

namespace nf::gui
{

/// A vertical or horizontal scroll bar: a track, a thumb and a step button at each end.
///
/// The range is the size of the whole content and the page that of its visible part, both in the owner's units; the
/// value runs from 0 to their difference. It sends "value_changed".
class CScrollWidget : public CWidget
{
public:
    /// A vertical bar without images.
    CScrollWidget();
    /// The thumb and the step buttons take button strips.
    CScrollWidget(const graphics::CSprite& track, const graphics::CSprite& thumb, const graphics::CSprite& decrease,
                  const graphics::CSprite& increase, bool vertical, const Name& id = {},
                  uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    float GetValue() const { return m_Value; }
    /// Limits the value and sends the event, also when nothing has changed.
    void SetValue(float value);

    float GetRange() const { return m_Range; }
    /// At least 1. The value is scaled along without an event, and may then be too large: see `SetContent`.
    void SetRange(float range);
    float GetPage() const { return m_Page; }
    /// From 1 to the range. No event.
    void SetPage(float page);
    /// Sets range and page, and then the value it had before, so that the content stays in place as far as it can.
    void SetContent(float range, float page);

    /// What a click on a step button, and a notch of the wheel, change the value by.
    void SetStep(float step) { m_ButtonStep = step; }
    void SetWheelStep(float step) { m_WheelStep = step; }

    /// Sends "value_changed".
    virtual void FireEvent();

    /// Takes its orientation, images and sounds from the <scroll_template> that the element names.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    /// A bar keeps its thickness once it has one.
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast) override;

private:
    // The two orientations share their geometry by speaking of lengths along the bar and across it.
    float Along(Vector2 vector) const { return m_Vertical ? vector.Y : vector.X; }
    float Across(Vector2 vector) const { return m_Vertical ? vector.X : vector.Y; }
    Vector2 FromAxes(float along, float across) const;

    void BuildParts(const graphics::CSprite& track, const graphics::CSprite& thumb, const graphics::CSprite& decrease,
                    const graphics::CSprite& increase);
    void ArrangeParts();
    void UpdateThumbSize();
    void UpdateThumbPosition();

    void GrabThumb(const Point& point);
    bool PageTowards(const Point& point);
    void Step(float step);

    ButtonWidgetPtr m_Thumb;
    ButtonWidgetPtr m_DecreaseButton;
    ButtonWidgetPtr m_IncreaseButton;
    ImageWidgetPtr m_Track;
    float m_DragOffset = 0; ///< From the start of the thumb to where it is held.
    float m_Value = 0;
    float m_Range = 1;
    float m_Page = 1;
    float m_ButtonStep = 1;
    float m_WheelStep = 1;
    bool m_Vertical;
    Name m_DragSound;
    Name m_ButtonSound;
    Name m_PageSound;
};

using ScrollWidgetPtr = boost::intrusive_ptr<CScrollWidget>;

} // namespace nf::gui
