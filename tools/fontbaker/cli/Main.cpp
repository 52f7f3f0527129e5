/*
 * Turns the command line into a font recipe, bakes it and writes the atlas image and the
 * properties file. Faults go to stderr and end the program with EXIT_FAILURE; the atlas size goes
 * to stdout.
 */
#include "engine/core/Bytes.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"
#include "tools/fontbaker/FontBaker.h"

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr char kUsage[] = "usage: nf_bake_font FONT_FILE PIXEL_SIZE ATLAS.png PROPERTIES.xml [CHARACTERS]\n"
                          "Bakes an outline font for the engine; without CHARACTERS, Latin-1 and basic Cyrillic.\n";

// The values are indexes into argv, so their order is the order on the command line.
enum Argument
{
    FontFile = 1,
    PixelSize,
    AtlasPath,
    PropertiesPath,
    Characters,
};

bool Save(const char* path, nf::ByteSpan bytes)
{
    const bool saved = nf::core::SaveFileW(nf::core::Utf8ToWide(path), bytes);
    if (!saved)
        std::fprintf(stderr, "nf_bake_font: cannot write '%s'\n", path);
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    // The program name counts too, so argc must be 5, or 6 with CHARACTERS.
    if (argc <= PropertiesPath || argc > Characters + 1)
    {
        std::fputs(kUsage, stderr);
        return EXIT_FAILURE;
    }

    nf::tools::FontRecipe recipe{.FontFile = argv[FontFile], .PixelSize = nf::TextToInt(argv[PixelSize])};
    if (argc > Characters)
        recipe.Characters = nf::core::Utf8ToWide(argv[Characters]);

    std::string error;
    const std::optional<nf::tools::BakedFont> font = nf::tools::BakeFont(recipe, error);
    if (!font)
    {
        std::fprintf(stderr, "nf_bake_font: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    // The atlas goes first: if it fails, the properties are not written, but if they fail, the
    // atlas stays on disk.
    if (!Save(argv[AtlasPath], font->EncodeAtlas()) || !Save(argv[PropertiesPath], nf::AsBytes(font->PropertiesXml)))
        return EXIT_FAILURE;

    std::printf("%s: %u x %u\n", argv[AtlasPath], font->Width, font->Height);
    return EXIT_SUCCESS;
}
