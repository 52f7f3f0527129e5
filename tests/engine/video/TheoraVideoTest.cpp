/*
 * Encodes small Theora files, plays them under a clock moved by hand and checks which frame is on
 * show after each step. The painted frame index is read back from the player's frame buffer, while
 * a recording renderer supplies the texture uploads and drawn rectangles. The tests cover opening,
 * chunked reading, duration, looping, seeking, pausing, damaged files, colour and alpha pairs, and
 * the factories. Expected frames follow from the time divided by the frame's length, with the
 * exception that a freshly opened video already shows frame 3 at time 0.
 */
#include "engine/video/TheoraVideo.h"
#include "engine/video/WebMVideo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/theora/TheoraWriter.h"
#include "tools/vorbis/VorbisWriter.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace nf::graphics
{
namespace
{

using testing::HasSubstr;
using tools::TheoraOptions;

/// 25 frames a second: frame n is due from 40 x n ms to 40 x (n + 1) ms. The noise makes the file long enough for the
/// last 4,096 bytes to begin after the headers, so that the duration is measured from the last page.
TheoraOptions Frames(int count)
{
    TheoraOptions options;
    options.FrameCount = count;
    options.Noise = 10;
    options.Quality = 48;
    return options;
}

/// A file smaller than 4,096 bytes: its duration cannot be measured.
TheoraOptions ShortFile(int count)
{
    TheoraOptions options;
    options.FrameCount = count;
    return options;
}

// The assertion ends only this function, not the test that called it, so after an empty encoding
// the test goes on without a new file.
void WriteVideo(const std::string& path, const TheoraOptions& options, const tools::FramePainter& painter = {})
{
    const std::vector<uint8_t> bytes = tools::EncodeTheora(options, painter);
    ASSERT_FALSE(bytes.empty());
    test::WriteFile(path, bytes);
}

// Reads the decoded pixels in memory and not the renderer's output, so it works without a texture
// too.
int ShownFrame(const CTheoraOpaqueVideo& video)
{
    return tools::ReadIndexPattern(video.GetFrameBuffer(), video.GetWidth(), video.GetHeight());
}

class TheoraVideo : public testing::Test
{
protected:
    /// Lets time pass and draws, as a frame of the game does.
    void PlayFrame(CVideo& video, int milliseconds)
    {
        // The clock has to move before the update, which takes the new time from it; the draw then
        // uses what the update decoded.
        m_Clock.AdvanceFrame(milliseconds);
        video.Update();
        video.RenderAt(*m_Renderer, 0, 0);
    }

    // Counts over the recording so far, so a test compares running totals: 1 after opening, 2
    // after the next new frame.
    int CountUploads()
    {
        const auto& calls = m_Renderer.GetRecording().Calls;
        return static_cast<int>(std::count_if(
            calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("UploadTexture"); }));
    }

    // Videos are locals of the test bodies, so they are destroyed before this clock and renderer.
    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

TEST_F(TheoraVideo, OpensOnTheFourthFrameAndDecodesNoMoreUntilItIsPassed)
{
    WriteVideo("a.ogv", Frames(10));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));

    // Opening decodes frames 0 to 3 while the time stays at 0. Frame 3 starts at 3 x 40 = 120 ms
    // and stays on show until frame 4 is due.
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 4u);
    EXPECT_EQ(video.GetStream().GetDecodedTime(), 120);
    EXPECT_EQ(ShownFrame(video), 3);
    EXPECT_EQ(video.GetWidth(), 64);
    EXPECT_EQ(video.GetHeight(), 64);
    EXPECT_EQ(video.GetTime(), 0u);
    EXPECT_EQ(CountUploads(), 1);

    PlayFrame(video, 159);
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 4u);
    EXPECT_EQ(CountUploads(), 1);

    PlayFrame(video, 1); // Frame 4 is due from 160 ms.
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 5u);
    EXPECT_EQ(ShownFrame(video), 4);
    EXPECT_EQ(CountUploads(), 2);

    // Frames that fell behind are decoded, and only the last is shown.
    PlayFrame(video, 120);
    // 160 + 120 = 280 ms is the start of frame 7, so one update decodes frames 5, 6 and 7: eight
    // decoded in all, for a single further upload.
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 8u);
    EXPECT_EQ(ShownFrame(video), 7);
    EXPECT_EQ(CountUploads(), 3);
}

TEST_F(TheoraVideo, FeedsInChunksByTheFileSize)
{
    // Below 65,536 bytes the expected chunk is the largest power of two strictly under a quarter
    // of the file: 20,000 / 4 = 5,000 gives 4,096, and 65,535 / 4 = 16,383 gives 8,192. From
    // 65,536 bytes on it is 32,768. By the same rule 4 bytes give 0, as their quarter is exactly
    // 1, and 5 bytes give 1.
    const std::pair<uint32_t, uint32_t> sizes[] = {{5000, 1024},  {20000, 4096},  {40000, 8192},
                                                   {65535, 8192}, {65536, 32768}, {70000, 32768}};
    // One short encoding serves all sizes; it has to be smaller than the smallest of them, because
    // it is only ever padded.
    const std::vector<uint8_t> video = tools::EncodeTheora(ShortFile(10));
    for (const auto& [size, chunk] : sizes)
    {
        test::WriteFile("a.ogv", tools::PadOgg(video, size));
        CTheoraOpaqueVideo player;
        ASSERT_TRUE(player.Open("a.ogv")) << size;
        EXPECT_EQ(player.GetStream().GetFileSize(), size);
        EXPECT_EQ(player.GetStream().GetChunkSize(), chunk) << size;
        EXPECT_EQ(ShownFrame(player), 3) << size;
    }
    // Files too small to hold a page.
    for (const auto& [size, chunk] : {std::pair{1u, 0u}, {4u, 0u}, {5u, 1u}, {9u, 2u}})
        EXPECT_EQ(CTheoraStream::GetChunkSizeFor(size), chunk) << size;
}

TEST_F(TheoraVideo, PlaysALargeFileThrough)
{
    TheoraOptions options = Frames(30);
    options.Noise = 60;
    options.Quality = 48;
    WriteVideo("a.ogv", options);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    // Guards the test's premise: a smaller file could be read in smaller chunks, and the next
    // check would fail for the wrong reason.
    ASSERT_GE(video.GetStream().GetFileSize(), 70000u);
    EXPECT_EQ(video.GetStream().GetChunkSize(), 32768u);
    EXPECT_EQ(video.GetDuration(), 1200u);

    // Frame n is due from 40 x n ms, and shown until 40 x (n + 1) ms.
    PlayFrame(video, 120);
    for (int frame = 4; frame < 30; ++frame)
    {
        // 39 ms lead to the last millisecond of the old frame and 1 ms more to the first of the
        // new one, so a switch that comes early or late by a millisecond is caught.
        PlayFrame(video, 39);
        ASSERT_EQ(ShownFrame(video), frame - 1);
        PlayFrame(video, 1);
        ASSERT_EQ(ShownFrame(video), frame);
    }
    // The time is now 120 + 26 x 40 = 1,160 ms, the start of frame 29. The last frame is decoded,
    // but the end is noticed only when a further frame falls due at 1,200 ms and no data is left
    // for it.
    EXPECT_FALSE(video.GetStream().IsAtEnd());
    PlayFrame(video, 40);
    EXPECT_TRUE(video.GetStream().IsAtEnd());
    EXPECT_EQ(ShownFrame(video), 29);
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 30u);
}

TEST_F(TheoraVideo, PlaysTheTheoraStreamBehindAVorbisStream)
{
    // Ogg tells interleaved streams apart by their serial numbers, so the sound needs one that
    // differs from the video's. The player has to pass over the sound's pages, both for the
    // headers and when it measures the duration.
    const std::vector<uint8_t> sound = tools::EncodeVorbis(tools::MakeTone(1.0, 440, 1, 8000), {.Serial = 5});
    test::WriteFile("a.ogv", tools::InterleaveOgg(sound, tools::EncodeTheora(Frames(50))));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    EXPECT_EQ(ShownFrame(video), 3);
    EXPECT_EQ(video.GetDuration(), 2000u);
    // 1,000 / 40 = 25, and the 50 frames make the 2,000 ms above.
    PlayFrame(video, 1000);
    EXPECT_EQ(ShownFrame(video), 25);
}

TEST_F(TheoraVideo, TakesTheDurationFromTheFirstTheoraPageOfTheTail)
{
    struct Case
    {
        int Frames;
        int Fps;
        uint32_t Duration;
    };
    // The last page holds every frame of a small file; the second file's pages are one frame each.
    const Case cases[] = {{50, 25, 2000}, {250, 50, 5000}, {30, 30, 1000}};
    for (const Case& c : cases)
    {
        TheoraOptions options = Frames(c.Frames);
        options.FpsNumerator = c.Fps;
        WriteVideo("a.ogv", options);
        CTheoraOpaqueVideo video;
        ASSERT_TRUE(video.Open("a.ogv"));
        EXPECT_EQ(video.GetDuration(), c.Duration) << c.Frames;
    }

    // Pages of one frame each: the first whole page in the last 4,096 bytes ends before the last frame.
    TheoraOptions options = Frames(50);
    // With a page for each frame the duration found depends on where the tail cuts into the pages,
    // and so on their encoded sizes. Only bounds can be checked: more than nothing, less than the
    // true 50 x 40 = 2,000 ms.
    options.PagePerFrame = true;
    options.Noise = 30;
    options.Quality = 16;
    WriteVideo("a.ogv", options);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    EXPECT_GT(video.GetDuration(), 0u);
    EXPECT_LT(video.GetDuration(), 2000u);
}

// Views a buffer holding exactly one Ogg page. The header is 27 fixed bytes plus a segment table
// whose length is in byte 26; the body is the rest. The result points into `bytes`, so writes
// through it change the page, and the vector must outlive it and not be resized.
ogg_page ViewPage(std::vector<uint8_t>& bytes)
{
    const long headerSize = 27 + bytes[26];
    return {bytes.data(), headerSize, bytes.data() + headerSize, std::ssize(bytes) - headerSize};
}

TEST_F(TheoraVideo, PassesOverPagesWithoutAGranulePosition)
{
    // A last page on which no packet ends, as in a file whose last frame was never finished.
    std::vector<std::vector<uint8_t>> pages = tools::SplitOggPages(tools::EncodeTheora(Frames(50)));
    // The page before the last is used below, and it has to be a page of frames, not one of the
    // headers.
    ASSERT_GE(pages.size(), 5u);
    ogg_page last = ViewPage(pages.back());
    // Bytes 6 to 13 of the header are the granule position. All ones read as -1, Ogg's mark for a
    // page on which no packet ends.
    for (int i = 6; i < 14; ++i)
        last.header[i] = 0xFF;
    // The checksum covers the header as well, so it is set after the change; with the old one the
    // page would be rejected as damaged, not passed over for its position.
    ogg_page_checksum_set(&last);
    std::vector<uint8_t> file;
    for (const std::vector<uint8_t>& page : pages)
        file.insert(file.end(), page.begin(), page.end());
    test::WriteFile("a.ogv", file);

    // The duration comes from the page before; its granule position holds the last key frame and the frames since.
    const ogg_page previous = ViewPage(pages[pages.size() - 2]);
    // The low 6 bits count the frames since the key frame and the rest gives the key frame. A
    // position of 2,119 is 33 x 64 + 7, thus 33 + 7 = 40 frames, or 1,600 ms at 40 ms each.
    const ogg_int64_t granule = ogg_page_granulepos(&previous);
    const uint32_t expected = static_cast<uint32_t>(((granule >> 6) + (granule & 63)) * 40);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    EXPECT_EQ(video.GetDuration(), expected);
    // Keeps the test from passing on a trivial value: the page before the last must end in the
    // second half of the 2,000 ms.
    EXPECT_GT(expected, 1000u);
}

TEST_F(TheoraVideo, LoopsByModuloDecodingFromTheStart)
{
    TheoraOptions options = Frames(250);
    // Frames last 20 ms here, so frame 248 covers 4,960 to 4,979 ms and frame 249 starts at 4,980.
    options.FpsNumerator = 50;
    WriteVideo("a.ogv", options);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    ASSERT_EQ(video.GetDuration(), 5000u);
    video.SetLoop(true);

    PlayFrame(video, 4979);
    EXPECT_EQ(ShownFrame(video), 248);
    PlayFrame(video, 1);
    EXPECT_EQ(ShownFrame(video), 249);
    // 4,980 + 40 = 5,020 ms, and modulo 5,000 that leaves 20: the time beyond the end is kept, not
    // dropped at the wrap.
    PlayFrame(video, 40);
    EXPECT_EQ(video.GetTime(), 20u);
    // From the start again: the headers are refused, then frame 0, then frame 1, due from 20 ms.
    EXPECT_EQ(video.GetStream().GetDecodedTime(), 20);
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 2u);
    EXPECT_EQ(ShownFrame(video), 1);

    // 20 + 100 = 120 ms, which is 6 x 20.
    PlayFrame(video, 100);
    EXPECT_EQ(ShownFrame(video), 6);
}

TEST_F(TheoraVideo, AVideoWithoutALoopStopsOnItsLastFrame)
{
    WriteVideo("a.ogv", Frames(10));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    ASSERT_EQ(video.GetDuration(), 400u);
    PlayFrame(video, 1000);
    EXPECT_EQ(ShownFrame(video), 9);
    // The time is not held at the 400 ms duration; it runs on while the last frame stays on show.
    EXPECT_EQ(video.GetTime(), 1000u);
    EXPECT_TRUE(video.GetStream().IsAtEnd());
}

TEST_F(TheoraVideo, SeeksForwardAndRewindsToGoBack)
{
    WriteVideo("a.ogv", Frames(50));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));

    // A seek to the time the video already has does nothing, so frame 3 stays on show instead of
    // frame 0.
    video.Seek(0); // The current time.
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 4u);
    EXPECT_EQ(CountUploads(), 1);

    // The seek decodes on from frame 4 to frame 25 (1,000 / 40) and uploads only the last of them.
    video.Seek(1000);
    EXPECT_EQ(video.GetTime(), 1000u);
    EXPECT_EQ(ShownFrame(video), 25);
    EXPECT_EQ(video.GetStream().GetDecodedCount(), 26u);
    EXPECT_EQ(CountUploads(), 2);

    video.Seek(1000);
    EXPECT_EQ(CountUploads(), 2);

    // Back to the start: the headers are met again, then frames up to the time.
    video.Seek(100);
    EXPECT_EQ(video.GetTime(), 100u);
    // 100 ms lies in frame 2, which runs from 80 to 119 ms. Its start is the decoded time, so that
    // is 80 and not 100.
    EXPECT_EQ(video.GetStream().GetDecodedTime(), 80);
    EXPECT_EQ(ShownFrame(video), 2);
    EXPECT_EQ(CountUploads(), 3);

    // The duration is 2,000 ms. A later target is refused and changes nothing, while the duration
    // itself is accepted below and shows the last frame.
    video.Seek(2001); // Past the end.
    EXPECT_EQ(video.GetTime(), 100u);

    // After the end of the data, seeking back plays on.
    video.Seek(2000);
    EXPECT_EQ(ShownFrame(video), 49);
    // The stream has met its end by now; the rewind has to clear that state, or no frame would
    // follow. 400 / 40 = 10.
    video.Seek(400);
    EXPECT_EQ(ShownFrame(video), 10);
    PlayFrame(video, 40);
    EXPECT_EQ(ShownFrame(video), 11);
}

TEST_F(TheoraVideo, ShowsEachFrameFromItsStartToTheNextOnesExactly)
{
    // A rate is a fraction of frames a second, and `Time` is the seek target in milliseconds.
    struct Case
    {
        int FpsNumerator;
        int FpsDenominator;
        uint32_t Time;
        int Frame;
    };
    // At 30 frames a second frame 1 starts at 33.3 ms; at 29.97 frame 30 starts at 1,001 ms.
    const Case cases[] = {{25, 1, 1999, 49},       {25, 1, 2000, 50}, {25, 1, 2039, 50}, {30, 1, 33, 0},
                          {30, 1, 34, 1},          {30, 1, 100, 3},   {30, 1, 99, 2},    {30000, 1001, 1000, 29},
                          {30000, 1001, 1001, 30}, {25, 1, 0, 0}};
    for (const Case& c : cases)
    {
        // 75 frames last 3,000 ms at 25 a second and 2,500 ms at 30, so the seek to 2,400 is
        // within the duration in all cases.
        TheoraOptions options = Frames(75);
        options.FpsNumerator = c.FpsNumerator;
        options.FpsDenominator = c.FpsDenominator;
        WriteVideo("a.ogv", options);
        CTheoraOpaqueVideo video;
        ASSERT_TRUE(video.Open("a.ogv"));
        // Moves the time away from 0 first. Without this the case at 0 ms would seek to the
        // current time and leave frame 3 on show.
        video.Seek(2400); // Then back from the end, or on.
        video.Seek(c.Time);
        EXPECT_EQ(ShownFrame(video), c.Frame) << c.FpsNumerator << '/' << c.FpsDenominator << " at " << c.Time;
    }
}

TEST_F(TheoraVideo, AVideoOfUnknownLengthNeitherLoopsNorSeeks)
{
    // The whole file is its own tail, and the first page after the first is a header page.
    WriteVideo("a.ogv", ShortFile(10));
    // From 4,096 bytes on, a duration might be found and the checks below would no longer apply.
    ASSERT_LT(test::ReadFile("a.ogv").size(), 4096u);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    ASSERT_EQ(video.GetDuration(), 0u);
    video.SetLoop(true);

    PlayFrame(video, 200);
    EXPECT_EQ(ShownFrame(video), 5);
    // Both seeks are ignored while the duration is 0, even the one back to the start; the time
    // stays at 200 ms and frame 200 / 40 = 5 stays on show.
    video.Seek(40);
    video.Seek(0);
    EXPECT_EQ(video.GetTime(), 200u);
    EXPECT_EQ(ShownFrame(video), 5);

    // With the loop set and the end long past, the time still runs on to 1,200 ms and frame 9, the
    // last, remains.
    PlayFrame(video, 1000);
    EXPECT_EQ(ShownFrame(video), 9);
    EXPECT_EQ(video.GetTime(), 1200u);
}

// Pauses are counted, not switched. Over this test the count goes 0, 1, 0, -1, 0, and time passes
// only where it is 0, so a surplus resume holds the video until a pause makes up for it.
TEST_F(TheoraVideo, AResumeWithoutAPauseHoldsTheVideo)
{
    WriteVideo("a.ogv", Frames(50));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));

    video.Pause();
    PlayFrame(video, 100);
    EXPECT_EQ(video.GetTime(), 0u);
    video.Resume();
    PlayFrame(video, 100);
    EXPECT_EQ(video.GetTime(), 100u);

    video.Resume();
    EXPECT_EQ(video.GetPauseCount(), -1);
    PlayFrame(video, 100);
    EXPECT_EQ(video.GetTime(), 100u);
    video.Pause();
    PlayFrame(video, 100);
    EXPECT_EQ(video.GetTime(), 200u);
}

TEST_F(TheoraVideo, DrawsAtTheTexturesSizeWhereNoneIsGiven)
{
    WriteVideo("a.ogv", Frames(10));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    // Drops the rectangles recorded so far, so that the next call returns those of the three draws
    // below and no others.
    m_Renderer.TakeRects();

    // A side of -1 takes the texture's own size, here 64 for the width; the height of 200 is used
    // as given.
    video.Render(*m_Renderer, 10, 20, -1, 200, Color(0xFFFFFFFF));
    video.RenderAt(*m_Renderer, 100, 0);
    video.RenderStretched(*m_Renderer, 0, 300, 32, 16);
    const std::vector<RectF> rects = m_Renderer.TakeRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], RectF(10, 20, 64, 200));
    EXPECT_EQ(rects[1], RectF(100, 0, 64, 64));
    EXPECT_EQ(rects[2], RectF(0, 300, 32, 16));

    video.Close();
    EXPECT_FALSE(video.IsOpen());
    // Closing gives up the texture, and a draw after it adds no rectangle.
    EXPECT_EQ(video.GetFrameHandle().GetTexture(), nullptr);
    video.RenderAt(*m_Renderer, 0, 0);
    EXPECT_TRUE(m_Renderer.TakeRects().empty());
}

TEST_F(TheoraVideo, RefusesBrokenFiles)
{
    const std::vector<uint8_t> video = tools::EncodeTheora(Frames(10));
    const std::vector<std::vector<uint8_t>> pages = tools::SplitOggPages(video);
    std::vector<uint8_t> brokenHeader = video;
    // Half-way into the second page, so the first header page stays intact and the damage is met
    // after it.
    brokenHeader[pages[0].size() + pages[1].size() / 2] ^= 0x5A; // The page's checksum no longer fits.
    std::vector<uint8_t> badComment = pages[0];
    {
        // A second page whose checksum fits, with a comment header of an unknown kind.
        std::vector<uint8_t> second = pages[1];
        const long headerSize = 27 + second[26];
        // In Theora 0x81 begins the comment header. The assertion makes sure the byte changed next
        // is that packet type and not some other data.
        ASSERT_EQ(second[size_t(headerSize)], 0x81);
        second[size_t(headerSize)] = 0x85;
        ogg_page page{second.data(), headerSize, second.data() + headerSize, std::ssize(second) - headerSize};
        // With a checksum that fits, the page itself is accepted and it is the packet's type that
        // must be refused.
        ogg_page_checksum_set(&page);
        badComment.insert(badComment.end(), second.begin(), second.end());
    }
    // Ends 100 bytes after the first page, so the headers are never complete.
    const std::vector<uint8_t> cut(video.begin(), video.begin() + static_cast<long>(pages[0].size() + 100));

    test::WriteFile("empty.ogv", std::string_view());
    // A valid Ogg file without a Theora stream.
    test::WriteFile("sound.ogv", tools::EncodeVorbis(tools::MakeTone(0.1, 440, 1, 8000)));
    test::WriteFile("broken.ogv", brokenHeader);
    test::WriteFile("comment.ogv", badComment);
    test::WriteFile("cut.ogv", cut);
    // Just Ogg's four-byte page signature. It is also a size for which the chunk size is 0, so
    // reading must end without any progress.
    test::WriteFile("tiny.ogv", std::string_view("OggS"));
    for (const char* file :
         {"missing.ogv", "empty.ogv", "sound.ogv", "broken.ogv", "comment.ogv", "cut.ogv", "tiny.ogv"})
    {
        CTheoraOpaqueVideo player;
        ASSERT_FALSE(player.Open(file)) << file;
        EXPECT_FALSE(player.IsOpen());
        // A player that failed to open must still bear an update, a draw and a seek, with its time
        // left at 0 and no texture.
        PlayFrame(player, 100);
        EXPECT_EQ(player.GetTime(), 0u);
        player.Seek(0);
        EXPECT_EQ(player.GetFrameHandle().GetTexture(), nullptr);
    }
    EXPECT_TRUE(m_Renderer.TakeRects().empty());
}

TEST_F(TheoraVideo, RefusesFramesLargerThanATexture)
{
    TheoraOptions options = Frames(1);
    // Theora frames are coded in blocks of 16 pixels, so 16 more is the next possible side past
    // the limit: 8,192 + 16 = 8,208, the number in the message.
    options.Width = int(CTheoraStream::GetMaxFrameSide()) + 16;
    options.Height = 16;
    WriteVideo("wide.ogv", options);
    test::CLogCapture log;
    CTheoraOpaqueVideo video;
    EXPECT_FALSE(video.Open("wide.ogv"));
    EXPECT_TRUE(log.Contains("has frames of 8208 x 16"));
}

TEST_F(TheoraVideo, ReopeningClosesTheFirstFile)
{
    WriteVideo("a.ogv", Frames(50));
    TheoraOptions small = Frames(10);
    small.Width = 32;
    WriteVideo("b.ogv", small);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    video.SetLoop(true);
    // Moves the first file to 500 ms, so that a time carried over into the second file would be
    // seen.
    PlayFrame(video, 500);
    ASSERT_TRUE(video.Open("b.ogv"));
    EXPECT_EQ(video.GetWidth(), 32);
    EXPECT_EQ(video.GetTime(), 0u);
    EXPECT_EQ(ShownFrame(video), 3);
}

/// The left half opaque, the right half clear, whatever the frame.
void PaintHalfAlpha(int, tools::YuvPicture& picture)
{
    // Video luma runs from 16 to 235, so these two values become opacity 0 and 255.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.LumaAt(x, y) = x < picture.Width / 2 ? 235 : 16;
}

TEST_F(TheoraVideo, TranslucentTakesItsOpacityFromTheAlphaLuma)
{
    WriteVideo("colour.ogv", Frames(20));
    // The alpha file is too short to be measured, so the 800 ms below have to come from the colour
    // file: 20 x 40.
    WriteVideo("alpha.ogv", ShortFile(20), PaintHalfAlpha);
    CTheoraTranslucentVideo video;
    ASSERT_TRUE(video.Open("colour.ogv", "alpha.ogv"));
    EXPECT_EQ(video.GetDuration(), 800u);
    EXPECT_EQ(video.GetColourStream().GetDecodedCount(), 4u);
    EXPECT_EQ(video.GetAlphaStream().GetDecodedCount(), 4u);

    auto check = [&](int frame) {
        const std::span<const uint32_t> pixels = video.GetFrameBuffer();
        ASSERT_EQ(pixels.size(), 64u * 64u);
        // Works on a copy with full opacity, so the index is read as from an opaque video whatever
        // the alpha half says.
        std::vector<uint32_t> opaque(pixels.begin(), pixels.end());
        for (uint32_t& pixel : opaque)
            pixel |= 0xFF000000;
        EXPECT_EQ(tools::ReadIndexPattern(opaque, 64, 64), frame);
        for (int y = 4; y < 64; y += 8)
        {
            // Columns 8 and 56 are well away from the edge at 32, and the bounds leave room for
            // the losses of coding.
            EXPECT_GE(pixels[size_t(y * 64 + 8)] >> 24, 250u) << y;
            EXPECT_LE(pixels[size_t(y * 64 + 56)] >> 24, 5u) << y;
        }
    };
    check(3);
    PlayFrame(video, 200);
    check(5);
    EXPECT_EQ(video.GetAlphaStream().GetDecodedCount(), 6u);

    video.Seek(80);
    check(2);
    video.SetLoop(true);
    // 80 + 800 = 880 ms, modulo 800 is 80 again: a whole round ends on the same frame 2, so both
    // streams must have been rewound.
    PlayFrame(video, 800);
    EXPECT_EQ(video.GetTime(), 80u);
    check(2);
    PlayFrame(video, 800);
    EXPECT_EQ(video.GetTime(), 80u);

    // The translucent player refuses a seek to its duration, where the opaque one accepts it.
    video.Seek(800); // The duration itself.
    EXPECT_EQ(video.GetTime(), 80u);
}

TEST_F(TheoraVideo, ATranslucentPairOfTwoSizesUploadsNothing)
{
    WriteVideo("colour.ogv", Frames(10));
    TheoraOptions small = Frames(10);
    small.Width = 32;
    WriteVideo("alpha.ogv", small, PaintHalfAlpha);
    CTheoraTranslucentVideo video;
    // Opening succeeds although the sizes differ; the width comes from the colour file, and no
    // frame is ever put together or uploaded.
    ASSERT_TRUE(video.Open("colour.ogv", "alpha.ogv"));
    EXPECT_TRUE(video.GetFrameBuffer().empty());
    EXPECT_EQ(video.GetWidth(), 64);
    PlayFrame(video, 200);
    EXPECT_TRUE(video.GetFrameBuffer().empty());
    EXPECT_EQ(CountUploads(), 0);
}

TEST_F(TheoraVideo, ATranslucentVideoFailsWhenEitherFileDoes)
{
    WriteVideo("colour.ogv", Frames(10));
    CTheoraTranslucentVideo video;
    EXPECT_FALSE(video.Open("colour.ogv", "missing.ogv"));
    // The good file takes the alpha's place here, so this time it is the colour file that fails.
    EXPECT_FALSE(video.Open("missing.ogv", "colour.ogv"));
    EXPECT_FALSE(video.IsOpen());
    EXPECT_EQ(video.GetWidth(), 0);
}

// Uses no fixture, as that would create a renderer. Decoding and seeking go on in memory, with
// only the texture missing.
TEST(TheoraVideoWithoutDevice, OpensAndPlaysWithoutATexture)
{
    test::CManualClock clock;
    WriteVideo("a.ogv", Frames(10));
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.ogv"));
    EXPECT_EQ(video.GetFrameHandle().GetTexture(), nullptr);
    EXPECT_EQ(video.GetWidth(), 64);
    EXPECT_EQ(ShownFrame(video), 3);
    video.Seek(200);
    EXPECT_EQ(ShownFrame(video), 5);
}

struct FactoryCase
{
    const char* File;
    bool Exists;
    // Whether the name gives a Theora player, even where the file cannot be opened.
    bool Theora;
    const char* Box; ///< Null when the file opens.
};

TEST_F(TheoraVideo, FactoryPicksTheKindByTheName)
{
    WriteVideo("a.ogv", Frames(10));
    WriteVideo("a.OGV", Frames(10));
    WriteVideo("x.ogv.webm", Frames(10));
    // The name decides, not the content, since all the files written hold Theora. The match is
    // case-sensitive, so a.OGV goes to the WebM player and fails, and ".ogv" also counts in the
    // middle of a name, as in x.ogv.webm.
    const FactoryCase cases[] = {
        {"a.ogv", true, true, nullptr},
        {"a.OGV", true, false, "Can't load opaque WebM video: a.OGV"},
        {"x.ogv.webm", true, true, nullptr},
        {"missing.ogv", false, true, "Can't load opaque Theora video: missing.ogv"},
        {"missing.webm", false, false, "Can't load opaque WebM video: missing.webm"},
    };
    for (const FactoryCase& c : cases)
    {
        test::CLogCapture log;
        bool ok = !c.Box;
        // The factory returns a player even when the file fails to open; the flag and the log tell
        // of the failure. The caller owns the player.
        std::unique_ptr<CVideo> video(CreateOpaqueVideo(c.File, &ok));
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(ok, c.Box == nullptr) << c.File;
        EXPECT_EQ(dynamic_cast<CTheoraOpaqueVideo*>(video.get()) != nullptr, c.Theora) << c.File;
        EXPECT_EQ(dynamic_cast<CWebMOpaqueVideo*>(video.get()) != nullptr, !c.Theora) << c.File;
        if (c.Box)
        {
            EXPECT_THAT(log.GetText(), HasSubstr(std::string("Error\nmessage: ") + c.Box)) << c.File;
        }
        else
        {
            EXPECT_FALSE(log.Contains("Error")) << c.File;
        }
    }
    EXPECT_NE(std::unique_ptr<CVideo>(CreateOpaqueVideo("a.ogv")), nullptr); // Without the flag.
}

TEST_F(TheoraVideo, TranslucentFactoryNamesBothFiles)
{
    WriteVideo("c.ogv", Frames(10));
    WriteVideo("a.ogv", Frames(10), PaintHalfAlpha);
    // The colour file's name alone picks the kind: the last case has an .ogv alpha and still gets
    // the WebM player.
    const std::tuple<const char*, const char*, bool, const char*> cases[] = {
        {"c.ogv", "a.ogv", true, nullptr},
        {"c.ogv", "missing.ogv", true, "Can't load translucent Theora video: 'c.ogv' and 'missing.ogv'"},
        {"c.webm", "a.ogv", false, "Can't load translucent WebM video: 'c.webm' and 'a.ogv'"},
    };
    for (const auto& [colour, alpha, theora, box] : cases)
    {
        test::CLogCapture log;
        // Starts false, so the case that opens passes only if the factory sets the flag.
        bool ok = false;
        std::unique_ptr<CVideo> video(CreateTranslucentVideo(colour, alpha, &ok));
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(ok, box == nullptr) << colour;
        EXPECT_EQ(dynamic_cast<CTheoraTranslucentVideo*>(video.get()) != nullptr, theora) << colour;
        EXPECT_EQ(dynamic_cast<CWebMTranslucentVideo*>(video.get()) != nullptr, !theora) << colour;
        if (box)
        {
            EXPECT_THAT(log.GetText(), HasSubstr(std::string("Error\nmessage: ") + box));
        }
    }
}

} // namespace
} // namespace nf::graphics
