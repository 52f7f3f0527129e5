#pragma once

#include "engine/graphics/LocalizedString.h"
#include "engine/gui/Widget.h"

#include <string>
#include <string_view>

namespace nf::graphics
{
class CFont;
}

namespace nf::gui
{

/// Where a label's text lies along an axis; any other number leaves the axis to the text layout's default.
enum TextAlignment : int32_t
{
    kAlignStart = -1, ///< Left or top.
    kAlignCenter = 0,
    kAlignEnd = 1, ///< Right or bottom.
};

/// The alignment that a text such as "left center" asks for with its words; `unnamed` on an axis it says nothing about.
struct Justification
{
    static Justification Parse(std::string_view text, int32_t unnamed);

    int32_t Horizontal = kAlignCenter;
    int32_t Vertical = kAlignCenter;
};

/// Shows a text in a bitmap font, on one line or wrapped. Without a font it draws and measures nothing.
class CLabelWidget : public CWidget
{
public:
    CLabelWidget() = default;
    CLabelWidget(graphics::CFont* font, std::u16string_view text, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                 InputEventMask eventMask = 0);

    /// The text as it is shown.
    const std::u16string& GetText() const { return m_Text.GetText(); }
    /// References to the string table ("$12") are expanded. The size does not change: see `FitToText`.
    void SetText(std::u16string_view text) { m_Text.SetSource(text); }
    void SetExpandedText(std::u16string_view text) { m_Text.SetText(text); }

    graphics::CFont* GetFont() const { return m_Font; }
    float GetFontScale() const { return m_FontScale; }
    /// Limited to 0.1 .. 100; shows from the next update.
    void SetFontScale(float scale);

    /// The alignment bits of `graphics::TextFlags`.
    uint32_t GetAlignmentFlags() const { return m_AlignmentFlags; }
    /// Takes `TextAlignment` values.
    void SetAlignment(int32_t horizontal, int32_t vertical);

    bool IsMultiLine() const { return m_MultiLine; }
    void SetMultiLine(bool multiLine) { m_MultiLine = multiLine; }
    /// Draws the edges of the text box.
    void SetOutline(bool outline) { m_Outline = outline; }
    /// Filled in behind each line.
    void SetBackgroundColor(const Color& color) { m_BackgroundColor = color; }

    /// The box of the text inside the insets, before the font scale is applied.
    Rect GetTextRect() const;
    void FitToText(bool allowShrinking);

    /// Takes its font from the <label_template> that the element names, and grows to hold the text.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    /// A multi-line label keeps its width and asks for the height of the wrapped text.
    Vector2 GetPreferredSize() const override;
    void Update() override;
    void Render(graphics::CRenderer& renderer) override;

private:
    Vector2 MeasureText() const;

    graphics::CLocalizedString m_Text;
    graphics::CFont* m_Font = nullptr;
    Color m_BackgroundColor{0};
    uint32_t m_AlignmentFlags = 0;
    float m_FontScale = 1;
    bool m_MultiLine = false;
    bool m_Outline = false;
    bool m_Underline = false;
};

using LabelWidgetPtr = boost::intrusive_ptr<CLabelWidget>;

} // namespace nf::gui
