/*
 * Checks a compiled font block once, on loading, and afterwards answers glyph and kerning lookups
 * from it by binary search. FromBlock copies the glyph records into a vector but leaves the
 * kerning entries in the copied block, where GetKerning reads them by offset. The lookups do no
 * range checks of their own and rely on those made here.
 */
#include "engine/graphics/FontData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nf::graphics
{
namespace
{

bool AreMetricsSound(const FontMetrics& metrics)
{
    // Views the metrics as a plain array of int32_t, so a new field of that type is checked
    // without a change here.
    const auto values = std::bit_cast<std::array<int32_t, sizeof(FontMetrics) / sizeof(int32_t)>>(metrics);
    return std::all_of(values.begin(), values.end(),
                       [](int32_t value) { return value >= -FontMetrics::kLimit && value <= FontMetrics::kLimit; });
}

bool IsGlyphSound(const GlyphInfo& glyph, ByteSpan block)
{
    // In 32 bits a count of 0x40000000 times 4 would wrap to 0 and pass for a glyph without
    // kerning.
    const uint64_t kerningSize = uint64_t{glyph.KerningCount} * sizeof(KerningEntry);
    return (kerningSize == 0 || HasRange(block, glyph.KerningOffset, kerningSize)) && std::isfinite(glyph.U0) &&
           std::isfinite(glyph.V0) && std::isfinite(glyph.U1) && std::isfinite(glyph.V1);
}

} // namespace

std::optional<FontData> FontData::FromBlock(ByteSpan block)
{
    CByteReader reader(block);
    const auto header = reader.Read<Header>();
    // Dividing the remaining bytes avoids an overflowing product and bounds the reserve below.
    if (reader.HasFailed() || header.Magic != kMagic || header.Size != block.size() ||
        !AreMetricsSound(header.Metrics) || header.GlyphCount > reader.GetRemaining() / sizeof(GlyphInfo))
        return std::nullopt;

    FontData data;
    data.m_Glyphs.reserve(header.GlyphCount);
    for (uint32_t i = 0; i < header.GlyphCount; ++i)
    {
        const auto glyph = reader.Read<GlyphInfo>();
        // Strictly rising codes rule out duplicates and are what FindGlyph's partition_point
        // needs.
        const bool isInOrder = i == 0 || data.m_Glyphs.back().Code < glyph.Code;
        if (!isInOrder || !IsGlyphSound(glyph, block))
            return std::nullopt;
        data.m_Glyphs.push_back(glyph);
    }
    data.m_Metrics = header.Metrics;
    data.m_Block.assign(block.begin(), block.end());
    return data;
}

const GlyphInfo* FontData::FindGlyph(char16_t code) const
{
    const auto found = std::partition_point(m_Glyphs.begin(), m_Glyphs.end(),
                                            [code](const GlyphInfo& glyph) { return glyph.Code < code; });
    return found != m_Glyphs.end() && found->Code == code ? &*found : nullptr;
}

int32_t FontData::GetKerning(const GlyphInfo& glyph, char16_t previous) const
{
    // The candidates are the entries from low up to, but not including, high.
    size_t low = 0;
    size_t high = glyph.KerningCount;
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        const auto entry = LoadLE<KerningEntry>(&m_Block[glyph.KerningOffset + middle * sizeof(KerningEntry)]);
        if (entry.Previous == previous)
            return entry.Amount;
        if (entry.Previous < previous)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

} // namespace nf::graphics
