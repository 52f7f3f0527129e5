/*
 * Encodes short VP8 clips in memory, wraps them as WebM and checks what the reader and the stream
 * make of them. Unless a layout shifts it, frame n lies at n * 40 ms, and its picture carries the
 * number n, so ShownFrame can tell from a decoded image which frame it is. Opening a stream builds
 * an index of block times, sizes and key flags, and one cursor over that index is moved by
 * DecodeNext, Skip and SeekTo. The decode count shows which way a seek went, so the counts in the
 * seek tests are as much a requirement as the pictures.
 */
#include "engine/video/WebMStream.h"
#include "engine/core/FileSystem.h"
#include "engine/video/YuvConversion.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tools/pack/PackWriter.h"
#include "tools/webm/WebMWriter.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using tools::WebMLayout;

/// 25 frames a second, a key frame every 2 s.
tools::Vp8Options Frames(int count, int width = 64, int height = 64)
{
    tools::Vp8Options options;
    options.FrameCount = count;
    options.Width = width;
    options.Height = height;
    // Counted in frames: the key frames are 0, 50, 100 and so on. The key flags and decode counts
    // expected below are worked out from this number.
    options.KeyframeInterval = 50;
    return options;
}

/// The index pattern that the image shows.
int ShownFrame(const vpx_image_t* image)
{
    // A null image gives -1, which equals none of the frame numbers the tests expect, so the
    // comparison fails instead of reading through the pointer.
    if (!image)
        return -1;
    // d_w and d_h are the visible size. libvpx pads its rows beyond that, so each plane is passed
    // on with its own stride.
    const int width = int(image->d_w);
    const int height = int(image->d_h);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFFFFF);
    ConvertYuvToBgra(reinterpret_cast<uint8_t*>(pixels.data()),
                     {width, height, image->planes[0], image->planes[1], image->planes[2], image->stride[0],
                      image->stride[1], image->stride[2]});
    return tools::ReadIndexPattern(pixels, width, height);
}

// The same 100 bytes are opened as a pack entry, as a loose file and from memory, and the three
// readers must answer every read alike.
TEST(NFMkvReader, ReadsAPackEntryAtItsOffsetAndALooseFileFromTheStart)
{
    std::vector<uint8_t> bytes(100);
    // The byte at position p is p + 1, so a value read back tells where it was read: position 96
    // must give 97.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i + 1);
    tools::CPackWriter pack;
    // The neighbours make the pack larger than the entry, so a read beyond the entry has to be
    // refused by the entry's size, not by the end of the file on disk.
    ASSERT_TRUE(pack.Add("before.bin", std::string_view("0123456789abcdef")));
    ASSERT_TRUE(pack.Add("v.webm", bytes));
    ASSERT_TRUE(pack.Add("z.bin", std::string_view("after the entry")));
    ASSERT_TRUE(pack.Save("test.pack"));
    test::WriteFile("loose.webm", bytes);
    core::CFileSystem files;
    ASSERT_TRUE(files.MountPack("test.pack"));

    uint32_t offset = 0;
    uint32_t size = 0;
    NFMkvReader packed;
    // OpenFileStream writes offset and size, so it stays a statement of its own. Nested in the
    // OpenStream call, the two could be read before they are written.
    core::FilePtr stream = files.OpenFileStream("v.webm", &offset, &size);
    ASSERT_EQ(packed.OpenStream(std::move(stream), offset, size), 0);
    EXPECT_GT(offset, 0u);
    NFMkvReader loose;
    ASSERT_EQ(loose.OpenPath("loose.webm"), 0);
    std::vector<uint8_t> memory = bytes;
    NFMkvReader inMemory;
    ASSERT_EQ(inMemory.OpenMemory(memory.data(), std::ssize(memory)), 0);

    struct Case
    {
        int64_t Position;
        long Length;
        int Result;
    };
    // A read succeeds whole or not at all: 96 + 4 ends exactly at 100, while 98 + 4 would end at
    // 102 and gives -1 rather than two bytes. A length of 0 is accepted at 50 but not at 100, as
    // the position itself must lie inside the data.
    const Case cases[] = {{0, 4, 0},   {96, 4, 0},  {99, 1, 0}, {98, 4, -1}, {100, 1, -1},
                          {-1, 1, -1}, {0, -1, -1}, {50, 0, 0}, {100, 0, -1}};
    for (NFMkvReader* reader : {&packed, &loose, &inMemory})
    {
        int64_t total = 0;
        int64_t available = 0;
        EXPECT_EQ(reader->Length(&total, &available), 0);
        EXPECT_EQ(total, 100);
        EXPECT_EQ(available, 100);
        for (const Case& c : cases)
        {
            // The bytes run from 1 to 100, so 0xEE cannot be mistaken for data: a read that
            // reports success without writing is noticed.
            std::vector<uint8_t> buffer(8, 0xEE);
            EXPECT_EQ(reader->Read(c.Position, c.Length, buffer.data()), c.Result) << c.Position << ' ' << c.Length;
            if (c.Result == 0 && c.Length > 0)
            {
                EXPECT_EQ(buffer[0], bytes[size_t(c.Position)]) << c.Position;
            }
        }
    }

    NFMkvReader refused;
    EXPECT_EQ(refused.OpenPath("missing.webm"), -1);
    EXPECT_EQ(refused.OpenPath("../loose.webm"), -1);
    EXPECT_EQ(refused.OpenPath("/etc/passwd"), -1);
    EXPECT_EQ(refused.OpenStream(nullptr, 0, 10), -1);
    EXPECT_EQ(refused.Length(nullptr, nullptr), -1);
    EXPECT_EQ(loose.OpenPath("loose.webm"), -1); // A file is open already.
}

// A muxer may leave out the cues, the sizes or the seek head, or count time in other units. The
// index must come out the same: 60 blocks 40 ms apart and a duration of 60 * 40 = 2,400 ms.
TEST(WebMStream, IndexesEveryLayoutAlike)
{
    const std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(Frames(60));
    ASSERT_EQ(frames.size(), 60u);
    // A timecode scale is given in nanoseconds, so 1000 makes the file count in microseconds while
    // the stream still has to report milliseconds. With the audio track first, taking the first
    // track for the video would fail.
    const std::vector<std::pair<const char*, WebMLayout>> layouts = {
        {"simple", {}},
        {"groups", {.BlockGroups = true}},
        {"bare", {.Cues = false, .SeekHead = false, .Void = false}},
        {"unknown sizes", {.UnknownSizeClusters = true, .UnknownSizeSegment = true}},
        {"short clusters", {.ClusterMs = 200}},
        {"second track", {.TrackNumber = 2, .AudioTrackFirst = true}},
        {"microseconds", {.TimecodeScale = 1000}},
    };
    std::vector<WebMBlock> expected;
    size_t largest = 0;
    // The largest frame is compared with the encoder's own bytes, so container headers around a
    // frame must not be counted in.
    for (const tools::Vp8Frame& frame : frames)
        largest = std::max(largest, frame.Bytes.size());
    for (const auto& [name, layout] : layouts)
    {
        const std::vector<uint8_t> file = tools::WriteWebM(frames, 64, 64, layout);
        CWebMStream stream;
        ASSERT_TRUE(stream.OpenMemory(file.data(), file.size())) << name;
        EXPECT_EQ(stream.GetDuration(), 2400) << name;
        EXPECT_EQ(stream.GetWidth(), 64);
        EXPECT_EQ(stream.GetHeight(), 64);
        EXPECT_EQ(stream.GetLargestFrame(), largest) << name;
        const std::vector<WebMBlock>& blocks = stream.GetBlocks();
        ASSERT_EQ(blocks.size(), 60u) << name;
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ(blocks[i].Time, int64_t(i) * 40) << name << ' ' << i;
            // True for blocks 0 and 50 alone. Sixty frames are enough to have a second key frame
            // in the index.
            EXPECT_EQ(blocks[i].Key, i % 50 == 0) << name << ' ' << i;
            EXPECT_EQ(blocks[i].Size, frames[i].Bytes.size()) << name << ' ' << i;
        }
        // The frames are where the index says.
        for (int i = 0; i < 3; ++i)
            stream.DecodeNext();
        EXPECT_EQ(ShownFrame(stream.GetImage()), 2) << name;
    }
}

// The duration is the last block's time plus the time that block is shown. When the file doesn't
// state a usable length, the second part comes from the track's frame step or, without one, from
// the interval before the last block: 2,360 + (2,360 - 2,320) = 2,400.
TEST(WebMStream, LastsUntilItsLastFrameHasBeenShownForAFrame)
{
    const std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(Frames(60));
    ASSERT_EQ(frames.size(), 60u);
    const WebMLayout live = {.Cues = false, .UnknownSizeClusters = true, .UnknownSizeSegment = true, .Duration = false};
    WebMLayout liveWithStep = live;
    // Differs from the real interval of 40 ms on purpose, so the result tells which rule was
    // applied: 2,360 + 50 = 2,410, not 2,400.
    liveWithStep.DefaultDurationMs = 50;
    WebMLayout trimmedLive = live;
    trimmedLive.FirstMs = 100;
    struct Case
    {
        const char* Name;
        WebMLayout Layout;
        int64_t Duration;
        int64_t LastDuration; ///< Of the last block, at 2,360 ms from the first.
    };
    // In the last case frame 58 takes the time of frame 59, 2,360 ms. The interval between those
    // two is 0, so the one from frame 57 at 2,280 counts: 80 ms, which makes 2,440. The trimmed
    // case starts at 100, so its last block is at 2,460 and it ends at 2,500.
    const Case cases[] = {
        {"whole", {}, 2400, 40},
        {"live, by the interval before the last block", live, 2400, 40},
        {"live, by the track's frame step", liveWithStep, 2410, 50},
        {"live, trimmed", trimmedLive, 2500, 40},
        {"to the last block's time", {.DurationToLastBlock = true}, 2400, 40},
        {"to the last block's time, in microseconds", {.DurationToLastBlock = true, .TimecodeScale = 1000}, 2400, 40},
        // The last two blocks share a time: the interval is the one before the track last moved on.
        {"live, the last two together", {.Duration = false, .ZeroDurationFrames = {58}}, 2440, 80},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> file = tools::WriteWebM(frames, 64, 64, c.Layout);
        CWebMStream stream;
        ASSERT_TRUE(stream.OpenMemory(file.data(), file.size())) << c.Name;
        EXPECT_EQ(stream.GetDuration(), c.Duration) << c.Name;
        // The cursor starts before the first block, so 60 steps put it on block 59, the last.
        stream.Skip(60);
        int64_t time = 0;
        int64_t duration = 0;
        stream.GetCurrentTimes(time, duration);
        EXPECT_EQ(time, c.Layout.FirstMs + 2360) << c.Name;
        EXPECT_EQ(duration, c.LastDuration) << c.Name;
    }

    // One frame and no step to go by: nothing to show it for.
    const std::vector<uint8_t> single = tools::WriteWebM({frames[0]}, 64, 64, live);
    CWebMStream stream;
    // A duration of 0 is no reason to refuse the file: it opens all the same.
    ASSERT_TRUE(stream.OpenMemory(single.data(), single.size()));
    EXPECT_EQ(stream.GetDuration(), 0);
}

TEST(WebMStream, ShowsTheFirstBlockBeforeItsTimeWithOneDecode)
{
    // A trimmed file: the first block is at 100 ms.
    const std::vector<uint8_t> file = tools::EncodeWebM(Frames(250), {.FirstMs = 100});
    CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    // 100 ms before the first block and 250 * 40 ms from there on.
    ASSERT_EQ(stream.GetDuration(), 10100);
    stream.DecodeNext();
    int64_t time = -1;
    int64_t duration = 0;
    stream.GetCurrentTimes(time, duration);
    // The first block counts as shown from 0, although the file puts it at 100. It lasts until the
    // second at 140, so its duration is 140 and not 40.
    EXPECT_EQ(time, 0);
    EXPECT_EQ(duration, 140);

    stream.SeekTo(50); // The first block is on screen.
    EXPECT_EQ(stream.GetDecodeCount(), 1);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 0);
    // Frame 1 begins at 100 + 40 = 140, so this is the first time that needs a second decode.
    stream.SeekTo(140);
    EXPECT_EQ(stream.GetDecodeCount(), 2);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 1);

    // Back from the end, as a loop does: the first block alone.
    stream.SeekTo(10050);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 248);
    const int decoded = stream.GetDecodeCount();
    stream.SeekTo(0);
    EXPECT_EQ(stream.GetDecodeCount(), decoded + 1);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 0);
    stream.GetCurrentTimes(time, duration);
    EXPECT_EQ(time, 0);
    stream.PeekNext(time, duration);
    EXPECT_EQ(time, 140);
    EXPECT_EQ(duration, 40);
}

TEST(WebMStream, DecodesOnlyTheFirstFrameOfALacedBlock)
{
    const std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(Frames(10));
    const std::vector<uint8_t> file = tools::WriteWebM(frames, 64, 64, {.LacedFrames = {4}});
    CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    // Frames 4 and 5 share one block, so ten frames make nine blocks. Block 4 has the size of
    // frame 4 alone, and block 5 holds frame 6, hence its time of 6 * 40 = 240.
    ASSERT_EQ(stream.GetBlocks().size(), 9u);
    EXPECT_EQ(stream.GetBlocks()[4].Size, frames[4].Bytes.size());
    EXPECT_EQ(stream.GetBlocks()[5].Time, 240);
}

// Each step continues from the state the one before it left, so the counts add up and the steps
// can't be reordered. A count is written as the previous total plus the decodes the seek may cost.
TEST(WebMStream, SeeksFromTheNearestKeyFrame)
{
    const std::vector<uint8_t> file = tools::EncodeWebM(Frames(250));
    CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    ASSERT_EQ(stream.GetDuration(), 10000);
    stream.DecodeNext();
    ASSERT_EQ(stream.GetDecodeCount(), 1);

    // From the key frame at 2,000 ms to the frame that holds 3,000 ms.
    stream.SeekTo(3000);
    // 3,000 / 40 is frame 75. Starting at key frame 50, frames 50 to 75 are 26 decodes, added to
    // the one already made.
    EXPECT_EQ(stream.GetDecodeCount(), 1 + 26);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 75);
    int64_t time = 0;
    int64_t duration = 0;
    stream.GetCurrentTimes(time, duration);
    EXPECT_EQ(time, 3000);
    EXPECT_EQ(duration, 40);

    stream.SeekTo(3039); // Inside the frame on screen.
    EXPECT_EQ(stream.GetDecodeCount(), 27);
    stream.SeekTo(3040); // One frame on.
    EXPECT_EQ(stream.GetDecodeCount(), 28);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 76);
    stream.SeekTo(3500); // On from the frame on screen: no key frame lies between.
    // From frame 76 on screen to 3,500 / 40 = 87 there are 11 frames to decode. Going back to key
    // frame 50 would cost 38.
    EXPECT_EQ(stream.GetDecodeCount(), 28 + 11);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 87);

    // Back: from the first key frame at or before.
    stream.SeekTo(1000);
    EXPECT_EQ(stream.GetDecodeCount(), 39 + 26);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 25);
    // Ahead past key frames: from the last one before the time, as a key frame after it shows.
    stream.SeekTo(5000);
    // 5,000 ms is frame 125, reached from key frame 100 in 26 decodes. Going on from frame 25
    // would take 100.
    EXPECT_EQ(stream.GetDecodeCount(), 65 + 26);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 125);
    // Without a key frame after the time, the scan reached the end: on from the frame on screen.
    stream.SeekTo(8080);
    // Frame 202 is due and the last key frame is 200, so no key frame follows it in the file. The
    // stream therefore decodes 126 to 202, 77 frames, and doesn't start over at 200.
    EXPECT_EQ(stream.GetDecodeCount(), 91 + 77);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 202);

    stream.SeekTo(10000); // At or past the end.
    stream.SeekTo(20000);
    // Both seeks are ignored: the total is still 91 + 77.
    EXPECT_EQ(stream.GetDecodeCount(), 168);
}

TEST(WebMStream, PeeksAndDecodesAheadOverABlockOfNoDuration)
{
    // Frame 3 shares its time with frame 4.
    const std::vector<uint8_t> file = tools::EncodeWebM(Frames(10), {.ZeroDurationFrames = {3}});
    CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    stream.DecodeNext();
    stream.DecodeNext();
    stream.DecodeNext();
    int64_t time = 0;
    int64_t duration = 0;
    stream.GetCurrentTimes(time, duration);
    EXPECT_EQ(time, 80);
    EXPECT_EQ(duration, 80); // Up to the block of frame 3, which has the time of frame 4.
    stream.PeekNext(time, duration);
    EXPECT_EQ(time, 160);
    EXPECT_EQ(duration, 0);
    // PeekNext gives the very next block, here frame 3 with a duration of 0. PeekNextNonZero
    // passes over it to frame 4, the next one that stays on screen.
    stream.PeekNextNonZero(time, duration);
    EXPECT_EQ(time, 160);
    EXPECT_EQ(duration, 40);

    // The result is the number of blocks decoded. Frame 3 is decoded too although it is never due,
    // since a VP8 frame may be predicted from the one before it.
    EXPECT_EQ(stream.DecodeAhead(), 2);
    EXPECT_EQ(ShownFrame(stream.GetImage()), 4);
    stream.GetCurrentTimes(time, duration);
    EXPECT_EQ(time, 80); // The cursor stays on the frame shown.
    // The count returned by DecodeAhead is what Skip takes to bring the cursor up to the image
    // already decoded.
    stream.Skip(2);
    stream.GetCurrentTimes(time, duration);
    EXPECT_EQ(time, 160);
    EXPECT_EQ(duration, 40);

    // At the last block the next is none; the last lasts to the end.
    stream.Skip(10);
    stream.GetCurrentTimes(time, duration);
    EXPECT_EQ(time, 360);
    EXPECT_EQ(duration, 40);
    stream.PeekNext(time, duration);
    // A duration of 0 alone doesn't mean the end, as frame 3 above gave 160 and 0. Here the time
    // is 0 as well.
    EXPECT_EQ(time, 0);
    EXPECT_EQ(duration, 0);
    EXPECT_EQ(stream.DecodeAhead(), 0);
}

TEST(WebMStream, RefusesWhatItCannotPlay)
{
    const std::vector<uint8_t> good = tools::EncodeWebM(Frames(5));
    const std::vector<uint8_t> cut(good.begin(), good.begin() + std::ssize(good) / 2);
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'w', 'e', 'b', 'm'};
    for (const std::vector<uint8_t>* file : {&cut, &text})
    {
        CWebMStream stream;
        EXPECT_FALSE(stream.OpenMemory(file->data(), file->size()));
        EXPECT_FALSE(stream.IsOpen());
        // Decoding on a stream that didn't open is allowed and leaves it without an image.
        stream.DecodeNext();
        EXPECT_EQ(stream.GetImage(), nullptr);
    }
    // A track without a key frame has nowhere to start.
    std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(Frames(5));
    // Only the flag handed to the writer is cleared. The encoded bytes stay as they were, so the
    // refusal has to come from the key flags in the container.
    for (tools::Vp8Frame& frame : frames)
        frame.Key = false;
    const std::vector<uint8_t> keyless = tools::WriteWebM(frames, 64, 64);
    {
        CWebMStream stream;
        EXPECT_FALSE(stream.OpenMemory(keyless.data(), keyless.size()));
    }

    // A text element that claims a gigabyte is refused before room is made for it.
    std::vector<uint8_t> huge = good;
    const uint8_t docType[] = {0x42, 0x82, 0x01};
    const auto at = std::search(huge.begin(), huge.end(), std::begin(docType), std::end(docType));
    // If the writer lays this element out in another way, the search gives the end iterator, and
    // the write to at[5] would fall outside the vector.
    ASSERT_NE(at, huge.end());
    at[5] = 0x40; // The size's fourth byte of eight.
    {
        test::CLogCapture log;
        CWebMStream stream;
        EXPECT_FALSE(stream.OpenMemory(huge.data(), huge.size()));
        // The return value alone doesn't tell why the file was refused. The code in the message
        // ties the refusal to this cause.
        EXPECT_TRUE(log.Contains("is not a readable WebM file (-1028)"));
    }

    CWebMStream stream;
    // The same object is used for all three calls: failed opens must not keep a later one from
    // succeeding.
    EXPECT_FALSE(stream.Open("missing.webm"));
    EXPECT_FALSE(stream.Open(nullptr));
    test::WriteFile("good.webm", good);
    EXPECT_TRUE(stream.Open("good.webm"));
}

TEST(WebMStream, SkipsKeyFramesOfAnotherSize)
{
    std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(Frames(10));
    const std::vector<tools::Vp8Frame> small = tools::EncodeVp8(Frames(3, 32, 32));
    // The second clip starts with a key frame of its own, so block 10 is a key frame of 32 x 32 in
    // a track declared as 64 x 64.
    frames.insert(frames.end(), small.begin(), small.end());
    const std::vector<uint8_t> file = tools::WriteWebM(frames, 64, 64);
    test::CLogCapture log;
    CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(file.data(), file.size()));
    for (int i = 0; i < 13; ++i)
    {
        stream.DecodeNext();
        const vpx_image_t* image = stream.GetImage();
        // A decode may leave no image. The test asks only that an image, if there is one, has the
        // size of the track.
        if (image)
        {
            EXPECT_EQ(image->d_w, 64u) << i;
            EXPECT_EQ(image->d_h, 64u) << i;
        }
    }
    EXPECT_EQ(log.Count("A WebM key frame of 32 x 32 in a video of 64 x 64 is skipped"), 1);
}

TEST(WebMStream, RefusesTracksLargerThanATexture)
{
    const std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(Frames(2));
    // The frames themselves are 64 x 64; only the track header says 8200. The stream must refuse
    // on the header's word, when it is opened.
    const std::vector<uint8_t> file = tools::WriteWebM(frames, 8200, 64);
    test::CLogCapture log;
    CWebMStream stream;
    EXPECT_FALSE(stream.OpenMemory(file.data(), file.size()));
    EXPECT_TRUE(log.Contains("has frames of 8200 x 64"));
}

} // namespace
} // namespace nf::graphics
