/*
 * Collects a font description from XML and packs it into the single memory block that FontData is
 * made from. ParseXml feeds attributes one at a time to the reader for their element, and
 * EndAttributes files a finished glyph under its code. Finish comes last, as it needs the complete
 * glyphs and kerning pairs. Several attributes depend on earlier ones, so their order in the
 * document matters.
 */
#include "engine/graphics/FontBuilder.h"

#include "engine/core/AsciiText.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"

#include <array>

namespace nf::graphics
{
namespace
{

/// Before this version the bottom edge of a glyph's rectangle lay inside it.
constexpr int32_t kExclusiveBottomVersion = 2;

int16_t LimitMeasure(int32_t value)
{
    // Limits before narrowing, so that a large value ends at the limit instead of wrapping around
    // in 16 bits.
    return static_cast<int16_t>(Clamp(value, -FontMetrics::kLimit, FontMetrics::kLimit));
}

int16_t ReadMeasure(std::string_view text)
{
    return LimitMeasure(TextToInt(text));
}

/// "left top right bottom"; 0 for what is missing.
Margins ReadEdges(std::string_view text)
{
    std::array<int32_t, 4> edges{};
    for (int32_t& edge : edges)
        edge = LimitMeasure(ScanInt(text).value_or(0));
    return {edges[0], edges[1], edges[2], edges[3]};
}

// Texture coordinates are fractions of the texture size, which must not be zero: X = 32 and Width
// = 16 on a texture 256 wide give U0 = 0.125 and U1 = 0.1875.
GlyphInfo CompileGlyph(char16_t code, const FontBuilderGlyph& glyph, Vector2 textureSize)
{
    const Rect& texels = glyph.Texels;
    return {.Code = code,
            .Advance = static_cast<uint8_t>(glyph.Advance),
            .TopOffset = static_cast<uint8_t>(glyph.TopOffset),
            .X = LimitMeasure(texels.X),
            .Y = LimitMeasure(texels.Y),
            .Width = LimitMeasure(texels.Width),
            .Height = LimitMeasure(texels.Height),
            .U0 = texels.X / textureSize.X,
            .V0 = texels.Y / textureSize.Y,
            .U1 = (texels.X + texels.Width) / textureSize.X,
            .V1 = (texels.Y + texels.Height) / textureSize.Y};
}

} // namespace

bool FontBuilder::ParseXml(std::string_view document)
{
    // The callbacks capture nothing and get the builder back through the `self` pointer that is
    // handed to the parser.
    const auto onAttribute = [](void* self, core::XmlElementFrame* frames, int index, core::XmlSpan name,
                                core::XmlSpan value, bool) {
        static_cast<FontBuilder*>(self)->ReadAttribute(frames[index].GetName(), name.GetView(), value.GetView());
    };
    const auto onAttributesDone = [](void* self, core::XmlElementFrame* frames, int index) {
        static_cast<FontBuilder*>(self)->EndAttributes(frames[index].GetName());
    };
    return core::ParseXml(document.data(), document.size(), this, nullptr, onAttribute, onAttributesDone, nullptr,
                          nullptr);
}

void FontBuilder::ReadAttribute(std::string_view element, std::string_view name, std::string_view value)
{
    if (MatchesKeyword(element, "Font"))
        ReadFontAttribute(name, value);
    else if (MatchesKeyword(element, "Char"))
        ReadCharAttribute(name, value);
    else if (MatchesKeyword(element, "Pair"))
        ReadPairAttribute(name, value);
}

// Padding has to be read before PixHeight, and PixHeight before Baseline. With 2 above and 3
// below, a PixHeight of 40 is stored as 35, and a Baseline of 8 then becomes 35 - 8 = 27.
void FontBuilder::ReadFontAttribute(std::string_view name, std::string_view value)
{
    if (MatchesKeyword(name, "Padding"))
    {
        const Margins padding = ReadEdges(value);
        m_Metrics.PaddingLeft = padding.Left;
        m_Metrics.PaddingTop = padding.Top;
        m_Metrics.PaddingRight = padding.Right;
        m_Metrics.PaddingBottom = padding.Bottom;
    }
    else if (MatchesKeyword(name, "Space"))
        m_Metrics.Space = ReadMeasure(value);
    else if (MatchesKeyword(name, "PixHeight"))
        m_Metrics.PixHeight = LimitMeasure(ReadMeasure(value) - m_Metrics.PaddingTop - m_Metrics.PaddingBottom);
    else if (MatchesKeyword(name, "Baseline"))
        m_Metrics.Baseline = LimitMeasure(m_Metrics.PixHeight - ReadMeasure(value));
    else if (MatchesKeyword(name, "SymbolGap"))
        m_Metrics.SymbolGap = ReadMeasure(value);
    else if (MatchesKeyword(name, "LineGap"))
        m_Metrics.LineGap = ReadMeasure(value);
    else if (MatchesKeyword(name, "Version"))
        m_Version = TextToInt(value);
}

void FontBuilder::ReadCharAttribute(std::string_view name, std::string_view value)
{
    if (MatchesKeyword(name, "Rect"))
    {
        const Margins edges = ReadEdges(value);
        // Version must have been read by now. For "10 20 26 40", version 1 gives a height of 41 -
        // 20 = 21 and version 2 a height of 20; the width is 16 in both.
        const int32_t bottom = edges.Bottom + (m_Version < kExclusiveBottomVersion ? 1 : 0);
        m_Glyph.Texels.Set(edges.Left, edges.Top, edges.Right - edges.Left, bottom - edges.Top);
    }
    else if (MatchesKeyword(name, "Width"))
        m_Glyph.Advance = Truncate(TextToFloat(value));
    else if (MatchesKeyword(name, "Code"))
        m_Code = *core::Utf8ToWide(value).c_str();
    else if (MatchesKeyword(name, "TopOffset"))
        m_Glyph.TopOffset = TextToInt(value);
}

// Chars must precede Value, which is ignored until two characters are known. For "AV" the amount
// is stored under V first and A second, because the lookup starts from the current glyph and asks
// for the one before it.
void FontBuilder::ReadPairAttribute(std::string_view name, std::string_view value)
{
    if (MatchesKeyword(name, "Chars"))
        m_PairChars = core::Utf8ToWide(value);
    else if (MatchesKeyword(name, "Value") && m_PairChars.size() >= 2)
    {
        m_Kerning[m_PairChars[1]][m_PairChars[0]] = ReadMeasure(value);
        ++m_PairCount;
    }
}

// The glyph is stored once its attributes are complete, because Code may come after the others. A
// repeated code replaces the earlier glyph.
void FontBuilder::EndAttributes(std::string_view element)
{
    if (MatchesKeyword(element, "Char"))
        m_Glyphs[m_Code] = m_Glyph;
}

std::optional<FontData> FontBuilder::Finish(Point textureSize)
{
    if (textureSize.X <= 0 || textureSize.Y <= 0)
        return std::nullopt;

    // Both blanks must be in place before the sizes are computed, as they may add to the glyph
    // count. They replace glyphs the document gave for these codes.
    SetBlankGlyph(u' ', m_Metrics.Space);
    SetBlankGlyph(u'\n', 0);

    const size_t kerningStart = sizeof(FontData::Header) + m_Glyphs.size() * sizeof(GlyphInfo);
    // This is an upper limit: m_PairCount also counts repeated pairs and those whose second
    // character has no glyph or is a blank.
    const size_t size = kerningStart + m_PairCount * sizeof(KerningEntry);
    CByteWriter block;
    // Kerning is gathered separately because the glyph records must follow one another without
    // gaps.
    CByteWriter kerning;
    block.Write(FontData::Header{.Size = static_cast<uint32_t>(size),
                                 .Metrics = m_Metrics,
                                 .GlyphCount = static_cast<uint32_t>(m_Glyphs.size())});
    for (const auto& [code, source] : m_Glyphs)
    {
        GlyphInfo glyph = CompileGlyph(code, source, Vector2(textureSize));
        glyph.KerningCount = static_cast<uint32_t>(m_Kerning[code].size());
        // Offsets count from the start of the block and must be taken before this glyph's entries
        // are written. If the first glyph has two entries, the second one's offset is kerningStart
        // plus two entry sizes.
        glyph.KerningOffset = static_cast<uint32_t>(kerningStart + kerning.GetSize());
        block.Write(glyph);
        for (const auto& [previous, amount] : m_Kerning[code])
            kerning.Write(KerningEntry{previous, amount});
    }
    block.WriteBytes(kerning.GetBytes());
    // Fills the space of pairs that were counted but not written, so that the block has the size
    // its header states.
    block.WriteZeros(size - block.GetSize());
    return FontData::FromBlock(block.GetBytes());
}

void FontBuilder::SetBlankGlyph(char16_t code, int32_t advance)
{
    m_Glyphs[code] = {.Advance = advance, .TopOffset = 0, .Texels = {}};
    // Removes kerning before the blank itself; pairs in which it is the previous character remain.
    m_Kerning.erase(code);
}

} // namespace nf::graphics
