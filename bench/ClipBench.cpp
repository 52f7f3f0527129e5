// 50 clips of 10 image layers, each layer with 20 looping, interpolated key points, updated and drawn per frame
// through CClip, against a plain loop over the same key arrays that interpolates them and draws the same quads with
// CRenderer::DrawTextureQuad under the same transforms, tints and clip regions. Both draw on the recording driver and
// read the time system on the same manual clock.
// Goal: "ratio" (clips over loop, processor time per frame) at most 1.3. Both sides must end with the same quads.

#include "engine/anim/Clip.h"
#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ImageObject.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureDeclarations.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"
#include "platform/render/recording/RecordingDriver.h"
#include "platform/system/Clock.h"
#include "tools/png/PngWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using namespace nf;
using namespace nf::misc;

// Fifty clips fill five rows of ten: the benchmark places clip c in column c % 10 and row c / 10,
// so clip 23 stands in column 3 of row 2.
constexpr int kClipCount = 50;
constexpr int kLayerCount = 10;
constexpr int kKeyCount = 20;
// With twenty keys the times run from 0 to 1900, so a layer's loop lasts 1900 ms, not 2000: the
// last key ends the loop and opens no further span.
constexpr int kKeyStep = 100; // ms between keys
constexpr int64_t kFrameMs = 16;
constexpr int kWarmUpFrames = 60;

/// The process clock, moved by the benchmark only.
class CBenchClock final : public platform::CClock
{
public:
    int64_t NowMs() const override { return m_Now; }
    void Advance(int64_t ms) { m_Now += ms; }

private:
    int64_t m_Now = 1000;
};

// Joins the values with single spaces, six decimals each. The separator is left out while the text
// is still empty, so nothing leads the list and an empty list gives an empty string.
std::string Floats(std::initializer_list<float> values)
{
    std::string text;
    for (const float value : values)
        text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

// Builds the clip declarations as one XML text. Ids follow the pattern clip0, clip1 and so on, and
// the benchmark loads its clips by the same names, so the two must change together.
std::string MakeClips()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<clips>\n";
    for (int c = 0; c < kClipCount; ++c)
    {
        xml += "<Clip id=\"clip" + std::to_string(c) + "\" x=\"0\" y=\"0\" w=\"200\" h=\"150\">\n";
        for (int l = 0; l < kLayerCount; ++l)
        {
            xml += "<image id=\"l" + std::to_string(l) + "\" vis=\"true\" at=\"1\" i_id=\"bench\">\n";
            for (int k = 0; k < kKeyCount; ++k)
            {
                // Key, layer and clip each shift the phase, so neighbouring curves differ. Key 1
                // of layer 2 in clip 3 gets 0.3 + 1.4 + 0.3 = 2.0 radians.
                const float phase = 0.3f * k + 0.7f * l + 0.1f * c;
                const float w = 20 + 10 * std::sin(phase);
                const float h = 16 + 8 * std::cos(phase);
                // Shifts bind tighter than the bitwise or, so each masked value lands in its own
                // byte. For k = 10 and l = 1 the red sum is 381, which the mask turns into 125.
                const uint32_t color = 0xFF000000u | ((k * 37 + l * 11) & 0xFF) << 16 | ((c * 5) & 0xFF) << 8 | 0x80;
                // The colour is written as a signed decimal. Full alpha sets the top bit, so these
                // numbers come out negative: 0xFF000080 is written as -16777088.
                xml += "<kp t=\"" + std::to_string(k * kKeyStep) + "\" itpl=\"true\" p=\"" +
                       Floats({100 + 80 * std::cos(phase), 75 + 60 * std::sin(phase)}) + "\" py=\"" +
                       Floats({-w, -h, w, -h, w, h, -w, h}) + "\" a=\"" + std::to_string(0.2f * phase) + "\" c=\"" +
                       std::to_string(static_cast<int32_t>(color)) + "\"/>\n";
            }
            xml += "</image>\n";
        }
        xml += "</Clip>\n";
    }
    return xml + "</clips>\n";
}

/// Makes a folder of its own the working folder, with the image and the clips declared in it.
bool Declare()
{
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("nf_clip_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "properties");
    std::filesystem::create_directories(folder / "images");
    // The paths used below are relative, so the working folder has to change before the first file
    // is written or loaded.
    std::filesystem::current_path(folder);
    const std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFF);
    if (!tools::WritePngFile("images/bench.png", 32, 32, pixels))
        return false;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it. The clip file below relies on the same thing.
    std::ofstream(graphics::kTextureXmlPath)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n  <surfaces>\n"
           "    <surface path=\"images/bench.png\"/>\n  </surfaces>\n  <group id=\"bench\">\n"
           "    <image id=\"bench\" path=\"images/bench.png\"></image>\n  </group>\n</resources>\n";
    if (!graphics::CTextureDeclarations::Instance().Load())
        return false;
    graphics::CTextureManager::Instance().CreateTextureInfo(&graphics::CTextureDeclarations::Instance());
    std::ofstream("properties/clips.xml") << MakeClips();
    return CClipDeclarations::Instance().Load();
}

/// The plain loop's layer: its keys copied out of the record, and the quad it drew last.
struct PeerLayer
{
    std::vector<ClipKeyPoint> Keys;
    Quad Drawn;

    // Works out the layer at the given time from its two surrounding keys and draws it. It needs
    // at least two keys with rising times and a last time above zero, since it divides by that
    // time and by the gap between keys.
    void Render(graphics::CRenderer& renderer, const graphics::CTextureHandle* image, int32_t time)
    {
        const int32_t last = Keys.back().Time;
        // Wraps the time into the loop: 1904 with a last key at 1900 gives 4. The result stays
        // below the last key's time.
        const int32_t t = time % last;
        size_t i = 0;
        // Finds the span that holds t. Stopping at the last but one key keeps Keys[i + 1] inside
        // the array. For t = 250 it ends at i = 2, between the keys at 200 and 300, and f becomes
        // 0.5.
        while (i + 2 < Keys.size() && Keys[i + 1].Time <= t)
            ++i;
        const ClipKeyPoint& a = Keys[i];
        const ClipKeyPoint& b = Keys[i + 1];
        const float f = static_cast<float>(t - a.Time) / static_cast<float>(b.Time - a.Time);
        const auto mix = [f](float x, float y) { return x + (y - x) * f; };
        const Vector2 position(mix(a.Position.X, b.Position.X), mix(a.Position.Y, b.Position.Y));
        const Matrix3 turn = Matrix3::MakeRotation(mix(a.Angle, b.Angle));
        Quad quad;
        // Each corner is blended in the layer's own space first, then turned about the layer's
        // origin and only then moved. Adding the position before the turn would swing the layer
        // round the clip's origin.
        for (int c = 0; c < 4; ++c)
        {
            const Vector2 corner(mix(a.Shape.Corners[c].X, b.Shape.Corners[c].X),
                                 mix(a.Shape.Corners[c].Y, b.Shape.Corners[c].Y));
            quad.Corners[c] = corner.Transform(turn) + position;
        }
        // The blended channels lose their fraction in the cast to int; they are not rounded.
        const Color color(static_cast<int>(mix(a.Tint.A, b.Tint.A)), static_cast<int>(mix(a.Tint.R, b.Tint.R)),
                          static_cast<int>(mix(a.Tint.G, b.Tint.G)), static_cast<int>(mix(a.Tint.B, b.Tint.B)));
        renderer.DrawTextureQuad(image, quad, image->GetDefaultUV(), color);
        // Kept for the check after the last frame, which compares it with the engine's quad.
        Drawn = quad;
    }
};

struct PeerClip
{
    Matrix3 Transform;
    RectF Rect;
    std::vector<PeerLayer> Layers;

    void Render(graphics::CRenderer& renderer, const graphics::CTextureHandle* image, int32_t time)
    {
        // The guard lives until the end of this method, so it spans the transform, the clip region
        // and the drawing of all the layers.
        const graphics::RendererStateGuard guard(renderer);
        renderer.MultiplyTransform(Transform);
        renderer.ClipToRect(Rect);
        for (PeerLayer& layer : Layers)
            layer.Render(renderer, image, time);
    }
};

// Processor time of the calling thread in milliseconds. Time spent waiting or given to other
// threads does not count. 2 s and 500000 ns give 2000.5.
double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Takes a copy because nth_element reorders its input. For an even count it returns the upper of
// the two middle values: of 600 times, the one at sorted index 300. The list must not be empty.
double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Compares corner by corner in the same order, allowing a quarter of a unit per coordinate, so
// small rounding differences between the two calculations pass.
bool Near(const Quad& a, const Quad& b)
{
    for (int c = 0; c < 4; ++c)
    {
        if (std::abs(a.Corners[c].X - b.Corners[c].X) > 0.25f || std::abs(a.Corners[c].Y - b.Corners[c].Y) > 0.25f)
            return false;
    }
    return true;
}

void ClipsAgainstPlainLoop(benchmark::State& state)
{
    core::CLog::Instance().SetListener([](auto...) {});
    CBenchClock clock;
    platform::InstallProcessClock(&clock);
    core::CTimeManager::Instance().Pause(true);
    core::CTimeManager::Instance().Pause(false);
    // The factory's lambda holds its own reference to the recording, so the driver writes into the
    // same object that the frame function clears.
    const auto recording = std::make_shared<platform::RenderRecording>();
    graphics::CDirect3D::Instance().SetDriverFactory(
        [=] { return std::make_unique<platform::CRecordingDriver>(recording); });
    graphics::CRenderer renderer;
    renderer.SetSourceSize(1024, 768);
    if (!renderer.SetDisplayMode(false, true, 1024, 768))
        return state.SkipWithError("no recording device");
    if (!Declare())
        return state.SkipWithError("the declarations did not load");
    const graphics::CTextureHandle* image = graphics::CTextureManager::Instance().FindTexture("bench");

    std::vector<CClip> engine(kClipCount);
    std::vector<PeerClip> peer(kClipCount);
    for (int c = 0; c < kClipCount; ++c)
    {
        CClip& clip = engine[c];
        clip.Load("clip" + std::to_string(c), true);
        clip.SetPosition({110.0f + 90 * (c % 10), 90.0f + 140 * (c / 10)});
        clip.SetSize({180, 120});
        clip.SetAngle(0.05f * c);
        // Read only after position, size and angle are set, because the loop keeps these copies
        // and does not ask the clip again.
        peer[c].Transform = clip.GetRenderMatrix();
        peer[c].Rect = clip.GetRect();
        for (anim::CClipObject* layer : clip.GetLayers())
        {
            PeerLayer& copy = peer[c].Layers.emplace_back();
            for (int k = 0; k < layer->GetKeyCount(); ++k)
                copy.Keys.push_back(layer->GetKey(k));
        }
    }
    // The layer count is tested first, so Layers[0] is touched only when it exists. A short load
    // would otherwise make the loop look cheap.
    if (engine[0].GetLayers().size() != kLayerCount || peer[0].Layers[0].Keys.size() != kKeyCount)
        return state.SkipWithError("the clips did not load whole");

    int32_t time = 0; // of the layers' clocks, which started at the load
    std::vector<double> engineTimes;
    std::vector<double> loopTimes;
    // The flush is inside the timed part, so drawing that the renderer has put off is charged to
    // the side that asked for it and does not spill into the other.
    const auto engineSide = [&] {
        const double start = NowMs();
        for (CClip& clip : engine)
        {
            clip.Update();
            clip.Render(renderer);
        }
        renderer.Flush();
        return NowMs() - start;
    };
    const auto loopSide = [&] {
        const double start = NowMs();
        for (PeerClip& clip : peer)
            clip.Render(renderer, image, time);
        renderer.Flush();
        return NowMs() - start;
    };
    // Counts warm-up frames too. Its parity decides which side goes first, so an advantage from
    // warm caches falls on both sides equally.
    size_t frames = 0;
    const auto frame = [&](bool measure) {
        // The clock moves first, then the time manager reads it, and the loop's own time takes the
        // same step. Both sides then draw the same moment.
        clock.Advance(kFrameMs);
        core::CTimeManager::Instance().Update();
        time += kFrameMs;
        renderer.BeginScene();
        double engineTime = 0;
        double loopTime = 0;
        if (frames++ % 2 == 0)
        {
            engineTime = engineSide();
            loopTime = loopSide();
        }
        else
        {
            loopTime = loopSide();
            engineTime = engineSide();
        }
        renderer.EndScene();
        // Emptied every frame, outside the timed parts, so the recording does not grow over the
        // run.
        recording->Clear();
        if (measure)
        {
            engineTimes.push_back(engineTime);
            loopTimes.push_back(loopTime);
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame(false);
    for (auto _ : state)
        frame(true);

    // Checks the state after the last frame only. After 660 frames the time is 10560, which wraps
    // to 1060: between keys 10 and 11, at 0.6 of the way.
    for (int c = 0; c < kClipCount; ++c)
    {
        for (int l = 0; l < kLayerCount; ++l)
        {
            const auto& layer = dynamic_cast<const anim::CImageObject&>(*engine[c].GetLayers()[l]);
            if (!Near(layer.GetVertexQuad(), peer[c].Layers[l].Drawn))
                return state.SkipWithError("the plain loop drew other quads");
        }
    }
    const double engineMs = Median(engineTimes);
    const double loopMs = Median(loopTimes);
    state.counters["clips_ms"] = engineMs;
    state.counters["loop_ms"] = loopMs;
    state.counters["ratio"] = engineMs / loopMs;
    platform::InstallProcessClock(nullptr);
}

// The fixed count gives 600 samples and 9600 ms of clip time, a little over five loops of 1900 ms,
// so every key span is visited.
BENCHMARK(ClipsAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
