/*
 * Reads arbitrary bytes as a compiled font block and sets text in the font if the block is
 * accepted. The seed is a block built from baked XML properties, and a repair step keeps the
 * length stored in the header in line with the data.
 */
#include "engine/graphics/FontBuilder.h"
#include "fuzz/support/Fonts.h"
#include "fuzz/support/FuzzTarget.h"

namespace nf::fuzz
{
namespace
{

using graphics::FontData;

/// The ".bindump" twin of a font properties file, and text set in that font.
class CFontTwinTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        graphics::FontBuilder builder;
        EXPECT_TRUE(builder.ParseXml(BakeFontProperties()));
        // Throws if the baked font cannot be finished, so a broken seed does not go unnoticed.
        const FontData data = builder.Finish(kGlyphTextureSize).value();
        return {{"baked.bindump", {data.GetBlock().begin(), data.GetBlock().end()}}};
    }

    void Run(ByteSpan file) override
    {
        if (const std::optional<FontData> data = FontData::FromBlock(file))
            m_User.Use(*data);
    }

    // Writes the real length into the header, little-endian. Data shorter than a header is left
    // alone, as the field might lie past its end.
    void Repair(std::span<uint8_t> file) override
    {
        if (file.size() >= sizeof(FontData::Header))
            StoreLE(&file[offsetof(FontData::Header, Size)], static_cast<uint32_t>(file.size()));
    }

private:
    CFontUser m_User;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CFontTwinTarget>();
}

} // namespace nf::fuzz
