/*
 * Keeps a three-state check box whose images follow from two things, the state and the fade of the
 * mark. SetChecked, SetGrayed and clicks change both; ShowFade then writes the fade's opacity into
 * the check image, and RefreshImages reads it back to decide what is visible, so they run in that
 * order. Update moves the fade on, and Render settles visibility again before drawing. Layout
 * places the parts and sets the widget's size after a change of text, side, indent or images.
 */
#include "engine/gui/CheckboxWidget.h"

#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/Templates.h"

#include <cmath>

namespace nf::gui
{

namespace
{

bool HasImage(const ImageWidgetPtr& widget)
{
    return widget->GetSprite().GetTexture() != nullptr;
}

} // namespace

CCheckboxWidget::CCheckboxWidget() : CCheckboxWidget(graphics::CSprite(), graphics::CSprite(), nullptr, {}) {}

// The grey images start empty and are not attached here; LoadParts replaces all five parts and
// attaches them all.
CCheckboxWidget::CCheckboxWidget(const graphics::CSprite& box, const graphics::CSprite& check, graphics::CFont* font,
                                 std::u16string_view text, const Name& id, uint32_t layer, InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kInputMouseMove), m_Box(MakeRef<CImageWidget>(box)),
      m_Check(MakeRef<CImageWidget>(check)), m_GrayBox(MakeRef<CImageWidget>()), m_GrayCheck(MakeRef<CImageWidget>()),
      m_Label(MakeRef<CLabelWidget>(font, text))
{
    Layout();
    AddParts(*this, {m_Label, m_Box, m_Check});
    ShowFade();
    RefreshImages();
}

// Loading.

void CCheckboxWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "checkbox_template");
    LoadParts(look, element.GetWideString("text"));
    m_ClickSound = ReadName(look, "sound_on_check");
    m_CheckedSound = ReadName(look, "sound_on_check_true");
    m_UncheckedSound = ReadName(look, "sound_on_check_false");
    if (float time = 0; look.ReadFloat("check_time", time))
        SetCheckTime(time);
    ShowFade();

    look.ReadFloat("indent", m_Indent);
    // Any other value keeps the side already set.
    if (const std::string& location = look.GetAttribute("text_loc"); location == "left")
        m_TextLocation = TextLocation::Left;
    else if (location == "right")
        m_TextLocation = TextLocation::Right;
    Layout();

    SetChecked(element.GetBool("checked"), true);
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CCheckboxWidget::LoadParts(const core::CSettingsGroup& look, std::u16string_view text)
{
    // The old parts go first, while the members still point at them.
    DropParts(*this, {m_Label, m_Box, m_Check, m_GrayCheck, m_GrayBox});
    m_Box = MakeRef<CImageWidget>(ReadSprite(look, "box_image"));
    m_Check = MakeRef<CImageWidget>(ReadSprite(look, "check_image"));
    m_GrayBox = MakeRef<CImageWidget>(ReadSprite(look, "gray_box_image"));
    m_GrayCheck = MakeRef<CImageWidget>(ReadSprite(look, "gray_check_image"));
    m_Label = MakeRef<CLabelWidget>(ReadFont(look), text);
    m_Label->SetAlignment(kAlignStart, kAlignCenter);
    AddParts(*this, {m_Label, m_Box, m_Check, m_GrayCheck, m_GrayBox});
}

// The state and its images.

void CCheckboxWidget::SetChecked(bool checked, bool notify)
{
    // The grey mark was fully there, so the real one takes over from the end of its fade.
    if (m_State == State::Grayed)
        m_Fade.JumpToEnd();
    // From the grey state a check shows at once, as its fade already stands at the end, while an
    // uncheck fades out from full.
    checked ? m_Fade.FadeIn() : m_Fade.FadeOut();
    // Only an enabled box fades, so a disabled one shows the change at once.
    if (HasAnyFlag(kWidgetDisabled))
        checked ? m_Fade.JumpToEnd() : m_Fade.JumpToStart();
    m_State = checked ? State::Checked : State::Unchecked;
    ShowFade();
    RefreshImages();
    if (notify)
        FireEvent();
}

void CCheckboxWidget::SetGrayed()
{
    m_State = State::Grayed;
    m_Fade.FadeOut();
    m_Fade.JumpToStart();
    ShowFade();
    RefreshImages();
}

void CCheckboxWidget::SetCheckTime(float time)
{
    m_Fade.SetDuration(std::trunc(time));
    // The fade is put at the end that fits the state, so a new duration cuts short a fade still
    // running.
    IsChecked() ? m_Fade.JumpToEnd() : m_Fade.JumpToStart();
    ShowFade();
}

void CCheckboxWidget::FireEvent()
{
    SendEvent(kEventCheckChanged);
}

void CCheckboxWidget::Update()
{
    ShowFade();
}

void CCheckboxWidget::ShowFade()
{
    SetOpacity(*m_Check, m_Fade.Advance());
}

void CCheckboxWidget::Render(graphics::CRenderer& renderer)
{
    // A fade that ran out in Update, or a disabled flag changed elsewhere, reaches the images
    // here.
    RefreshImages();
    CWidget::Render(renderer);
}

void CCheckboxWidget::RefreshImages()
{
    // A disabled box greys only its topmost image, and only when there is a grey one for it.
    const bool disabled = HasAnyFlag(kWidgetDisabled);
    const bool grayed = m_State == State::Grayed;
    // With both grey images present, a disabled checked box shows the normal box with the grey
    // mark, and a disabled unchecked one just the grey box. The grayed state picks both grey
    // images, whether or not they have a texture.
    const bool grayBox = grayed || (disabled && !IsChecked() && HasImage(m_GrayBox));
    const bool grayCheck = grayed || (disabled && IsChecked() && HasImage(m_GrayCheck));
    // The mark's opacity is the fade's, as the last update or change of state left it.
    const bool markShows = m_Check->GetColor().A > 0;

    SetVisible(*m_Box, !grayBox);
    SetVisible(*m_GrayBox, grayBox);
    // An unchecked mark stays visible until its alpha reaches zero, so that it can fade out.
    SetVisible(*m_Check, !grayCheck && (IsChecked() || markShows));
    SetVisible(*m_GrayCheck, grayCheck);
}

// Geometry.

void CCheckboxWidget::SetText(std::u16string_view text)
{
    m_Label->SetText(text);
    Layout();
}

void CCheckboxWidget::SetTextLocation(TextLocation location)
{
    if (location != TextLocation::Left && location != TextLocation::Right)
        return;
    m_TextLocation = location;
    Layout();
}

void CCheckboxWidget::SetIndent(float indent)
{
    m_Indent = indent;
    Layout();
}

// With a 20 by 20 box, text 50 wide and an indent of 5, text on the right starts at 25; on the
// left it starts at 0 and the box at 55. Either way the widget becomes 75 by 20, and a 12 by 12
// mark sits 4 in from the box's corner.
void CCheckboxWidget::Layout()
{
    const Vector2 box = m_Box->GetSize();
    const float textWidth = m_Label->GetPreferredSize().X;
    const bool textFirst = m_TextLocation == TextLocation::Left;

    m_Label->SetSize(textWidth, box.Y);
    m_Label->SetPosition(textFirst ? 0 : box.X + m_Indent, 0);
    m_Box->SetPosition(textFirst ? textWidth + m_Indent : 0, 0);
    MoveTo(*m_Check, m_Box->GetPosition() + (box - m_Check->GetSize()) / 2);
    MoveTo(*m_GrayBox, m_Box->GetPosition());
    MoveTo(*m_GrayCheck, m_Check->GetPosition());
    SetSize(textWidth + box.X + m_Indent, box.Y);
}

Vector2 CCheckboxWidget::GetPreferredSize() const
{
    // Without a box image the answer is zero, even when there is a text.
    if (!HasImage(m_Box))
        return {};
    return Vector2(m_Box->GetSprite().GetSize()) + Vector2(m_Label->GetSize().X, 0);
}

// The pointer.

bool CCheckboxWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    CWidget::OnMouseMove(point, modifiers, broadcast);
    // A direct move counts as over the box; a broadcast one is tested by position, which is how
    // leaving gets noticed.
    const bool isOver = !broadcast || HitTest(point);
    if (isOver != m_Hovered)
    {
        m_Hovered = isOver;
        SendEvent(isOver ? kEventOvered : kEventLostOver);
    }
    return isOver;
}

bool CCheckboxWidget::OnMouseDown(const Point&, MouseButton, KeyModifiers, bool broadcast)
{
    if (broadcast)
        return false;
    // Unchecked and grayed both turn to checked. The second sound is chosen afterwards, so it
    // matches the new state.
    SetChecked(!IsChecked(), true);
    PlayGuiSound(m_ClickSound);
    PlayGuiSound(IsChecked() ? m_CheckedSound : m_UncheckedSound);
    return true;
}

} // namespace nf::gui
