// The keyboard and the mouse of CEditWidget.

#include "engine/core/CharClass.h"
#include "engine/graphics/Font.h"
#include "engine/gui/Clipboard.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/EditWidget.h"

namespace nf::gui
{

// A typed character takes the place of the selection, so room is asked for as if the selection
// were already erased. A field at its longest length can therefore still be typed into while
// something is selected.
bool CEditWidget::OnChar(char16_t character, KeyModifiers, int32_t, bool)
{
    if (!CanType(character) || !HasRoomAfterErasing(GetSelection()))
        return false;
    Replace(GetSelection(), {&character, 1});
    return true;
}

bool CEditWidget::CanType(char16_t character) const
{
    const bool isText =
        IsLetter(character) || IsDigit(character) || character == u' ' || (character == u'\n' && m_Multiline);
    // With a font set, a character must also have a glyph in it. Without a font this test is
    // passed over.
    return isText && s_ForbiddenChars.find(character) == std::u16string::npos &&
           (!m_Font || m_Font->FindGlyph(character));
}

bool CEditWidget::OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool)
{
    // Caret keys come first and do not look at Ctrl, so Ctrl+Left also moves by one character.
    // Such a key counts as used even when the caret is already at the end it moves towards.
    if (const std::optional<int32_t> target = GetMoveTarget(key))
    {
        MoveCaret(*target, modifiers & kModifierShift);
        return true;
    }

    const bool withCtrl = modifiers & kModifierCtrl;
    switch (key)
    {
    case KeyCode::Backspace:
        Erase(m_Buffer.GetBackspaceRange(withCtrl));
        return true;
    case KeyCode::Delete:
        Delete(withCtrl);
        return true;
    case KeyCode::Enter:
        // The line break goes through OnChar to meet the same checks as typed text. The key counts
        // as used even if the line break is refused.
        if (m_Multiline)
            OnChar(u'\n', modifiers, extra, false);
        else
            SetFocus(this);
        return true;
    default:
        return withCtrl && (HandleShortcut(key) || (s_ClipboardEnabled && HandleClipboardShortcut(key)));
    }
}

/// Where a key takes the caret; nothing when it does not move it.
std::optional<int32_t> CEditWidget::GetMoveTarget(KeyCode key) const
{
    switch (key)
    {
    case KeyCode::Left:
        // Not held to the text here: at index 0 this gives -1, and the buffer receives it through
        // MoveCaret.
        return GetCaretPos() - 1;
    case KeyCode::Right:
        return GetCaretPos() + 1;
    case KeyCode::Up:
    case KeyCode::Down:
        return GetIndexOnNeighborLine(key == KeyCode::Down);
    case KeyCode::Home:
    case KeyCode::End:
        // With no target, Home and End in an empty field fall through to the end of OnKeyDown,
        // which reports them as unused.
        if (GetText().empty())
            return std::nullopt;
        return key == KeyCode::Home ? m_Buffer.GetCaretLine().Start : m_Buffer.GetCaretLine().End;
    case KeyCode::PageUp:
        return 0;
    case KeyCode::PageDown:
        return m_Buffer.GetLength();
    default:
        return std::nullopt;
    }
}

/// Above the first line lies the start of the text, and below the last its end.
int32_t CEditWidget::GetIndexOnNeighborLine(bool below) const
{
    const int32_t length = m_Buffer.GetLength();
    if (!m_Font)
        return below ? length : 0;

    const Rect cell = GetCaretCell();
    // On the last line there is nothing below to aim at, so Down goes to the end of the text.
    if (below && cell.Y >= GetCharCell(GetText(), length - 1).Y)
        return length;

    const int32_t x = m_Buffer.IsCaretAtLineStart() ? cell.X : cell.X + cell.Width / 2;
    const int32_t top = cell.Y + (below ? 1 : -1) * m_Font->GetLineAdvance();
    // Aims at the middle of the neighbouring line's height. With a cell at Y 40, a line advance of
    // 20 and a pixel height of 16, Down looks at 68 and Up at 28. From a first line at Y 0, Up
    // looks at -12, where no line is, and so gets index 0.
    return GetIndexAtPoint(x, top + m_Font->GetPixHeight() / 2);
}

void CEditWidget::MoveCaret(int32_t index, bool extendSelection)
{
    m_Buffer.MoveCaret(index, extendSelection);
    // The position is read back from the buffer, so the view follows where the caret really went
    // and not the index asked for.
    SetCaretPos(GetCaretPos(), true);
}

bool CEditWidget::HandleShortcut(KeyCode key)
{
    if (key == KeyCodeOf('A'))
    {
        m_Buffer.SetSelection(0, m_Buffer.GetLength());
        SetCaretPos(m_Buffer.GetLength(), true);
    }
    else if (key == KeyCodeOf('Z'))
    {
        // The key counts as used even when there is nothing to undo; the same goes for redo.
        if (m_History.CanUndo())
            ApplyText(m_History.Undo());
    }
    else if (key == KeyCodeOf('Y'))
    {
        if (m_History.CanRedo())
            ApplyText(m_History.Redo());
    }
    else
        return false;
    return true;
}

bool CEditWidget::HandleClipboardShortcut(KeyCode key)
{
    // Without a selection, copy and cut work on the whole text.
    const TextRange range = m_Buffer.HasSelection() ? GetSelection() : TextRange{0, m_Buffer.GetLength()};
    if (key == KeyCodeOf('C'))
        SetClipboardText(m_Buffer.GetText(range));
    else if (key == KeyCodeOf('X'))
    {
        // The text is erased only once the clipboard has it, so a failed cut loses nothing.
        if (SetClipboardText(m_Buffer.GetText(range)))
            Replace(range, {});
    }
    else if (key == KeyCodeOf('V'))
        Paste();
    else
        return false;
    return true;
}

void CEditWidget::Erase(TextRange range)
{
    // An empty range makes no edit, so no "text_changed" is sent for it.
    if (!range.IsEmpty())
        Replace(range, {});
}

/// With the clipboard on, deleting a selection cuts it.
void CEditWidget::Delete(bool wholeWord)
{
    const TextRange range = m_Buffer.GetDeleteRange(wholeWord);
    const bool cuts = s_ClipboardEnabled && m_Buffer.HasSelection();
    if (!cuts || SetClipboardText(m_Buffer.GetText(range)))
        Erase(range);
}

/// Pasted text is not held to the rules for typing; what does not fit is cut off the end of the whole text.
void CEditWidget::Paste()
{
    std::u16string text;
    // A selection makes room by being replaced. Without one, a field that is already full refuses
    // the paste before any edit is made.
    if (GetClipboardText(text) && (m_Buffer.HasSelection() || HasRoomAfterErasing({})))
        Replace(GetSelection(), text);
}

bool CEditWidget::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    // A press that the base class uses neither takes the focus nor starts a drag.
    if (CWidget::OnMouseDown(point, button, modifiers, broadcast))
        return true;

    if (!IsFocused())
        SetFocus(this);
    m_Dragging = true;
    // A plain press puts the caret down, and the moves that follow extend the selection from
    // there. With Shift the press itself extends it.
    MoveCaret(GetIndexAtPoint(point.X, point.Y), modifiers & kModifierShift);
    return true;
}

bool CEditWidget::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    if (CWidget::OnMouseMove(point, modifiers, broadcast))
        return true;

    if (!broadcast)
        CCursorManager::Instance().SetCursor(kCursorText);
    if (m_Dragging)
        MoveCaret(GetIndexAtPoint(point.X, point.Y), true);
    // Even a move that extends the selection is reported as unused.
    return false;
}

bool CEditWidget::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    m_Dragging = false;
    return CWidget::OnMouseUp(point, button, modifiers, broadcast);
}

void CEditWidget::OnCaptureLost()
{
    // Without the capture the release may never arrive here, and later moves would go on
    // selecting.
    m_Dragging = false;
    CWidget::OnCaptureLost();
}

} // namespace nf::gui
