/*
 * Breaks a text into lines, places each glyph and reports the progress to the added modules.
 * `Walk` opens with `Begin`, hands over to `WalkLines` and closes with `End`; for each line it
 * measures, aligns and then steps through the characters. Measuring and placing are separate
 * passes over the same characters, so both must treat kerning, missing glyphs and line feeds
 * alike. Vertical alignment needs the number of lines in advance, so `GetTop` measures the whole
 * text before the first line is visited.
 */
#include "engine/graphics/TextWalker.h"

#include "engine/core/CharClass.h"
#include "engine/graphics/TextFlags.h"

#include <algorithm>
#include <cassert>

namespace nf::graphics
{
namespace
{

constexpr int32_t kMinJustifiedWords = 3;

/// Where content starts in its room; content that does not fit starts at 0 whatever the alignment.
TextUnit Align(TextUnit room, TextUnit content, bool centered)
{
    // With room 100 and content 40 the start is 30 when centered and 60 otherwise; content 120
    // would give -10 or -20 and is held at 0.
    return std::max<TextUnit>(0, centered ? (room - content) / 2 : room - content);
}

} // namespace

int32_t TextLayout::GetLineHeight() const
{
    const FontMetrics& metrics = Font.GetMetrics();
    return metrics.PixHeight + metrics.PaddingTop + metrics.PaddingBottom;
}

void CTextWalker::AddModule(WalkModule& module)
{
    // Only the pointer is kept, so a module has to outlive the walk.
    assert(m_ModuleCount < kMaxModules);
    m_Modules[m_ModuleCount++] = &module;
}

template <typename Operation, typename... Arguments>
bool CTextWalker::Visit(Operation operation, const Arguments&... arguments)
{
    // `all_of` stops at the first false, so modules added later do not see that event. Without
    // modules the result is true.
    return std::all_of(m_Modules.begin(), m_Modules.begin() + m_ModuleCount,
                       [&](WalkModule* module) { return (module->*operation)(m_Layout, arguments...); });
}

void CTextWalker::Walk()
{
    if (Visit(&WalkModule::Begin))
        WalkLines();
    // Each module gets `End`, even one whose `Begin` was not reached because an earlier module
    // refused.
    for (size_t i = 0; i < m_ModuleCount; ++i)
        m_Modules[i]->End(m_Layout);
}

void CTextWalker::WalkLines()
{
    LineStep line{.Y = GetTop()};
    for (size_t start = 0; start < m_Layout.Text.size();)
    {
        // Asked before measuring, so a module can end the walk without the cost of another line.
        if (!Visit(&WalkModule::BeginLine, line.Index, line.Y))
            return;

        const LineMeasure measure = MeasureLineAt(start);
        line.X = GetLeft(measure);
        line.Width = measure.Width;
        if (!Visit(&WalkModule::LineLaidOut, line) || !WalkGlyphs(start, measure, line))
            return;

        // The count is at least 1 for a non-empty rest, which keeps this loop and the one in
        // `CountLines` moving forward.
        start += measure.Count;
        ++line.Index;
        line.Y += m_Layout.Font.GetLineAdvance();
    }
}

bool CTextWalker::WalkGlyphs(size_t start, const LineMeasure& measure, const LineStep& line)
{
    const CFont& font = m_Layout.Font;
    const TextUnit extraSpacing = GetExtraSpacing(measure);
    TextUnit x = line.X;
    char16_t previous = 0;
    for (size_t i = start; i < start + measure.Count; ++i)
    {
        const char16_t code = m_Layout.Text[i];
        const auto visit = [&](const GlyphInfo& glyph) {
            return Visit(&WalkModule::Glyph, GlyphStep{code, static_cast<int32_t>(i), x, line.Y, glyph});
        };

        // A line feed is the last character of its measured line, so the line is finished here.
        if (code == u'\n')
            return visit(font.GetGlyphOrBlank(code));
        if (const GlyphInfo* glyph = font.FindGlyph(code))
        {
            x += font.GetKerning(*glyph, previous);
            if (!visit(*glyph))
                return false;
            x += glyph->Advance + font.GetMetrics().SymbolGap;
        }
        if (extraSpacing != 0 && IsSpace(code))
            x += extraSpacing;
        // Updated for a character without a glyph too, since `MeasureLine` also passes the direct
        // neighbour as the previous character.
        previous = code;
    }
    return true;
}

CTextWalker::LineMeasure CTextWalker::MeasureLineAt(size_t start) const
{
    const bool wordWrap = (m_Layout.Flags & TextWordWrap) && m_Layout.Box.Width >= 0;
    return MeasureLine(m_Layout.Text.substr(start), wordWrap);
}

CTextWalker::LineMeasure CTextWalker::MeasureLine(std::u16string_view text, bool wordWrap) const
{
    TextUnit width = 0;
    int32_t spaces = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The line feed is used up but adds no width; a line with two spaces has three words.
        if (text[i] == u'\n')
            return {.Count = i + 1, .Width = width, .Words = spaces + 1};

        const GlyphInfo* glyph = m_Layout.Font.FindGlyph(text[i]);
        if (!glyph)
            continue;
        width += m_Layout.Font.GetGlyphWidth(*glyph, i > 0 ? text[i - 1] : u'\0');
        spaces += IsSpace(text[i]);
        // Reaching the edge is enough to wrap. `spaces` goes on as the word count, because the
        // space at the break separates no words within the line.
        if (wordWrap && width >= m_Layout.Box.Width)
            return BreakLine(text, i, spaces);
    }
    return {.Count = text.size(), .Width = width, .Words = spaces + 1};
}

// The line ends at its last space, which it uses up without counting its width. A word that fills the box on its own
// keeps the character that reached the edge, so every line holds at least one.
CTextWalker::LineMeasure CTextWalker::BreakLine(std::u16string_view text, size_t overflowIndex, int32_t words) const
{
    // For "ab cd" overflowing at index 4, the search stops at the space at 2: the line uses up 3
    // characters, and its width is that of "ab".
    size_t last = overflowIndex;
    while (last > 0 && !IsSpace(text[last]))
        --last;
    if (last == 0)
        last = overflowIndex;

    const size_t visibleCount = IsSpace(text[last]) ? last : last + 1;
    return {.Count = last + 1, .Width = MeasureLine(text.substr(0, visibleCount), false).Width, .Words = words};
}

// A line feed at the very end opens an empty line that counts; a wrap there opens none.
TextUnit CTextWalker::CountLines() const
{
    const std::u16string_view text = m_Layout.Text;
    TextUnit lines = text.ends_with(u'\n') ? 1 : 0;
    for (size_t start = 0; start < text.size(); start += MeasureLineAt(start).Count)
        ++lines;
    return lines;
}

TextUnit CTextWalker::GetTop() const
{
    if (!(m_Layout.Flags & (TextAlignVCenter | TextAlignBottom)))
        return 0;
    // Three lines with an advance of 20 in a box of height 100 start at 20 when centered and at 40
    // at the bottom. Centering wins if both flags are set.
    return Align(m_Layout.Box.Height, CountLines() * m_Layout.Font.GetLineAdvance(), m_Layout.Flags & TextAlignVCenter);
}

TextUnit CTextWalker::GetLeft(const LineMeasure& line) const
{
    if (!(m_Layout.Flags & (TextAlignCenter | TextAlignRight)))
        return 0;
    return Align(m_Layout.Box.Width, line.Width, m_Layout.Flags & TextAlignCenter);
}

TextUnit CTextWalker::GetExtraSpacing(const LineMeasure& line) const
{
    if (!(m_Layout.Flags & TextJustify) || line.Words < kMinJustifiedWords)
        return 0;
    // A line of width 80 with 3 words in a box of 100 gets 20 / 2 = 10 more per gap. The minimum
    // word count also keeps the divisor above zero.
    return std::max<TextUnit>(0, (m_Layout.Box.Width - line.Width) / (line.Words - 1));
}

} // namespace nf::graphics
