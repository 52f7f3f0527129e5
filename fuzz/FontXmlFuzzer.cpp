/*
 * Compiles arbitrary font XML and sets text in the resulting font. Input that does not parse is
 * dropped, but whatever parses must also compile into valid font data.
 */
#include "engine/graphics/FontBuilder.h"
#include "fuzz/support/Fonts.h"
#include "fuzz/support/FuzzTarget.h"

namespace nf::fuzz
{
namespace
{

// Complements the baked seed with uneven padding, a negative symbol gap, a fractional width, a
// character without a rectangle and a kerning pair.
constexpr std::string_view kPaddedFont = R"(<?xml version="1.0" encoding="utf-8"?>
<Font Version="1" Padding="1 2 3 4" PixHeight="22" Baseline="5" Space="4" SymbolGap="-1" LineGap="2">
  <Char Code="A" Rect="0 0 12 15" Width="9.5" TopOffset="1"/>
  <Char Code="V"/>
  <Pair Chars="AV" Value="-2"/>
</Font>)";

/// A font properties file, and text set in that font.
class CFontXmlTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        return {{"baked.xml", ToBytes(BakeFontProperties())}, {"padded.xml", ToBytes(kPaddedFont)}};
    }

    void Run(ByteSpan file) override
    {
        graphics::FontBuilder builder;
        if (!builder.ParseXml(AsText(file)))
            return;
        // The texture size is the fixed one of the glyph image, whatever rectangles the input
        // names.
        const std::optional<graphics::FontData> data = builder.Finish(kGlyphTextureSize);
        ASSERT_TRUE(data) << "the compiled font does not pass the checks of a stored one";
        m_User.Use(*data);
    }

private:
    CFontUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CFontXmlTarget>();
}

} // namespace nf::fuzz
