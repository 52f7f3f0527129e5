/*
 * Maps a value in the owner's units to the place of a thumb on its track, and back again. Changes
 * of range, page or size go through UpdateThumbSize, which ends in UpdateThumbPosition; SetValue
 * just moves the thumb and then sends the event. The mouse handlers call the base class first, and
 * for presses and releases compare the held state of the buttons before and after that call.
 * Drags, page clicks, steps and wheel turns all end in SetValue, which does the limiting.
 */
#include "engine/gui/ScrollWidget.h"

#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/Templates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nf::gui
{

namespace
{

using graphics::CSprite;

/// A thumb with less room than this to move in fills its track.
constexpr float kMinThumbTravel = 0.01f;

// The thumb's own pressed state also tells whether a drag is going on; there is no separate flag
// for it.
bool IsHeld(const ButtonWidgetPtr& button)
{
    return button->GetState() == CButtonWidget::State::Pressed;
}

// Without the attribute the step is 1, as in a bar that was never loaded.
float ReadStep(const core::CSettingsGroup& element, std::string_view attribute)
{
    return element.HasAttribute(attribute) ? element.GetFloat(attribute) : 1;
}

} // namespace

CScrollWidget::CScrollWidget() : CScrollWidget(CSprite(), CSprite(), CSprite(), CSprite(), true) {}

// Mouse move and release are added to the events the caller asks for, because dragging needs both.
CScrollWidget::CScrollWidget(const CSprite& track, const CSprite& thumb, const CSprite& decrease,
                             const CSprite& increase, bool vertical, const Name& id, uint32_t layer,
                             InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kInputMouseMove | kInputMouseUp), m_Vertical(vertical)
{
    BuildParts(track, thumb, decrease, increase);
}

void CScrollWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "scroll_template");
    m_DragSound = ReadName(look, "sound_on_drag_and_drop");
    m_ButtonSound = ReadName(look, "sound_on_button_press");
    m_PageSound = ReadName(look, "sound_on_set_value");
    look.ReadBool("vertical", m_Vertical);
    // The orientation must be read before this, since the parts are measured and placed through
    // Along and Across.
    BuildParts(ReadSprite(look, "back_image"), ReadSprite(look, "thumb_image"), ReadSprite(look, "top_image"),
               ReadSprite(look, "bottom_image"));

    // The order matters: the page is limited by the range, and the value by both. A max_value of
    // 100 with a page_size of 20 lets the value reach 80.
    SetRange(element.GetFloat("max_value"));
    SetPage(element.GetFloat("page_size"));
    SetValue(element.GetFloat("value"));
    m_WheelStep = ReadStep(element, "mouse_wheel_k");
    m_ButtonStep = ReadStep(element, "button_value");
    CWidget::LoadFromSettings(element, templatesRoot);
}

// The value.

void CScrollWidget::SetValue(float value)
{
    // SetPage keeps the page within the range, so the upper limit is not negative. With a range of
    // 100 and a page of 20, a value of 90 becomes 80.
    m_Value = ClampNumber(value, 0, m_Range - m_Page);
    UpdateThumbPosition();
    FireEvent();
}

void CScrollWidget::SetRange(float range)
{
    range = ClampNumber(range, 1, std::numeric_limits<float>::max());
    // This needs the old range, so it comes before the assignment below: 40 of 100 becomes 80 of
    // 200. The range starts at 1 and stays at least 1, so it can be divided by.
    m_Value = m_Value * range / m_Range;
    m_Range = range;
    // Fits the page into the new range and brings the thumb up to date.
    SetPage(m_Page);
}

void CScrollWidget::SetPage(float page)
{
    m_Page = ClampNumber(page, 1, m_Range);
    UpdateThumbSize();
}

void CScrollWidget::SetContent(float range, float page)
{
    // Kept because SetRange scales the value. If the range goes from 100 to 200 at a value of 40,
    // SetRange makes it 80 and the last call puts back 40, sending the only event.
    const float value = m_Value;
    SetRange(range);
    SetPage(page);
    SetValue(value);
}

void CScrollWidget::FireEvent()
{
    SendEvent(kEventValueChanged);
}

// Geometry.

Vector2 CScrollWidget::FromAxes(float along, float across) const
{
    return m_Vertical ? Vector2(across, along) : Vector2(along, across);
}

void CScrollWidget::BuildParts(const CSprite& track, const CSprite& thumb, const CSprite& decrease,
                               const CSprite& increase)
{
    // During construction the four pointers are still empty here; on a later load they hold the
    // old parts.
    DropParts(*this, {m_Track, m_Thumb, m_DecreaseButton, m_IncreaseButton});
    m_Track = MakeRef<CImageWidget>(track);
    m_Track->UseNineSlice();
    m_Thumb = MakeRef<CButtonWidget>(thumb);
    m_DecreaseButton = MakeRef<CButtonWidget>(decrease);
    m_IncreaseButton = MakeRef<CButtonWidget>(increase);

    // The new parts must exist by now, as the preferred size is computed from them, and
    // ArrangeParts then places them against that size.
    Resize(*this, GetPreferredSize());
    ArrangeParts();
    AddParts(*this, {m_Track, m_Thumb, m_DecreaseButton, m_IncreaseButton});
}

void CScrollWidget::ArrangeParts()
{
    const float thickness = Across(GetSize());
    // Centres a part across the bar: 12 wide in a thickness of 20 puts it at 4.
    const auto place = [&](CWidget& part, float along, AnchorFlags anchors) {
        MoveTo(part, FromAxes(along, (thickness - Across(part.GetSize())) / 2));
        part.SetAnchors(anchors);
    };

    const AnchorFlags atStart = m_Vertical ? kAnchorTop : kAnchorLeft;
    const AnchorFlags atEnd = m_Vertical ? kAnchorBottom : kAnchorRight;
    // The track fills what the buttons leave: in a bar 200 long with buttons of 16 it runs from 16
    // to 184.
    const float trackStart = Along(m_DecreaseButton->GetSize());
    const float trackEnd = Along(GetSize()) - Along(m_IncreaseButton->GetSize());

    Resize(*m_Track, FromAxes(trackEnd - trackStart, thickness));
    // Anchored at both ends, the track follows the length of the bar while each button stays at
    // its own end. SetSize relies on this, as it recomputes the thumb alone.
    place(*m_Track, trackStart, atStart | atEnd);
    place(*m_Thumb, trackStart, atStart);
    place(*m_DecreaseButton, 0, atStart);
    place(*m_IncreaseButton, trackEnd, atEnd);
    UpdateThumbSize();
}

void CScrollWidget::SetSize(float width, float height)
{
    const Vector2 wanted(width, height);
    const float thickness = Across(GetSize());
    // A vertical bar 16 wide that is asked for 30 by 300 becomes 16 by 300.
    const Vector2 size = FromAxes(Along(wanted), thickness != 0 ? thickness : Across(wanted));
    CWidget::SetSize(size.X, size.Y);
    UpdateThumbSize();
}

Vector2 CScrollWidget::GetPreferredSize() const
{
    const Vector2 track(m_Track->GetSprite().GetSize());
    const Vector2 thumb = m_Thumb->GetPreferredSize();
    const Vector2 decrease = m_DecreaseButton->GetPreferredSize();
    const Vector2 increase = m_IncreaseButton->GetPreferredSize();
    // The thumb counts for the length but not for the thickness, so one that is wider than the
    // other parts reaches over both sides.
    return FromAxes(std::max(Along(track), Along(thumb)) + Along(decrease) + Along(increase),
                    std::max({Across(decrease), Across(increase), Across(track)}));
}

// The thumb takes the share of the track that the page has of the range: 20 of 100 on a track of
// 168 gives 33.6, rounded up to 34.
void CScrollWidget::UpdateThumbSize()
{
    // Dividing last keeps a whole result whole, where rounding up would add a pixel.
    const float length = std::ceil(Along(m_Track->GetSize()) * m_Page / m_Range);
    Resize(*m_Thumb, FromAxes(length, Across(m_Thumb->GetSize())));
    UpdateThumbPosition();
}

void CScrollWidget::UpdateThumbPosition()
{
    // Dividing by the whole range leaves room for the thumb. On a track of 168 that starts at 16,
    // the highest value of 80 in a range of 100 puts the thumb at 150.4, about its own length of
    // 34 before the end.
    const float along = Along(m_Track->GetPosition()) + Along(m_Track->GetSize()) * m_Value / m_Range;
    MoveTo(*m_Thumb, FromAxes(along, Across(m_Thumb->GetPosition())));
}

// The pointer.

bool CScrollWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseMove(point, modifiers, broadcast);
    const float travel = Along(m_Track->GetSize()) - Along(m_Thumb->GetSize());
    if (!IsHeld(m_Thumb) || std::abs(travel) < kMinThumbTravel)
        return false;

    const float travelled = Along(Vector2(point)) - m_DragOffset - Along(m_Track->GetPosition());
    // The travel stands for the range less the page: with a travel of 134 and a highest value of
    // 80, 67 pixels give 40. A pointer beyond the ends is limited by SetValue.
    SetValue(travelled * (m_Range - m_Page) / travel);
    return true;
}

bool CScrollWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    // Read before the base class can press the thumb. A drag starts only on the change to held, so
    // another press during a drag leaves the offset alone.
    const bool wasHeld = IsHeld(m_Thumb);
    if (!CWidget::OnMouseDown(point, button, modifiers, broadcast))
        return PageTowards(point);
    if (!wasHeld && IsHeld(m_Thumb))
        GrabThumb(point);
    return true;
}

bool CScrollWidget::OnMouseDoubleClick(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    // The thumb takes a double click for a press, so that too starts a drag.
    const bool wasHeld = IsHeld(m_Thumb);
    const bool handled = CWidget::OnMouseDoubleClick(point, modifiers, broadcast);
    if (!wasHeld && IsHeld(m_Thumb))
        GrabThumb(point);
    return handled;
}

void CScrollWidget::GrabThumb(const Point& point)
{
    PlayGuiSound(m_DragSound);
    // Keeps the thumb from jumping to the pointer: a press at 117 on a thumb at 100 stores 17,
    // which OnMouseMove subtracts again.
    m_DragOffset = Along(Vector2(point) - m_Thumb->GetPosition());
}

bool CScrollWidget::PageTowards(const Point& point)
{
    const Vector2 target(point);
    if (!GetBounds(*m_Track).Contains(target.X, target.Y))
        return false;
    PlayGuiSound(m_PageSound);
    // The start of the thumb divides the track: a press at or beyond it goes one page forward, one
    // before it a page back.
    SetValue(Along(m_Thumb->GetPosition()) <= Along(target) ? m_Value + m_Page : m_Value - m_Page);
    return true;
}

bool CScrollWidget::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    // All three are read before the base class handles the release, because what follows depends
    // on which button was let go by it.
    const bool decreaseWasHeld = IsHeld(m_DecreaseButton);
    const bool increaseWasHeld = IsHeld(m_IncreaseButton);
    const bool thumbWasHeld = IsHeld(m_Thumb);
    if (!CWidget::OnMouseUp(point, button, modifiers, broadcast))
        return false;

    if (decreaseWasHeld && !IsHeld(m_DecreaseButton))
        Step(-m_ButtonStep);
    else if (increaseWasHeld && !IsHeld(m_IncreaseButton))
        Step(m_ButtonStep);
    else if (thumbWasHeld && !IsHeld(m_Thumb))
        PlayGuiSound(m_DragSound);
    return true;
}

void CScrollWidget::Step(float step)
{
    PlayGuiSound(m_ButtonSound);
    SetValue(m_Value + step);
}

bool CScrollWidget::OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast)
{
    // A positive notch lowers the value: 2 notches with a step of 3 take 50 to 44. The turn counts
    // as handled in either case.
    if (!CWidget::OnMouseWheel(point, notches, modifiers, broadcast))
        SetValue(m_Value - static_cast<float>(notches) * m_WheelStep);
    return true;
}

} // namespace nf::gui
