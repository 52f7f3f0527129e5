#pragma once

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"

namespace nf::gui
{

/// A drop-down choice: a face with the chosen line's text, a button beside it, and a list that opens below them.
///
/// It reports "list_showed" and "line_selected". The list's own "line_selected" is passed on as well, so a parent
/// tells the two apart by their sender.
class CComboBoxWidget : public CWidget
{
public:
    explicit CComboBoxWidget(const Name& id = {}, uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    // The lines; see `CListWidget`.

    int GetLineCount() const { return m_List->GetLineCount(); }
    void AddLine(std::u16string_view text) { m_List->AddLine(text); }
    std::u16string GetLineText(int index) const { return m_List->GetLineText(index); }
    void SetLineText(int index, std::u16string_view text) { m_List->SetLineText(index, text); }
    int FindLine(std::u16string_view text) const { return m_List->FindLine(text); }
    /// Returns the selection, which follows its line.
    int RemoveLine(int index);
    /// Also empties the face.
    void ClearLines();

    // The choice.

    /// -1 when no line is selected.
    int GetSelected() const { return m_List->GetSelected(); }
    /// Closes the list and shows the line on the face.
    void SetSelected(int index, bool notify);
    /// The text on the face.
    const std::u16string& GetText() const { return m_Label->GetText(); }
    /// Reports "line_selected", though the selection stays.
    void SetText(std::u16string_view text);

    bool IsListShown() const;
    void ShowList(bool show);

    /// Sends "line_selected".
    virtual void FireEvent();

    /// The label, the button and the list each load themselves from the <combobox_template> that the element names.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    /// The height is always the button's, plus the list's while it is open.
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;
    void OnEvent(const char* name, CBaseWidget* sender) override;
    /// A press on the face opens or closes the list; one anywhere outside the combo box closes it.
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;

private:
    void CreateParts();
    void LoadParts(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot);
    void ArrangeParts();

    LabelWidgetPtr m_Label;
    ButtonWidgetPtr m_Button;
    ImageWidgetPtr m_BackImage;
    ListWidgetPtr m_List;
    Name m_OpenSound;
    Name m_ChooseSound;
};

using ComboBoxWidgetPtr = boost::intrusive_ptr<CComboBoxWidget>;

} // namespace nf::gui
