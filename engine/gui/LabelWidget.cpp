/*
 * Lays text out at its unscaled size and leaves the enlarging to the widget's transform.
 * GetTextRect therefore divides the widget's size by the font scale, while GetPreferredSize
 * multiplies the measured text by it. Measuring and drawing use the same rectangle and alignment
 * flags, which keeps the fitted size in step with what is drawn.
 */
#include "engine/gui/LabelWidget.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/gui/Templates.h"

namespace nf::gui
{

namespace
{

// Must stay above 0, because GetTextRect divides by the scale.
constexpr float kMinFontScale = 0.1f;
constexpr float kMaxFontScale = 100;
/// A "label_font_scale" up to this stands for none.
constexpr float kUnsetFontScale = 0.001f;

// Stands for an axis that the "justification" attribute does not mention.
constexpr int32_t kNoAlignment = 2;
constexpr int32_t kWholeText = 0;
constexpr int32_t kNoSelection = -1;

// Looks for the words anywhere in the text, so "top right" sets both axes. "center" counts for an
// axis only if neither of its own words is there: "left center" is left and vertically centred,
// and "center" alone centres both.
int32_t ParseAlignment(std::string_view text, std::string_view startWord, std::string_view endWord, int32_t unnamed)
{
    const auto holds = [text](std::string_view word) { return text.find(word) != std::string_view::npos; };
    if (holds(startWord))
        return kAlignStart;
    if (holds(endWord))
        return kAlignEnd;
    return holds("center") ? kAlignCenter : unnamed;
}

uint32_t ToTextFlag(int32_t alignment, uint32_t start, uint32_t center, uint32_t end)
{
    switch (alignment)
    {
    case kAlignStart:
        return start;
    case kAlignCenter:
        return center;
    case kAlignEnd:
        return end;
    default:
        // No bit is added for any other value, so it can be joined with the other axis's flag.
        return 0;
    }
}

} // namespace

Justification Justification::Parse(std::string_view text, int32_t unnamed)
{
    return {ParseAlignment(text, "left", "right", unnamed), ParseAlignment(text, "top", "bottom", unnamed)};
}

CLabelWidget::CLabelWidget(graphics::CFont* font, std::u16string_view text, const Name& id, uint32_t layer,
                           InputEventMask eventMask)
    : CWidget(id, layer, eventMask), m_Font(font)
{
    SetText(text);
}

void CLabelWidget::SetFontScale(float scale)
{
    m_FontScale = Clamp(scale, kMinFontScale, kMaxFontScale);
}

void CLabelWidget::SetAlignment(int32_t horizontal, int32_t vertical)
{
    using namespace graphics;
    m_AlignmentFlags = ToTextFlag(horizontal, TextAlignLeft, TextAlignCenter, TextAlignRight) |
                       ToTextFlag(vertical, TextAlignTop, TextAlignVCenter, TextAlignBottom);
}

Rect CLabelWidget::GetTextRect() const
{
    // At a scale of 2, a label of 200 by 40 lays its text out in 100 by 20, before the insets are
    // taken off.
    const Vector2 size = GetSize() / m_FontScale;
    return Rect(GetInsets().ShrinkRect({0, 0, size.X, size.Y}));
}

void CLabelWidget::FitToText(bool allowShrinking)
{
    // Unless shrinking is allowed, the present size counts as a minimum.
    const Vector2 size = allowShrinking ? GetPreferredSize() : Max(GetPreferredSize(), GetSize());
    SetSize(size.X, size.Y);
}

void CLabelWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "label_template");
    m_Font = ReadFont(look);
    look.ReadBool("label_underline", m_Underline);

    SetText(element.GetWideString("text"));
    element.ReadBool("multi_string_flag", m_MultiLine);
    const auto justification = Justification::Parse(element.GetAttribute("justification"), kNoAlignment);
    SetAlignment(justification.Horizontal, justification.Vertical);

    CWidget::LoadFromSettings(element, templatesRoot);

    // The element comes second, so its own scale overrides the template's. A value of 0.05 is
    // above the threshold and is then raised to 0.1 by SetFontScale.
    for (const core::CSettingsGroup* source : {&look, &element})
    {
        if (const float scale = source->GetFloat("label_font_scale"); scale > kUnsetFontScale)
            SetFontScale(scale);
    }
    // Comes last because the fit depends on the font, text, alignment, insets and scale read
    // above.
    FitToText(false);
}

Vector2 CLabelWidget::GetPreferredSize() const
{
    // Without a font the preferred size is zero, so FitToText(true) collapses the label while
    // FitToText(false) leaves its size alone.
    if (!m_Font)
        return {};
    const MarginsF& insets = GetInsets();
    return MeasureText() * m_FontScale + Vector2(insets.Left + insets.Right, insets.Top + insets.Bottom);
}

Vector2 CLabelWidget::MeasureText() const
{
    using graphics::CTextRender;
    const std::u16string& text = GetText();
    const Rect box = GetTextRect();
    if (!m_MultiLine)
    {
        Point size;
        CTextRender::CalculateTextSize(m_Font, text.c_str(), box, m_AlignmentFlags, kWholeText, size);
        return Vector2(size);
    }

    // Wrapped text takes the width it is given, so only its height has to be found: the bottom of
    // the last character's cell. A last cell at Y 40 with a height of 20 gives 60.
    Rect last;
    CTextRender::CalculateCharPos(m_Font, text.c_str(), box, m_AlignmentFlags | graphics::TextWordWrap, kWholeText,
                                  static_cast<int32_t>(text.size()) - 1, last);
    return {box.Width, static_cast<float>(last.Y) + static_cast<float>(last.Height)};
}

void CLabelWidget::Update()
{
    // A new font scale changes the layout at once but reaches the transform only here. Any other
    // transform set on the label is replaced as well.
    SetTransform(Matrix3::MakeScale(m_FontScale, m_FontScale));
}

void CLabelWidget::Render(graphics::CRenderer& renderer)
{
    // Comes before the font test, so a label without a font still gets the base class's drawing.
    CWidget::Render(renderer);
    if (!m_Font)
        return;

    // Word wrap is added to a copy here and separately in MeasureText. The two must agree, or the
    // label would be fitted to other line breaks than it draws.
    uint32_t flags = m_AlignmentFlags;
    if (m_MultiLine)
        flags |= graphics::TextWordWrap;
    if (m_Underline)
        flags |= graphics::TextUnderline;

    // The glyphs are drawn white: the widget's colour reaches them through the renderer's.
    const Rect box = GetTextRect();
    const Color none(0);
    renderer.DrawTextStr(m_Font, GetText(), box, static_cast<int>(flags), kWholeText, Color(), m_BackgroundColor, none,
                         none, kNoSelection, kNoSelection);
    // Surrounds the text's rectangle within the insets, not the whole widget.
    if (m_Outline)
        renderer.DrawRectOutline(RectF(box), GetColor());
}

} // namespace nf::gui
