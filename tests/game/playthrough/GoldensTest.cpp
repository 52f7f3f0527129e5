/*
 * Checks the comparison on small frames of one colour, where the expected counts, boxes and greys
 * can be worked out by hand, and then takes golden files through their whole life. The last test
 * depends on its order: it first meets an empty place, then writes the files with an updating
 * object, and then compares against them with the object made at the start. It works in the folder
 * "golden" under the current directory and changes NF_UPDATE_GOLDEN for the whole process as it
 * goes.
 */
#include "tests/game/playthrough/Goldens.h"

#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace game::test
{
namespace
{

using testing::HasSubstr;

nf::test::Frame Plain(uint32_t width, uint32_t height, uint32_t color)
{
    nf::test::Frame frame;
    frame.Width = width;
    frame.Height = height;
    frame.Pixels.assign(size_t{width} * height, color);
    return frame;
}

TEST(FrameComparison, ToleratesOneStepPerChannelAndCountsTheRest)
{
    // Both frames of a case are plain, so either no pixel differs or all 8 * 6 = 48 do.
    const nf::test::Frame golden = Plain(8, 6, 0xFF404040);
    const struct
    {
        const char* What;
        uint32_t Color;
        size_t Differing;
        int Largest; ///< Of the pixels beyond the tolerance.
    } cases[] = {
        {"the same", 0xFF404040, 0, 0},
        {"one step up in every channel", 0xFF414141, 0, 0},
        {"one step down in red", 0xFF3F4040, 0, 0},
        {"two steps in blue", 0xFF404042, 48, 2},
        {"the alpha", 0xFD404040, 48, 2},
    };
    for (const auto& each : cases)
    {
        const FrameDifference difference = CompareFrames(golden, Plain(8, 6, each.Color));
        EXPECT_EQ(difference.Differing, each.Differing) << each.What;
        EXPECT_EQ(difference.Largest, each.Largest) << each.What;
    }
}

TEST(FrameComparison, BoundsTheDifferingPixelsAndPaintsThemRed)
{
    const nf::test::Frame golden = Plain(8, 6, 0xFF303030);
    nf::test::Frame frame = golden;
    // The index is row * width + column, so this is the pixel at x 2, y 1 and the next one is at x
    // 5, y 4.
    frame.Pixels[1 * 8 + 2] = 0xFF303080;
    frame.Pixels[4 * 8 + 5] = 0xFFFFFFFF;
    const FrameDifference difference = CompareFrames(golden, frame);
    EXPECT_EQ(difference.Differing, 2u);
    // The white pixel decides: 0xFF - 0x30 = 207, against 0x80 - 0x30 = 80 for the other.
    EXPECT_EQ(difference.Largest, 0xFF - 0x30);
    // Columns 2 to 5 and rows 1 to 4, both ends included, make a box of 4 by 4.
    EXPECT_EQ(difference.Bounds, nf::Rect(2, 1, 4, 4));
    EXPECT_EQ(difference.Picture.At(2, 1), 0xFFFF0000u);
    EXPECT_EQ(difference.Picture.At(5, 4), 0xFFFF0000u);
    EXPECT_EQ(difference.Picture.At(0, 0), 0xFF101010u) << "the rest is the new frame in a dim grey";

    // 6 x 8 has as many pixels as 8 x 6, and in the same colour, so only the check of width and
    // height can tell them apart.
    const FrameDifference resized = CompareFrames(golden, Plain(6, 8, 0xFF303030));
    EXPECT_EQ(resized.Differing, 48u) << "a frame of another size differs everywhere";
}

TEST(Goldens, AreWrittenOnlyWhenAskedAndThenMatch)
{
    const std::string folder = "golden";
    std::filesystem::create_directory(folder);
    const nf::test::Frame frame = Plain(16, 16, 0xFF123456);
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "saved".
    const std::string save = std::string("saved\0game", 10);

    unsetenv("NF_UPDATE_GOLDEN");
    // Made while the variable is unset, so it goes on comparing after the variable is set below.
    const CGoldens comparing(folder, "walk", /*mayUpdate=*/true);
    EXPECT_THAT(comparing.CheckFrame(2, frame), HasSubstr("there is no golden frame golden/walk-2.png"));
    EXPECT_THAT(comparing.CheckSave(2, save, nullptr), HasSubstr("there is no golden saved game golden/walk-2.save"));
    EXPECT_THAT(comparing.CheckSave(2, std::nullopt, nullptr), HasSubstr("there is no saved game"));

    setenv("NF_UPDATE_GOLDEN", "1", 1);
    // The variable alone is not enough: the caller has to permit the update as well.
    EXPECT_FALSE(CGoldens(folder, "walk", /*mayUpdate=*/false).IsUpdating());
    const CGoldens updating(folder, "walk", /*mayUpdate=*/true);
    ASSERT_TRUE(updating.IsUpdating());
    EXPECT_EQ(updating.CheckFrame(2, frame), "");
    EXPECT_EQ(updating.CheckSave(2, save, nullptr), "");
    unsetenv("NF_UPDATE_GOLDEN");

    EXPECT_EQ(nf::test::ReadFile("golden/walk-2.save"), save);
    const std::optional<nf::test::Frame> written = ReadPngFrame("golden/walk-2.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Pixels, frame.Pixels);
    EXPECT_EQ(comparing.CheckFrame(2, frame), "");
    EXPECT_EQ(comparing.CheckSave(2, save, nullptr), "");

    // Up to the budget of pixels may differ by more than the tolerance.
    nf::test::Frame changed = frame;
    // Black against 0xFF123456 is off by 0x56 = 86 in blue, far beyond the tolerance, but only in
    // the 64 pixels the budget allows.
    std::fill_n(changed.Pixels.begin(), kDifferingPixelBudget, 0xFF000000);
    EXPECT_EQ(comparing.CheckFrame(2, changed), "");
    // Index 64 is the 65th pixel, the first one over the budget.
    changed.Pixels[kDifferingPixelBudget] = 0xFF000000;
    EXPECT_THAT(comparing.CheckFrame(2, changed),
                HasSubstr("differs from golden/walk-2.png in 65 pixels (budget 64), by up to 86 in a channel"));
    EXPECT_THAT(comparing.CheckSave(2, "other", nullptr), HasSubstr("no level to name its records by"));
}

} // namespace
} // namespace game::test
