#pragma once

#include "engine/gui/Fade.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"

namespace nf::gui
{

/// A box with a check mark that may fade in and out, and a text beside it. While disabled it shows grey images.
///
/// It sends "check_changed", "overed" and "lost_over".
class CCheckboxWidget : public CWidget
{
public:
    /// On which side of the box the text stands.
    enum class TextLocation : int32_t
    {
        Left,
        Right,
    };

    /// A check box without images or text.
    CCheckboxWidget();
    CCheckboxWidget(const graphics::CSprite& box, const graphics::CSprite& check, graphics::CFont* font,
                    std::u16string_view text, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                    InputEventMask eventMask = 0);

    bool IsChecked() const { return m_State == State::Checked; }
    /// With `notify` the event is sent, also when nothing has changed.
    void SetChecked(bool checked, bool notify);
    /// The third state, neither checked nor unchecked, which lasts until the next `SetChecked` or click.
    void SetGrayed();

    void SetText(std::u16string_view text);
    void SetTextLocation(TextLocation location);
    /// The gap between box and text.
    void SetIndent(float indent);
    /// How long the mark takes to fade, in whole milliseconds.
    void SetCheckTime(float time);

    /// Sends "check_changed".
    virtual void FireEvent();

    /// Takes its images, font and sounds from the <checkbox_template> that the element names.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    Vector2 GetPreferredSize() const override;
    void Update() override;
    void Render(graphics::CRenderer& renderer) override;

    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;

private:
    enum class State
    {
        Unchecked,
        Checked,
        Grayed,
    };

    void LoadParts(const core::CSettingsGroup& look, std::u16string_view text);
    void Layout();
    /// Gives the mark the opacity at which its fade stands. The fade runs only while the box is enabled.
    void ShowFade();
    void RefreshImages();

    bool m_Hovered = false;
    State m_State = State::Unchecked;
    ImageWidgetPtr m_Box;
    ImageWidgetPtr m_Check;
    ImageWidgetPtr m_GrayBox;
    ImageWidgetPtr m_GrayCheck;
    LabelWidgetPtr m_Label;
    TextLocation m_TextLocation = TextLocation::Right;
    float m_Indent = 0;
    Name m_ClickSound;
    Name m_CheckedSound;
    Name m_UncheckedSound;
    CFade m_Fade; ///< Of the check mark.
};

using CheckboxWidgetPtr = boost::intrusive_ptr<CCheckboxWidget>;

} // namespace nf::gui
