/*
 * Follows a font from its XML description through FontBuilder into the binary block of FontData,
 * and on to the widths that CFont measures. Compile covers the first part for a texture of 64 by
 * 128, so texture coordinates are fractions of those sides. The tests of the layout, of damaged
 * blocks and of text widths share CompileKernedFont; a change to its characters or pairs shifts
 * the offsets and sums they expect.
 */
#include "engine/graphics/Font.h"
#include "engine/graphics/FontBuilder.h"

#include <gtest/gtest.h>

namespace nf::graphics
{
namespace
{

FontData Compile(const std::string& body)
{
    FontBuilder builder;
    EXPECT_TRUE(builder.ParseXml("<?xml version='1.0' encoding='utf-8'?>" + body));
    return builder.Finish({64, 128}).value();
}

FontData CompileKernedFont()
{
    // A pair is stored with its second character: V gets entries for Ж, A and V, and A gets one
    // for '?', which has no glyph itself. The later AV value, -2, replaces -9. The three pairs
    // worth 50 affect no width, as they end in a space, in a missing glyph or after one character.
    return Compile(R"(<Font Version="2" Space="4" SymbolGap="1">
        <Char Code="V" Width="20"/> <Char Code="A" Width="10"/> <Char Code="Ж" Width="30"/>
        <Char Code=" " Width="99" Rect="1 1 9 9"/>
        <Pair Chars="ЖV" Value="7"/> <Pair Chars="AV" Value="-9"/> <Pair Chars="VV" Value="3"/>
        <Pair Chars="AV" Value="-2"/> <Pair Chars="?A" Value="5"/> <Pair Chars="A " Value="50"/>
        <Pair Chars="A?" Value="50"/> <Pair Chars="A" Value="50"/>
    </Font>)");
}

TEST(FontBuilder, DerivesMetricsFromThePaddingBeforeThem)
{
    const FontData data = Compile(
        R"(<FONT padding="1 2 3 4" Pix="30" Baseline="20" Space="5" SymbolGap="-1" LineGap="6" KernPairs="9"/>)");

    // Padding is given as left, top, right, bottom. PixHeight becomes 30 - 2 - 4 = 24 and Baseline
    // 24 - 20 = 4, so the padding has to be known before both.
    EXPECT_EQ(data.GetMetrics(), (FontMetrics{.PixHeight = 24,
                                              .Space = 5,
                                              .LineGap = 6,
                                              .SymbolGap = -1,
                                              .Baseline = 4,
                                              .PaddingLeft = 1,
                                              .PaddingRight = 3,
                                              .PaddingTop = 2,
                                              .PaddingBottom = 4}));
}

TEST(FontBuilder, ReadsGlyphRectanglesByVersion)
{
    const std::string glyph = R"(<Char Code="A" Rect="10 20 18 32" Width="7.9" TopOffset="3"/></Font>)";

    // The pointer comes from a temporary FontData, so the glyph is copied within the same
    // expression.
    const GlyphInfo current = *Compile("<Font Version='2'>" + glyph).FindGlyph(u'A');
    // In version 2 the right and bottom edges are exclusive: 18 - 10 = 8 wide and 32 - 20 = 12
    // high. The width 7.9 is cut to 7. KerningOffset is compared with itself, since its place is
    // not the point here.
    EXPECT_EQ(current, (GlyphInfo{u'A', 7, 3, 10, 20, 8, 12, 10 / 64.f, 20 / 128.f, 18 / 64.f, 32 / 128.f, 0,
                                  current.KerningOffset}));
    // Without a version the bottom edge counts as part of the glyph: 32 - 20 + 1 = 13.
    EXPECT_EQ(Compile("<Font>" + glyph).FindGlyph(u'A')->Height, 13);
}

TEST(FontBuilder, AGlyphInheritsWhatItLeavesOut)
{
    // The third Char gives no code and so keeps that of the second, the quote, whose width it
    // changes from 8 to 9. The quote in turn takes TopOffset 3 from A.
    const FontData data = Compile(R"(<Font><Char Code="A" Width="7" TopOffset="3"/><Char Code="&quot;" Width="8"/>
                                     <Char Width="9"/></Font>)");

    EXPECT_EQ(data.FindGlyph(u'A')->Advance, 7);
    EXPECT_EQ(data.FindGlyph(u'"')->Advance, 9);
    EXPECT_EQ(data.FindGlyph(u'"')->TopOffset, 3);
    EXPECT_EQ(data.FindGlyph(u'B'), nullptr);
}

TEST(FontBuilder, LimitsAbsurdMeasures)
{
    // Subtracting these paddings from the smallest int would overflow, so the values must be
    // limited before they are combined and the results again afterwards. The glyph's extreme edges
    // and width only have to get through the build.
    const FontData data = Compile(R"(<Font Padding="0 99999999999 0 2147483647" PixHeight="-2147483648"
        Baseline="2147483647"><Char Code="A" Rect="-2147483648 0 2147483647 0" Width="1e30"/></Font>)");

    EXPECT_EQ(data.GetMetrics().PixHeight, -FontMetrics::kLimit);
    EXPECT_EQ(data.GetMetrics().Baseline, -FontMetrics::kLimit);
}

TEST(FontBuilder, WritesTheStoredLayout)
{
    const FontData data = CompileKernedFont();
    const uint8_t* block = data.GetBlock().data();
    constexpr size_t kGlyphs = 5; // The three letters, the space and the line feed.
    constexpr size_t kPairs = 7;  // Those that were dropped or repeated leave unused room.
    // Records follow a header of 48 bytes in ascending order of character code: line feed, space,
    // A, V, Ж. V is therefore the fourth.
    constexpr size_t kRecordOfV = 48 + 3 * 36;

    EXPECT_EQ(AsText(data.GetBlock().first(4)), "FNT\x02");
    // The stored size covers the whole block, unused pair room included: 48 + 180 + 28 = 256.
    EXPECT_EQ(LoadLE<uint32_t>(block + 4), 48 + kGlyphs * 36 + kPairs * 4);
    EXPECT_EQ(LoadLE<int32_t>(block + 12), 4);
    EXPECT_EQ(LoadLE<int32_t>(block + 20), 1);
    EXPECT_EQ(LoadLE<uint32_t>(block + 44), kGlyphs);
    EXPECT_EQ(LoadLE<uint16_t>(block + kRecordOfV), 'V');
    EXPECT_EQ(block[kRecordOfV + 2], 20);
    EXPECT_EQ(LoadLE<uint32_t>(block + kRecordOfV + 28), 3u);

    // Kerning entries lie behind the glyph records. The single entry of A takes the first 4 bytes,
    // so those of V start 4 further on. They are sorted by the preceding character, which puts A
    // first.
    const uint32_t kerning = LoadLE<uint32_t>(block + kRecordOfV + 32);
    ASSERT_EQ(kerning, 48 + kGlyphs * 36 + 4);
    EXPECT_EQ(LoadLE<uint16_t>(block + kerning), 'A');
    EXPECT_EQ(LoadLE<int16_t>(block + kerning + 2), -2);
}

TEST(FontData, RefusesDamagedBlocks)
{
    const FontData data = CompileKernedFont();
    constexpr size_t kRecordOfV = 48 + 3 * 36;
    // Each row overwrites four bytes of a sound block. Some values aim at 32-bit arithmetic:
    // 0x80000000 glyphs of 36 bytes and 0x40000000 entries of 4 bytes both wrap to a size of 0.
    // The last row leaves room for one kerning entry where V has three.
    const struct
    {
        const char* Fault;
        size_t Offset;
        uint32_t Value;
    } cases[] = {
        {"older version", 0, 0x01544E46},
        {"wrong size", 4, static_cast<uint32_t>(data.GetBlock().size() - 1)},
        {"absurd metric", 8, INT32_MAX},
        {"too many glyphs", 44, 0x80000000},
        {"glyphs out of order", kRecordOfV, '!'},
        {"texture coordinate not a number", kRecordOfV + 12, 0x7FC00000},
        {"kerning count that wraps", kRecordOfV + 28, 0x40000000},
        {"kerning past the end", kRecordOfV + 32, static_cast<uint32_t>(data.GetBlock().size() - 4)},
    };
    for (const auto& row : cases)
    {
        std::vector<uint8_t> block(data.GetBlock().begin(), data.GetBlock().end());
        StoreLE(&block[row.Offset], row.Value);
        EXPECT_FALSE(FontData::FromBlock(block)) << row.Fault;
    }
    for (size_t size = 0; size < data.GetBlock().size(); ++size)
        EXPECT_FALSE(FontData::FromBlock(data.GetBlock().first(size))) << "cut to " << size;
}

TEST(Font, MeasuresTextWithGapsAndKerning)
{
    const FontData data = CompileKernedFont();
    const CFont font("font", data, nullptr);
    // Each glyph adds its advance plus the SymbolGap of 1, so A counts 11, V 21 and Ж 31. A space
    // adds 4 + 1 and a line feed only the gap. Kerning depends on the character directly before,
    // so "ЖVV" gives 31 + 21 + 7 + 21 + 3 = 83.
    const struct
    {
        std::u16string_view Text;
        int Width;
        const char* Why;
    } cases[] = {
        {u"", 0, "empty"},
        {u"AV", 11 + 21 - 2, "the later of two equal pairs"},
        {u"VA", 21 + 11, "pairs have a direction"},
        {u"ЖVV", 31 + 21 + 7 + 21 + 3, "each entry of a glyph's kerning is found"},
        {u"A ", 11 + 5, "the space ignores its declared glyph and kerning"},
        {u"A?V", 11 + 21, "a missing glyph adds nothing but parts the pair"},
        {u"?A", 11 + 5, "a missing glyph still kerns the next"},
        {u"A\nA", 11 + 1 + 11, "a line feed is a glyph without advance"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(font.GetTextWidth(row.Text), row.Width) << row.Why;
    EXPECT_EQ(CFont().GetTextWidth(u"AV"), 0);
}

} // namespace
} // namespace nf::graphics
