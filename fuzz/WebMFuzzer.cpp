/*
 * Writes each input to a file, opens it as a video and, if it opens with a small enough frame,
 * plays it through, seeks about and loops it. Playback time comes from a manual clock, which is
 * advanced before each update and draw, so a run does not wait for real time. The clock and the
 * recording renderer are shared by all inputs, so the recording is emptied after each played
 * video.
 */
#include "engine/video/WebMVideo.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/webm/WebMWriter.h"

#include <memory>

namespace nf::fuzz
{
namespace
{

using graphics::CVideo;

constexpr const char* kFile = "input.webm";
constexpr int kSteps = 12;
/// Frames above this many pixels are only opened: decoding them again and again would take seconds.
constexpr int64_t kMaxPlayedPixels = 1024 * 1024;

/// The WebM player: indexing, decoding by playback time, seeking and looping.
class CWebMTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        tools::Vp8Options small;
        small.Width = 32;
        small.Height = 32;
        small.FrameCount = 6;
        small.KeyframeInterval = 3;
        small.Bitrate = 100;
        const std::vector<tools::Vp8Frame> frames = tools::EncodeVp8(small);
        // The same six frames go into every container, so the seeds differ in structure alone:
        // block groups, missing index and duration, clusters of unknown size, lacing and track
        // order.
        Seeds seeds = {
            {"simple.webm", tools::WriteWebM(frames, 32, 32)},
            {"groups.webm", tools::WriteWebM(frames, 32, 32, {.BlockGroups = true, .ZeroDurationFrames = {2}})},
            {"bare.webm", tools::WriteWebM(frames, 32, 32,
                                           {.ClusterMs = 80,
                                            .Cues = false,
                                            .SeekHead = false,
                                            .Void = false,
                                            .UnknownSizeClusters = true,
                                            .Duration = false})},
            {"laced.webm",
             tools::WriteWebM(frames, 32, 32, {.LacedFrames = {1}, .TrackNumber = 2, .AudioTrackFirst = true})},
        };
        for (const auto& [name, bytes] : seeds)
            EXPECT_TRUE(!bytes.empty() && bytes.size() < 16384) << name << ' ' << bytes.size();
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        test::WriteFile(kFile, file);
        bool ok = false;
        const std::unique_ptr<CVideo> video(graphics::CreateOpaqueVideo(kFile, &ok));
        NoteOutcome(ok ? "open" : "refused");
        if (!ok)
            return;
        // Widening before the multiplication keeps the product of two large dimensions from
        // overflowing an int.
        if (int64_t{video->GetWidth()} * video->GetHeight() > kMaxPlayedPixels)
            return;

        const uint32_t duration = video->GetDuration();
        // A duration of 240 gives a step of 20, and the 14 plays below advance 280, past the end.
        // A duration below 12 would give 0 and is raised to 1. Above 12000 the cap holds the step
        // at 1000, so those plays stop at 14000 however long the video is.
        const int step = static_cast<int>(std::clamp<uint32_t>(duration / kSteps, 1, 1000));
        for (int i = 0; i <= kSteps + 1; ++i)
            Play(*video, step);
        for (const uint32_t time : {duration / 2, 0u, duration, duration + 1, duration / 3})
            video->Seek(time);
        video->SetLoop(true);
        // With a duration of 240 this advances three times by 120. Starting from the last seek, at
        // 80, that crosses the end once.
        for (int i = 0; i < 3; ++i)
            Play(*video, step * (kSteps / 2));
        video->Close();
        m_Renderer.GetRecording().Clear();
    }

private:
    void Play(CVideo& video, int milliseconds)
    {
        m_Clock.AdvanceFrame(milliseconds);
        video.Update();
        video.RenderAt(*m_Renderer, 0, 0);
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CWebMTarget>();
}

} // namespace nf::fuzz
