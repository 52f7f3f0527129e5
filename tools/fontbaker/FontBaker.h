#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns an outline font into the two files of an engine font: an atlas image and a properties file.
namespace nf::tools
{

/// The printable characters of ASCII and Latin-1, basic Cyrillic and the common typographic marks.
std::u16string GetDefaultFontCharacters();

/// The path of a face of the installed DejaVu family, such as "DejaVuSans" or "DejaVuSerif-Bold".
std::string GetDejaVuFontFile(std::string_view face = "DejaVuSans");

/// What to bake.
struct FontRecipe
{
    /// Larger glyphs would not fit the eight bits that a compiled font has for advances and offsets.
    static constexpr int kMaxPixelSize = 128;

    std::string FontFile = GetDejaVuFontFile();
    int PixelSize = 16; ///< The size of the em square.
    /// Those that the font lacks are left out.
    std::u16string Characters = GetDefaultFontCharacters();
};

/// White glyphs on a transparent atlas, whose sides are powers of two, and the properties that describe them.
struct BakedFont
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint32_t> Pixels; ///< 0xAARRGGBB, row by row from the top.
    std::string PropertiesXml;

    /// The atlas as a PNG file.
    std::vector<uint8_t> EncodeAtlas() const;
};

/// Nothing, with the reason in `error`, when the font file cannot be used at that size.
std::optional<BakedFont> BakeFont(const FontRecipe& recipe, std::string& error);

} // namespace nf::tools
