#pragma once

#include "engine/core/Geometry.h"
#include "engine/graphics/FontData.h"

#include <map>
#include <string>
#include <string_view>

namespace nf::graphics
{

/// A glyph as its properties file gives it.
struct FontBuilderGlyph
{
    int32_t Advance = 0;
    int32_t TopOffset = 0;
    Rect Texels;
};

/// Reads a font properties file and compiles it into `FontData`.
///
///     <Font Version="2" Padding="l t r b" PixHeight Baseline Space SymbolGap LineGap>
///         <Char Code="A" Rect="l t r b" Width TopOffset/>
///         <Pair Chars="AV" Value="-2"/>
///     </Font>
///
/// Attributes act in the order written, and one that a <Char> leaves out keeps the value of the <Char> before it.
class FontBuilder
{
public:
    /// False when the document is not XML or is cut off.
    bool ParseXml(std::string_view document);

    /// Compiles the font for a texture of that many texels; nothing when the size is not positive. The space and the
    /// line feed always get blank glyphs.
    std::optional<FontData> Finish(Point textureSize);

private:
    /// Amounts by previous character.
    using Kerning = std::map<char16_t, int16_t>;

    void ReadAttribute(std::string_view element, std::string_view name, std::string_view value);
    void ReadFontAttribute(std::string_view name, std::string_view value);
    void ReadCharAttribute(std::string_view name, std::string_view value);
    void ReadPairAttribute(std::string_view name, std::string_view value);
    void EndAttributes(std::string_view element);
    void SetBlankGlyph(char16_t code, int32_t advance);

    FontMetrics m_Metrics;
    std::map<char16_t, FontBuilderGlyph> m_Glyphs;
    std::map<char16_t, Kerning> m_Kerning; ///< By the second character of the pair.
    size_t m_PairCount = 0;                ///< Repeats included; the block has room for this many entries.

    // The state of reading.
    int32_t m_Version = 0;
    char16_t m_Code = 0;
    FontBuilderGlyph m_Glyph;
    std::u16string m_PairChars;
};

} // namespace nf::graphics
