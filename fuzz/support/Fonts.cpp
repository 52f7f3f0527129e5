/*
 * Bakes a small font for its properties file and runs fonts through measuring, hit-testing and
 * drawing. The text mixes fixed words with a few of the font's own characters, so that glyphs it
 * really holds are reached. Only the success of measuring and the range of the hit index are
 * checked; the other results are dropped, and the recording is cleared after each use.
 */
#include "fuzz/support/Fonts.h"

#include "engine/graphics/TextRender.h"
#include "tools/fontbaker/FontBaker.h"

#include <gtest/gtest.h>

namespace nf::fuzz
{

using namespace graphics;

namespace
{

constexpr size_t kMaxOwnCharacters = 8;
constexpr Rect kBox(-5, 10, 60, 40);
constexpr uint32_t kLayouts[] = {
    TextAlignLeft | TextAlignTop | TextUnderline,
    TextAlignCenter | TextAlignVCenter | TextWordWrap | TextStrikethrough,
    TextAlignRight | TextAlignBottom,
    TextJustify | TextWordWrap,
};

/// Words, kerned pairs, an empty line and a character that few fonts have, then the font's first glyphs.
std::u16string MakeText(const CFont& font)
{
    // These are 13 characters and the loop adds at most eight, so the text never has more than 21.
    std::u16string text = u"AV To A V\n\n\u4E00 ";
    const std::span<const GlyphInfo> glyphs = font.GetData()->GetGlyphs();
    for (const GlyphInfo& glyph : glyphs.first(std::min(glyphs.size(), kMaxOwnCharacters)))
        text += glyph.Code;
    return text;
}

} // namespace

std::string BakeFontProperties()
{
    std::string error;
    const auto font = tools::BakeFont({.PixelSize = 16, .Characters = u" ATVo&я"}, error);
    EXPECT_TRUE(font) << error;
    return font->PropertiesXml;
}

void CFontUser::Use(const FontData& data)
{
    // The temporary font lives until the inner call returns, so this call asks nothing of the data
    // after that.
    Use(CFont("fuzzed", data, &m_Glyphs));
}

void CFontUser::Use(const CFont& font)
{
    const std::u16string text = MakeText(font);
    font.GetTextWidth(text);
    Point size;
    EXPECT_TRUE(CTextRender::CalculateTextSize(&font, text.c_str(), kBox, 0, 0, size));

    for (const uint32_t flags : kLayouts)
    {
        Rect cell;
        CTextRender::CalculateCharPos(&font, text.c_str(), kBox, flags, 0, static_cast<int32_t>(text.size()) - 1, cell);

        int32_t index = 0;
        bool beforeCenter = false;
        bool upperHalf = false;
        CTextRender::HitTest(&font, text.c_str(), kBox, flags, 0, {20, 8}, false, index, beforeCenter, upperHalf);
        // Minus one is an allowed result. The signed size matters, as an unsigned comparison would
        // turn it into a huge number.
        EXPECT_TRUE(index >= -1 && index < std::ssize(text)) << index;

        const Color color = font.GetColor();
        m_Renderer->DrawTextStr(&font, text, kBox, flags, 0, color, color, color, color, 1, 4);
    }
    m_Renderer.NextFrame();
    m_Renderer.GetRecording().Clear();
}

} // namespace nf::fuzz
