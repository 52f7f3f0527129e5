/*
 * Checks the Ogg Vorbis decoder behind the sound channels: its samples, its durations, its exact
 * seeks and what it does with damaged files. Test files are encoded on the spot, and some are
 * split into Ogg pages, edited and joined again with new checksums, so that an edit reaches the
 * code under test instead of failing the checksum. Expected samples come from a straight decode of
 * the same or an undamaged file, and in one test from libvorbisfile.
 */
#include "sound/openalpool/OggVorbisStream.h"

#include "sound/openalpool/DeferredMessageBox.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/SoundFiles.h"
#include "tools/vorbis/VorbisWriter.h"

#include <gmock/gmock.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>

namespace nf::sound
{
namespace
{

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;
using test::DecodeVorbis;
using test::EncodeNoise;

constexpr int kRate = 44100;

// Offsets in a page header.
constexpr size_t kPageVersion = 4;
// A little-endian 64-bit position. In Vorbis it counts the frames up to the end of the last packet
// completed on the page, and -1 says that no packet ends there.
constexpr size_t kPageGranule = 6;
constexpr size_t kPageSegmentCount = 26;
constexpr size_t kPageSegments = 27;

std::vector<Bytes> SplitPages(const Bytes& file)
{
    // The pages are copied out because an ogg_page merely points to its bytes, and those pointers
    // need not outlive the next call of NextPage.
    COggPageReader reader(1000);
    reader.Reset(file);
    std::vector<Bytes> pages;
    while (reader.NextPage())
    {
        const ogg_page& page = reader.GetPage();
        Bytes& bytes = pages.emplace_back(page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
    return pages;
}

// The header ends with a table of one byte per segment, so a page with a single segment has its
// body at 27 + 1 = 28.
size_t GetBodyOffset(const Bytes& page)
{
    return kPageSegments + page[kPageSegmentCount];
}

/// Makes a file of pages that may have been edited.
Bytes JoinPages(std::vector<Bytes> pages)
{
    Bytes file;
    for (Bytes& bytes : pages)
    {
        // Worked out from the page itself, so an edit must leave the segment count and the table
        // intact.
        const auto headerSize = static_cast<long>(GetBodyOffset(bytes));
        ogg_page page{bytes.data(), headerSize, bytes.data() + headerSize, std::ssize(bytes) - headerSize};
        ogg_page_checksum_set(&page);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

Samples ReadSamples(COggVorbisStream& stream, size_t count)
{
    // The count is in samples over all channels, while Read deals in bytes. The result shrinks to
    // what was delivered, so asking for more than is left reads to the end.
    Samples samples(count);
    samples.resize(stream.Read(samples.data(), count * sizeof(int16_t)) / sizeof(int16_t));
    return samples;
}

/// Seeks all over a mono or stereo file and compares with a straight decode, to the end of the stream.
void ExpectExactSeeks(const Bytes& file, size_t channels)
{
    // The straight decode is the yardstick. Each seek is followed by a read to the end, so a
    // missing or surplus sample shows in the size as well.
    const Samples all = DecodeVorbis(file);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(file));
    // Goes backwards from 10 ms before the end. In a file of 2 s that makes 15 seeks, from 1.99 s
    // down to 0.072 s.
    for (double seconds = stream.GetDuration() - 0.01; seconds > 0.001; seconds -= 0.137)
    {
        ASSERT_TRUE(stream.Seek(seconds)) << seconds;
        // 1.99 s is frame 87759, which in a stereo file starts at sample 175518.
        const Samples expected(all.begin() + std::lround(seconds * kRate) * channels, all.end());
        EXPECT_TRUE(ReadSamples(stream, all.size()) == expected) << seconds;
    }
}

TEST(OggVorbisStream, ConvertsSamplesByTruncatingAndClamping)
{
    // The scale is 32768 and fractions are cut towards zero: 0.99999 gives 32767.67 and so 32767,
    // and -0.00001 gives -0.33 and so 0. 1.0 would be 32768, one too many for 16 bits, and is
    // clamped. NaN has to come out as a fixed value too.
    const std::pair<float, int> cases[] = {{1.5f, 32767}, {-1.5f, -32768}, {0.99999f, 32767}, {-0.00001f, 0},
                                           {1.0f, 32767}, {-0.5f, -16384}, {1e30f, 32767},    {NAN, -32768}};
    for (const auto& [sample, expected] : cases)
        EXPECT_EQ(ToPcm16(sample), expected) << sample;
}

TEST(OggVorbisStream, DecodesWhatTheReferenceDecoderDoes)
{
    for (const auto& [channels, rate] : {std::pair(1, 22050), std::pair(2, 48000)})
    {
        SCOPED_TRACE(channels);
        test::WriteFile("tone.ogg", tools::EncodeVorbis(tools::MakeTone(0.7, 440, channels, rate)));
        COggVorbisStream stream;
        ASSERT_TRUE(stream.Open("tone.ogg"));
        EXPECT_EQ(stream.GetRate(), rate);
        EXPECT_EQ(stream.IsStereo(), channels == 2);
        EXPECT_DOUBLE_EQ(stream.GetDuration(), 0.7);
        // Far more than the file holds, so this read also has to find the end: 15435 samples for
        // the first file and 67200 for the second.
        const Samples samples = ReadSamples(stream, 1'000'000);
        ASSERT_EQ(std::ssize(samples), rate * channels * 7 / 10);
        EXPECT_TRUE(stream.IsAtEnd());

        OggVorbis_File reference;
        ASSERT_EQ(ov_fopen("tone.ogg", &reference), 0);
        int worstDifference = 0;
        for (size_t index = 0; index < samples.size(); index += channels)
        {
            int16_t frame[2] = {};
            // One frame per call, because ov_read may return less than it was asked for when a
            // packet ends.
            ov_read(&reference, reinterpret_cast<char*>(frame), channels * 2, 0, 2, 1, nullptr);
            for (int channel = 0; channel < channels; ++channel)
                worstDifference = std::max(worstDifference, std::abs(frame[channel] - samples[index + channel]));
        }
        ov_clear(&reference);
        EXPECT_LE(worstDifference, 1) << "the reference rounds where the stream truncates";

        // A stream that has reached its end can be rewound and gives the same samples again.
        ASSERT_TRUE(stream.Rewind());
        EXPECT_TRUE(ReadSamples(stream, 1'000'000) == samples);
    }
}

TEST(OggVorbisStream, ReadsWholeFramesAndCanDropThem)
{
    const Bytes file = EncodeNoise(0.2, 2);
    const Samples all = DecodeVorbis(file);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(file));

    // A stereo frame has 4 bytes, so 3 bytes hold none. Such an empty read must not be taken for
    // the end of the stream.
    EXPECT_EQ(stream.Read(nullptr, 3), 0u);
    EXPECT_FALSE(stream.IsAtEnd());
    // Rounded down to 2048 whole frames. Without a destination they are decoded and dropped, so
    // the next read begins at sample 4096.
    EXPECT_EQ(stream.Read(nullptr, 8195), 8192u);
    EXPECT_THAT(ReadSamples(stream, 3), testing::ElementsAre(all[4096], all[4097]));
}

TEST(OggVorbisStream, RefusesWhatItCannotPlayAndEndsUpClosed)
{
    const Bytes good = EncodeNoise(0.1);
    std::vector<Bytes> brokenHeader = SplitPages(good);
    // Spoils the "vorbis" signature of the second header packet, behind its type byte. JoinPages
    // renews the checksum, so the page itself stays valid.
    brokenHeader[1][GetBodyOffset(brokenHeader[1]) + 1] = 'x';
    test::WriteFile("good.ogg", good);
    // At 44,100 Hz libvorbisenc would pick its 5.1 mode, which leaks.
    test::WriteFile("surround.ogg", tools::EncodeVorbis(tools::MakeTone(0.1, 440, 6, 22050)));
    test::WriteFile("text.ogg", "OggS is not enough");
    test::WriteFile("cut.ogg", ByteSpan(good).first(1000));
    test::WriteFile("header.ogg", JoinPages(brokenHeader));

    const test::CLogCapture log;
    COggVorbisStream stream;
    for (const char* file : {"surround.ogg", "text.ogg", "cut.ogg", "header.ogg", "missing.ogg"})
    {
        SCOPED_TRACE(file);
        // Each refused file meets a stream that is already open, which shows that a failed Open
        // leaves nothing of the earlier file behind.
        ASSERT_TRUE(stream.Open("good.ogg"));
        EXPECT_FALSE(stream.Open(file));
        EXPECT_TRUE(log.Contains(file));
        EXPECT_FALSE(stream.IsOpen() || stream.Rewind() || stream.Seek(1));
        EXPECT_EQ(stream.Read(nullptr, 100), 0u);
        EXPECT_EQ(stream.GetDuration(), 0);
    }
}

TEST(OggVorbisStream, SeeksToTheExactFrame)
{
    ExpectExactSeeks(EncodeNoise(2, 1), 1);
    ExpectExactSeeks(EncodeNoise(2, 2), 2);
}

TEST(OggVorbisStream, RefusesSeeksOutsideTheStream)
{
    const Bytes file = EncodeNoise(0.5);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(file));
    // The first one lies inside the file but too close to its start. The huge value and NaN have
    // no frame number at all.
    for (const double seconds : {0.0005, -1.0, 0.51, 1e300, double(NAN)})
        EXPECT_FALSE(stream.Seek(seconds)) << seconds;
}

TEST(OggVorbisStream, ReportsASeekInAFileWithoutPositions)
{
    std::vector<Bytes> pages = SplitPages(EncodeNoise(0.5));
    // No page tells its position any more, so the file still opens but has neither a duration nor
    // a place to seek to.
    for (Bytes& page : pages)
        StoreLE<int64_t>(&page[kPageGranule], -1);
    const Bytes file = JoinPages(pages);

    const test::CLogCapture log;
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(file));
    EXPECT_EQ(stream.GetDuration(), 0);
    EXPECT_FALSE(stream.Seek(0.2));
    // The failed seek merely stores its message, which reaches the log here.
    ShowDeferredMessageBoxes();
    EXPECT_TRUE(log.Contains("caption: Error\nmessage: Audio seek to time failed."));
}

TEST(OggVorbisStream, IgnoresOtherLogicalStreams)
{
    const Bytes own = EncodeNoise(1.5, 1, 7);
    const std::vector<Bytes> ownPages = SplitPages(own);
    std::vector<Bytes> otherPages = SplitPages(EncodeNoise(4, 2, 9));
    // The first stream in the file is no longer Vorbis, so the reader has to pass over it to find
    // ours.
    otherPages[0][GetBodyOffset(otherPages[0]) + 1] = 'x';

    // The other stream comes first, alternates with ours, and goes on for several chunks after it.
    std::vector<Bytes> pages;
    for (size_t index = 0; index < otherPages.size(); ++index)
    {
        pages.push_back(otherPages[index]);
        if (index < ownPages.size())
            pages.push_back(ownPages[index]);
    }
    const Bytes mixed = JoinPages(pages);

    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(mixed));
    // The last page of the file belongs to the other stream, which lasts 4 s. The duration must
    // come from the last page of our own.
    EXPECT_DOUBLE_EQ(stream.GetDuration(), 1.5);
    EXPECT_TRUE(DecodeVorbis(mixed) == DecodeVorbis(own));
    ExpectExactSeeks(mixed, 1);
}

TEST(OggVorbisStream, PlaysOnBehindADamagedPage)
{
    const Bytes good = EncodeNoise(2);
    std::vector<Bytes> pages = SplitPages(good);
    // libogg refuses a page of any version but 0 in ogg_stream_pagein. The checksum is renewed, so
    // the page gets that far.
    pages[3][kPageVersion] = 1;

    const test::CLogCapture log;
    const Samples expected = DecodeVorbis(good);
    const Samples samples = DecodeVorbis(JoinPages(pages));
    EXPECT_THAT(log.GetLines(), testing::ElementsAre("[sound][2]: ogg_stream_pagein failed"));
    ASSERT_LT(samples.size(), expected.size());
    // The gap shortens the result, so the two can only be compared from their ends.
    EXPECT_TRUE(std::equal(samples.end() - 1000, samples.end(), expected.end() - 1000));
}

TEST(OggVorbisStream, ACutFileLastsUntilItsLastWholePage)
{
    Bytes file = EncodeNoise(2);
    file.resize(file.size() * 2 / 3);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(file));
    EXPECT_GT(stream.GetDuration(), 0.5);
    // The duration promises exactly what can be decoded. The noise is mono, so samples and frames
    // are the same number.
    EXPECT_EQ(std::lround(stream.GetDuration() * kRate), std::ssize(DecodeVorbis(file)));
}

} // namespace
} // namespace nf::sound
