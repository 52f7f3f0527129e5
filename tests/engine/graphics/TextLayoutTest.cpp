#include "engine/core/TextConversion.h"
#include "engine/graphics/FontBuilder.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextWalker.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using core::WideToUtf8;

/// Writes the layout as "x,y:characters|" for each line.
class CLineRecorder final : public WalkModule
{
public:
    bool LineLaidOut(const TextLayout&, const LineStep& line) override
    {
        Lines += (line.Index > 0 ? "|" : "") + std::to_string(line.X) + ',' + std::to_string(line.Y) + ':';
        return true;
    }

    bool Glyph(const TextLayout&, const GlyphStep& step) override
    {
        // Spaces and newlines arrive here too and end up in the string; characters that the font
        // lacks do not.
        Lines += WideToUtf8(std::u16string{step.Character});
        Positions.push_back(step.X);
        return true;
    }

    std::string Lines;
    std::vector<TextUnit> Positions;
};

/// Every character takes 10 pixels, of which 1 is the gap after it; lines are 20 apart, and 16 + 3 of padding high.
/// The font has no '?', and "AV" is kerned by -4.
class TextLayoutTest : public testing::Test
{
protected:
    static FontData MakeData()
    {
        FontBuilder builder;
        builder.ParseXml(R"(<?xml version="1.0" encoding="utf-8"?>
            <Font Padding="0 1 0 2" PixHeight="19" LineGap="4" Space="9" SymbolGap="1">
            <Char Code="a" Width="9"/><Char Code="b"/><Char Code="c"/><Char Code="A"/><Char Code="V"/>)"
                         "<Char Code='\u00A0'/><Char Code='\u2003'/><Pair Chars='AV' Value='-4'/></Font>");
        return builder.Finish({64, 64}).value();
    }

    CLineRecorder LayOut(std::u16string_view text, int width, int height, uint32_t flags) const
    {
        CLineRecorder recorder;
        CTextWalker walker({m_Font, text, Rect(500, 600, width, height), flags});
        walker.AddModule(recorder);
        walker.Walk();
        return recorder;
    }

    // Members are initialized in the order of declaration and the font is made from the data, so
    // `m_Data` has to come first.
    const FontData m_Data = MakeData();
    const CFont m_Font{"font", m_Data, nullptr};
    const Rect m_Box{500, 600, 100, 100};
};

TEST_F(TextLayoutTest, BreaksLines)
{
    // A line is full once a character's end reaches the width. It then breaks after its last
    // space; without one, the character that reached the edge stays and the next opens a line. In
    // 25, `aaaaa` gives `aaa`, 30 wide, then `aa`. Characters without a glyph use up no width, a
    // newline at the end opens no line, and a width of -1 sets no limit.
    const struct
    {
        std::u16string_view Text;
        int Width;
        const char* Lines;
    } cases[] = {
        {u"", 50, ""},
        {u"a\n\nb\n", 50, "0,0:a\n|0,20:\n|0,40:b\n"},
        {u"aa bb cc", 75, "0,0:aa bb |0,20:cc"},
        {u"aa bb", 51, "0,0:aa bb"},
        {u"aa bb", 50, "0,0:aa |0,20:bb"}, // Reaching the edge is enough.
        {u"aa bb", 25, "0,0:aa |0,20:bb"}, // The space itself overflows.
        {u"aaaaa b", 25, "0,0:aaa|0,20:aa |0,40:b"},
        {u" aaa", 25, "0,0: aa|0,20:a"}, // A space at the start is no place to break.
        {u"a b", 1, "0,0:a|0,20: |0,40:b"},
        {u"a??????b", 25, "0,0:ab"},
        {u"a bb\u2003cc", 65, "0,0:a bb\u2003|0,20:cc"},
        {u"a bb\u00A0cc", 65, "0,0:a |0,20:bb\u00A0cc"}, // The no-break space holds words together.
        {u"aa bb", -1, "0,0:aa bb"},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(LayOut(row.Text, row.Width, 100, TextWordWrap).Lines, row.Lines)
            << '"' << WideToUtf8(row.Text) << "\" in " << row.Width;
    }
    EXPECT_EQ(LayOut(u"aa bb\nc", 25, 100, 0).Lines, "0,0:aa bb\n|0,20:c");
}

TEST_F(TextLayoutTest, AlignsLinesAndBlock)
{
    // Halves are rounded down: (45 - 10) / 2 gives 17. A block counts 20 for each line, and a
    // newline at the end counts as one more line: `abc\n` is 40 high and starts at 12 instead of
    // 22. Lines too wide and blocks too high start at 0, not at a negative position.
    const struct
    {
        std::u16string_view Text;
        uint32_t Flags;
        const char* Lines;
    } cases[] = {
        {u"a\nbb", TextAlignCenter, "17,0:a\n|12,20:bb"},
        {u"a\nbb", TextAlignRight | TextAlignBottom, "35,25:a\n|25,45:bb"},
        {u"aa bb", TextAlignRight | TextWordWrap, "25,0:aa |25,20:bb"}, // The space at the break has no width.
        {u"AV", TextAlignRight, "29,0:AV"},
        {u"abc", TextAlignVCenter, "0,22:abc"},
        {u"abc\n", TextAlignVCenter, "0,12:abc\n"},
        {u"aaaaa", TextAlignVCenter | TextWordWrap, "0,22:aaaaa"}, // A wrap at the very end opens no line.
        {u"aaaaaa", TextAlignCenter, "0,0:aaaaaa"},
        {u"a\na\na\na", TextAlignBottom, "0,0:a\n|0,20:a\n|0,40:a\n|0,60:a"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(LayOut(row.Text, 45, 65, row.Flags).Lines, row.Lines) << "flags " << std::hex << row.Flags;
}

TEST_F(TextLayoutTest, PlacesGlyphs)
{
    // `a b c` is 50 wide, so in 101 the remaining 51 give each of its two spaces 25: `b` moves
    // from 20 to 45 and `c` from 40 to 90. A no-break space is not stretched, and the space at a
    // wrap is not counted: in 80, `a b c` has 30 left, 15 for each space. A character without a
    // glyph between `A` and `V` prevents their kerning.
    const struct
    {
        std::u16string_view Text;
        int Width;
        uint32_t Flags;
        std::vector<TextUnit> Positions;
    } cases[] = {
        {u"AVa", 100, 0, {0, 6, 16}},
        {u"A?V", 100, 0, {0, 10}},
        {u"aaAV", 30, TextWordWrap, {0, 10, 20, 0}}, // No kerning across lines.
        {u"a b c", 101, TextJustify, {0, 10, 45, 55, 90}},
        {u"a b", 100, TextJustify, {0, 10, 20}},
        {u"a b c", 30, TextJustify, {0, 10, 20, 30, 40}},
        {u"a\u00A0b c a", 100, TextJustify, {0, 10, 20, 30, 55, 65, 90}},
        {u"a b c aaa", 80, TextJustify | TextWordWrap, {0, 10, 35, 45, 70, 80, 0, 10, 20}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(LayOut(row.Text, row.Width, 100, row.Flags).Positions, row.Positions) << WideToUtf8(row.Text);
}

TEST_F(TextLayoutTest, CompletesOrRefusesFlags)
{
    // `CheckArguments` completes the flags in place: 0 becomes 0x120, and 0x806 gains only 0x100.
    // A refused combination appears in the table as 0, which no accepted row yields.
    const struct
    {
        uint32_t Flags;
        uint32_t Checked;
        const char* Log;
    } cases[] = {
        {0, 0x120, ""},
        {0x2 | 0x4 | 0x800, 0x906, ""},
        {0x1 | 0x8 | 0x40 | 0x80 | 0x400, 0x123, ""},
        {0x20 | 0x40, 0, "[graphics][2]: Invalid horizontal text alignment\n"},
        {0x20 | 0x800, 0, "[graphics][2]: Invalid horizontal text alignment\n"},
        {0x100 | 0x400, 0, "[graphics][2]: Invalid vertical text alignment\n"},
        {0x8 | 0x2, 0, "[graphics][2]: Invalid text wrapping flags\n"},
        {0x8 | 0x4, 0, "[graphics][2]: Invalid text wrapping flags\n"},
    };
    for (const auto& row : cases)
    {
        // A new capture for each row lets the whole log be compared, so an additional message
        // fails the test as well.
        test::CLogCapture log;
        uint32_t flags = row.Flags;
        int32_t length = 0;
        EXPECT_EQ(CTextRender::CheckArguments(u"a", flags, length) ? flags : 0, row.Checked) << std::hex << row.Flags;
        EXPECT_EQ(log.GetText(), row.Log);
    }
}

TEST_F(TextLayoutTest, WritesNothingWithoutTextOrFont)
{
    test::CLogCapture log;
    // The odd size is a marker that a failed call has to leave untouched. Both calls fail, but
    // only the null text is logged.
    Point size(7, 7);

    EXPECT_FALSE(CTextRender::CalculateTextSize(nullptr, u"a", m_Box, 0, 0, size));
    EXPECT_FALSE(CTextRender::CalculateTextSize(&m_Font, nullptr, m_Box, 0, 0, size));
    EXPECT_EQ(size, Point(7, 7));
    EXPECT_EQ(log.GetText(), "[graphics][3]: CTextRender::RenderText - invalid string pointer\n");
}

TEST_F(TextLayoutTest, MeasuresWithoutWrappingOrAlignment)
{
    const char16_t unterminated[] = {u'a', u'b'};
    // Wrapping at the box's width of 100 would shorten the long text, which is measured whole as
    // 130. Each line but the last adds 20 and the last 19, so three lines give 59. A length of 0
    // or below reads up to the terminator; a positive one stops at the length or the terminator,
    // whichever comes first, which is what keeps the array without a terminator readable.
    const struct
    {
        const char16_t* Text;
        int Length;
        Point Size;
    } cases[] = {
        {u"", 0, {0, 0}},
        {u"aaaaaa bbbbbb", 0, {130, 19}},
        {u"a\nbbb\nAV", 0, {30, 59}},
        {u"a\n", 0, {10, 19}},
        {u"abc", 2, {20, 19}},
        {u"ab\0c", 1000, {20, 19}},
        {u"abc", -5, {30, 19}},
        {unterminated, 2, {20, 19}},
    };
    for (const auto& row : cases)
    {
        Point size(-1, -1);
        EXPECT_TRUE(
            CTextRender::CalculateTextSize(&m_Font, row.Text, m_Box, TextWordWrap | TextAlignBottom, row.Length, size));
        EXPECT_EQ(size, row.Size) << "row " << &row - cases;
    }
}

TEST_F(TextLayoutTest, FindsCharacterCells)
{
    // Cells are absolute and leave out the gap and the padding, hence 9 by 16; a newline's cell
    // has no width. An index on a character without a glyph yields the next one that has a cell:
    // in `a?b`, 1 gives `b`. Empty text yields the box's corner even for index 3.
    const struct
    {
        const char16_t* Text;
        int Index;
        std::optional<Rect> Cell;
    } cases[] = {
        {u"", 3, Rect(500, 600, 0, 0)},
        {u"ab\nc", 1, Rect(510, 600, 9, 16)},
        {u"ab\nc", 2, Rect(520, 600, 0, 16)},
        {u"ab\nc", 3, Rect(500, 620, 9, 16)},
        {u"ab\nc", 4, std::nullopt},
        {u"a?b", 1, Rect(510, 600, 9, 16)},
        {u"??", 0, std::nullopt},
    };
    for (const auto& row : cases)
    {
        Rect cell;
        const bool found = CTextRender::CalculateCharPos(&m_Font, row.Text, m_Box, 0, 0, row.Index, cell);
        EXPECT_EQ(found ? std::optional(cell) : std::nullopt, row.Cell) << WideToUtf8(row.Text) << ' ' << row.Index;
    }
}

TEST_F(TextLayoutTest, HitTests)
{
    // Points are relative to the box. `b` starts at 10 and is 9 wide, which puts its centre at 14:
    // 13 lies before it, 14 does not, and the gap at 19 still belongs to `b`. Without `ExactOnly`,
    // a point beside a line takes the nearest character, as (60, 5) takes the newline at 2, but a
    // point below the last line still misses.
    const struct
    {
        Point At;
        bool ExactOnly;
        std::tuple<int32_t, bool, bool> Hit; // Index, before the centre, upper half.
    } cases[] = {
        {{13, 9}, true, {1, true, true}},     {{14, 10}, true, {1, false, false}},  {{19, 19}, true, {1, false, false}},
        {{5, 25}, true, {3, false, true}},    {{5, -1}, true, {-1, false, false}},  {{60, 5}, true, {-1, false, false}},
        {{60, 5}, false, {2, false, true}},   {{60, 35}, false, {4, false, false}}, {{-30, 25}, false, {3, true, true}},
        {{5, 40}, false, {-1, false, false}},
    };
    for (const auto& row : cases)
    {
        std::tuple<int32_t, bool, bool> hit{99, false, false};
        auto& [index, beforeCenter, upperHalf] = hit;
        // The call returns true for a miss too; only an index of -1 tells. Starting from 99 shows
        // that the index really is written.
        EXPECT_TRUE(CTextRender::HitTest(&m_Font, u"ab\ncc", m_Box, 0, 0, row.At, row.ExactOnly, index, beforeCenter,
                                         upperHalf));
        EXPECT_EQ(hit, row.Hit) << row.At.X << ", " << row.At.Y;
    }
}

} // namespace
} // namespace nf::graphics
