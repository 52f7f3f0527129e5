#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/Font.h"

#include <string>
#include <string_view>

// Fonts that load by name through the real font manager:
//
//     DeclareFixedFont();      // any number of Declare calls, mixed with those of TestImages.h
//     BuildTextures();
//     BuildFonts();
//     CFont& font = GetFont(); // or font="fixed" in a template
namespace nf::test
{

inline constexpr char kFixedFont[] = "fixed";
inline constexpr int kFixedCharWidth = 10;
inline constexpr int kFixedLineHeight = 20;
/// The block that is drawn of each character, within its cell.
inline constexpr Rect kFixedGlyph(0, 2, 8, 16);

inline constexpr char kReadableFont[] = "readable";

/// For arithmetic: each character of printable ASCII and basic Cyrillic is a block in a cell of `kFixedCharWidth` by
/// `kFixedLineHeight`, with no gaps, padding or kerning. Other characters have no glyph.
void DeclareFixedFont(const std::string& name = kFixedFont);

/// For pictures: DejaVu Sans with the printable ASCII characters.
void DeclareReadableFont(const std::string& name = kReadableFont, int pixelSize = 16, Color color = {});

/// Writes a font's properties to "fonts/<name>.xml" and adds it to "properties/fonts.xml". Declares no image.
void DeclareFont(const std::string& name, const std::string& imageName, std::string_view propertiesXml,
                 Color color = {});

/// Has the font manager load the declared fonts; their images must have been built.
void BuildFonts();

/// A font that was built; ends the test program when there is none of that name.
graphics::CFont& GetFont(std::string_view name = kFixedFont);

} // namespace nf::test
