#include "engine/core/ThreadPool.h"
#include "engine/video/WebMVideo.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string_view>
#include <thread>

namespace nf::graphics
{
namespace
{

/// What a player shows after a step.
struct Shown
{
    uint32_t Time = 0;
    int64_t FrameTime = 0;
    size_t Hash = 0; ///< Of the frame texture's pixels.

    bool operator==(const Shown&) const = default;
};

std::string Describe(const Shown& shown)
{
    return "time " + std::to_string(shown.Time) + ", frame at " + std::to_string(shown.FrameTime) + ", hash " +
           std::to_string(shown.Hash);
}

/// Empty when both show the same at every step.
std::string FirstDifference(const std::vector<Shown>& expected, const std::vector<Shown>& actual)
{
    for (size_t step = 0; step < std::min(expected.size(), actual.size()); ++step)
        if (!(expected[step] == actual[step]))
            return "step " + std::to_string(step + 1) + ": expected " + Describe(expected[step]) + ", got " +
                   Describe(actual[step]);
    if (expected.size() != actual.size())
        return std::to_string(expected.size()) + " steps expected, got " + std::to_string(actual.size());
    return {};
}

size_t HashFrame(const CVideo& video)
{
    platform::CDeviceTexture* texture = video.GetFrameHandle().GetTexture()->GetDeviceTexture();
    std::vector<uint32_t> pixels(size_t{texture->GetDescription().Width} * texture->GetDescription().Height);
    EXPECT_EQ(texture->ReadPixels(pixels), platform::RenderResult::Ok);
    return std::hash<std::u32string_view>()(
        std::u32string_view(reinterpret_cast<const char32_t*>(pixels.data()), pixels.size()));
}

enum class Decoding
{
    OnTheMainThread,
    OnTheThreadPool,
    InSlowTasks,
};

/// Plays a file from its start at a fixed step to its end, as a cutscene plays it.
std::vector<Shown> Play(const std::string& file, int step, Decoding decoding)
{
    test::CManualClock clock;
    if (decoding != Decoding::OnTheMainThread)
    {
        mt::CThreadPool::Create();
        EXPECT_TRUE(mt::CThreadPool::Instance()->Start());
    }
    // Long enough that the player comes for the frame before the task is done, whatever the machine.
    if (decoding == Decoding::InSlowTasks)
        SetDecodeTaskHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });

    std::vector<Shown> shown;
    {
        CWebMOpaqueVideo video;
        EXPECT_EQ(video.UsesTasks(), decoding != Decoding::OnTheMainThread);
        EXPECT_TRUE(video.Open(file.c_str())) << file;
        while (video.IsOpen() && video.GetTime() < video.GetDuration())
        {
            clock.AdvanceFrame(step);
            video.Update();
            shown.push_back({video.GetTime(), video.GetFrameTime(), HashFrame(video)});
        }
    }
    SetDecodeTaskHook(nullptr);
    mt::CThreadPool::Destroy();
    return shown;
}

TEST(SampleCutsceneVideos, ShowTheSameFramesAtAFixedStepWhereverTheyAreDecoded)
{
    const test::CRecordingRenderer renderer(64, 64);
    for (const char* name : {"cutscene_arrival.webm", "cutscene_farewell.webm"})
    {
        // Files are read by relative paths only.
        const std::string file = name;
        std::filesystem::copy_file(std::string(NF_SAMPLE_FOLDER) + "/videos/" + name, file);
        for (const int step : {16, 56})
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(step) + " ms");
            const std::vector<Shown> reference = Play(file, step, Decoding::OnTheMainThread);
            ASSERT_FALSE(reference.empty());
            // The whole video at that step, and many frames of it.
            EXPECT_EQ(reference.back().Time, reference.size() * step);
            std::set<size_t> frames;
            for (const Shown& each : reference)
                frames.insert(each.Hash);
            EXPECT_GT(frames.size(), reference.size() / 4);

            EXPECT_EQ(FirstDifference(reference, Play(file, step, Decoding::OnTheThreadPool)), "");
            EXPECT_EQ(FirstDifference(reference, Play(file, step, Decoding::InSlowTasks)), "");
        }
    }
}

} // namespace
} // namespace nf::graphics
