/*
 * Builds the bytes of a texture file and an alpha mask file in memory from plain descriptions.
 * Both are written front to back in one pass, so every offset stored in a record is worked out
 * from the size constants before its target exists. Those constants must therefore equal the
 * number of bytes that the matching writes produce; changing a field means changing its constant
 * too. Records refer to each other by list number in the description and by byte offset from the
 * start of the file in the output.
 */
#include "tests/support/graphics/TextureBindumps.h"

#include "engine/core/FixedString.h"

namespace nf::test
{
namespace
{

constexpr size_t kHeaderSize = 16;
constexpr size_t kSurfaceSize = 136;
constexpr size_t kGroupSize = 104;
constexpr size_t kIndexEntrySize = 104;
// The name takes 96 bytes, the animation and group flags 8, the image size 4, the two lists 64 +
// 32, the two offsets 8, and the four single bytes and two 16-bit numbers 8: 220 in all. The
// rectangles follow and are not counted.
constexpr size_t kInfoSize = 220;
constexpr size_t kListCapacity = 32;

// With its hash a name takes 8 bytes more than its capacity: 96 by default and 128 for the paths
// of surfaces.
template <size_t Capacity = 88>
void WriteName(CByteWriter& file, std::string_view text)
{
    const FixedString<char, Capacity> name(text);
    name.ComputeHash();
    file.Write(name);
}

// Ends the list with -1 and fills it with zeros to 32 values, so {5, 7} becomes 5, 7, -1 and 29
// zeros. 31 values are the most that leave room for the -1. The list is taken by value because it
// is changed here.
template <typename T>
void WriteList(CByteWriter& file, std::vector<T> list)
{
    list.push_back(-1);
    list.resize(kListCapacity);
    for (const T value : list)
        file.Write(value);
}

// 0 can stand for no record because the header lies there. With two surfaces, group 1 is at 16 + 2
// * 136 + 1 * 104 = 392.
uint32_t GetRecordOffset(size_t start, int number, size_t recordSize)
{
    return number == TextureBindump::kNone ? 0 : static_cast<uint32_t>(start + number * recordSize);
}

uint32_t GetGroupOffset(const TextureBindump& content, int number)
{
    return GetRecordOffset(kHeaderSize + content.Surfaces.size() * kSurfaceSize, number, kGroupSize);
}

void WriteInfo(CByteWriter& file, const TextureBindump& content, const TextureBindump::Image& image)
{
    // The length of one full cycle, in which a frame counts as often as the map shows it: delays
    // {100, 50} with the map {0, 1, 0} give 250. A map entry without a delay throws.
    int duration = 0;
    for (const int8_t frame : image.FrameMap)
        duration += image.Delays.at(frame);

    WriteName(file, image.Id);
    file.Write(image.Animation);
    // The group's flags are repeated in the image's record. An image therefore needs a real group:
    // kNone throws here, although a surface may be kNone.
    file.Write(content.Groups.at(image.Group).Flags);
    file.Write(image.Width);
    file.Write(image.Height);
    WriteList(file, image.Delays);
    WriteList(file, image.FrameMap);
    file.Write(GetGroupOffset(content, image.Group));
    file.Write(GetRecordOffset(kHeaderSize, image.Surface, kSurfaceSize));
    file.Write(image.Columns);
    file.Write(image.Rows);
    file.Write(static_cast<uint8_t>(image.Delays.size()));
    file.Write(static_cast<uint8_t>(image.FrameMap.size()));
    file.Write(static_cast<int16_t>(duration));
    file.Write(static_cast<int16_t>(image.Rects.size()));
    for (const UVBox& rect : image.Rects)
        file.Write(rect);
}

} // namespace

std::vector<uint8_t> MakeTextureBindump(const TextureBindump& content)
{
    CByteWriter file;
    file.WriteBytes(AsBytes("TEX\x01"));
    for (const size_t count : {content.Surfaces.size(), content.Groups.size(), content.Images.size()})
        file.Write(static_cast<uint32_t>(count));

    for (const TextureBindump::Surface& surface : content.Surfaces)
    {
        WriteName<120>(file, surface.Path);
        file.Write(surface.Width);
        file.Write(surface.Height);
        file.Write(surface.Format);
        // Fills the byte after the format, which puts the flags at an even offset and makes the
        // record 136 bytes long.
        file.WriteZeros(1);
        file.Write(surface.Flags);
    }
    for (const TextureBindump::Group& group : content.Groups)
    {
        WriteName(file, group.Id);
        file.Write(group.Flags);
        file.Write(GetGroupOffset(content, group.Parent));
    }

    // The info records start behind the whole index, and their length varies with the number of
    // rectangles. With one surface, one group and one image, the first is at 16 + 136 + 104 + 104
    // = 360.
    size_t infoOffset = file.GetSize() + content.Images.size() * kIndexEntrySize;
    for (const TextureBindump::Image& image : content.Images)
    {
        WriteName(file, image.Id);
        file.Write(static_cast<uint32_t>(infoOffset));
        file.Write(GetGroupOffset(content, image.Group));
        infoOffset += kInfoSize + image.Rects.size() * sizeof(UVBox);
    }
    for (const TextureBindump::Image& image : content.Images)
        WriteInfo(file, content, image);
    return file.TakeBytes();
}

// The top bit of a run tells whether it is opaque and the lower 15 bits count its pixels. Alphas
// 0, 0, 255 give 0x0002, 0x8001. Runs go on across the ends of rows.
AlphaMask MakeAlphaMask(const std::string& id, const misc::imagelib::ImageBuffer& image)
{
    constexpr uint16_t kOpaque = 0x8000;
    constexpr uint16_t kLongestRun = 0x7FFF;

    AlphaMask mask = {id, static_cast<uint16_t>(image.Width), static_cast<uint16_t>(image.Height)};
    for (const uint32_t pixel : image.Pixels)
    {
        const uint16_t opacity = pixel >> 24 != 0 ? kOpaque : 0;
        // A full run must be followed by a new one of the same kind: one more pixel would carry
        // 0x7FFF into the opaque bit, or wrap 0xFFFF to 0.
        if (mask.Runs.empty() || (mask.Runs.back() & kOpaque) != opacity || mask.Runs.back() == (opacity | kLongestRun))
            mask.Runs.push_back(opacity);
        ++mask.Runs.back();
    }
    return mask;
}

std::vector<uint8_t> MakeAlphaMasksBindump(const std::vector<AlphaMask>& masks)
{
    constexpr size_t kEntrySize = 112;

    CByteWriter file;
    file.WriteBytes(AsBytes("APH\x01"));
    file.Write(static_cast<uint32_t>(masks.size()));

    // The runs of all masks follow the last entry, so they are gathered in a writer of their own
    // while the entries are written. An entry's offset is taken before its own runs are added, and
    // its length is in bytes: 3 runs count as 6.
    const size_t runsStart = file.GetSize() + masks.size() * kEntrySize;
    CByteWriter runs;
    for (const AlphaMask& mask : masks)
    {
        WriteName(file, mask.Id);
        file.Write(mask.Width);
        file.Write(mask.Height);
        file.Write(static_cast<uint32_t>(runsStart + runs.GetSize()));
        file.Write(static_cast<uint32_t>(mask.Runs.size() * sizeof(uint16_t)));
        for (const bool flag : {mask.Runs.empty(), mask.UniformValue, mask.IsRowByRow, false})
            file.Write<uint8_t>(flag);
        for (const uint16_t run : mask.Runs)
            runs.Write(run);
    }
    file.WriteBytes(runs.GetBytes());
    return file.TakeBytes();
}

} // namespace nf::test
