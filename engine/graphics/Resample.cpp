/*
 * Resizes an image of 32-bit pixels by averaging blocks. ResampleBox divides each axis into one
 * run of source pixels per target pixel, then fills the target row by row with the mean of the
 * block where a column run and a row run cross.
 */
#include "engine/graphics/Resample.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nf::misc::imagelib
{
namespace
{

/// The source pixels along one axis that make up one target pixel.
struct Run
{
    uint32_t Start;
    uint32_t Length;
};

std::vector<Run> DivideAxis(uint32_t sourceSize, uint32_t targetSize)
{
    const float factor = static_cast<float>(sourceSize) / static_cast<float>(targetSize);
    // Going from 10 pixels to 4, the factor is 2.5 and the runs are 2 long, starting at 0, 2, 5
    // and 7. Going from 2 to 4, the length of 0 is raised to 1 and the starts are 0, 0, 1, 1.
    const uint32_t length = std::clamp(static_cast<uint32_t>(factor), 1u, sourceSize);
    std::vector<Run> runs(targetSize);
    float position = 0;
    for (Run& run : runs)
    {
        // Rounding errors add up and could push the last run over the edge.
        run = {std::min(static_cast<uint32_t>(position), sourceSize - length), length};
        position += factor;
    }
    return runs;
}

uint32_t GetBlockMean(std::span<const uint32_t> source, size_t sourceWidth, Run columns, Run rows)
{
    std::array<uint64_t, 4> sums = {};
    for (uint32_t y = rows.Start; y < rows.Start + rows.Length; ++y)
    {
        for (const uint32_t pixel : source.subspan(y * sourceWidth + columns.Start, columns.Length))
        {
            for (size_t channel = 0; channel < sums.size(); ++channel)
                sums[channel] += (pixel >> (channel * 8)) & 0xFF;
        }
    }

    uint32_t mean = 0;
    // A mean of bytes is at most 255, so the shifted channels cannot overlap.
    for (size_t channel = 0; channel < sums.size(); ++channel)
        mean |= static_cast<uint32_t>(sums[channel] / columns.Length / rows.Length) << (channel * 8);
    return mean;
}

} // namespace

void ResampleBox(std::span<const uint32_t> source, uint32_t sourceWidth, uint32_t sourceHeight,
                 std::span<uint32_t> target, uint32_t targetWidth, uint32_t targetHeight)
{
    // DivideAxis divides by the target size and needs a source size of at least 1 for its clamp.
    if (sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0)
        return;

    const std::vector<Run> columnRuns = DivideAxis(sourceWidth, targetWidth);
    size_t next = 0;
    for (const Run rows : DivideAxis(sourceHeight, targetHeight))
    {
        for (const Run columns : columnRuns)
            target[next++] = GetBlockMean(source, sourceWidth, columns, rows);
    }
}

} // namespace nf::misc::imagelib
