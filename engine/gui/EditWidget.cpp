/*
 * Shows and edits a text by joining an edit buffer, a background, a caret image and up to two
 * scroll bars. The buffer holds text, caret and selection; each change made through SetText or
 * Replace passes through ApplyText, which limits it, records it in the history, places the caret
 * and reports the change. Drawing, hit testing and caret placement share one text box, which is
 * the visible area shifted by the scroll offset. Whatever changes size, alignment or scrolling
 * must therefore place the caret image again.
 */
#include "engine/gui/EditWidget.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/Templates.h"

namespace nf::gui
{
namespace
{

using graphics::CSprite;
using graphics::CTextRender;

constexpr float kScrollStep = 20;
constexpr int32_t kWholeText = 0;

/// The names of the justifications -1, 0 and 1, and their flags.
constexpr std::pair<std::string_view, graphics::TextFlags> kJustifications[] = {
    {"left", graphics::TextAlignLeft}, {"center", graphics::TextAlignCenter}, {"right", graphics::TextAlignRight}};

/// Scrolls just far enough for a stretch to lie between 0 and `visible`.
void ScrollIntoView(CScrollWidget& bar, float start, float length, float visible)
{
    // With 100 visible, a stretch from 90 to 110 raises the value by 10, and one starting at -15
    // lowers it by 15. A stretch already in view moves nothing.
    if (start < 0)
        bar.SetValue(bar.GetValue() + start);
    else if (start + length > visible)
        bar.SetValue(bar.GetValue() + start + length - visible);
}

} // namespace

CEditWidget::CEditWidget() : CEditWidget(CSprite(), CSprite(), {}, nullptr, {}) {}

CEditWidget::CEditWidget(const CSprite& backImage, const CSprite& caretImage, std::u16string text,
                         const graphics::CFont* font, const MarginsF& insets, const Name& id, uint32_t layer,
                         InputEventMask eventMask)
    : CWidget(id, layer, eventMask | kInputMouseMove | kInputMouseUp), m_Font(font), m_TextInsets(insets)
{
    // Goes straight into the buffer, so the initial text sends no event and enters no history.
    m_Buffer.SetText(std::move(text));
    m_BackImage->SetAnchors(kAnchorAll);
    SetVisible(*m_CaretImage, false);
    // The caret image comes second so that it lies in front of the background.
    AddParts(*this, {m_BackImage, m_CaretImage});

    SetImages(backImage, caretImage);
    GrowToContent();
    PlaceCaretImage();
}

// Set-up

void CEditWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    CWidget::LoadFromSettings(element, templatesRoot);
    m_Buffer.SetText(element.GetWideString("text"));
    if (int32_t maxChars = 0; element.ReadInt("max_chars", maxChars))
        m_MaxChars = static_cast<uint32_t>(maxChars);
    element.ReadBool("multiline", m_Multiline);

    const core::CSettingsGroup& looks = GetTemplate(element, templatesRoot, "edit_template");
    LoadLooks(looks);
    // Needs the text, font, insets and images read above, and must come before the scroll bars are
    // placed along the final size.
    GrowToContent();

    // A bar that exists already is kept, so loading the settings again does not add a second one.
    if (element.GetBool("horz_scroll") && !m_HorizontalScroll)
        m_HorizontalScroll =
            AddScrollBar(GetSection(looks, "horizontal_scroll"), templatesRoot, kAnchorAll & ~kAnchorTop);
    if (element.GetBool("vert_scroll") && !m_VerticalScroll)
        m_VerticalScroll = AddScrollBar(GetSection(looks, "vertical_scroll"), templatesRoot, kAnchorAll & ~kAnchorLeft);
    PlaceScrollBars();

    SetCaretPos(m_Buffer.GetLength(), true);
    UpdateScrollRanges();
}

void CEditWidget::LoadLooks(const core::CSettingsGroup& looks)
{
    m_Font = ReadFont(looks);
    for (const auto& [name, flag] : kJustifications)
    {
        // An unknown or absent name matches nothing and leaves the alignment as it was.
        if (looks.GetAttribute("justification") == name)
            m_Alignment = flag;
    }
    m_Colors = {looks.GetColor("color_text"), looks.GetColor("color_selected_text"), looks.GetColor("color_selection")};
    m_TextInsets = ReadInsets(looks);
    SetImages(ReadSprite(looks, "back_image"), ReadSprite(looks, "cursor_image"));
}

void CEditWidget::SetImages(const CSprite& backImage, const CSprite& caretImage)
{
    m_BackImage->SetImage(backImage);
    m_BackImage->UseNineSlice();
    m_CaretImage->SetImage(caretImage);
    Resize(*m_CaretImage, Vector2(caretImage.GetSize()));
}

void CEditWidget::GrowToContent()
{
    const Vector2 image(m_BackImage->GetSprite().GetSize());
    Vector2 text;
    if (m_Font)
        text = {m_Font->GetTextWidth(GetText()) + m_TextInsets.Left + m_TextInsets.Right,
                m_Font->GetPixHeight() + m_TextInsets.Top + m_TextInsets.Bottom};

    // The widget only grows. A text 80 wide with insets of 4 on both sides asks for 88: a widget
    // 60 wide is widened to that, one 120 wide keeps its width. Without a font only the image
    // counts.
    Resize(*this, Max(GetSize(), Max(image, text)));
    Resize(*m_BackImage, GetSize());
}

ScrollWidgetPtr CEditWidget::AddScrollBar(const core::CSettingsGroup& element,
                                          const core::CSettingsGroup& templatesRoot, AnchorFlags anchors)
{
    const auto bar = MakeRef<CScrollWidget>();
    bar->LoadFromSettings(element, templatesRoot);
    bar->SetValue(0);
    bar->SetStep(kScrollStep);
    bar->SetAnchors(anchors);
    AddChild(bar);
    return bar;
}

void CEditWidget::PlaceScrollBars()
{
    const Vector2 thickness = GetScrollBarThickness();
    // The bars leave the corner between them free. In a widget of 200 by 100 with bars 16 wide and
    // 12 high the corner is (184, 88), so the horizontal bar is 184 long and the vertical one 88.
    // A missing bar has thickness 0, and the other then runs the full length.
    const Vector2 corner = GetSize() - thickness;
    if (m_HorizontalScroll)
    {
        m_HorizontalScroll->SetPosition(0, corner.Y);
        m_HorizontalScroll->SetSize(corner.X, thickness.Y);
    }
    if (m_VerticalScroll)
    {
        m_VerticalScroll->SetPosition(corner.X, 0);
        m_VerticalScroll->SetSize(thickness.X, corner.Y);
    }
}

void CEditWidget::SetColorByIndex(int index, const Color& color)
{
    if (index >= 0 && index < ColorCount)
        m_Colors[index] = color;
}

void CEditWidget::SetJustification(int justification)
{
    if (justification < -1 || justification > 1)
        return;
    // Adding 1 turns -1..1 into the table's indices 0..2.
    m_Alignment = kJustifications[justification + 1].second;
    PlaceCaretImage();
}

// Text, caret and selection

void CEditWidget::SetText(std::u16string_view text)
{
    m_Buffer.SetText(std::u16string(text));
    // The caret goes to the end of the uncut text; if ApplyText shortens the text, the buffer
    // pulls the caret back to the new end.
    m_Buffer.SetCaret(m_Buffer.GetLength());
    ApplyText(GetText());
}

// The text is taken by value because callers pass the buffer's own text, which is overwritten
// here.
void CEditWidget::ApplyText(std::u16string text)
{
    // A limit of 0 means none. The cut is made at the end of the whole text, not of the inserted
    // piece: with a limit of 5, putting "XY" at 1 in "abcd" gives "aXYbc". It precedes the history
    // entry, so the history holds what the widget holds.
    if (m_MaxChars != 0 && text.size() > m_MaxChars)
        text.resize(m_MaxChars);
    m_History.Push(text);
    m_Buffer.SetText(std::move(text));
    SetCaretPos(GetCaretPos(), true);
    OnTextChanged();
}

void CEditWidget::Replace(TextRange range, std::u16string_view text)
{
    m_Buffer.Replace(range, text);
    ApplyText(GetText());
    // Only now do the scroll bars reach as far as the new text.
    SetCaretPos(GetCaretPos(), true);
}

bool CEditWidget::HasRoomAfterErasing(TextRange range) const
{
    // Asks for room for one more character. At a limit of 10 a full text has none with an empty
    // range, but has some once one character is erased. The range must lie within the text, as the
    // subtraction is unsigned.
    return m_MaxChars == 0 || GetText().size() - range.GetLength() < m_MaxChars;
}

void CEditWidget::OnTextChanged()
{
    // Listeners run before the measuring, so the ranges also cover a text that a listener has
    // changed again.
    FireEvent();
    UpdateScrollRanges();
}

void CEditWidget::FireEvent()
{
    SendEvent(kEventTextChanged);
}

void CEditWidget::SetCaretPos(int32_t index, bool scrollIntoView)
{
    m_Buffer.SetCaret(index);
    if (scrollIntoView)
        ScrollToCaret();
    // Needed even without scrolling, since the caret image does not follow the buffer by itself.
    PlaceCaretImage();
}

void CEditWidget::SetSelection(int32_t first, int32_t second)
{
    const int32_t oldCaret = GetCaretPos();
    m_Buffer.SetSelection(first, second);
    // The buffer may have moved the caret to an end of the selection; only then do view and image
    // have to follow.
    if (GetCaretPos() != oldCaret)
        SetCaretPos(GetCaretPos(), true);
}

// Geometry

void CEditWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    UpdateScrollRanges();
    // Text that is centred or stands at the right has moved.
    PlaceCaretImage();
}

uint32_t CEditWidget::GetTextFlags() const
{
    return m_Alignment | (m_Multiline ? graphics::TextAlignTop : graphics::TextAlignVCenter);
}

Vector2 CEditWidget::GetScrollOffset() const
{
    return {m_HorizontalScroll ? m_HorizontalScroll->GetValue() : 0,
            m_VerticalScroll ? m_VerticalScroll->GetValue() : 0};
}

/// The width and the height that the bars take from the text.
Vector2 CEditWidget::GetScrollBarThickness() const
{
    return {m_VerticalScroll ? m_VerticalScroll->GetSize().X : 0,
            m_HorizontalScroll ? m_HorizontalScroll->GetSize().Y : 0};
}

/// The part of the widget in which text can be seen.
RectF CEditWidget::GetTextArea() const
{
    const Vector2 size = GetSize() - GetScrollBarThickness();
    return m_TextInsets.ShrinkRect(RectF(0, 0, size.X, size.Y));
}

Rect CEditWidget::GetTextBox() const
{
    const RectF area = GetTextArea();
    const Vector2 scroll = GetScrollOffset();
    // Scrolling moves the box but keeps its size: an area starting at 4 and scrolled by 30 starts
    // at -26. Width and height thus remain those of the visible part, which the scrolling code
    // relies on.
    return {area.X - scroll.X, area.Y - scroll.Y, area.Width, area.Height};
}

int32_t CEditWidget::GetIndexAtPoint(int32_t x, int32_t y) const
{
    const Point inset(Vector2(m_TextInsets.Left, m_TextInsets.Top));
    // Makes the point relative to the corner of the text box. At x 50 with a left inset of 4 and a
    // scroll offset of 30 this is 76.
    const Point inBox(Vector2(x, y) - Vector2(inset) + Vector2(Point(GetScrollOffset())));
    int32_t index = -1;
    bool beforeCenter = false;
    bool upperHalf = false;
    CTextRender::HitTest(m_Font, GetText().c_str(), GetTextBox(), GetTextFlags(), kWholeText, inBox, false, index,
                         beforeCenter, upperHalf);
    // A negative index means that no character was hit; the caret then goes to the start of the
    // text.
    if (index < 0)
        return 0;
    // The place behind a line feed belongs to the next line, so a click on its right half must
    // still give the place before it.
    const bool endsLine = m_Multiline && GetText()[index] == u'\n';
    return beforeCenter || endsLine ? index : index + 1;
}

Rect CEditWidget::GetCharCell(const std::u16string& text, int32_t index) const
{
    Rect cell;
    CTextRender::CalculateCharPos(m_Font, text.c_str(), GetTextBox(), GetTextFlags(), kWholeText, index, cell);
    return cell;
}

/// The cell of the character that the caret stands beside: the one before it, or at the start of a line the one after.
/// Where that is missing, a blank character is measured in its place.
Rect CEditWidget::GetCaretCell() const
{
    const int32_t caret = GetCaretPos();
    if (!m_Buffer.IsCaretAtLineStart())
        return GetCharCell(GetText(), caret - 1);
    if (caret < m_Buffer.GetLength())
        return GetCharCell(GetText(), caret);
    // For "ab" and a line feed with the caret at 3 there is no character at index 3. The appended
    // line feed supplies one, and its cell lies on the new last line.
    return GetCharCell(GetText().empty() ? u" " : GetText() + u'\n', caret);
}

void CEditWidget::PlaceCaretImage()
{
    Vector2 position;
    if (m_Font)
    {
        const Rect cell = GetCaretCell();
        // The caret stands at the left edge of the cell at a line start and at the right edge
        // elsewhere. For a cell at (10, 0) of 8 by 20 and a caret image of 2 by 20 the centre is
        // (18, 10) and the image goes to (17, 0).
        const Vector2 center(m_Buffer.IsCaretAtLineStart() ? 0 : cell.Width, cell.Height / 2);
        position = Vector2(cell.X, cell.Y) + center - m_CaretImage->GetSize() / 2;
    }
    MoveTo(*m_CaretImage, position);
}

void CEditWidget::ScrollToCaret()
{
    if (!m_Font || GetText().empty())
        return;

    // Cell and box are measured once, before either bar moves. Each bar shifts only its own axis,
    // so the vertical values still hold after the horizontal scroll.
    const Rect cell = GetCaretCell();
    const Rect box = GetTextBox();
    const auto scroll = [this](const ScrollWidgetPtr& bar, int32_t start, int32_t length, int32_t visible) {
        // At the start of the text the view returns all the way to 0, not just as far as the cell
        // requires.
        if (bar && GetCaretPos() == 0)
            bar->SetValue(0);
        else if (bar)
            ScrollIntoView(*bar, start, length, visible);
    };
    scroll(m_HorizontalScroll, cell.X, cell.Width, box.Width);
    scroll(m_VerticalScroll, cell.Y, cell.Height, box.Height);
}

void CEditWidget::UpdateScrollRanges()
{
    // Without bars the ranges are not needed, and the text is not measured.
    if (!m_HorizontalScroll && !m_VerticalScroll)
        return;

    // A line feed at the very end opens a line for the caret, which measuring alone would not count.
    const std::u16string text = GetText().ends_with(u'\n') ? GetText() + u'\n' : GetText();
    const Rect box = GetTextBox();
    Point size;
    CTextRender::CalculateTextSize(m_Font, text.c_str(), box, GetTextFlags(), kWholeText, size);
    if (m_HorizontalScroll)
        m_HorizontalScroll->SetContent(size.X, box.Width);
    if (m_VerticalScroll)
        m_VerticalScroll->SetContent(size.Y, box.Height);
}

// Events and drawing

void CEditWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // Scrolling moves the text box, and the caret image has to move along. The text needs nothing
    // here, because Render reads the offset each time.
    const bool isFromScrollBar = sender && (sender == m_HorizontalScroll || sender == m_VerticalScroll);
    if (isFromScrollBar && IsEvent(name, kEventValueChanged))
        PlaceCaretImage();
}

void CEditWidget::OnFocus(bool focused)
{
    CWidget::OnFocus(focused);
    SetVisible(*m_CaretImage, focused);
    if (!focused)
    {
        m_Dragging = false;
        // Collapses the selection onto the caret, which stays where it is, so the view does not
        // scroll when focus is lost.
        SetSelection(GetCaretPos(), GetCaretPos());
    }
    // Sent last, so that listeners find the caret image and the selection already updated.
    SendEvent(focused ? kEventGotFocus : kEventLostFocus);
}

void CEditWidget::Render(graphics::CRenderer& renderer)
{
    // Without a font the background and the other parts are not drawn either.
    if (!m_Font)
        return;

    renderer.ClipToRect(Quad(0, 0, GetSize().X, GetSize().Y));
    CWidget::Render(renderer);

    // The narrower clip keeps scrolled text off the insets and the scroll bars, while the base
    // class above may draw over the whole widget.
    renderer.ClipToRect(Quad(GetTextArea()));
    const TextRange selection = IsFocused() ? GetSelection() : TextRange();
    // The last argument is the last selected index itself: a selection of 2..5 is passed as 2 and
    // 4. An empty one ends before it starts, as 0 and -1 do for a widget without focus.
    renderer.DrawTextStr(m_Font, GetText(), GetTextBox(), GetTextFlags(), kWholeText, m_Colors[TextColor], Color(0),
                         m_Colors[SelectedTextColor], m_Colors[SelectionColor], selection.Start, selection.End - 1);
}

} // namespace nf::gui
