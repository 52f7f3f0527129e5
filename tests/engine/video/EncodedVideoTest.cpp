/*
 * Plays real encoded files on a clock moved by hand and checks which frame is on show. After each
 * step the picture is drawn to an offscreen renderer and the index painted into it is read back,
 * so decoding, timing and drawing are tested together. The border shows that the picture is
 * neither cut nor shifted.
 */
#include "engine/core/ThreadPool.h"
#include "engine/video/TheoraVideo.h"
#include "engine/video/WebMVideo.h"
#include "tests/engine/video/PictureChecks.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gtest/gtest.h>

#include <numeric>

namespace nf::graphics
{
namespace
{

using test_video::ExpectBorderOnTheEdges;
using test_video::ShownPicture;

/// A file of fixtures/, written by another program as fixtures/README.md says: 25 frames of 40 ms, each showing its
/// index inside a white border two pixels wide.
struct EncodedFile
{
    const char* Name;
    int Width;
    int Height;
    uint32_t Duration;
    int FirstMs; ///< The first frame's time.
};

// At 40 ms a frame this makes 1000 ms, and the last index is 24.
constexpr int kFrames = 25;

/// The fixture copied into the test's folder, where the players look for files.
void CopyFixture(const char* name)
{
    test::WriteFile(name, test::ReadFile(std::string(NF_VIDEO_FIXTURES "/") + name));
}

std::vector<int> AllFrames(int first = 0)
{
    // From 3 this gives the 22 indices 3 to 24.
    std::vector<int> frames(size_t(kFrames - first));
    std::iota(frames.begin(), frames.end(), first);
    return frames;
}

/// Each WebM file with the thread pool stopped and running.
class EncodedWebM : public testing::TestWithParam<bool>
{
protected:
    EncodedWebM()
    {
        if (GetParam())
        {
            mt::CThreadPool::Create();
            mt::CThreadPool::Instance()->Start();
        }
    }
    // Runs for the stopped case too, where no pool was created.
    ~EncodedWebM() override { mt::CThreadPool::Destroy(); }

    test::CManualClock m_Clock;
    test::COffscreenRenderer m_Renderer{352, 240};
};

INSTANTIATE_TEST_SUITE_P(Pool, EncodedWebM, testing::Bool(),
                         [](const auto& info) { return info.param ? "Running" : "Stopped"; });

TEST_P(EncodedWebM, PlaysEveryFrameInOrderAndWhole)
{
    const EncodedFile files[] = {
        {"ffmpeg_live.webm", 128, 96, 1000, 0},      {"gst_live.webm", 128, 96, 1000, 0},
        {"vpxenc.webm", 128, 96, 1000, 0},           {"mkvmerge.webm", 128, 96, 1000, 0},
        {"ffmpeg_trimmed.webm", 128, 96, 1100, 100},
    };
    for (const EncodedFile& file : files)
    {
        SCOPED_TRACE(file.Name);
        CopyFixture(file.Name);
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open(file.Name));
        EXPECT_EQ(video.GetDuration(), file.Duration);
        auto shown = [&] { return ShownPicture(m_Renderer, video, file.Width, file.Height); };
        // Before the first frame's time the first frame is due already. In the trimmed file, which
        // starts at 100, time 180 gives 80 / 40 = 2.
        auto due = [&](uint32_t time) { return std::max(0, (int(time) - file.FirstMs) / 40); };
        ExpectBorderOnTheEdges(shown());

        std::vector<int> frames = {shown().ReadIndex()};
        while (!video.HasEnded())
        {
            // A step is a quarter of a frame, so a frame that is left out is the player's doing
            // and not the clock's.
            m_Clock.AdvanceFrame(10);
            video.Update();
            const int frame = shown().ReadIndex();
            // At the end the formula would give 25, one past the last frame, so it is checked only
            // while the video plays.
            if (!video.HasEnded())
            {
                ASSERT_EQ(frame, due(video.GetTime())) << video.GetTime();
            }
            // Only changes are noted, so a skipped frame, or a step back, shows up in the list.
            if (frame != frames.back())
                frames.push_back(frame);
        }
        EXPECT_EQ(frames, AllFrames());
        ExpectBorderOnTheEdges(shown());

        // The video has ended by now, and the seek must bring it back to a picture: 500 / 40 gives
        // frame 12, or 10 in the trimmed file.
        video.Seek(500);
        EXPECT_EQ(shown().ReadIndex(), due(500));
        ExpectBorderOnTheEdges(shown());
        video.SetLoop(true);
        // Moving on by the whole duration wraps around once and lands on 500 again.
        m_Clock.AdvanceFrame(int(file.Duration));
        video.Update();
        EXPECT_EQ(video.GetTime(), 500u);
        EXPECT_EQ(shown().ReadIndex(), due(500));
    }
}

// The coded frames are larger than the picture, so the border check fails if the padding is drawn
// or the picture is taken from the wrong place.
TEST(EncodedTheora, PlaysEveryFrameInOrderAndShowsThePictureAlone)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(352, 240);
    // A picture of 330 x 198 in frames of 336 x 208: at the top left, and nearer the middle (2, 4).
    const EncodedFile files[] = {{"ffmpeg_330x198.ogv", 330, 198, 1000, 0},
                                 {"reference_330x198.ogv", 330, 198, 1000, 0}};
    for (const EncodedFile& file : files)
    {
        SCOPED_TRACE(file.Name);
        CopyFixture(file.Name);
        CTheoraOpaqueVideo video;
        ASSERT_TRUE(video.Open(file.Name));
        EXPECT_EQ(video.GetDuration(), file.Duration);
        auto shown = [&] { return ShownPicture(renderer, video, file.Width, file.Height); };
        ExpectBorderOnTheEdges(shown());

        // The first time through from the fourth frame, as it opens; from the start after a seek back.
        for (const int first : {3, 0})
        {
            std::vector<int> frames = {shown().ReadIndex()};
            // Runs 100 ms past the end to see that the last frame stays. The player's time has to
            // run on after the end, or this loop would not stop.
            while (video.GetTime() < file.Duration + 100)
            {
                clock.AdvanceFrame(10);
                video.Update();
                const int frame = shown().ReadIndex();
                if (video.GetTime() < file.Duration)
                {
                    // On the first pass frame 3 stays until its own time is over, so at 50 ms 3 is
                    // expected and at 160 ms 4.
                    ASSERT_EQ(frame, std::max<int>(first, int(video.GetTime()) / 40)) << video.GetTime();
                }
                if (frame != frames.back())
                    frames.push_back(frame);
            }
            EXPECT_EQ(frames, AllFrames(first));
            video.Seek(0);
        }

        video.Seek(500);
        EXPECT_EQ(shown().ReadIndex(), 12);
        ExpectBorderOnTheEdges(shown());
    }
}

} // namespace
} // namespace nf::graphics
