// Every frame of ten seconds of 640 x 360 WebM video through `CWebMStream::DecodeNext`, against libvpx decoding the
// same frame bytes straight from memory. Goal: "ratio" at most 1.1.
// Also the indexing pass of opening a stream, and the main thread's time per frame of a player whose next frames are
// decoded on the thread pool.

#include "engine/core/ThreadPool.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Renderer.h"
#include "engine/video/WebMVideo.h"
#include "platform/render/recording/RecordingDriver.h"
#include "platform/system/Clock.h"
#include "tools/webm/WebMWriter.h"

#include <benchmark/benchmark.h>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace
{

using namespace nf;
using namespace nf::graphics;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrames = 250;
constexpr int kFrameMs = 40;
constexpr const char* kFile = "webm_bench.webm";

/// Moving colours under the index pattern.
void PaintScene(int frame, tools::YuvPicture& picture)
{
    tools::PaintIndexPattern(frame, picture);
    // Half the pattern plus a ramp of 0 to 127 makes at most 254, so nothing wraps. The pattern
    // must already be painted, since it is read back here.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.LumaAt(x, y) = static_cast<uint8_t>(picture.LumaAt(x, y) / 2 + ((x + y + 3 * frame) & 127));
    for (int y = 0; y < picture.Height; y += 2)
    {
        for (int x = 0; x < picture.Width; x += 2)
        {
            picture.UAt(x, y) = static_cast<uint8_t>(64 + ((x + 2 * frame) & 127));
            picture.VAt(x, y) = static_cast<uint8_t>(64 + ((y + frame) & 127));
        }
    }
}

// The same compressed frames twice: bare for libvpx, and wrapped in the container for the stream.
// The difference between the two decoders is then the cost of the container and the stream class.
struct Video
{
    std::vector<tools::Vp8Frame> Frames;
    std::vector<uint8_t> File;
};

const Video& GetVideo()
{
    static const Video video = [] {
        tools::Vp8Options options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.FrameCount = kFrames;
        options.KeyframeInterval = 50;
        options.Bitrate = 1500;
        Video made;
        made.Frames = tools::EncodeVp8(options, PaintScene);
        made.File = tools::WriteWebM(made.Frames, kWidth, kHeight);
        // Only the player benchmark needs the copy on disk, since it opens the video by name; the
        // others read from memory.
        std::ofstream(kFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(made.File.data()), std::ssize(made.File));
        return made;
    }();
    return video;
}

double SecondsOf(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int DecodeWithStream(const std::vector<uint8_t>& file)
{
    CWebMStream stream;
    // A failed open returns 0, which the caller reports as missing frames.
    if (!stream.OpenMemory(file.data(), file.size()))
        return 0;
    for (int i = 0; i < kFrames; ++i)
    {
        stream.DecodeNext();
        benchmark::DoNotOptimize(stream.GetImage());
    }
    return stream.GetDecodeCount();
}

int DecodeWithLibvpx(const std::vector<tools::Vp8Frame>& frames)
{
    vpx_codec_ctx_t decoder;
    if (vpx_codec_dec_init(&decoder, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
        return 0;
    int images = 0;
    for (const tools::Vp8Frame& frame : frames)
    {
        vpx_codec_decode(&decoder, frame.Bytes.data(), static_cast<unsigned>(frame.Bytes.size()), nullptr, 1);
        // The iterator must start at null for every packet. One request is enough, as a VP8 packet
        // yields at most one picture, and the comparison adds 1 or 0.
        vpx_codec_iter_t iterator = nullptr;
        images += vpx_codec_get_frame(&decoder, &iterator) != nullptr;
    }
    vpx_codec_destroy(&decoder);
    return images;
}

void BM_WebMStreamAgainstLibvpx(benchmark::State& state)
{
    const Video& video = GetVideo();
    double stream = 0;
    double peer = 0;
    int decoded = 0;
    for (auto _ : state)
    {
        // Timed side by side in each round, so that changes in the machine's speed tend to touch
        // both sums.
        stream += SecondsOf([&] { decoded = DecodeWithStream(video.File); });
        peer += SecondsOf([&] { benchmark::DoNotOptimize(DecodeWithLibvpx(video.Frames)); });
    }
    if (decoded != kFrames)
        state.SkipWithError("the stream did not decode every frame");
    state.counters["stream_ms"] = stream * 1000 / double(state.iterations());
    state.counters["libvpx_ms"] = peer * 1000 / double(state.iterations());
    state.counters["ratio"] = stream / peer;
    state.counters["file_kb"] = double(video.File.size()) / 1024;
}
BENCHMARK(BM_WebMStreamAgainstLibvpx)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_WebMIndexing(benchmark::State& state)
{
    const Video& video = GetVideo();
    for (auto _ : state)
    {
        // A new stream each round, so every round indexes the file from the start; destroying the
        // stream is timed too.
        CWebMStream stream;
        benchmark::DoNotOptimize(stream.OpenMemory(video.File.data(), video.File.size()));
    }
}
BENCHMARK(BM_WebMIndexing)->Unit(benchmark::kMicrosecond);

/// A clock that moves only when told, so that every update is one frame of the video.
class CSteppedClock : public platform::CClock
{
public:
    int64_t NowMs() const override { return m_Now; }
    int64_t m_Now = 1000;
};

void BM_WebMPlayerMainThreadPerFrame(benchmark::State& state)
{
    // Called for its effect: the file has to be on disk before the player opens it.
    GetVideo();
    // Static, so the pointer handed to the platform does not dangle if the function is left early;
    // normally the clock is uninstalled at the end.
    static CSteppedClock clock;
    platform::InstallProcessClock(&clock);
    core::CTimeManager::Instance().Pause(true);
    core::CTimeManager::Instance().Pause(false);
    const auto recording = std::make_shared<platform::RenderRecording>();
    // The factory is in place before the renderer sets its display mode, so that a driver created
    // from here on records instead of drawing.
    CDirect3D::Instance().SetDriverFactory([=] { return std::make_unique<platform::CRecordingDriver>(recording); });
    CRenderer renderer;
    renderer.SetSourceSize(kWidth, kHeight);
    renderer.SetDisplayMode(false, true, kWidth, kHeight);
    // The pool has to run before the first video is updated. It is destroyed after the loop, when
    // each round's video is already gone.
    mt::CThreadPool::Create();
    mt::CThreadPool::Instance()->Start();

    double mainThread = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        CWebMOpaqueVideo video;
        video.Open(kFile);
        // Starts at 1 because the clock has not moved since the open. The 249 steps end at 9,960
        // ms, short of the video's 10,000.
        for (int i = 1; i < kFrames; ++i)
        {
            // The order matters: the clock moves by one frame, the time manager picks that up, and
            // only then does the video look at the time.
            clock.m_Now += kFrameMs;
            core::CTimeManager::Instance().Update();
            // Only this call enters the counter. The benchmark's own time also holds the open and
            // the sleeps, at least 249 * 4 = 996 ms a round.
            mainThread += SecondsOf([&] { video.Update(); });
            // The rest of the frame, while the worker decodes ahead.
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            ++frames;
        }
        // Drops what the driver recorded in this round, so that the recording does not grow from
        // one to the next.
        recording->Clear();
    }
    state.counters["main_thread_us_per_frame"] = mainThread * 1e6 / double(frames);
    mt::CThreadPool::Destroy();
    platform::InstallProcessClock(nullptr);
}
// Fixed at two rounds, 498 updates, because the sleeps make each one take about a second or more.
BENCHMARK(BM_WebMPlayerMainThreadPerFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
