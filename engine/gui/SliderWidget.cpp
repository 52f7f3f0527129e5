/*
 * Shows a value from 0 to 1 as the place of a thumb image on a track image, and lets the mouse
 * change it. UpdateThumb turns the value into a position, and SetValueFromPoint does the reverse
 * for presses and drags. A drag lasts from a press on the thumb until the release or the loss of
 * the capture, with m_Dragging as its only record.
 */
#include "engine/gui/SliderWidget.h"

#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/Templates.h"

#include <algorithm>

namespace nf::gui
{

using graphics::CSprite;

CSliderWidget::CSliderWidget() : CSliderWidget(CSprite(), CSprite()) {}

CSliderWidget::CSliderWidget(const CSprite& track, const CSprite& thumb, const Name& id, uint32_t layer,
                             InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kInputMouseMove | kInputMouseUp), m_Thumb(MakeRef<CImageWidget>(thumb)),
      m_Track(MakeRef<CImageWidget>(track))
{
    // The height must be set before AttachParts, which centres the parts on it.
    Resize(*this, GetPreferredSize());
    AttachParts();
}

void CSliderWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "slider_template");
    m_Sound = ReadName(look, "sound");
    SetInsets(ReadInsets(look));

    // The parts are centred on the height of the track alone, which is what the images of GUI files are drawn for. A
    // taller thumb reaches above the slider, and the track is stretched to its height at the next change of size.
    DropParts(*this, {m_Track, m_Thumb});
    m_Track = MakeRef<CImageWidget>(ReadSprite(look, "slider_image"));
    Resize(*this, GetPreferredSize());
    m_Thumb = MakeRef<CImageWidget>(ReadSprite(look, "thumb_image"));
    AttachParts();

    // Loading sends the event too, before the base class reads its settings.
    SetValue(element.GetFloat("value"), true);
    CWidget::LoadFromSettings(element, templatesRoot);
}

// The value.

void CSliderWidget::SetValue(float value, bool notify)
{
    m_Value = ClampNumber(value, 0, 1);
    UpdateThumb();
    if (notify)
        FireEvent();
}

void CSliderWidget::SetValueFromPoint(float x)
{
    const float run = GetRun();
    // Half the thumb is taken off so that its middle lands on x. With a width of 200, insets of 10
    // and a thumb of 20, the run is 160 and an x of 100 gives 0.5. Without any run the value is 0.
    SetValue(run > 0 ? (x - GetInsets().Left - m_Thumb->GetSize().X / 2) / run : 0, true);
}

void CSliderWidget::FireEvent()
{
    SendEvent(kEventValueChanged);
}

// Geometry.

void CSliderWidget::AttachParts()
{
    m_Track->SetAnchors(kAnchorAll);
    m_Track->UseNineSlice();
    CSprite& thumb = m_Thumb->GetSprite();
    thumb.SetFlags(thumb.GetFlags() | graphics::SpriteSnapToPixels);

    // A part 10 high in a slider of 16 goes to 3, and one taller than the slider gets a negative
    // position. UpdateThumb later changes the horizontal position alone.
    for (const ImageWidgetPtr& part : {m_Track, m_Thumb})
        part->SetPosition(0, (GetSize().Y - part->GetSize().Y) / 2);
    AddParts(*this, {m_Track, m_Thumb});
    UpdateThumb();
}

void CSliderWidget::SetSize(float width, float)
{
    CWidget::SetSize(width, GetPreferredSize().Y);
    // The run depends on the width, so the thumb has to move even though the value stays the same.
    UpdateThumb();
}

Vector2 CSliderWidget::GetPreferredSize() const
{
    const Point track = m_Track->GetSprite().GetSize();
    return {track.X, std::max(track.Y, m_Thumb->GetSprite().GetSize().Y)};
}

float CSliderWidget::GetRun() const
{
    return GetSize().X - GetInsets().Left - GetInsets().Right - m_Thumb->GetSize().X;
}

void CSliderWidget::UpdateThumb()
{
    m_Thumb->SetPosition(GetInsets().Left + GetRun() * m_Value, m_Thumb->GetPosition().Y);
}

// The pointer.

bool CSliderWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    // The result is not used: where the press falls decides whether it counts as handled.
    CWidget::OnMouseDown(point, button, modifiers, broadcast);

    const Vector2 at(point);
    // As high as the track but as wide as the slider, so a press on the insets counts as well and
    // gives a value limited to 0 or 1.
    const RectF band(0, m_Track->GetPosition().Y, GetSize().X, m_Track->GetSize().Y);
    // The thumb is tested first because it lies over the band. Pressing it starts a drag and
    // leaves the value alone; pressing beside it sets the value without a drag.
    if (GetBounds(*m_Thumb).Contains(at.X, at.Y))
        m_Dragging = true;
    else if (band.Contains(at.X, at.Y))
        SetValueFromPoint(at.X);
    else
        return false;

    PlayGuiSound(m_Sound);
    return true;
}

bool CSliderWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseMove(point, modifiers, broadcast);
    if (!m_Dragging)
        return false;
    SetValueFromPoint(static_cast<float>(point.X));
    return true;
}

bool CSliderWidget::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseUp(point, button, modifiers, broadcast);
    if (!m_Dragging)
        return false;
    // Takes the place of the release as the final value, so the event is sent even if the mouse
    // has not moved.
    SetValueFromPoint(static_cast<float>(point.X));
    PlayGuiSound(m_Sound);
    m_Dragging = false;
    return true;
}

void CSliderWidget::OnCaptureLost()
{
    CWidget::OnCaptureLost();
    // Otherwise later mouse moves would go on moving the thumb. The value stays where the drag
    // left it.
    m_Dragging = false;
}

} // namespace nf::gui
