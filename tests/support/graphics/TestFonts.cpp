/*
 * Writes font property files and a list of font declarations to disk, then has the real font
 * manager load that list. Each font's glyph image is declared through the image helpers, so
 * textures have to be built between declaring fonts and building them. The declaration file itself
 * is the only state kept between calls: each new font is spliced in before its closing tag.
 */
#include "tests/support/graphics/TestFonts.h"

#include "engine/core/XmlWriter.h"
#include "engine/graphics/FontManager.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"
#include "tools/fontbaker/FontBaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace nf::test
{
namespace
{

constexpr char kDeclarationsPath[] = "properties/fonts.xml";
constexpr std::string_view kDeclarationsStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fonts>\n";
constexpr std::string_view kDeclarationsEnd = "</fonts>\n";

// Includes `last`, which must lie below 0xFFFF, or the counter would wrap and the loop would not
// end.
std::u16string GetCharacterRange(char16_t first, char16_t last)
{
    std::u16string characters;
    for (char16_t code = first; code <= last; ++code)
        characters += code;
    return characters;
}

void AppendDeclaration(const std::string& element)
{
    std::string document(kDeclarationsStart);
    if (std::filesystem::exists(kDeclarationsPath))
    {
        document = ReadFile(kDeclarationsPath);
        // Cuts off the closing tag so that the new element lands inside the list. This relies on
        // the file ending in exactly kDeclarationsEnd, as each call leaves it.
        document.resize(document.size() - kDeclarationsEnd.size());
    }
    WriteFile(kDeclarationsPath, document + element + std::string(kDeclarationsEnd));
}

} // namespace

void DeclareFixedFont(const std::string& name)
{
    core::CXmlWriter writer(true);
    core::CXmlElement font(writer, "Font");
    font.WriteInt("Version", 2);
    font.WriteInt("PixHeight", kFixedLineHeight);
    font.WriteInt("Baseline", kFixedLineHeight / 2);
    font.WriteInt("Space", kFixedCharWidth);
    // 94 ASCII characters and the 64 Cyrillic letters from U+0410 to U+044F; the space has no
    // glyph and is given by the "Space" value above.
    for (const char16_t code : GetCharacterRange(u'!', u'~') + GetCharacterRange(u'А', u'я'))
    {
        core::CXmlElement glyph(font, "Char");
        glyph.WriteEscapedAttribute("Code", std::u16string{code});
        // All characters share one rectangle, the whole of the glyph image declared below, so its
        // 8 by 16 must agree with kFixedGlyph.
        glyph.WriteAttribute("Rect", "0 0 8 16");
        glyph.WriteInt("Width", kFixedCharWidth);
        glyph.WriteInt("TopOffset", kFixedGlyph.Y);
    }
    font.Close();

    DeclareImage(name + "_glyphs", kFixedGlyph.Width, kFixedGlyph.Height, 0xFFFFFFFF);
    DeclareFont(name, name + "_glyphs", writer.GetBuffer());
}

void DeclareReadableFont(const std::string& name, int pixelSize, Color color)
{
    std::string error;
    const auto font = tools::BakeFont({.PixelSize = pixelSize, .Characters = GetCharacterRange(u' ', u'~')}, error);
    // Stops here on failure, with nothing declared under this name.
    ASSERT_TRUE(font) << error;

    misc::imagelib::ImageBuffer atlas(font->Width, font->Height);
    atlas.Pixels = font->Pixels;
    DeclareImage(name + "_glyphs", atlas);
    DeclareFont(name, name + "_glyphs", font->PropertiesXml, color);
}

void DeclareFont(const std::string& name, const std::string& imageName, std::string_view propertiesXml, Color color)
{
    const std::string path = "fonts/" + name + ".xml";
    WriteFile(path, propertiesXml);
    // The colour is written as a signed number, so 0xFFFFFFFF becomes -1.
    AppendDeclaration("<font id='" + name + "' image='" + imageName + "' file='" + path + "' color='" +
                      std::to_string(static_cast<int32_t>(color.ToArgb())) + "'/>\n");
}

void BuildFonts()
{
    core::DeclarationGroup declarations;
    declarations.LoadFile(kDeclarationsPath);
    core::CFontManager::Instance().LoadGroup(&declarations);
}

graphics::CFont& GetFont(std::string_view name)
{
    graphics::CFont* font = core::CFontManager::Instance().FindFont(name);
    if (!font)
    {
        ADD_FAILURE() << "The font '" << name << "' was not built";
        // The function returns a reference, so with no font there is nothing to return; the
        // failure is recorded first to leave a message.
        std::abort();
    }
    return *font;
}

} // namespace nf::test
