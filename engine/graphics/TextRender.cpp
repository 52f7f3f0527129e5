/*
 * Checks the arguments of a text operation, builds one layout from them and walks it with modules
 * that draw or collect an answer. MakeLayout is the common gate: it settles flags and length on
 * its own copies, so the caller's values stay unchanged, and gives no layout when something is
 * refused. The measuring operations run one module each and read its result after the walk, while
 * drawing runs up to four.
 */
#include "engine/graphics/TextRender.h"

#include "engine/core/Log.h"
#include "engine/graphics/TextDrawModules.h"
#include "engine/graphics/TextMeasureModules.h"

#include <bit>

namespace nf::graphics
{
namespace
{

constexpr char kChannel[] = "graphics";
// Justification counts as an alignment of its own, so TextJustify together with TextAlignLeft is
// refused as two choices.
constexpr uint32_t kHorizontalFlags = TextAlignLeft | TextAlignCenter | TextAlignRight | TextJustify;
constexpr uint32_t kVerticalFlags = TextAlignTop | TextAlignVCenter | TextAlignBottom;

/// Leaves exactly one of the choices set, the fallback when there was none; false when there are several.
bool ChooseOne(uint32_t& flags, uint32_t choices, uint32_t fallback)
{
    if (!(flags & choices))
        flags |= fallback;
    return std::has_single_bit(flags & choices);
}

bool CheckAlignment(uint32_t& flags)
{
    // Has to come before the choices are counted, so that measuring accepts contradictory
    // alignments: 0xC1 (measure, centre, right) becomes 0x1 here and leaves the function as 0x121,
    // left and top.
    if (flags & TextMeasure)
        flags &= ~(kHorizontalFlags | kVerticalFlags);

    if (!ChooseOne(flags, kHorizontalFlags, TextAlignLeft))
    {
        core::LogWarning(kChannel, "Invalid horizontal text alignment");
        return false;
    }
    if (!ChooseOne(flags, kVerticalFlags, TextAlignTop))
    {
        core::LogWarning(kChannel, "Invalid vertical text alignment");
        return false;
    }
    return true;
}

bool CheckWrapping(uint32_t& flags)
{
    if ((flags & TextWordWrap) && (flags & (TextNoWrap | TextCharWrap)))
    {
        core::LogWarning(kChannel, "Invalid text wrapping flags");
        return false;
    }
    // Follows the check above, so word wrap combined with no-wrap is refused even when measuring.
    // Word wrap alone gives way to no-wrap: 0x9 becomes 0x3.
    if (flags & TextMeasure)
        flags = (flags | TextNoWrap) & ~uint32_t{TextWordWrap};
    return true;
}

/// Reads neither past the terminator nor past a positive limit.
int32_t GetLength(const char16_t* text, int32_t limit)
{
    if (limit <= 0)
        limit = INT32_MAX;
    int32_t length = 0;
    // The limit is tested first, so a text of exactly that length needs no terminator. "abc" gives
    // 2 for a limit of 2, and 3 for a limit of 10 or 0.
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

std::optional<TextLayout> MakeLayout(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags,
                                     int32_t length)
{
    // The arguments are checked ahead of the font, so their faults are logged even without one; a
    // null font itself is refused without a log entry.
    if (!CTextRender::CheckArguments(text, flags, length) || !font)
        return std::nullopt;
    return TextLayout{*font, std::u16string_view(text, length), box, flags};
}

void Walk(const TextLayout& layout, WalkModule& module)
{
    CTextWalker walker(layout);
    walker.AddModule(module);
    walker.Walk();
}

} // namespace

bool CTextRender::CheckArguments(const char16_t* text, uint32_t& flags, int32_t& length)
{
    if (!text)
    {
        core::LogError(kChannel, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    if (!CheckAlignment(flags) || !CheckWrapping(flags))
        return false;
    length = GetLength(text, length);
    return true;
}

bool CTextRender::RenderText(CRenderer& renderer, CRenderStateStack& states, const CFont* font, const char16_t* text,
                             const Rect& box, uint32_t flags, int32_t length, const Color& textColor,
                             const Color& backgroundColor, const Color& selectedTextColor, const Color& selectionColor,
                             int32_t selectionStart, int32_t selectionEnd)
{
    const std::optional<TextLayout> layout = MakeLayout(font, text, box, flags, length);
    if (!layout)
        return false;

    const TextStyle style{textColor, backgroundColor, selectedTextColor, selectionColor, selectionStart, selectionEnd};
    WalkModuleSelectionRender selection(renderer, style);
    WalkModuleNormalRender glyphs(renderer, states, style, m_TextVertices, m_GlyphVertices);
    WalkModuleUnderlineRender underline(renderer, textColor);
    WalkModuleStrikethroughRender strikethrough(renderer, textColor);

    CTextWalker walker(*layout);
    // Added ahead of the glyphs because both still draw in End: the last selected run has to be
    // drawn before the glyphs that lie on it.
    if (selectionColor.ToArgb() != 0)
        walker.AddModule(selection);
    walker.AddModule(glyphs);
    if (flags & TextUnderline)
        walker.AddModule(underline);
    if (flags & TextStrikethrough)
        walker.AddModule(strikethrough);
    walker.Walk();
    return true;
}

bool CTextRender::CalculateCharPos(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags,
                                   int32_t length, int32_t index, Rect& charRect)
{
    const std::optional<TextLayout> layout = MakeLayout(font, text, box, flags, length);
    if (!layout)
        return false;
    // Has to precede the index test, which would refuse index 0 of an empty text.
    if (layout->Text.empty())
    {
        charRect.Set(box.X, box.Y, 0, 0);
        return true;
    }
    if (index >= std::ssize(layout->Text))
        return false;

    WalkModuleCharPosCalculator calculator(index);
    Walk(*layout, calculator);
    charRect = calculator.GetCell();
    // The cell is still all zero when the walk met no glyph; charRect is overwritten even then.
    return charRect != Rect();
}

bool CTextRender::HitTest(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags, int32_t length,
                          Point point, bool exactOnly, int32_t& index, bool& beforeCenter, bool& upperHalf)
{
    const std::optional<TextLayout> layout = MakeLayout(font, text, box, flags, length);
    if (!layout)
        return false;

    WalkModuleHitTester tester(point, exactOnly);
    Walk(*layout, tester);
    // On a miss only the index is written; beforeCenter and upperHalf keep the caller's values.
    index = -1;
    if (const auto& hit = tester.GetHit())
    {
        index = hit->Index;
        beforeCenter = hit->BeforeCenter;
        upperHalf = hit->UpperHalf;
    }
    return true;
}

bool CTextRender::CalculateTextSize(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags,
                                    int32_t length, Point& size)
{
    // The flag is added before the check, so that the caller's alignment and word wrap do not
    // influence the size.
    const std::optional<TextLayout> layout = MakeLayout(font, text, box, flags | TextMeasure, length);
    if (!layout)
        return false;

    WalkModuleTextSizeCalculator calculator;
    Walk(*layout, calculator);
    size = calculator.GetSize();
    return true;
}

} // namespace nf::graphics
