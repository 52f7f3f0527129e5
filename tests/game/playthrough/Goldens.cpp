/*
 * Holds a play's frames and saved games against files on disk and answers with text: empty for a
 * match, otherwise a sentence for the test's report. CheckFrame and CheckSave both take their file
 * from PathOf, and while updating they write it and return before any golden is read. A frame goes
 * through ReadPngFrame and CompareFrames, and the pixel budget is applied to the count that comes
 * back. A saved game gets no tolerance: its bytes must be equal, and the level serves to check the
 * layout and name the first difference.
 */
#include "tests/game/playthrough/Goldens.h"

#include "engine/graphics/PNGDecoder.h"
#include "tests/game/playthrough/SavedGameFields.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game::test
{
namespace
{

// An empty file gives an empty string; nothing means that the file could not be opened.
std::optional<std::string> ReadIfThere(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Covers all four bytes, alpha included, and takes the largest rather than the sum: 0xFF303030
// against 0xFF303080 gives 0x80 - 0x30 = 80. The casts to int come before the subtraction, which
// would wrap around in unsigned arithmetic.
int LargestChannelDifference(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

} // namespace

FrameDifference CompareFrames(const nf::test::Frame& expected, const nf::test::Frame& actual)
{
    FrameDifference difference;
    difference.Picture = actual;
    // Pixels of frames with different sizes share no index, so the whole new frame counts as
    // differing and its picture stays undimmed.
    if (expected.Width != actual.Width || expected.Height != actual.Height)
    {
        difference.Differing = actual.Pixels.size();
        difference.Largest = 255;
        difference.Bounds = nf::Rect(0, 0, actual.Width, actual.Height);
        return difference;
    }
    // The box starts inside out, so the first differing pixel sets all four edges. Right and
    // bottom lie one past the last such pixel.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (uint32_t y = 0; y < actual.Height; ++y)
    {
        for (uint32_t x = 0; x < actual.Width; ++x)
        {
            const size_t index = size_t{y} * actual.Width + x;
            const int largest = LargestChannelDifference(expected.Pixels[index], actual.Pixels[index]);
            uint32_t& shown = difference.Picture.Pixels[index];
            if (largest <= kFrameTolerance)
            {
                // The new frame dimmed to grey, so that the red of the differences stands out.
                const uint32_t p = shown;
                // The average of the three colours, then a third of it: white gives 765 / 3 / 3 =
                // 85.
                const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3 / 3;
                shown = 0xFF000000 | grey << 16 | grey << 8 | grey;
                continue;
            }
            shown = 0xFFFF0000;
            ++difference.Differing;
            difference.Largest = std::max(difference.Largest, largest);
            left = std::min<int32_t>(left, x);
            top = std::min<int32_t>(top, y);
            right = std::max<int32_t>(right, x + 1);
            bottom = std::max<int32_t>(bottom, y + 1);
        }
    }
    // Without a differing pixel the edges still hold their extreme starting values, and
    // subtracting them would overflow.
    if (difference.Differing)
        difference.Bounds = nf::Rect(left, top, right - left, bottom - top);
    return difference;
}

std::optional<nf::test::Frame> ReadPngFrame(const std::string& path)
{
    const std::optional<std::string> file = ReadIfThere(path);
    if (!file)
        return std::nullopt;
    nf::misc::imagelib::ImageBuffer image;
    if (!nf::misc::imagelib::CPNGDecoder().Decode(nf::AsBytes(*file), image))
        return std::nullopt;
    nf::test::Frame frame;
    frame.Width = image.Width;
    frame.Height = image.Height;
    frame.Pixels = std::move(image.Pixels);
    return frame;
}

CGoldens::CGoldens(std::string folder, std::string name, bool mayUpdate)
    : m_Folder(std::move(folder)), m_Name(std::move(name))
{
    const char* update = std::getenv("NF_UPDATE_GOLDEN");
    // Decided once here, so later changes of the environment leave this object as it is. Null has
    // to be ruled out before the string_view is made.
    m_Updating = mayUpdate && update && std::string_view(update) == "1";
}

std::string CGoldens::PathOf(int checkpoint, const char* extension) const
{
    return m_Folder + '/' + m_Name + '-' + std::to_string(checkpoint) + extension;
}

std::string CGoldens::CheckFrame(int checkpoint, const nf::test::Frame& frame) const
{
    const std::string path = PathOf(checkpoint, ".png");
    const std::string kept = m_Name + '-' + std::to_string(checkpoint);
    if (m_Updating)
    {
        frame.SavePng(path);
        return {};
    }
    const std::optional<nf::test::Frame> golden = ReadPngFrame(path);
    if (!golden)
    {
        frame.Keep(kept + "-new");
        return "there is no golden frame " + path + " (NF_UPDATE_GOLDEN=1 makes it)";
    }
    const FrameDifference difference = CompareFrames(*golden, frame);
    // 64 differing pixels still pass, however far off they are; 65 do not.
    if (difference.Differing <= kDifferingPixelBudget)
        return {};
    frame.Keep(kept + "-new");
    golden->Keep(kept + "-golden");
    difference.Picture.Keep(kept + "-difference");
    const nf::Rect& box = difference.Bounds;
    // The box's far edges are exclusive, hence the - 1: a box at x 2 with a width of 4 reads "x 2
    // to 5".
    return "the frame differs from " + path + " in " + std::to_string(difference.Differing) + " pixels (budget " +
           std::to_string(kDifferingPixelBudget) + "), by up to " + std::to_string(difference.Largest) +
           " in a channel, within x " + std::to_string(box.X) + " to " + std::to_string(box.X + box.Width - 1) +
           ", y " + std::to_string(box.Y) + " to " + std::to_string(box.Y + box.Height - 1) + "; NF_PICTURES keeps \"" +
           kept + "-new\", \"-golden\" and \"-difference\"";
}

std::string CGoldens::CheckSave(int checkpoint, const std::optional<std::string>& save, const qe::CLevel* level) const
{
    const std::string path = PathOf(checkpoint, ".save");
    // Tested ahead of the update branch, so a missing save is reported even while updating and the
    // golden stays untouched.
    if (!save)
        return "there is no saved game to compare with " + path;
    // A difference is named along the layout, so the walk has to reach the end of every save it meets.
    if (level)
    {
        // Decoding also precedes the update: given a level, a save that stops the walk is not
        // written as a golden.
        const SavedGameFields fields = DecodeSavedGame(nf::AsBytes(*save), *level);
        if (!fields.Stopped.empty())
            return "the saved game cannot be taken apart along its layout: " + fields.Stopped;
    }
    if (m_Updating)
    {
        nf::test::WriteFile(path, *save);
        return {};
    }
    const std::optional<std::string> golden = ReadIfThere(path);
    if (!golden)
        return "there is no golden saved game " + path + " (NF_UPDATE_GOLDEN=1 makes it)";
    if (*golden == *save)
        return {};
    if (!level)
        return "the saved game differs from " + path + ", and there is no level to name its records by";
    return "the saved game differs from " + path + " first at " + DescribeFirstDifference(*golden, *save, *level);
}

} // namespace game::test
