/*
 * Answers glyph, kerning and width queries for a font by combining shared glyph data with the
 * font's own copy of the metrics; without data, lookups find nothing and kerning is 0.
 */
#include "engine/graphics/Font.h"

#include "engine/core/Geometry.h"

namespace nf::graphics
{

CFont::CFont(const Name& name, const FontData& data, const CTextureHandle* texture, Color color)
    : m_Data(&data), m_Name(name), m_Color(color), m_Texture(texture), m_Metrics(data.GetMetrics())
{
}

const GlyphInfo* CFont::FindGlyph(char16_t code) const
{
    return m_Data ? m_Data->FindGlyph(code) : nullptr;
}

const GlyphInfo& CFont::GetGlyphOrBlank(char16_t code) const
{
    static constexpr GlyphInfo kBlank;
    const GlyphInfo* glyph = FindGlyph(code);
    return glyph ? *glyph : kBlank;
}

int32_t CFont::GetKerning(const GlyphInfo& glyph, char16_t previous) const
{
    return m_Data ? m_Data->GetKerning(glyph, previous) : 0;
}

int32_t CFont::GetGlyphWidth(const GlyphInfo& glyph, char16_t previous) const
{
    return GetKerning(glyph, previous) + glyph.Advance + m_Metrics.SymbolGap;
}

int32_t CFont::GetTextWidth(std::u16string_view text) const
{
    double width = 0;
    char16_t previous = 0;
    for (const char16_t code : text)
    {
        // GetGlyphOrBlank would not do here, because a blank glyph would still add SymbolGap.
        if (const GlyphInfo* glyph = FindGlyph(code))
            width += GetGlyphWidth(*glyph, previous);
        // Updated for characters without a glyph too, so kerning is never applied across one.
        previous = code;
    }
    return Truncate(width);
}

} // namespace nf::graphics
