/*
 * Bakes fonts from installed faces and loads the result through the engine's own font builder, so
 * that the baker and the engine must agree on the properties format. The glyphs found that way are
 * compared with a fresh rasterization of the same face at the same size. Further tests cover
 * kerning, missing characters and the reasons given for a refusal.
 */
#include "tools/fontbaker/FontBaker.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontBuilder.h"
#include "tests/support/TestFiles.h"
#include "tools/fontbaker/Typeface.h"

#include <gmock/gmock.h>

namespace nf::tools
{
namespace
{

using graphics::GlyphInfo;

// A rejected properties file is recorded as a failure here, and value() throws if the builder then
// yields no font, so callers get a finished one.
graphics::FontData Compile(const BakedFont& baked)
{
    graphics::FontBuilder builder;
    EXPECT_TRUE(builder.ParseXml(baked.PropertiesXml));
    return builder.Finish(Point(baked.Width, baked.Height)).value();
}

/// The alpha of the atlas where the engine will draw the glyph's bitmap from.
std::vector<uint8_t> ReadCoverage(const BakedFont& baked, Point corner, const RasterGlyph& shape)
{
    // Pixels are 0xAARRGGBB, so the shift by 24 leaves the alpha alone; at() throws on a rectangle
    // that runs past the end of the atlas.
    std::vector<uint8_t> coverage;
    for (int y = corner.Y; y < corner.Y + shape.Height; ++y)
    {
        for (int x = corner.X; x < corner.X + shape.Width; ++x)
            coverage.push_back(baked.Pixels.at(y * baked.Width + x) >> 24);
    }
    return coverage;
}

// A serif face has glyphs that reach to the left of the pen.
TEST(FontBaker, TheEngineFindsEveryGlyphIntactAndOnOneBaseline)
{
    const FontRecipe recipe{.FontFile = GetDejaVuFontFile("DejaVuSerif"), .PixelSize = 24};
    std::string error;
    const std::optional<BakedFont> baked = BakeFont(recipe, error);
    ASSERT_TRUE(baked) << error;
    const graphics::FontData data = Compile(*baked);
    const CTypeface typeface = CTypeface::Open(recipe.FontFile, recipe.PixelSize).value();
    // H stands on the baseline, so its lower edge gives the row that the other glyphs must share.
    const int baseline = data.FindGlyph(u'H')->TopOffset + data.FindGlyph(u'H')->Height;

    for (const char16_t code : recipe.Characters)
    {
        SCOPED_TRACE(static_cast<int>(code));
        const RasterGlyph shape = typeface.Rasterize(code).value();
        const GlyphInfo* glyph = data.FindGlyph(code);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->Advance, shape.Advance);
        if (shape.Coverage.empty())
            continue;
        // Cells begin at the font's left padding before the pen. With a padding of 2, a glyph
        // whose Left is -2 starts at column 0 of its cell, and one whose Left is 1 at column 3.
        const int inset = data.GetMetrics().PaddingLeft + shape.Left;
        EXPECT_EQ(inset + shape.Width, glyph->Width);
        EXPECT_EQ(glyph->TopOffset + shape.Top, baseline);
        EXPECT_LE(glyph->TopOffset + glyph->Height, data.GetMetrics().PixHeight);
        EXPECT_EQ(ReadCoverage(*baked, {glyph->X + inset, glyph->Y}, shape), shape.Coverage);
    }
}

TEST(FontBaker, KeepsKerningAndLeavesOutWhatTheFontLacks)
{
    std::string error;
    // The second A is a duplicate and the last character is one that the default face lacks;
    // neither may make the bake fail.
    const graphics::FontData data = Compile(BakeFont({.PixelSize = 32, .Characters = u"AVA中"}, error).value());

    EXPECT_LT(data.GetKerning(*data.FindGlyph(u'V'), u'A'), 0);
    EXPECT_EQ(data.FindGlyph(u'中'), nullptr);
    // The recipe has no space character, yet its width is measured regardless.
    EXPECT_GT(data.GetMetrics().Space, 0);
}

TEST(FontBaker, SaysWhyItCannotBake)
{
    test::WriteFile("text.ttf", "not a font");
    std::string error;

    EXPECT_FALSE(BakeFont({.FontFile = "text.ttf"}, error));
    EXPECT_THAT(error, testing::HasSubstr("text.ttf"));
    // The sizes just outside the accepted range of 1 to 128.
    for (const int size : {0, FontRecipe::kMaxPixelSize + 1})
    {
        EXPECT_FALSE(BakeFont({.PixelSize = size}, error));
        EXPECT_THAT(error, testing::HasSubstr("size"));
    }
}

} // namespace
} // namespace nf::tools
