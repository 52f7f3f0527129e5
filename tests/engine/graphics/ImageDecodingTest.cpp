/*
 * Checks the PNG and JPEG decoders, the choice between them by file name, the JPEG writer and the
 * box filter that resizes pixels. Fixtures encode small pictures in memory, and the decoders turn
 * them into 32-bit pixels with alpha in the top byte and blue in the lowest. PNG results are
 * compared exactly, JPEG results mostly within a tolerance because the format is lossy. Many cases
 * concern input that is cut off, oversized or of the wrong kind, where the decoder has to report
 * failure.
 */
#include "engine/graphics/ImageFile.h"
#include "engine/graphics/JPEGDecoder.h"
#include "engine/graphics/PNGDecoder.h"
#include "engine/graphics/Resample.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/ImageFixtures.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/png/PngWriter.h"

#include <gmock/gmock.h>

#include <zlib.h>

namespace nf::misc::imagelib
{
namespace
{

using namespace nf::test;
using testing::ElementsAre;

/// Detailed enough that its JPEG takes several refills of the decoder's input buffer.
ImageBuffer MakeNoise(uint32_t width, uint32_t height)
{
    ImageBuffer image(width, height);
    // The same start value yields the same picture for a given size. The unsigned arithmetic wraps
    // at 32 bits, which the generator relies on.
    uint32_t state = 1;
    for (uint32_t& pixel : image.Pixels)
        pixel = state = state * 1664525 + 1013904223;
    return image;
}

void ExpectQuarters(const ImageBuffer& image, const std::array<uint32_t, 4>& colors)
{
    ASSERT_EQ(Point(image.Width, image.Height), Point(64, 32));
    for (uint32_t quarter = 0; quarter < colors.size(); ++quarter)
    {
        // Samples the middle of each 32 by 16 quarter, (16, 8), (48, 8), (16, 24) and (48, 24),
        // away from the borders where JPEG blurs neighbouring colors.
        const uint32_t pixel = image.At(quarter % 2 * 32 + 16, quarter / 2 * 16 + 8);
        EXPECT_TRUE(IsNearColor(pixel, colors[quarter], 2)) << quarter << ": " << std::hex << pixel;
    }
    // JPEG carries no alpha, so the decoder has to fill it in for the whole picture.
    for (const uint32_t pixel : image.Pixels)
        ASSERT_EQ(pixel >> 24, 0xFFu);
}

TEST(PngDecoder, DecodesEveryColorTypeAndDepthToBgra)
{
    using enum PngFixture::ColorType;
    // Samples of 16 bits shrink to 8, so 128, 128 becomes 0x80. The key color makes a matching
    // pixel transparent but keeps its color, while 1 2 4 differs in one channel and stays opaque.
    // Depths below 8 are read from the high bits down: 0b101 gives white, black, white, and the
    // byte 0x01 means palette entry 0, then 1.
    const struct
    {
        const char* Name;
        PngFixture File;
        std::vector<uint32_t> Expected;
    } cases[] = {
        {"RGB", {2, 1, Rgb, 8, {255, 0, 0, 0, 0, 255}}, {0xFFFF0000, 0xFF0000FF}},
        {"RGBA", {1, 2, Rgba, 8, {1, 2, 3, 4, 5, 6, 7, 0}}, {0x04010203, 0x00050607}},
        {"RGB 16", {2, 1, Rgb, 16, {255, 255, 128, 128, 0, 0, 1, 1, 2, 2, 3, 3}}, {0xFFFF8000, 0xFF010203}},
        {"RGBA 16", {1, 1, Rgba, 16, {16, 16, 32, 32, 48, 48, 64, 64}}, {0x40102030}},
        {"RGB with a key", {2, 1, Rgb, 8, {1, 2, 3, 1, 2, 4}, {}, {1, 2, 3}}, {0x00010203, 0xFF010204}},
        {"grey", {2, 1, Grey, 8, {0x12, 0xFE}}, {0xFF121212, 0xFFFEFEFE}},
        {"grey 1", {3, 1, Grey, 1, {0b10100000}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"grey 16", {1, 1, Grey, 16, {0x77, 0x77}}, {0xFF777777}},
        {"grey with alpha", {1, 1, GreyAlpha, 8, {0x12, 0x34}}, {0x34121212}},
        {"palette", {2, 1, Palette, 8, {1, 0}, {0xFF102030, 0xFF405060}}, {0xFF405060, 0xFF102030}},
        {"palette 4 with alpha", {2, 1, Palette, 4, {0x01}, {0x80102030, 0xFF405060}}, {0x80102030, 0xFF405060}},
    };
    for (const auto& [name, file, expected] : cases)
    {
        SCOPED_TRACE(name);
        ImageBuffer image;
        ASSERT_TRUE(CPNGDecoder().Decode(MakePng(file), image));
        EXPECT_EQ(Point(image.Width, image.Height), Point(file.Width, file.Height));
        EXPECT_EQ(image.Pixels, expected);
    }
}

TEST(PngDecoder, PutsAllPassesOfAnInterlacedFileTogether)
{
    // Interlacing works on blocks of 8 by 8, so 11 by 9 leaves partial blocks on both axes. Each
    // of the 99 pixels has a grey level of its own, so a pixel put in the wrong place shows.
    PngFixture file = {.Width = 11, .Height = 9, .Type = PngFixture::Grey, .Samples = {}, .IsInterlaced = true};
    std::vector<uint32_t> expected;
    for (uint8_t level = 0; level < 11 * 9; ++level)
    {
        file.Samples.push_back(level);
        expected.push_back(0xFF000000 | level * 0x010101);
    }

    ImageBuffer image;
    ASSERT_TRUE(CPNGDecoder().Decode(MakePng(file), image));
    EXPECT_EQ(image.Pixels, expected);
}

TEST(PngDecoder, AFileCutOffAnywhereFailsAndLeavesTheImageAlone)
{
    const ImageBuffer original = MakeNoise(5, 4);
    const std::vector<uint8_t> file = tools::EncodePng(original.Width, original.Height, original.Pixels);
    CPNGDecoder decoder;
    // One pixel of a known value reveals a failed decode that touched the image.
    ImageBuffer image(1, 1, 42);
    // Runs from an empty file to one that lacks just its last byte.
    for (size_t size = 0; size < file.size(); ++size)
    {
        EXPECT_FALSE(decoder.Decode(std::span(file).first(size), image)) << size;
        EXPECT_EQ(decoder.GetError(), "Read Error") << size;
    }
    EXPECT_THAT(image.Pixels, ElementsAre(42));

    // The same decoder must work again after all those failures and clear its error text.
    ASSERT_TRUE(decoder.Decode(file, image));
    EXPECT_EQ(image.Pixels, original.Pixels);
    EXPECT_EQ(decoder.GetError(), "");
}

TEST(PngDecoder, RefusesASizeThatIsTooLargeOrThatTheFileCannotHold)
{
    // Takes a sound file of one pixel and changes the size in its header. PNG stores numbers with
    // the high byte first, hence the swaps. The checksum covers the chunk type and its data, bytes
    // 12 to 28, and has to be computed anew, or the file would fail for its checksum and not for
    // its size.
    const auto claimSize = [](uint32_t width, uint32_t height) {
        constexpr size_t kChunkType = 12, kWidth = 16, kHeight = 20, kChecksum = 29;
        std::vector<uint8_t> file = MakePng({1, 1, PngFixture::Rgb, 8, {1, 2, 3}});
        StoreLE(&file[kWidth], __builtin_bswap32(width));
        StoreLE(&file[kHeight], __builtin_bswap32(height));
        StoreLE(&file[kChecksum], __builtin_bswap32(crc32(0, &file[kChunkType], kChecksum - kChunkType)));
        return file;
    };
    CPNGDecoder decoder;
    ImageBuffer image;
    EXPECT_FALSE(decoder.Decode(claimSize(kMaxImageSide + 1, 1), image));
    EXPECT_EQ(decoder.GetError(), "Image is too large");
    // Both sides pass the side limit here, but 64 million pixels cannot come out of a file this
    // small.
    EXPECT_FALSE(decoder.Decode(claimSize(8000, 8000), image));
    EXPECT_EQ(decoder.GetError(), "Not enough image data");
}

TEST(JpegDecoder, DecodesColorAndGreyToOpaqueBgra)
{
    // The last quarter has alpha 0 in the source and must still come out opaque.
    const ImageBuffer quarters = MakeQuartersImage(64, 32, 0x00808080);
    const std::array<uint32_t, 4> colors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    // The grey results match the lowest byte of each color: 0 for red and green, 0xFF for blue,
    // 0x80 for the grey quarter.
    const std::pair<JpegKind, std::array<uint32_t, 4>> cases[] = {
        {JpegKind::Rgb, colors},
        {JpegKind::Progressive, colors},
        {JpegKind::Grey, {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF808080}},
    };
    for (const auto& [kind, expected] : cases)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ImageBuffer image;
        ASSERT_TRUE(CJPEGDecoder().Decode(MakeJpeg(quarters, kind), image));
        ExpectQuarters(image, expected);
    }
}

TEST(JpegDecoder, SkipsASegmentLongerThanItsInputBuffer)
{
    std::vector<uint8_t> file = MakeJpeg(MakeQuartersImage(64, 32));
    // A comment marker followed by the length 0x2800, high byte first. That length includes its
    // own two bytes but not the marker, so the segment takes 2 + 0x2800 bytes. It goes in right
    // behind the two-byte start marker.
    std::vector<uint8_t> comment = {0xFF, 0xFE, 0x28, 0x00};
    comment.resize(2 + 0x2800, 0xFF);
    file.insert(file.begin() + 2, comment.begin(), comment.end());

    ImageBuffer image;
    ASSERT_TRUE(CJPEGDecoder().Decode(file, image));
    ExpectQuarters(image, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
}

TEST(JpegDecoder, AFileCutOffInItsPixelsDecodesAsFarAsItGoes)
{
    const std::vector<uint8_t> file = MakeJpeg(MakeNoise(96, 96));
    ImageBuffer whole;
    ImageBuffer cut;
    ASSERT_TRUE(CJPEGDecoder().Decode(file, whole));
    ASSERT_TRUE(CJPEGDecoder().Decode(std::span(file).first(file.size() / 2), cut));

    ASSERT_EQ(cut.Pixels.size(), whole.Pixels.size());
    // Compares the first 16 rows, which lie one after another in memory. The check after it makes
    // sure that the cut did lose something further down.
    EXPECT_TRUE(std::equal(&whole.At(0, 0), &whole.At(0, 16), &cut.At(0, 0)));
    EXPECT_NE(cut.Pixels, whole.Pixels);
}

TEST(JpegDecoder, GivesUpOnAFileOfEndlessScans)
{
    constexpr size_t kScanHeaderSize = 10;
    constexpr size_t kEndMarkerSize = 2;
    const std::vector<uint8_t> sound = MakeJpeg(ImageBuffer(8, 8), JpegKind::Progressive);
    // Takes the header of the last scan without its data. Inside coded data a 0xFF is followed by
    // a zero or a restart marker, so the last FF DA is a real header. The span points into sound,
    // which stays unchanged while its copies grow.
    const ByteSpan emptyScan = std::span(sound).subspan(AsText(sound).rfind("\xFF\xDA"), kScanHeaderSize);

    for (const auto& [extraScans, isDecoded] : {std::pair(50, true), std::pair(200, false)})
    {
        std::vector<uint8_t> file = sound;
        // New scans go in before the end marker, since nothing after it would be read.
        for (int scan = 0; scan < extraScans; ++scan)
            file.insert(file.end() - kEndMarkerSize, emptyScan.begin(), emptyScan.end());
        ImageBuffer image;
        EXPECT_EQ(CJPEGDecoder().Decode(file, image), isDecoded) << extraScans;
    }
}

TEST(JpegDecoder, RefusesWhatIsNoColorOrGreyImageOfAnAcceptableSize)
{
    const std::vector<uint8_t> sound = MakeJpeg(ImageBuffer(8, 8));
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"another format", MakePng({1, 1, PngFixture::Grey, 8, {0}})},
        {"cut off in its header", {sound.begin(), sound.begin() + 30}},
        {"CMYK", MakeJpeg(ImageBuffer(8, 8), JpegKind::Cmyk)},
        {"too wide", MakeJpeg(ImageBuffer(kMaxImageSide + 1, 1))},
    };
    for (const auto& [name, file] : cases)
    {
        ImageBuffer image;
        // Both entry points must refuse the same files. ReadInfo writes into the image's own size
        // fields, so only the pixels tell afterwards that Decode produced nothing.
        EXPECT_FALSE(CJPEGDecoder().ReadInfo(file, image.Width, image.Height)) << name;
        EXPECT_FALSE(CJPEGDecoder().Decode(file, image)) << name;
        EXPECT_TRUE(image.Pixels.empty()) << name;
    }
}

TEST(ImageFile, TheLastExtensionChoosesTheDecoderWhateverItsCase)
{
    const ImageBuffer original(3, 2);
    const std::vector<uint8_t> png = tools::EncodePng(3, 2, original.Pixels);
    const std::vector<uint8_t> jpeg = MakeJpeg(original);
    // The name alone decides: "c.jpeg" is not a known extension, a bare "png" has none, and the
    // dot in "e.png/f" belongs to the folder. The PNG bytes in "d.jpg" go to the JPEG decoder and
    // fail there.
    const std::tuple<std::string, ByteSpan, bool> cases[] = {
        {"a.PNG", png, true}, {"b.png.JpG", jpeg, true}, {"c.jpeg", jpeg, false},
        {"png", png, false},  {"d.jpg", png, false},     {"e.png/f", png, false},
    };
    for (const auto& [path, bytes, isReadable] : cases)
    {
        WriteFile(path, bytes);
        uint32_t width = 0;
        uint32_t height = 0;
        ImageBuffer image;
        EXPECT_EQ(ReadImageFileInfo(path, width, height), isReadable) << path;
        EXPECT_EQ(DecodeImageFile(path, image), isReadable) << path;
        // For a refused file the size must stay 0 by 0, which also makes the pixel count expected
        // below zero.
        EXPECT_EQ(Point(width, height), isReadable ? Point(3, 2) : Point()) << path;
        EXPECT_EQ(image.Pixels.size(), width * height) << path;
    }

    ImageBuffer image;
    EXPECT_FALSE(DecodeImageFile("missing.png", image));
}

TEST(ImageFile, ASavedJpegReadsBack)
{
    const ImageBuffer original = MakeQuartersImage(64, 32, 0x00204060);
    // A quality far above JPEG's usual top of 100 is accepted. The non-ASCII name is written as
    // UTF-16 and found again as UTF-8.
    ASSERT_TRUE(SaveJpegFile(u"schön.jpg", original.Pixels, 64, 32, 1000));
    ImageBuffer image;
    ASSERT_TRUE(DecodeImageFile("schön.jpg", image));
    ExpectQuarters(image, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF204060});

    EXPECT_FALSE(SaveJpegFile(u"no/such/folder.jpg", original.Pixels, 64, 32, 90));
    // On Linux this device opens normally and fails when written to, so the error comes only after
    // the file was opened.
    EXPECT_FALSE(SaveJpegFile(u"/dev/full", original.Pixels, 64, 32, 90));
    // 64 by 33 asks for 2112 pixels, but only 2048 are handed over.
    EXPECT_FALSE(SaveJpegFile(u"short.jpg", original.Pixels, 64, 33, 90));
}

TEST(ResampleBox, AveragesEachChannelOverWholeBlocks)
{
    const std::vector<uint32_t> source = {0xFF000001, 0xFF0000FF, 0x10203040, 0x10203040, 0xFFFFFFFF,
                                          0x00FF0000, 0x0000FF00, 0x10203040, 0x30405063, 0xFFFFFFFF};
    std::vector<uint32_t> target(2);

    // A factor of 2.5 takes blocks of two columns, at 0 and at 2.
    ResampleBox(source, 5, 2, target, 2, 1);
    // Channels are averaged separately and rounded down. In the first block alpha is (255 + 255 +
    // 0 + 0) / 4 = 127, or 0x7F, and blue is (1 + 255) / 4 = 64. In the second, blue is (3 * 64 +
    // 99) / 4 = 72, or 0x48. The white fifth column belongs to no block.
    EXPECT_THAT(target, ElementsAre(0x7F3F3F40, 0x18283848));
}

TEST(ResampleBox, RepeatsPixelsAlongAnAxisThatGrows)
{
    const std::vector<uint32_t> source = {2, 10, 4, 20};
    std::vector<uint32_t> target(4);
    ResampleBox(source, 2, 2, target, 4, 1);
    // The two rows are averaged, (2 + 4) / 2 = 3 and (10 + 20) / 2 = 15, while each column is used
    // twice to fill the doubled width.
    EXPECT_THAT(target, ElementsAre(3, 3, 15, 15));
}

} // namespace
} // namespace nf::misc::imagelib
