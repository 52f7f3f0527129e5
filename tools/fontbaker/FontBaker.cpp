#include "tools/fontbaker/FontBaker.h"

#include "engine/core/Geometry.h"
#include "engine/core/XmlWriter.h"
#include "engine/graphics/TextDrawModules.h"
#include "tools/fontbaker/Typeface.h"
#include "tools/png/PngWriter.h"

#include <algorithm>
#include <bit>
#include <set>

namespace nf::tools
{
namespace
{

constexpr int kPropertiesVersion = 2;
constexpr int kMinAtlasWidth = 64;
/// Transparent texels between cells, so that filtering never reaches a neighbour.
constexpr int kGutter = 2;
/// Transparent, yet white: filtering then leaves no dark fringe around the glyphs.
constexpr uint32_t kClearWhite = 0x00FFFFFF;
/// From the baseline down to the underline.
constexpr int kUnderlineDistance = 1;

/// A glyph and its rectangle in the atlas.
///
/// Engine glyphs have no offset to the side: every cell begins the font's left padding before the pen.
struct Cell
{
    RasterGlyph Glyph;
    Rect Texels;
};

/// The glyphs of a font and the measures that hold them all.
struct GlyphSet
{
    std::vector<Cell> Cells;
    int PaddingLeft = 0;
    int Ascent = 0;
    int Descent = 0;
    int Space = 0;
};

GlyphSet RasterizeGlyphs(const CTypeface& typeface, const std::u16string& characters)
{
    GlyphSet set;
    set.Ascent = typeface.GetAscent();
    set.Descent = typeface.GetDescent();
    set.Space = typeface.Rasterize(u' ').value_or(RasterGlyph()).Advance;
    for (const char16_t code : std::set(characters.begin(), characters.end()))
    {
        // The engine makes the glyphs of the space and of the line feed itself.
        std::optional<RasterGlyph> glyph = code > u' ' ? typeface.Rasterize(code) : std::nullopt;
        if (!glyph)
            continue;
        set.PaddingLeft = std::max(set.PaddingLeft, -glyph->Left);
        set.Ascent = std::max(set.Ascent, glyph->Top);
        set.Descent = std::max(set.Descent, glyph->Height - glyph->Top);
        set.Cells.push_back({std::move(*glyph), {}});
    }
    for (Cell& cell : set.Cells)
        cell.Texels.Set(0, 0, set.PaddingLeft + cell.Glyph.Left + cell.Glyph.Width, cell.Glyph.Height);
    return set;
}

/// Places the cells in rows no wider than `width` and returns the size that they take.
Point PackRows(std::vector<Cell>& cells, int width)
{
    Point next(kGutter, kGutter);
    Point size = next;
    for (Cell& cell : cells)
    {
        if (next.X + cell.Texels.Width + kGutter > width)
            next = {kGutter, size.Y};
        cell.Texels.X = next.X;
        cell.Texels.Y = next.Y;
        next.X += cell.Texels.Width + kGutter;
        size = {std::max(size.X, next.X), std::max(size.Y, next.Y + cell.Texels.Height + kGutter)};
    }
    return size;
}

/// Packs the cells, tallest first, into the narrowest atlas that is no higher than wide, and returns its size.
Point PackAtlas(std::vector<Cell>& cells)
{
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.Texels.Height > b.Texels.Height; });
    for (int width = kMinAtlasWidth;; width *= 2)
    {
        if (const Point used = PackRows(cells, width); used.X <= width && used.Y <= width)
            return {width, static_cast<int>(std::bit_ceil(static_cast<unsigned>(used.Y)))};
    }
}

std::vector<uint32_t> PaintAtlas(const GlyphSet& set, Point size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size.X) * size.Y, kClearWhite);
    for (const auto& [glyph, texels] : set.Cells)
    {
        const size_t left = texels.X + set.PaddingLeft + glyph.Left;
        for (int y = 0; y < glyph.Height; ++y)
        {
            const size_t row = static_cast<size_t>(texels.Y + y) * size.X;
            for (int x = 0; x < glyph.Width; ++x)
                pixels[row + left + x] |= uint32_t{glyph.Coverage[y * glyph.Width + x]} << 24;
        }
    }
    return pixels;
}

std::string FormatEdges(int left, int top, int right, int bottom)
{
    using std::to_string;
    return to_string(left) + ' ' + to_string(top) + ' ' + to_string(right) + ' ' + to_string(bottom);
}

// The order matters: the engine derives each measure from those before it.
void WriteMetrics(core::CXmlElement& font, const GlyphSet& set)
{
    // The engine's baseline serves only to place lines, and is written as its distance from the bottom.
    const int height = set.Ascent + set.Descent;
    const int baseline = set.Ascent + kUnderlineDistance - graphics::WalkModuleUnderlineRender::kDrop;

    font.WriteInt("Version", kPropertiesVersion);
    font.WriteAttribute("Padding", FormatEdges(set.PaddingLeft, 0, 0, 0));
    font.WriteInt("PixHeight", height);
    font.WriteInt("Baseline", height - baseline);
    font.WriteInt("Space", set.Space);
    font.WriteInt("SymbolGap", 0);
    font.WriteInt("LineGap", 0);
}

void WriteGlyphs(core::CXmlElement& font, const GlyphSet& set)
{
    for (const auto& [glyph, texels] : set.Cells)
    {
        core::CXmlElement element(font, "Char");
        element.WriteEscapedAttribute("Code", std::u16string{glyph.Code});
        element.WriteAttribute("Rect",
                               FormatEdges(texels.X, texels.Y, texels.X + texels.Width, texels.Y + texels.Height));
        element.WriteInt("Width", glyph.Advance);
        element.WriteInt("TopOffset", set.Ascent - glyph.Top);
    }
}

void WriteKerning(core::CXmlElement& font, const GlyphSet& set, const CTypeface& typeface)
{
    for (const Cell& first : set.Cells)
    {
        for (const Cell& second : set.Cells)
        {
            const int amount = typeface.GetKerning(first.Glyph.Code, second.Glyph.Code);
            if (amount == 0)
                continue;
            core::CXmlElement element(font, "Pair");
            element.WriteEscapedAttribute("Chars", std::u16string{first.Glyph.Code, second.Glyph.Code});
            element.WriteInt("Value", amount);
        }
    }
}

std::string WriteProperties(const GlyphSet& set, const CTypeface& typeface)
{
    core::CXmlWriter writer(true);
    core::CXmlElement font(writer, "Font");
    WriteMetrics(font, set);
    WriteGlyphs(font, set);
    WriteKerning(font, set, typeface);
    font.Close();
    return writer.GetBuffer();
}

} // namespace

std::u16string GetDefaultFontCharacters()
{
    constexpr std::pair<char16_t, char16_t> kRanges[] = {{u' ', u'~'}, {u'\u00A0', u'ÿ'}, {u'А', u'я'}};
    std::u16string characters = u"ЁёŒœ–—‘’“”„•…€";
    for (const auto& [first, last] : kRanges)
    {
        for (char16_t code = first; code <= last; ++code)
            characters += code;
    }
    return characters;
}

std::string GetDejaVuFontFile(std::string_view face)
{
    return "/usr/share/fonts/truetype/dejavu/" + std::string(face) + ".ttf";
}

std::vector<uint8_t> BakedFont::EncodeAtlas() const
{
    return EncodePng(Width, Height, Pixels);
}

std::optional<BakedFont> BakeFont(const FontRecipe& recipe, std::string& error)
{
    if (recipe.PixelSize < 1 || recipe.PixelSize > FontRecipe::kMaxPixelSize)
    {
        error = "the size must be from 1 to " + std::to_string(FontRecipe::kMaxPixelSize) + " pixels";
        return std::nullopt;
    }
    const std::optional<CTypeface> typeface = CTypeface::Open(recipe.FontFile, recipe.PixelSize);
    if (!typeface)
    {
        error = "cannot open '" + recipe.FontFile + "' as a scalable font";
        return std::nullopt;
    }

    GlyphSet set = RasterizeGlyphs(*typeface, recipe.Characters);
    const Point size = PackAtlas(set.Cells);
    return BakedFont{.Width = static_cast<uint32_t>(size.X),
                     .Height = static_cast<uint32_t>(size.Y),
                     .Pixels = PaintAtlas(set, size),
                     .PropertiesXml = WriteProperties(set, *typeface)};
}

} // namespace nf::tools
