#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nf::gui
{

/// The characters from `Start` up to, but not including, `End`.
struct TextRange
{
    int32_t Start = 0;
    int32_t End = 0;

    int32_t GetLength() const { return End - Start; }
    bool IsEmpty() const { return Start == End; }
    bool operator==(const TextRange&) const = default;
};

/// A text that is being edited, with its caret and selection; it knows nothing of fonts or input.
///
/// An index names the place before that character. Indices given to it are clamped, so caret and selection always lie
/// within the text.
class CEditBuffer
{
public:
    const std::u16string& GetText() const { return m_Text; }
    int32_t GetLength() const { return static_cast<int32_t>(m_Text.size()); }
    /// Caret and selection keep their indices as far as the new text reaches.
    void SetText(std::u16string text);
    /// Puts a text in the place of a range and leaves the caret behind it, with nothing selected.
    void Replace(TextRange range, std::u16string_view text);

    int32_t GetCaret() const { return m_Caret; }
    bool IsCaretAtLineStart() const { return m_Caret == 0 || m_Text[m_Caret - 1] == u'\n'; }
    /// Leaves the selection alone.
    void SetCaret(int32_t index);
    /// Either drops the selection or takes along the end of it at which the caret was.
    void MoveCaret(int32_t index, bool extendSelection);

    /// The empty range at the caret when nothing is selected.
    TextRange GetSelection() const { return HasSelection() ? m_Selection : TextRange{m_Caret, m_Caret}; }
    bool HasSelection() const { return !m_Selection.IsEmpty(); }
    /// The two may come in either order. A caret that is at neither goes to the later one.
    void SetSelection(int32_t first, int32_t second);
    std::u16string_view GetText(TextRange range) const;

    /// The line that the caret is on, without its line feed.
    TextRange GetCaretLine() const;
    /// The selection, or else the character before the caret, or the word before it with the separator before that.
    TextRange GetBackspaceRange(bool wholeWord) const;
    /// The selection, or else the character after the caret, or all up to the next separator.
    TextRange GetDeleteRange(bool wholeWord) const;

private:
    int32_t ClampIndex(int32_t index) const;

    std::u16string m_Text;
    int32_t m_Caret = 0;
    TextRange m_Selection;
};

} // namespace nf::gui
