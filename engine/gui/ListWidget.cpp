#include "engine/gui/ListWidget.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/Templates.h"

#include <algorithm>
#include <cmath>

namespace nf::gui
{

CListWidget::CListWidget(const graphics::CSprite& background, ScrollWidgetPtr scrollBar, graphics::CFont* font,
                         const Name& id, uint32_t layer, InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kInputMouseMove | kInputMouseUp), m_ScrollBar(std::move(scrollBar)),
      m_Background(MakeRef<CImageWidget>(background)), m_Font(font)
{
    const Vector2 image = m_Background->GetSize();
    const Vector2 bar = m_ScrollBar ? m_ScrollBar->GetSize() : Vector2();
    AttachParts({image.X + bar.X, std::max(image.Y, bar.Y)});
}

// Loading.

void CListWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "list_template");
    LoadTemplate(look);
    if (!look.GetAttribute("scroll_template").empty())
        LoadScrollBar(look, templatesRoot);

    SetListHeight(element.GetInt("list_height"));
    AddLines(element);
    AttachParts(GetPreferredSize());
    SetSelected(element.GetInt("selected"), true);
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CListWidget::LoadTemplate(const core::CSettingsGroup& look)
{
    m_SelectSound = ReadName(look, "sound_on_select");
    SetInsets(ReadInsets(look));
    m_LabelInsets = ReadInsets(look, "label_insets");
    m_Colors[kColorText] = look.GetColor("color_text_normal");
    m_Colors[kColorSelectedText] = look.GetColor("color_text_selected");
    m_Colors[kColorHoveredText] = look.GetColor("color_text_over");
    m_Colors[kColorSelection] = look.GetColor("color_selection");
    m_Font = ReadFont(look);

    const std::string& justification = look.GetAttribute("justification");
    SetJustification(Justification::Parse(justification, m_Justification.Horizontal).Horizontal,
                     Justification::Parse(justification, m_Justification.Vertical).Vertical);

    DropParts(*this, {m_Background});
    m_Background = MakeRef<CImageWidget>(ReadSprite(look, "background"));
}

void CListWidget::LoadScrollBar(const core::CSettingsGroup& look, const core::CSettingsGroup& templatesRoot)
{
    DropParts(*this, {m_ScrollBar});
    m_ScrollBar = MakeRef<CScrollWidget>();
    m_ScrollBar->LoadFromSettings(look, templatesRoot);
    m_ScrollBar->SetWheelStep(1);
    m_ScrollBar->SetStep(1);
}

void CListWidget::AttachParts(Vector2 size)
{
    Resize(*this, size);

    const float barLeft = size.X - GetScrollBarWidth();
    m_Background->UseNineSlice();
    m_Background->SetAnchors(kAnchorAll);
    m_Background->SetSize(barLeft, size.Y);
    if (m_ScrollBar)
    {
        m_ScrollBar->AddFlags(kWidgetStowed);
        m_ScrollBar->SetValue(0);
        m_ScrollBar->SetAnchors(kAnchorRight | kAnchorTop | kAnchorBottom);
        m_ScrollBar->SetPosition(barLeft, 0);
        m_ScrollBar->SetSize(0, size.Y);
    }
    AddParts(*this, {m_Background, m_ScrollBar});
    Rearrange();
}

// Lines.

void CListWidget::AddLine(std::u16string_view text)
{
    AppendLine(text);
    Rearrange();
}

void CListWidget::AddLines(const core::CSettingsGroup& element)
{
    for (const core::CSettingsGroup* item : GetSectionItems(element, "strings", "string"))
        AppendLine(item->GetWideString("text"));
    Rearrange();
}

void CListWidget::AppendLine(std::u16string_view text)
{
    if (!m_Font)
        return;
    const auto line = MakeRef<CLabelWidget>(m_Font, text);
    line->SetAlignment(m_Justification.Horizontal, m_Justification.Vertical);
    line->SetColor(m_Colors[kColorText]);
    m_Lines.push_back(line);
}

void CListWidget::RemoveLine(int32_t index)
{
    if (!HasLine(index))
        return;
    if (index == m_Hovered)
        ClearHover();
    else if (index < m_Hovered)
        --m_Hovered;

    m_Lines.erase(m_Lines.begin() + index);
    if (index <= m_Selected)
        SetSelected(index == m_Selected ? kNoLine : m_Selected - 1, true);
    Rearrange();
}

void CListWidget::Clear()
{
    ClearHover();
    m_Selected = kNoLine;
    m_Lines.clear();
    Rearrange();
}

std::u16string CListWidget::GetLineText(int32_t index) const
{
    return HasLine(index) ? m_Lines[index]->GetText() : std::u16string();
}

void CListWidget::SetLineText(int32_t index, std::u16string_view text)
{
    if (HasLine(index))
        m_Lines[index]->SetText(text);
}

int32_t CListWidget::FindLine(std::u16string_view text) const
{
    const auto showsText = [text](const LabelWidgetPtr& line) { return line->GetText() == text; };
    const auto found = std::find_if(m_Lines.begin(), m_Lines.end(), showsText);
    return found != m_Lines.end() ? static_cast<int32_t>(found - m_Lines.begin()) : kNoLine;
}

// Selection and look.

void CListWidget::SetSelected(int32_t index, bool notify)
{
    if (index >= GetLineCount())
        return;
    m_Selected = std::max(index, kNoLine);
    RefreshLineColors();
    if (notify)
        FireEvent();
}

void CListWidget::FireEvent()
{
    SendEvent(kEventLineSelected);
}

Color CListWidget::GetColorByIndex(ColorIndex index) const
{
    return index < kColorCount ? m_Colors[index] : Color();
}

void CListWidget::SetColorByIndex(ColorIndex index, const Color& color)
{
    if (index < kColorCount)
        m_Colors[index] = color;
}

void CListWidget::RefreshLineColors()
{
    for (const LabelWidgetPtr& line : m_Lines)
        line->SetColor(m_Colors[kColorText]);
    if (HasLine(m_Selected))
        m_Lines[m_Selected]->SetColor(m_Colors[kColorSelectedText]);
    if (HasLine(m_Hovered))
        m_Lines[m_Hovered]->SetColor(m_Colors[kColorHoveredText]);
}

void CListWidget::ClearHover()
{
    m_Hovered = kNoLine;
    RefreshLineColors();
}

void CListWidget::SetJustification(int32_t horizontal, int32_t vertical)
{
    m_Justification = {horizontal, vertical};
    for (const LabelWidgetPtr& line : m_Lines)
        line->SetAlignment(horizontal, vertical);
}

// Geometry and scrolling.

float CListWidget::GetLineHeight() const
{
    return m_Font ? static_cast<float>(m_Font->GetPixHeight()) + m_LabelInsets.Top + m_LabelInsets.Bottom : 0;
}

float CListWidget::GetHeightForLines(int32_t lines) const
{
    return m_Font ? GetInsets().Top + GetInsets().Bottom + static_cast<float>(lines) * GetLineHeight() : 0;
}

RectF CListWidget::GetTextArea() const
{
    const float barWidth = IsScrollBarInUse() ? m_ScrollBar->GetPreferredSize().X : 0;
    return GetInsets().ShrinkRect({0, 0, GetSize().X - barWidth, GetSize().Y});
}

void CListWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    Rearrange();
}

Vector2 CListWidget::GetPreferredSize() const
{
    float widestLine = 0;
    for (const LabelWidgetPtr& line : m_Lines)
        widestLine = std::max(widestLine, line->GetPreferredSize().X);

    const Vector2 bar = m_ScrollBar ? m_ScrollBar->GetPreferredSize() : Vector2();
    const Vector2 content(widestLine + bar.X + GetInsets().Left + GetInsets().Right,
                          std::max(bar.Y, GetHeightForLines(m_ListHeight)));
    return Max(content, Vector2(m_Background->GetSprite().GetSize()));
}

void CListWidget::Rearrange()
{
    UpdateScrollBar();
    LayoutLines();
}

void CListWidget::UpdateScrollBar()
{
    if (!m_ScrollBar || !m_Font)
        return;

    const float lineHeight = GetLineHeight();
    const float room = GetTextArea().Height;
    const auto lineCount = static_cast<float>(m_Lines.size());
    const bool needed = lineHeight > 0 && room / lineHeight <= lineCount;

    m_ScrollBar->SwitchFlags(kWidgetStowed, !needed);
    m_Background->SetSize(GetSize().X - (needed ? GetScrollBarWidth() : 0), m_Background->GetSize().Y);
    // A bar that is put away gets no room to move, which returns to the first line and leaves the wheel without effect.
    if (needed)
        m_ScrollBar->SetContent(lineCount, std::trunc(room / lineHeight));
    else
        m_ScrollBar->SetContent(0, 0);
}

void CListWidget::LayoutLines()
{
    const MarginsF& frame = GetInsets();
    const MarginsF insets(m_LabelInsets.Left + frame.Left, m_LabelInsets.Top, m_LabelInsets.Right + frame.Right,
                          m_LabelInsets.Bottom);
    const float lineHeight = GetLineHeight();
    const float firstVisible = m_ScrollBar ? m_ScrollBar->GetValue() : 0;

    for (int32_t i = 0; i < GetLineCount(); ++i)
    {
        CLabelWidget& line = *m_Lines[i];
        line.SetInsets(insets);
        line.SetSize(m_Background->GetSize().X, lineHeight);
        line.SetPosition(0, frame.Top + (static_cast<float>(i) - firstVisible) * lineHeight);
    }
}

int32_t CListWidget::GetScrollPosition() const
{
    return IsScrollBarInUse() ? Truncate(m_ScrollBar->GetValue()) : 0;
}

void CListWidget::SetScrollPosition(int32_t line)
{
    if (IsScrollBarInUse())
        m_ScrollBar->SetValue(static_cast<float>(line));
}

void CListWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender == m_ScrollBar.get() && IsEvent(name, kEventValueChanged))
        LayoutLines();
}

void CListWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);

    const graphics::RendererStateGuard guard(renderer);
    renderer.ClipToRect(GetTextArea());
    if (HasLine(m_Selected))
        renderer.DrawQuad(m_Lines[m_Selected]->GetParentQuad() + Vector2(GetInsets().Left, 0),
                          m_Colors[kColorSelection]);
    for (const LabelWidgetPtr& line : m_Lines)
        line->RenderChild(renderer);
}

// The pointer.

int32_t CListWidget::FindLineAt(const Point& point) const
{
    // What is scrolled out of sight cannot be pointed at; the inset on the right still belongs to the line.
    const Vector2 at(point);
    RectF area = GetTextArea();
    area.Width += GetInsets().Right;
    if (!area.Contains(at.X, at.Y))
        return kNoLine;

    for (int32_t i = 0; i < GetLineCount(); ++i)
    {
        if (GetBounds(*m_Lines[i]).Contains(at.X, at.Y))
            return i;
    }
    return kNoLine;
}

bool CListWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    const bool handled = CWidget::OnMouseMove(point, modifiers, broadcast);
    m_Hovered = FindLineAt(point);
    RefreshLineColors();
    return handled || !broadcast;
}

bool CListWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    if (CWidget::OnMouseDown(point, button, modifiers, broadcast))
        return true;
    if (IsScrollBarInUse() && static_cast<float>(point.X) >= m_Background->GetSize().X)
        return false;

    if (const int32_t line = FindLineAt(point); line != kNoLine)
    {
        PlayGuiSound(m_SelectSound);
        SetSelected(line, true);
    }
    RefreshLineColors();
    return true;
}

bool CListWidget::OnMouseWheel(const Point& point, int notches, KeyModifiers modifiers, bool broadcast)
{
    return CWidget::OnMouseWheel(point, notches, modifiers, broadcast) ||
           (m_ScrollBar && m_ScrollBar->OnMouseWheel(point, notches, modifiers, broadcast));
}

} // namespace nf::gui
