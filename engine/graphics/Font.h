#pragma once

#include "engine/core/Color.h"
#include "engine/core/FixedString.h"
#include "engine/graphics/FontData.h"

#include <string_view>

namespace nf::graphics
{

class CTextureHandle;

/// A bitmap font: glyph data, which several fonts may share, with a name, a colour and the image of the glyphs.
class CFont
{
public:
    /// A font without glyphs or texture.
    CFont() = default;
    /// The data and the texture must outlive the font. Without a texture, text is laid out but no glyph is drawn.
    CFont(const Name& name, const FontData& data, const CTextureHandle* texture, Color color = {});

    const Name& GetName() const { return m_Name; }
    const FontData* GetData() const { return m_Data; }
    const CTextureHandle* GetTexture() const { return m_Texture; }
    const Color& GetColor() const { return m_Color; }
    const FontMetrics& GetMetrics() const { return m_Metrics; }
    int32_t GetPixHeight() const { return m_Metrics.PixHeight; }
    /// From the top of one line to the top of the next.
    int32_t GetLineAdvance() const { return m_Metrics.PixHeight + m_Metrics.LineGap; }

    /// Null when the font has no such glyph.
    const GlyphInfo* FindGlyph(char16_t code) const;
    /// An all-zero glyph stands in for a missing one.
    const GlyphInfo& GetGlyphOrBlank(char16_t code) const;
    /// The extra advance before a glyph of this font when it follows `previous`.
    int32_t GetKerning(const GlyphInfo& glyph, char16_t previous) const;
    /// All that a glyph adds to the width of a text: its kerning, its advance and the gap after it.
    int32_t GetGlyphWidth(const GlyphInfo& glyph, char16_t previous) const;

    /// The width of the text set in one line; characters without a glyph add nothing.
    int32_t GetTextWidth(std::u16string_view text) const;

private:
    const FontData* m_Data = nullptr;
    Name m_Name;
    Color m_Color;
    const CTextureHandle* m_Texture = nullptr;
    FontMetrics m_Metrics;
};

} // namespace nf::graphics
