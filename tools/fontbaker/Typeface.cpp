/*
 * Opens an outline font through FreeType at one pixel size and reads its line metrics, kerning and
 * rendered glyphs as whole pixels. Open returns either a typeface with both handles set and the
 * size chosen, or nothing. The other methods use the face unchecked and rely on that.
 */
#include "tools/fontbaker/Typeface.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace nf::tools
{
namespace
{

/// FreeType measures in 64ths of a pixel.
int ToPixels(FT_Pos value)
{
    // Halves round away from zero: 96 / 64.0 = 1.5 gives 2, and -96 gives -2.
    return static_cast<int>(std::lround(value / 64.0));
}

} // namespace

void CTypeface::Closer::operator()(FT_Library library) const
{
    FT_Done_FreeType(library);
}

void CTypeface::Closer::operator()(FT_Face face) const
{
    FT_Done_Face(face);
}

std::optional<CTypeface> CTypeface::Open(const std::string& path, int pixelSize)
{
    CTypeface typeface;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != FT_Err_Ok)
        return std::nullopt;
    // Owned from here on, so the early returns below release it.
    typeface.m_Library.reset(library);

    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != FT_Err_Ok)
        return std::nullopt;
    typeface.m_Face.reset(face);

    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, pixelSize) != FT_Err_Ok)
        return std::nullopt;
    return typeface;
}

int CTypeface::GetAscent() const
{
    return ToPixels(m_Face->size->metrics.ascender);
}

int CTypeface::GetDescent() const
{
    // FreeType counts downwards as negative: -320 is -5 pixels and is returned as 5.
    return -ToPixels(m_Face->size->metrics.descender);
}

std::optional<RasterGlyph> CTypeface::Rasterize(char16_t code) const
{
    // The automatic hinter fits widths as well as heights to the grid, which suits whole-pixel advances.
    constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT;
    const FT_UInt index = FT_Get_Char_Index(m_Face.get(), code);
    // Index 0 means that the font has no glyph for the character.
    if (index == 0 || FT_Load_Glyph(m_Face.get(), index, kLoadFlags) != FT_Err_Ok)
        return std::nullopt;

    const FT_GlyphSlotRec& slot = *m_Face->glyph;
    RasterGlyph glyph{.Code = code,
                      .Advance = ToPixels(slot.advance.x),
                      .Left = slot.bitmap_left,
                      .Top = slot.bitmap_top,
                      .Width = static_cast<int>(slot.bitmap.width),
                      .Height = static_cast<int>(slot.bitmap.rows),
                      .Coverage = {}};
    for (int y = 0; y < glyph.Height; ++y)
    {
        // Rows lie `pitch` bytes apart, which may be more than the width, so the padding is
        // stepped over and not copied.
        const uint8_t* row = slot.bitmap.buffer + y * slot.bitmap.pitch;
        glyph.Coverage.insert(glyph.Coverage.end(), row, row + glyph.Width);
    }
    return glyph;
}

int CTypeface::GetKerning(char16_t first, char16_t second) const
{
    FT_Face face = m_Face.get();
    FT_Vector kerning{};
    // The result is not checked: a failed call leaves the zero vector, and the pair counts as
    // unkerned.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second), FT_KERNING_DEFAULT, &kerning);
    return ToPixels(kerning.x);
}

} // namespace nf::tools
