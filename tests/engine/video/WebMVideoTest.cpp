/*
 * Plays generated WebM files through the opaque and the translucent video, with frames decoded by
 * a pool task or on the calling thread. A test writes a file, opens it, moves a manual clock and
 * calls Update; the video then shows the frame due at its time, which ShownFrame reads back from
 * the rendered picture. The fixture runs its tests with and without a pool, and both must give the
 * same results. The tests at the end build their own clock and pool to force what the fixture
 * can't: no device, a full queue and a task object that could not be made.
 */
#include "engine/video/WebMVideo.h"
#include "engine/core/ThreadPool.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/webm/WebMWriter.h"

#include <gmock/gmock.h>

#include <atomic>
#include <numeric>
#include <thread>

namespace nf::graphics
{
namespace
{

using testing::HasSubstr;

/// 25 frames a second, a key frame every 2 s.
tools::Vp8Options Frames(int count, int width = 64, int height = 64)
{
    tools::Vp8Options options;
    options.FrameCount = count;
    options.Width = width;
    options.Height = height;
    options.KeyframeInterval = 50;
    return options;
}

void WriteVideo(const std::string& path, const tools::Vp8Options& options, const tools::WebMLayout& layout = {})
{
    const std::vector<uint8_t> bytes = tools::EncodeWebM(options, layout);
    // A failed ASSERT leaves only this helper: the calling test goes on to open whatever is at the
    // path.
    ASSERT_FALSE(bytes.empty());
    test::WriteFile(path, bytes);
}

/// The index pattern on the frame texture, drawn as it is, without blending.
int ShownFrame(test::COffscreenRenderer& renderer, CVideo& video)
{
    // Clearing first keeps an earlier picture from being read again when the video draws nothing.
    renderer->Clear(Color(0xFF000000));
    // Half of the alpha video used below is transparent. Blended, that half of the pattern would
    // vanish into the black and the number couldn't be read.
    renderer->SetBlendMode(BlendNone);
    video.RenderAt(*renderer, 0, 0);
    const test::Frame frame = renderer.ReadFrame();
    return tools::ReadIndexPattern(frame.Pixels, int(frame.Width), int(frame.Height));
}

/// Each test runs once with the thread pool stopped and once with it running.
class WebMVideo : public testing::TestWithParam<bool>
{
protected:
    // The pool has to exist before the test body constructs a video, since UsesTasks is already
    // settled by the constructor. With a parameter of false no pool is created at all.
    WebMVideo()
    {
        if (GetParam())
        {
            mt::CThreadPool::Create();
            mt::CThreadPool::Instance()->Start();
        }
    }

    // Videos are locals of the test body and so are gone before this runs: no task can outlive the
    // pool's users. Without a pool the call has nothing to destroy.
    ~WebMVideo() override { mt::CThreadPool::Destroy(); }

    void PlayFrame(CVideo& video, int milliseconds)
    {
        // The clock moves first, as Update takes the time that has passed from it. In the other
        // order each step would show up one frame late.
        m_Clock.AdvanceFrame(milliseconds);
        video.Update();
    }

    // The member hides the free function of the same name, so the call has to be qualified to
    // reach it.
    int ShownFrame(CVideo& video) { return graphics::ShownFrame(m_Renderer, video); }

    test::CManualClock m_Clock;
    // The size of the test videos, so that a frame drawn at 0, 0 fills the target and the pattern
    // is read pixel for pixel.
    test::COffscreenRenderer m_Renderer{64, 64};
};

INSTANTIATE_TEST_SUITE_P(Pool, WebMVideo, testing::Bool(),
                         [](const auto& info) { return info.param ? "Running" : "Stopped"; });

TEST_P(WebMVideo, ShowsTheFrameDueAtThePlaybackTime)
{
    WriteVideo("a.webm", Frames(100));
    CWebMOpaqueVideo video;
    EXPECT_EQ(video.UsesTasks(), GetParam());
    ASSERT_TRUE(video.Open("a.webm"));
    EXPECT_EQ(video.GetDuration(), 4000u);
    EXPECT_EQ(video.GetWidth(), 64);
    EXPECT_EQ(ShownFrame(video), 0);

    for (int frame = 1; frame < 60; ++frame)
    {
        PlayFrame(video, 40);
        ASSERT_EQ(ShownFrame(video), frame) << video.GetTime();
    }
    // Late frames are skipped over.
    PlayFrame(video, 130);
    // The loop ended at 59 * 40 = 2,360 ms. Adding 130 gives 2,490, inside frame 62, which lasts
    // from 2,480 to 2,520. Frames 60 and 61 are never shown, 10 ms more change nothing, and at
    // 2,530 frame 63 is due.
    EXPECT_EQ(ShownFrame(video), 62);
    PlayFrame(video, 10);
    EXPECT_EQ(ShownFrame(video), 62);
    PlayFrame(video, 30);
    EXPECT_EQ(ShownFrame(video), 63);
}

TEST_P(WebMVideo, LoopsByModulo)
{
    WriteVideo("a.webm", Frames(250));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.webm"));
    ASSERT_EQ(video.GetDuration(), 10000u);
    video.SetLoop(true);
    PlayFrame(video, 9990);
    EXPECT_EQ(ShownFrame(video), 249);
    PlayFrame(video, 50);
    // 9,990 + 50 = 10,040, less the duration of 10,000. The 40 ms beyond the end are kept, so the
    // loop goes on with frame 1 and not with frame 0.
    EXPECT_EQ(video.GetTime(), 40u);
    EXPECT_EQ(ShownFrame(video), 1);
    PlayFrame(video, 40);
    EXPECT_EQ(ShownFrame(video), 2);
    EXPECT_FALSE(video.HasEnded());
}

TEST_P(WebMVideo, EndsOnTheLastFrameAndTheTimeGoesOn)
{
    WriteVideo("a.webm", Frames(20));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.webm"));
    PlayFrame(video, 760);
    EXPECT_EQ(ShownFrame(video), 19);
    PlayFrame(video, 100);
    // 20 frames last 800 ms, so 860 is past the end. Without a loop the time is neither wrapped
    // nor held at 800, while the picture stays on frame 19.
    EXPECT_TRUE(video.HasEnded());
    EXPECT_EQ(video.GetTime(), 860u);
    EXPECT_EQ(ShownFrame(video), 19);
    PlayFrame(video, 1000);
    EXPECT_EQ(video.GetTime(), 1860u);

    video.Seek(400); // A seek clears the end.
    EXPECT_FALSE(video.HasEnded());
    EXPECT_EQ(ShownFrame(video), 10);
}

TEST_P(WebMVideo, SeeksToTheFrameThatHoldsTheTime)
{
    WriteVideo("a.webm", Frames(250));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.webm"));
    video.Seek(3000);
    EXPECT_EQ(video.GetTime(), 3000u);
    EXPECT_EQ(ShownFrame(video), 75);
    PlayFrame(video, 40);
    EXPECT_EQ(ShownFrame(video), 76);

    video.Seek(10000); // At or past the duration: ignored.
    video.Seek(12000);
    // An ignored seek leaves everything as it was: the time is still 3,000 plus the 40 played. It
    // is not moved to the last frame.
    EXPECT_EQ(video.GetTime(), 3040u);
    EXPECT_EQ(ShownFrame(video), 76);

    video.Seek(1000);
    EXPECT_EQ(ShownFrame(video), 25);
}

/// How common muxers lay a file out, and the duration each gets: 30 frames of 40 ms.
struct LayoutCase
{
    const char* Name;
    tools::WebMLayout Layout;
    uint32_t Duration;
};

// No duration and no sizes: what a muxer leaves behind when it can't go back to fill them in. The
// length has to be worked out from the blocks.
const tools::WebMLayout kLive = {
    .Cues = false, .UnknownSizeClusters = true, .UnknownSizeSegment = true, .Duration = false};

std::vector<LayoutCase> GetLayoutCases()
{
    tools::WebMLayout liveWithStep = kLive;
    liveWithStep.DefaultDurationMs = 40;
    tools::WebMLayout trimmedLive = kLive;
    trimmedLive.FirstMs = 100;
    // 30 * 40 = 1,200 ms. The trimmed files start at 100 ms, and that lead counts as part of the
    // video, hence 1,300.
    return {
        {"live recording", kLive, 1200},
        {"live recording with a frame step", liveWithStep, 1200},
        {"duration to the last block", {.DurationToLastBlock = true}, 1200},
        {"trimmed", {.FirstMs = 100}, 1300},
        {"trimmed live recording", trimmedLive, 1300},
    };
}

TEST_P(WebMVideo, PlaysEveryLayoutWholeSeeksAndLoops)
{
    for (const LayoutCase& c : GetLayoutCases())
    {
        SCOPED_TRACE(c.Name);
        // Each round overwrites the same file. The videos are declared inside the loop, so those
        // of the round before are destroyed by then.
        WriteVideo("a.webm", Frames(30), c.Layout);
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open("a.webm"));
        EXPECT_EQ(video.GetDuration(), c.Duration);
        // The frame due at a time: the first from the start, each later one from its block's time.
        auto due = [&](uint32_t time) { return std::max(0, (int(time) - c.Layout.FirstMs) / 40); };

        // Steps of 10 ms are shorter than a frame, so each frame is met. Only changes are
        // recorded, and the list must come to 0 to 29: a frame left out, repeated or out of order
        // makes it differ.
        std::vector<int> shown = {ShownFrame(video)};
        while (!video.HasEnded())
        {
            PlayFrame(video, 10);
            const int frame = ShownFrame(video);
            // Once the video has ended, due would give 1,200 / 40 = 30, a frame that doesn't
            // exist, while frame 29 stays on screen.
            if (!video.HasEnded())
            {
                ASSERT_EQ(frame, due(video.GetTime())) << video.GetTime();
            }
            if (frame != shown.back())
                shown.push_back(frame);
        }
        std::vector<int> all(30);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(shown, all);
        // Every duration is a multiple of 10, so the step that ends the video lands exactly on it.
        EXPECT_EQ(video.GetTime(), c.Duration);

        video.Seek(c.Duration / 2);
        EXPECT_FALSE(video.HasEnded());
        // At 600 ms that is frame 15. In a trimmed file it is (650 - 100) / 40, rounded down to
        // 13.
        EXPECT_EQ(ShownFrame(video), due(c.Duration / 2));

        // Across the end, back to the first frame, which needs one block decoded.
        video.SetLoop(true);
        video.Seek(c.Duration - 10);
        EXPECT_EQ(ShownFrame(video), 29);
        // Taken after the seek, so the difference below covers the wrap alone. Decoding from an
        // earlier key frame through many blocks would exceed it.
        const int decoded = video.SyncStream().GetDecodeCount();
        PlayFrame(video, 30);
        // 10 ms before the end plus 30 is 20 ms into the next round.
        EXPECT_EQ(video.GetTime(), 20u);
        EXPECT_EQ(ShownFrame(video), 0);
        EXPECT_LE(video.SyncStream().GetDecodeCount(), decoded + 2); // With the next frame decoded ahead.
        // Brings the time to FirstMs + 40, where the second block begins. In a trimmed file frame
        // 0 is held for 140 ms after the wrap as well.
        PlayFrame(video, c.Layout.FirstMs + 20);
        EXPECT_EQ(ShownFrame(video), 1);

        // A pair of such files, the same file twice.
        CWebMTranslucentVideo pair;
        ASSERT_TRUE(pair.Open("a.webm", "a.webm"));
        EXPECT_EQ(pair.GetDuration(), c.Duration);
        // The file's own picture serves as opacity here. ShownFrame draws without blending, so the
        // number is still read from the colour.
        shown = {ShownFrame(pair)};
        while (!pair.HasEnded())
        {
            PlayFrame(pair, 10);
            if (ShownFrame(pair) != shown.back())
                shown.push_back(ShownFrame(pair));
        }
        EXPECT_EQ(shown, all);
        pair.Seek(c.Duration / 2);
        EXPECT_EQ(ShownFrame(pair), due(c.Duration / 2));
    }
}

TEST_P(WebMVideo, PausesAreCountedWithoutALowerBound)
{
    WriteVideo("a.webm", Frames(50));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.webm"));
    // A Resume without a Pause takes the count to -1, and the video runs only at 0. So it stands
    // still for 100 ms until the Pause brings the count back to 0.
    video.Resume();
    PlayFrame(video, 100);
    EXPECT_EQ(video.GetTime(), 0u);
    video.Pause();
    PlayFrame(video, 100);
    EXPECT_EQ(video.GetTime(), 100u);
    EXPECT_EQ(ShownFrame(video), 2);
}

TEST_P(WebMVideo, TranslucentTakesItsOpacityFromTheAlphaVideo)
{
    WriteVideo("colour.webm", Frames(50));
    tools::Vp8Options alpha = Frames(50);
    // The callback overwrites the whole luma plane, number pattern included, so a number read
    // later can only come from the colour video. In video range 235 is white and 16 is black: the
    // left half is opaque, the right half transparent.
    test::WriteFile("alpha.webm", tools::EncodeWebM(alpha, {}, [](int, tools::YuvPicture& picture) {
                        for (int y = 0; y < picture.Height; ++y)
                            for (int x = 0; x < picture.Width; ++x)
                                picture.LumaAt(x, y) = x < picture.Width / 2 ? 235 : 16;
                    }));
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open("colour.webm", "alpha.webm"));
    auto check = [&](int frame) {
        EXPECT_EQ(ShownFrame(video), frame);
        // The opacity is the same in every frame, also in one the task has prepared ahead.
        const std::span<const uint32_t> pixels = video.GetFrameBuffer();
        ASSERT_EQ(pixels.size(), 64u * 64u);
        // Columns 8 and 56 of row 32 lie in the middle of the two halves, away from the edge that
        // compression blurs. The limits leave room for coding loss. The opacity is the top byte of
        // a pixel.
        EXPECT_GE(pixels[32 * 64 + 8] >> 24, 240u);
        EXPECT_LE(pixels[32 * 64 + 56] >> 24, 15u);
    };
    check(0);
    for (int frame = 1; frame < 20; ++frame)
    {
        PlayFrame(video, 40);
        check(frame);
    }
    video.Seek(1000);
    check(25);
    video.SetLoop(true);
    PlayFrame(video, 1040);
    // 1,000 + 1,040 = 2,040, less the 2,000 ms of 50 frames. Colour and alpha have to wrap
    // together for the check to hold.
    EXPECT_EQ(video.GetTime(), 40u);
    check(1);
}

TEST_P(WebMVideo, APairOfTwoSizesDoesNotOpen)
{
    WriteVideo("colour.webm", Frames(3, 640, 480));
    WriteVideo("alpha.webm", Frames(3, 640, 360));
    test::CLogCapture log;
    testing::internal::CaptureStdout();
    // Starts as true, so the factory has to write the failure itself.
    bool ok = true;
    std::unique_ptr<CVideo> video(CreateTranslucentVideo("colour.webm", "alpha.webm", &ok));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    // A failed open still returns an object of the WebM class, which the caller owns. The flag is
    // what tells failure from success.
    EXPECT_NE(dynamic_cast<CWebMTranslucentVideo*>(video.get()), nullptr);
    // The whole text is compared, spelling and line end included, so any change of the message
    // shows here.
    EXPECT_EQ(printed, "Video \"colour.webm\" and alpha video \"alpha.webm\" has diffrent width or height\n");
    EXPECT_THAT(log.GetText(),
                HasSubstr("Error\nmessage: Can't load translucent WebM video: 'colour.webm' and 'alpha.webm'"));
}

TEST_P(WebMVideo, TheFactoryOpensWebMFiles)
{
    WriteVideo("a.webm", Frames(10));
    bool ok = false;
    std::unique_ptr<CVideo> video(CreateOpaqueVideo("a.webm", &ok));
    EXPECT_TRUE(ok);
    EXPECT_NE(dynamic_cast<CWebMOpaqueVideo*>(video.get()), nullptr);
    EXPECT_EQ(video->GetWidth(), 64);
}

TEST_P(WebMVideo, ClosesWhileATaskRuns)
{
    // Larger frames take longer to decode, which makes it likelier that Seek and Close meet a task
    // still at work. The rounds repeat the attempt, as the timing varies.
    WriteVideo("a.webm", Frames(100, 320, 240));
    for (int round = 0; round < 5; ++round)
    {
        CWebMOpaqueVideo video;
        ASSERT_TRUE(video.Open("a.webm"));
        PlayFrame(video, 40); // Queues the next frame.
        PlayFrame(video, 40);
        video.Seek(2000);
        video.Close();
        // Close must have dealt with the task before it returns: the video is destroyed right
        // after.
        EXPECT_EQ(video.GetTaskId(), mt::kNoTask);
        EXPECT_FALSE(video.IsOpen());
    }
}

/// Holds the pool's only worker until released.
class CBlockingTask : public mt::CThreadPool::CTask
{
public:
    bool Run(mt::WorkerState*) override
    {
        while (!Released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    }
    // Atomic because the test sets it while a worker reads it.
    std::atomic<bool> Released = false;
};

} // namespace

TEST(WebMVideoWithoutDevice, PlaysOnAndDrawsNothing)
{
    test::CManualClock clock;
    WriteVideo("a.webm", Frames(20));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open("a.webm"));
    // No renderer has been created, so there is no texture and the size is given as 0. Decoding
    // into the frame buffer goes on all the same, which is why the size is written out below.
    EXPECT_EQ(video.GetFrameHandle().GetTexture(), nullptr);
    EXPECT_EQ(video.GetWidth(), 0);
    EXPECT_EQ(video.GetHeight(), 0);
    clock.AdvanceFrame(200);
    video.Update();
    EXPECT_EQ(tools::ReadIndexPattern(video.GetFrameBuffer(), 64, 64), 5);
    video.Seek(400);
    EXPECT_EQ(tools::ReadIndexPattern(video.GetFrameBuffer(), 64, 64), 10);
}

TEST(WebMVideoTasks, ARefusedTaskDecodesTheFrameOneStepLater)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(64, 64);
    mt::CThreadPool::Create();
    mt::CThreadPool& pool = *mt::CThreadPool::Instance();
    ASSERT_TRUE(pool.Start());
    // One worker is left, so a single blocking task is enough to bring the pool to a halt.
    pool.RemoveWorkers(pool.GetWorkerCount() - 1);
    WriteVideo("a.webm", Frames(50));
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.UsesTasks());
    ASSERT_TRUE(video.Open("a.webm"));

    // The only worker is held and the queue is full.
    CBlockingTask blocker;
    const int32_t blocking = pool.Enqueue(&blocker);
    // Waits until the worker has really taken the blocker. Until then it only sits in the queue,
    // and the worker isn't held yet.
    while (pool.GetTaskStatus(blocking) != mt::TaskStatus::Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<std::unique_ptr<CBlockingTask>> fillers;
    std::vector<int32_t> ids;
    for (;;)
    {
        auto filler = std::make_unique<CBlockingTask>();
        // Released in advance, so that the fillers finish at once when the worker gets to them.
        filler->Released = true;
        const int32_t id = pool.Enqueue(filler.get());
        // kNoTask means that the queue takes no more. The filler refused here is destroyed with
        // the scope; the accepted ones are kept in the vector, as the pool was given only their
        // addresses.
        if (id == mt::kNoTask)
            break;
        ids.push_back(id);
        fillers.push_back(std::move(filler));
    }

    clock.AdvanceFrame(40);
    video.Update();
    // The full queue refused the task, so there is no id to wait for.
    EXPECT_EQ(video.GetTaskId(), mt::kNoTask);
    EXPECT_EQ(ShownFrame(renderer, video), 1);
    clock.AdvanceFrame(40);
    video.Update(); // Frame 2 is due, but no task prepared it.
    EXPECT_EQ(ShownFrame(renderer, video), 1);

    blocker.Released = true;
    pool.Wait(blocking);
    // The queue has to be empty again before the next Update, or its task could be refused once
    // more.
    for (const int32_t id : ids)
        pool.Wait(id);
    // No time passes, so the video stays at 80 ms with frame 2 due. Two updates are needed: one
    // hands the decoding to the pool, the next takes the result.
    clock.AdvanceFrame(0);
    video.Update(); // Now the task is queued...
    EXPECT_NE(video.GetTaskId(), mt::kNoTask);
    clock.AdvanceFrame(0);
    video.Update(); // ...and its frame is shown.
    EXPECT_EQ(ShownFrame(renderer, video), 2);
    // The video lives until the end of the test, longer than the pool. It is closed here so that
    // no task is left when the pool goes.
    video.Close();
    mt::CThreadPool::Destroy();
}

TEST(WebMVideoTasks, WithoutATaskObjectTheMainThreadDecodesAndSaysSoWhenTheColoursFrameIsDue)
{
    test::CManualClock clock;
    test::COffscreenRenderer renderer(64, 64);
    mt::CThreadPool::Create();
    ASSERT_TRUE(mt::CThreadPool::Instance()->Start());
    WriteVideo("colour.webm", Frames(50));
    test::WriteFile("alpha.webm", tools::EncodeWebM(Frames(50), {}, [](int, tools::YuvPicture& picture) {
                        for (int y = 0; y < picture.Height; ++y)
                            for (int x = 0; x < picture.Width; ++x)
                                picture.LumaAt(x, y) = x < picture.Width / 2 ? 235 : 16;
                    }));

    // The switch is static and affects the whole pool, so it is on only while the video is
    // constructed, which is when the task object is made.
    mt::CThreadPool::RefuseTasks(true);
    testing::internal::CaptureStdout();
    CWebMTranslucentVideo video;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't create decode task\n");
    mt::CThreadPool::RefuseTasks(false);
    // Still true without a task object: the video keeps to the path for tasks, and each frame that
    // a task should have prepared is reported and decoded on the main thread.
    ASSERT_TRUE(video.UsesTasks());
    ASSERT_TRUE(video.Open("colour.webm", "alpha.webm"));

    auto step = [&](int milliseconds) {
        testing::internal::CaptureStdout();
        clock.AdvanceFrame(milliseconds);
        video.Update();
        return testing::internal::GetCapturedStdout();
    };
    auto check = [&](int frame) {
        EXPECT_EQ(ShownFrame(renderer, video), frame);
        const std::span<const uint32_t> pixels = video.GetFrameBuffer();
        EXPECT_GE(pixels[32 * 64 + 8] >> 24, 240u);
        EXPECT_LE(pixels[32 * 64 + 56] >> 24, 15u);
    };
    check(0);
    for (int frame = 1; frame < 10; ++frame)
    {
        // One message for each new frame that falls due in sequence. The step of 0 ms that follows
        // needs no new frame and must print nothing.
        EXPECT_EQ(step(40), "error tp_task = 0\n") << frame;
        check(frame);
        EXPECT_EQ(step(0), "") << frame; // The frame on screen is still due.
    }

    // A jump is no next frame: it is decoded here without a word, as is the end.
    testing::internal::CaptureStdout();
    video.Seek(1000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    check(25);
    EXPECT_EQ(step(40), "error tp_task = 0\n");
    check(26);
    // 1,040 + 1,000 = 2,040 is past the 2,000 ms of the video, so this is the end and not a next
    // frame.
    EXPECT_EQ(step(1000), "");
    EXPECT_TRUE(video.HasEnded());
    video.Close();
    mt::CThreadPool::Destroy();
}

} // namespace nf::graphics
