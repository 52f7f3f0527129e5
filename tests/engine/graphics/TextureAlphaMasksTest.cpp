/*
 * Checks that the alpha masks tell opaque pixels from clear ones, whether a mask is stored as runs
 * or as one uniform value, and that damaged files are refused. Files are built in memory by
 * `MakeAlphaMasksBindump` and loaded directly or through the file system. Queries go by name or by
 * a texture handle, and `Plot` turns them into rows of characters that can be compared at a
 * glance.
 */
#include "engine/graphics/TextureAlphaMasks.h"

#include "engine/graphics/TextureHandle.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TextureBindumps.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using namespace nf::test;
using testing::ElementsAre;

// Covers 12 pixels: 3 clear, 1 opaque, 4 clear, 4 opaque. That fills an image of 4 by 3 as well as
// one of 3 by 4.
const std::vector<uint16_t> kRuns = {0x0003, 0x8001, 0x0004, 0x8004};

/// The rows of an area at the origin, '#' for opaque.
std::vector<std::string> Plot(const CTextureAlphaMasks& masks, std::string_view name, int width, int height)
{
    std::vector<std::string> rows(height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            rows[y] += masks.IsOpaqueAt(name, x, y) ? '#' : '.';
    }
    return rows;
}

TEST(TextureAlphaMasks, AnswersFromRunsInEitherOrderAndFromUniformEntries)
{
    // The same runs go along the rows of one image and down the columns of the other. The plots
    // reach beyond the images to show that runs answer clear outside. A uniform entry ignores its
    // size, so "solid" is opaque there too. Names match by case, and an unknown one is clear.
    const std::vector<uint8_t> file = MakeAlphaMasksBindump({{"clear", 2, 1, {}, true, false},
                                                             {"columns", 3, 4, kRuns, false},
                                                             {"rows", 4, 3, kRuns},
                                                             {"solid", 2, 1, {}, true, true}});
    CTextureAlphaMasks masks;
    ASSERT_TRUE(masks.LoadFromMemory(file));

    EXPECT_THAT(Plot(masks, "rows", 4, 4), ElementsAre("...#", "....", "####", "...."));
    EXPECT_THAT(Plot(masks, "columns", 4, 4), ElementsAre("..#.", "..#.", "..#.", "#.#."));
    EXPECT_THAT(Plot(masks, "clear", 3, 1), ElementsAre("..."));
    EXPECT_THAT(Plot(masks, "solid", 3, 2), ElementsAre("###", "###"));
    EXPECT_THAT(Plot(masks, "Solid", 3, 1), ElementsAre("..."));
    EXPECT_FALSE(masks.IsOpaqueAt("rows", -1, 0));
    // Row 2^30 of an image 4 wide starts at pixel 2^32, which is 0 in 32 bits. Pixel 3 is opaque,
    // so a wrapped index would give true.
    EXPECT_FALSE(masks.IsOpaqueAt("rows", 3, 1 << 30)) << "the index must not wrap to 3";
}

TEST(TextureAlphaMasks, LoadsTheFileOnFirstUseAndFindsAnImageByItsHandle)
{
    // An alpha of 1 already counts as opaque; the colour does not matter, as the white pixel with
    // alpha 0 is clear.
    misc::imagelib::ImageBuffer image(300, 300, 0x01000000); // Longer than one run.
    image.At(298, 299) = 0x00FFFFFF;
    // The file has to exist before the shared instance is first asked, since that is when it is
    // loaded.
    WriteFile(kAlphaMasksPath, MakeAlphaMasksBindump({MakeAlphaMask("key", image)}));
    const CTextureHandle handle(nullptr, TextureInfo::CreateWholeSurface("key", 300, 300));

    CTextureAlphaMasks& masks = CTextureAlphaMasks::Instance();
    ASSERT_TRUE(masks.IsLoaded());
    EXPECT_FALSE(masks.IsOpaque(&handle, 298, 299));
    EXPECT_TRUE(masks.IsOpaque(&handle, 299, 299));
    EXPECT_FALSE(masks.IsOpaque(nullptr, 0, 0));

    // A release is final for later queries: they answer clear and do not load the file again.
    masks.Release();
    EXPECT_FALSE(masks.IsLoaded());
    EXPECT_FALSE(masks.IsOpaque(&handle, 299, 299));
}

TEST(TextureAlphaMasks, AMissingFileIsSilentAndAnotherRevisionIsLogged)
{
    CLogCapture log;
    CTextureAlphaMasks masks;
    EXPECT_FALSE(masks.LoadFile(kAlphaMasksPath));

    std::vector<uint8_t> file = MakeAlphaMasksBindump({});
    // Byte 3 is the revision that the message reports. The missing file before it logged nothing,
    // so the count below stays at 1.
    file[3] = 2;
    WriteFile(kAlphaMasksPath, file);
    EXPECT_FALSE(masks.LoadFile(kAlphaMasksPath));
    EXPECT_FALSE(masks.IsLoaded());
    EXPECT_EQ(log.Count("[textures_alpha]"), 1);
    EXPECT_TRUE(log.Contains("[textures_alpha][3]: Textures alpha bindump is corrupted or has another version. "
                             "Current revision: 1, bindump's revision2"));
}

TEST(TextureAlphaMasks, RefusesDamagedFiles)
{
    CLogCapture log;
    CTextureAlphaMasks masks;
    const std::vector<uint8_t> sound = MakeAlphaMasksBindump({{"a", 4, 3, kRuns}});
    // Each shorter length has to fail, so no field may be read without checking what is left of
    // the data.
    for (size_t size = 0; size < sound.size(); ++size)
        EXPECT_FALSE(masks.LoadFromMemory(std::span(sound).first(size))) << size;

    constexpr size_t kCount = 4, kNameLength = 8, kRunsOffset = 108, kRunsSize = 112;
    for (const size_t field : {kCount, kNameLength, kRunsOffset, kRunsSize})
    {
        std::vector<uint8_t> file = sound;
        StoreLE(&file[field], UINT32_MAX);
        EXPECT_FALSE(masks.LoadFromMemory(file)) << field;
    }
    // The entries are well formed but out of order by name, which is reason enough to refuse them.
    EXPECT_FALSE(masks.LoadFromMemory(MakeAlphaMasksBindump({{"b"}, {"a"}})));
}

} // namespace
} // namespace nf::graphics
