/*
 * Joins a label, a button, a back image and a list into one drop-down. The list holds the lines
 * and the selection, and its stowed flag tells whether the drop-down is open. List and button
 * report back through OnEvent, which closes or toggles the list and copies a chosen line to the
 * label. Loading makes new parts, loads them, fills the list, and only then arranges and attaches
 * them.
 */
#include "engine/gui/ComboBoxWidget.h"

#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/Templates.h"

#include <algorithm>

namespace nf::gui
{

CComboBoxWidget::CComboBoxWidget(const Name& id, uint32_t layer, InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kInputMouseDown)
{
    CreateParts();
}

// Lines and choice.

int CComboBoxWidget::RemoveLine(int index)
{
    m_List->RemoveLine(index);
    return GetSelected();
}

void CComboBoxWidget::ClearLines()
{
    m_List->Clear();
    // Goes through SetText, so clearing sends the selection event too.
    SetText({});
}

void CComboBoxWidget::SetSelected(int index, bool notify)
{
    m_List->SetSelected(index, notify);
    if (notify)
        return; // The list's event has done the rest.
    ShowList(false);
    // Written to the label directly, because SetText would send "line_selected".
    m_Label->SetText(GetLineText(GetSelected()));
}

void CComboBoxWidget::SetText(std::u16string_view text)
{
    m_Label->SetText(text);
    FireEvent();
}

void CComboBoxWidget::FireEvent()
{
    SendEvent(kEventLineSelected);
}

bool CComboBoxWidget::IsListShown() const
{
    // The whole mask is compared, so if it combines several bits, the list counts as hidden only
    // when all of them are set.
    return (m_List->GetFlags() & kWidgetStowed) != kWidgetStowed;
}

void CComboBoxWidget::ShowList(bool show)
{
    m_List->SwitchFlags(kWidgetStowed, !show);
    // SetSize ignores the height passed here and works it out again for the list's new state.
    SetSize(GetSize().X, GetSize().Y);
    if (!show)
        return;
    m_List->SetPosition(0, m_Button->GetSize().Y);
    SendEvent(kEventListShowed);
}

// Loading and layout.

void CComboBoxWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "combobox_template");
    m_OpenSound = ReadName(look, "sound_on_open");
    m_ChooseSound = ReadName(look, "sound_on_select");

    CreateParts();
    LoadParts(look, templatesRoot);
    m_List->SetListHeight(element.GetInt("list_height"));
    m_List->AddLines(element);

    ArrangeParts();
    // Comes after AddLines, as the index refers to those lines.
    SetSelected(element.GetInt("selected"), true);
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CComboBoxWidget::CreateParts()
{
    // Replacing the list drops its lines and selection, and the new one starts closed.
    DropParts(*this, {m_BackImage, m_Label, m_Button, m_List});
    m_Label = MakeRef<CLabelWidget>();
    m_Button = MakeRef<CButtonWidget>();
    m_BackImage = MakeRef<CImageWidget>();
    m_List = MakeRef<CListWidget>(graphics::CSprite(), nullptr, nullptr, Name(), kAutomaticLayer, kInputMouseWheel);
    m_List->AddFlags(kWidgetStowed);
}

void CComboBoxWidget::LoadParts(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot)
{
    m_Button->LoadFromSettings(look, templatesRoot);
    m_List->LoadFromSettings(look, templatesRoot);

    m_Label->LoadFromSettings(look, templatesRoot);
    m_Label->SetInsets(ReadInsets(look, "label_insets"));
    // The colour comes from the list, which therefore has to load first.
    m_Label->SetColor(m_List->GetColorByIndex(CListWidget::kColorText));

    m_BackImage->SetImageByName(ReadName(look, "back_image"));
    m_BackImage->UseNineSlice();
}

// With a button 20 wide, a back image 100 wide, a narrower label, and a list asking for 115 of
// which 15 are scroll bar, the face is 100 wide, the combo box 120 and the list 115.
void CComboBoxWidget::ArrangeParts()
{
    Resize(*this, GetPreferredSize());
    const float faceWidth = GetSize().X - m_Button->GetSize().X;

    m_BackImage->SetSize(faceWidth, GetSize().Y);
    m_Label->SetSize(faceWidth, GetSize().Y);
    m_Button->SetPosition(faceWidth, 0);
    // The list's scroll bar lies under the button.
    m_List->SetSize(faceWidth + m_List->GetScrollBarWidth(), m_List->GetPreferredSize().Y);

    constexpr AnchorFlags kFullWidth = kAnchorLeft | kAnchorRight | kAnchorTop;
    m_BackImage->SetAnchors(kFullWidth);
    m_Label->SetAnchors(kFullWidth);
    m_Button->SetAnchors(kAnchorRight | kAnchorTop);
    m_List->SetAnchors(kFullWidth);
    AddParts(*this, {m_BackImage, m_Label, m_Button, m_List});
}

void CComboBoxWidget::SetSize(float width, float)
{
    // A button 24 high and an open list 100 high give 124, and 24 once the list is closed.
    CWidget::SetSize(width, m_Button->GetSize().Y + (IsListShown() ? m_List->GetSize().Y : 0));
}

Vector2 CComboBoxWidget::GetPreferredSize() const
{
    const float faceWidth =
        std::max({m_List->GetPreferredSize().X - m_List->GetScrollBarWidth(),
                  static_cast<float>(m_BackImage->GetSprite().GetSize().X), m_Label->GetPreferredSize().X});
    return m_Button->GetPreferredSize() + Vector2(faceWidth, 0);
}

// Events and input.

void CComboBoxWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender == m_List.get() && IsEvent(name, kEventLineSelected))
    {
        ShowList(false);
        SetText(GetLineText(GetSelected()));
    }
    else if (sender == m_Button.get() && IsEvent(name, kEventPressed))
    {
        ShowList(!IsListShown());
    }
}

bool CComboBoxWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    // Read first, since passing the press on can select a line and so close the list through
    // OnEvent.
    const bool wasShown = IsListShown();
    const bool handled = CWidget::OnMouseDown(point, button, modifiers, false);

    if (Covers(*m_Label, point))
    {
        if (broadcast)
            return handled;
        if (!IsListShown())
            PlayGuiSound(m_OpenSound);
        ShowList(!IsListShown());
        return true;
    }
    // The button's own "pressed" event toggles the list in OnEvent; toggling here as well would
    // undo that.
    if (Covers(*m_Button, point))
        return handled;

    // A press inside the list plays the choice sound only if it changed whether the list is open;
    // one that leaves it open stays silent here.
    if (!Covers(*m_List, point))
        ShowList(false);
    else if (!broadcast && IsListShown() != wasShown)
        PlayGuiSound(m_ChooseSound);
    return handled;
}

} // namespace nf::gui
