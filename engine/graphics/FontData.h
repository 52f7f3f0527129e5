#pragma once

#include "engine/core/Bytes.h"

#include <optional>

namespace nf::graphics
{

/// The measures of a font, in pixels and in their stored order.
struct FontMetrics
{
    /// No measure may be larger than this, of either sign, so that sums of measures cannot overflow.
    static constexpr int32_t kLimit = INT16_MAX;

    int32_t PixHeight = 0; ///< The height of a line without the vertical padding.
    int32_t Space = 0;     ///< The advance of the space character.
    int32_t LineGap = 0;   ///< Added between lines.
    int32_t SymbolGap = 0; ///< Added after every glyph.
    int32_t Baseline = 0;  ///< Measured from the top of the line; places underline and strikethrough.
    int32_t PaddingLeft = 0;
    int32_t PaddingRight = 0;
    int32_t PaddingTop = 0;
    int32_t PaddingBottom = 0;

    bool operator==(const FontMetrics&) const = default;
};

/// The stored record of one glyph.
struct GlyphInfo
{
    char16_t Code = 0;
    uint8_t Advance = 0;
    uint8_t TopOffset = 0;
    int16_t X = 0, Y = 0, Width = 0, Height = 0; ///< In texels of the font's texture.
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;        ///< The same rectangle's left, top, right and bottom in 0..1.
    uint32_t KerningCount = 0;
    uint32_t KerningOffset = 0; ///< From the start of the block.

    bool operator==(const GlyphInfo&) const = default;
};

/// The stored record of what is added to the pen position when a glyph follows a certain character.
struct KerningEntry
{
    char16_t Previous = 0;
    int16_t Amount = 0;
};

/// A compiled font: one block that is also the format of the ".bindump" twin of a font properties file.
///
/// The block is a `Header`, the glyphs sorted by code, then each glyph's kerning entries sorted by previous character.
class FontData
{
public:
    static constexpr uint32_t kMagic = 0x02544E46; ///< "FNT" and the version 2.

    struct Header
    {
        uint32_t Magic = kMagic;
        uint32_t Size = 0; ///< Of the whole block.
        FontMetrics Metrics;
        uint32_t GlyphCount = 0;
    };

    /// Checks a block and copies it; nothing when it is damaged or of another version.
    static std::optional<FontData> FromBlock(ByteSpan block);

    ByteSpan GetBlock() const { return m_Block; }
    const FontMetrics& GetMetrics() const { return m_Metrics; }
    std::span<const GlyphInfo> GetGlyphs() const { return m_Glyphs; }

    /// Null when the font has no such glyph.
    const GlyphInfo* FindGlyph(char16_t code) const;
    /// The extra advance before a glyph of this font when it follows `previous`.
    int32_t GetKerning(const GlyphInfo& glyph, char16_t previous) const;

private:
    FontData() = default;

    std::vector<uint8_t> m_Block;
    FontMetrics m_Metrics;
    std::vector<GlyphInfo> m_Glyphs;
};

static_assert(sizeof(FontData::Header) == 48 && sizeof(GlyphInfo) == 36 && sizeof(KerningEntry) == 4);

} // namespace nf::graphics
