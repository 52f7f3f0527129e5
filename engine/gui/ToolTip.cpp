/*
 * Loads, places and draws a window's tooltip: a label that is measured first and a background that
 * is then derived from it. Loading creates the background only after the label, so a background
 * implies a label. Showing fits the label to its text and moves it so that the outer frame lies in
 * the window. An update copies that frame to the background, and rendering draws the background
 * first, so that the text is on top.
 */
#include "engine/gui/ToolTip.h"

#include "engine/gui/Templates.h"

namespace nf::gui
{

namespace
{

/// Where a stretch must start to lie between 0 and `limit`. One that starts before 0 may end beyond the limit.
float KeepInside(float start, float length, float limit)
{
    if (start < 0)
        return 0;
    // A stretch of 30 from 90 with a limit of 100 moves back to 70.
    return start + length > limit ? limit - length : start;
}

} // namespace

void CToolTip::Load(const core::CSettingsGroup& windowTemplate, const core::CSettingsGroup& templatesRoot)
{
    if (windowTemplate.GetAttribute("label_template").empty())
        return;

    m_Label = MakeRef<CLabelWidget>();
    m_Label->LoadFromSettings(windowTemplate, templatesRoot);
    m_Label->SetAlignment(kAlignCenter, kAlignStart);
    m_Label->SetInsets({}); // Those it has just read are the window's.
    Hide();

    if (!windowTemplate.GetAttribute("tool_tip_background").empty())
        LoadBackground(windowTemplate);
    if (!windowTemplate.GetAttribute("tool_tip_color").empty())
        m_Label->SetColor(windowTemplate.GetColor("tool_tip_color"));
    if (!windowTemplate.GetAttribute("tool_tip_bkcolor").empty())
        m_Label->SetBackgroundColor(windowTemplate.GetColor("tool_tip_bkcolor"));
}

void CToolTip::LoadBackground(const core::CSettingsGroup& windowTemplate)
{
    m_Background = MakeRef<CImageWidget>(ReadName(windowTemplate, "tool_tip_background"));
    graphics::CSprite& sprite = m_Background->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::SpriteNineSlice);

    const MarginsF insets = ReadInsets(windowTemplate, "tool_tip_background_insets");
    m_Insets = {Truncate(insets.Left), Truncate(insets.Top), Truncate(insets.Right), Truncate(insets.Bottom)};

    const auto justification = Justification::Parse(windowTemplate.GetAttribute("label_justification"), kAlignCenter);
    // Replaces the alignment set in Load, which stays in force only without a background.
    m_Label->SetAlignment(justification.Horizontal, justification.Vertical);
    m_Label->SetMultiLine(windowTemplate.GetBool("multi_string_flag"));
    if (m_Label->IsMultiLine())
        m_Label->SetSize(windowTemplate.GetFloat("label_width"), 0);
}

void CToolTip::Show(const Point& at, std::u16string_view text, Vector2 windowSize)
{
    if (!m_Label)
        return;
    m_Label->SetText(text);
    // Clears the hidden flag along with all others; Hide likewise replaces the whole set.
    m_Label->SetFlags(0);
    m_Label->FitToText(true);

    // It is the background that must lie inside the window; without one the insets are zero.
    const Vector2 size = m_Label->GetSize();
    // Needs the fitted size. With a label 100 wide, a point at 30 and a left inset of -8, the
    // label would start at -20 and the frame at -28; the frame moves to 0 and the label to 8.
    const RectF frame = m_Insets.ShrinkRect({at.X - size.X / 2, at.Y, size.X, size.Y});
    m_Label->SetPosition(KeepInside(frame.X, frame.Width, windowSize.X) - m_Insets.Left,
                         KeepInside(frame.Y, frame.Height, windowSize.Y) - m_Insets.Top);
}

void CToolTip::Hide()
{
    if (m_Label)
        m_Label->SetFlags(kWidgetHidden);
}

bool CToolTip::IsShown() const
{
    return m_Label && !m_Label->HasAnyFlag(kWidgetHidden);
}

void CToolTip::Update()
{
    if (!m_Background)
        return;
    const Rect frame(m_Insets.ShrinkRect(m_Label->GetParentQuad().GetBounds()));
    m_Background->SetPosition(frame.X, frame.Y);
    m_Background->SetSize(frame.Width, frame.Height);
}

void CToolTip::Render(graphics::CRenderer& renderer)
{
    if (!IsShown())
        return;
    if (m_Background)
        m_Background->RenderChild(renderer);
    m_Label->RenderChild(renderer);
}

} // namespace nf::gui
