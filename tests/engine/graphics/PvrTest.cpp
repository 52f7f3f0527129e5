/*
 * Builds PVR texture files in memory, plain and LZO-packed, and checks that the readers accept the
 * sound ones and refuse the damaged ones. Size and format are read by path from files written to
 * disk, while parsing and unpacking take the bytes directly. Most damaged cases change one thing
 * in a file that was sound before, so a refusal points to that one check.
 */
#include "engine/graphics/Pvr.h"

#include "tests/support/TestFiles.h"
#include "tests/support/graphics/ImageFixtures.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using namespace nf::test;
using Bytes = std::vector<uint8_t>;

// Works on its own copy, so one sound file can start many cases and calls can be nested to change
// two words.
Bytes WithWord(Bytes file, size_t offset, uint32_t value)
{
    StoreLE(&file.at(offset), value);
    return file;
}

TEST(Pvr, ReportsSizeAndFormatOfPlainAndCompressedFiles)
{
    const std::pair<int, int> formatOfType[] = {{0, 3},  {1, 6},  {2, 5},  {5, 1},   {16, 4},  {17, 7},  {18, 2},
                                                {19, 5}, {24, 9}, {25, 8}, {32, 11}, {34, 13}, {36, 15}, {54, 10}};
    for (const auto& [type, expected] : formatOfType)
    {
        const Bytes file = MakePvr(16, 8, static_cast<PvrType>(type), Bytes(16 * 8 * 4));
        WriteFile("a.pvr", file);
        WriteFile("a.pvrlzo", MakePvrLzo(file));
        for (const char* path : {"a.pvr", "a.pvrlzo"})
        {
            uint32_t width = 0;
            uint32_t height = 0;
            PixelFormat format = PixelFormat::None;
            EXPECT_TRUE(ReadPvrInfo(path, &width, &height, &format));
            EXPECT_EQ(std::tuple(width, height, static_cast<int>(format)), std::tuple(16u, 8u, expected))
                << path << " of type " << type;
        }
    }
    // Each output pointer may be null, for callers who just want to know whether the file is
    // readable.
    EXPECT_TRUE(ReadPvrInfo("a.pvr", nullptr, nullptr, nullptr));
    EXPECT_FALSE(ReadPvrInfo("missing.pvr", nullptr, nullptr, nullptr));
    EXPECT_FALSE(ReadPvrInfo("missing.pvrlzo", nullptr, nullptr, nullptr));
}

TEST(Pvr, RefusesDamagedFiles)
{
    const Bytes sound = MakePvr(ImageBuffer(4, 4), PvrType::Rgb565);
    ASSERT_TRUE(ParsePvr(sound));

    // In the wrapping case, 2^31 by 2^31 is 2^62 texels, or 2^66 bits at 16 bits each. Both are 0
    // in 32-bit arithmetic, and the bits are 0 in 64-bit arithmetic too, so a check of the product
    // alone would find enough texels.
    const std::pair<const char*, Bytes> cases[] = {
        {"header cut off", {sound.begin(), sound.begin() + 51}},
        {"texels cut off", {sound.begin(), sound.end() - 1}},
        {"wrong tag", WithWord(sound, 44, 0x3F525650)},
        {"unknown type", WithWord(sound, 16, 3)},
        {"no width", WithWord(sound, 8, 0)},
        {"a size whose bytes wrap to 0", WithWord(WithWord(sound, 4, 0x80000000), 8, 0x80000000)},
        {"too wide", MakePvr(ImageBuffer(16385, 1), PvrType::Rgb565)},
    };
    for (const auto& [name, file] : cases)
        EXPECT_FALSE(ParsePvr(file)) << name;
}

TEST(PvrLzo, OnlyAResultAbove256KiBGetsABufferOfItsOwn)
{
    for (const size_t size : {size_t{100}, size_t{262144}, size_t{262145}, size_t{8} << 20})
    {
        Bytes original(size); // Zeros pack as tightly as anything can.
        original.back() = 7;
        Bytes ownBuffer;
        // The packed input is a temporary that is gone after this statement, so the returned span
        // must not point into it. Up to 262144 bytes the span lies outside ownBuffer as well.
        const std::optional<ByteSpan> unpacked = UnpackPvrLzo(MakePvrLzo(original), ownBuffer);
        ASSERT_TRUE(unpacked) << size;
        EXPECT_TRUE(Bytes(unpacked->begin(), unpacked->end()) == original) << size;
        EXPECT_EQ(ownBuffer.empty(), size <= 262144) << size;
    }
}

TEST(PvrLzo, RefusesDamagedFilesWithoutAllocatingWhatTheyClaim)
{
    const Bytes sound = MakePvrLzo(Bytes(300000));
    Bytes cutStream = sound;
    // Takes the last 4 bytes of the stream and leaves the 8-byte trailer behind it whole, so the
    // claimed size still looks right.
    cutStream.erase(cutStream.end() - 12, cutStream.end() - 8);

    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"shorter than the trailer", Bytes(7)},
        {"only a trailer", Bytes(8)},
        {"size out of proportion", WithWord(sound, sound.size() - 4, 100 << 20)},
        {"size too small", WithWord(sound, sound.size() - 4, 299999)},
        {"stream cut off", cutStream},
    };
    for (const auto& [name, file] : cases)
    {
        Bytes ownBuffer;
        EXPECT_FALSE(UnpackPvrLzo(file, ownBuffer)) << name;
        // The true size is the upper limit: a claim of 100 MiB has to be turned down before memory
        // is set aside for it.
        EXPECT_LE(ownBuffer.size(), 300000u) << name;
    }
}

} // namespace
} // namespace nf::graphics
