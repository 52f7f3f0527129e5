/*
 * Keeps caret and selection consistent while text is replaced, marked or erased. The erasing
 * methods only compute a range, which the caller then hands to Replace. The caret marks the end of
 * the selection that moves, so the order in which caret and selection are set matters.
 */
#include "engine/gui/EditBuffer.h"

#include "engine/core/CharClass.h"

#include <algorithm>

namespace nf::gui
{
namespace
{

bool SeparatesWords(char16_t character)
{
    return character == u' ' || IsPunctuation(character);
}

} // namespace

void CEditBuffer::SetText(std::u16string text)
{
    m_Text = std::move(text);
    m_Caret = ClampIndex(m_Caret);
    m_Selection = {ClampIndex(m_Selection.Start), ClampIndex(m_Selection.End)};
}

void CEditBuffer::Replace(TextRange range, std::u16string_view text)
{
    const int32_t start = ClampIndex(range.Start);
    m_Text.replace(start, range.GetLength(), text);
    m_Caret = start + static_cast<int32_t>(text.size());
    m_Selection = {};
}

void CEditBuffer::SetCaret(int32_t index)
{
    m_Caret = ClampIndex(index);
}

void CEditBuffer::MoveCaret(int32_t index, bool extendSelection)
{
    const TextRange selection = GetSelection();
    // The end away from the caret stays fixed. With 2..5 selected and the caret at 5, moving to 7
    // gives 2..7, and moving to 1 gives 1..2.
    const int32_t anchor = m_Caret == selection.Start ? selection.End : selection.Start;
    SetCaret(index);
    SetSelection(extendSelection ? anchor : m_Caret, m_Caret);
}

void CEditBuffer::SetSelection(int32_t first, int32_t second)
{
    m_Selection = {ClampIndex(std::min(first, second)), ClampIndex(std::max(first, second))};
    // A caret at the start stays there, so a selection can also grow backwards.
    if (m_Caret != m_Selection.Start)
        m_Caret = m_Selection.End;
}

std::u16string_view CEditBuffer::GetText(TextRange range) const
{
    return std::u16string_view(m_Text).substr(ClampIndex(range.Start), range.GetLength());
}

TextRange CEditBuffer::GetCaretLine() const
{
    TextRange line{m_Caret, m_Caret};
    while (line.Start > 0 && m_Text[line.Start - 1] != u'\n')
        --line.Start;
    while (line.End < GetLength() && m_Text[line.End] != u'\n')
        ++line.End;
    return line;
}

TextRange CEditBuffer::GetBackspaceRange(bool wholeWord) const
{
    if (HasSelection() || m_Caret == 0)
        return GetSelection();
    int32_t start = m_Caret - 1;
    // At least one character goes. In "ab cd" with the caret at 5 the loop stops on the space and
    // returns 2..5.
    while (wholeWord && start > 0 && !SeparatesWords(m_Text[start]))
        --start;
    return {start, m_Caret};
}

TextRange CEditBuffer::GetDeleteRange(bool wholeWord) const
{
    if (HasSelection() || m_Caret == GetLength())
        return GetSelection();
    int32_t end = m_Caret + 1;
    // The character at the caret is not tested, so a separator there goes together with the word
    // after it.
    while (wholeWord && end < GetLength() && !SeparatesWords(m_Text[end]))
        ++end;
    return {m_Caret, end};
}

int32_t CEditBuffer::ClampIndex(int32_t index) const
{
    return std::clamp(index, 0, GetLength());
}

} // namespace nf::gui
