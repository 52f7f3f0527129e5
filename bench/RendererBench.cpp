// A frame of textured quads and lines through CRenderer, against the very same vertex stream handed straight to SDL.
// Goal: "ratio" at most 1.1. Runs on the offscreen driver unless SDL_VIDEODRIVER says otherwise.

#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "platform/render/recording/RecordingDriver.h"
#include "platform/render/sdl/SdlGeometry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>
#include <random>

namespace
{

using namespace nf;
using namespace nf::graphics;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuadCount = 2000;
constexpr int kLineCount = 200;
constexpr int kQuadsPerTextureChange = 50;
constexpr int kTextureCount = 4;
constexpr int kTextureSide = 256;

const std::vector<uint32_t>& GetTexturePixels()
{
    // The default-seeded generator yields the same noise each time, and both sides upload this one
    // array, so they sample the same texels. Alpha is random as well.
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> noise(kTextureSide * kTextureSide);
        std::generate(noise.begin(), noise.end(), std::mt19937());
        return noise;
    }();
    return pixels;
}

/// The engine drawing the scene, on whichever device is current.
class CEngineScene
{
public:
    explicit CEngineScene(float quadSide) : m_QuadSide(quadSide)
    {
        m_Renderer.SetSourceSize(kWidth, kHeight);
        m_Renderer.SetDisplayMode(false, true, kWidth, kHeight);
        for (CTextureHandle& image : m_Images)
        {
            image = CTextureHandle::FromTexture(CTextureManager::Instance().CreateTexture(kTextureSide, kTextureSide));
            image.GetTexture()->Upload(GetTexturePixels());
        }

        // The default seed matters: the scene recorded in RecordFrame and the one timed later are
        // separate objects, and their positions must match for the comparison to hold.
        std::mt19937 random;
        for (Vector2& position : m_Positions)
            position = {random() % kWidth, random() % kHeight};
    }

    void DrawFrame()
    {
        // Maps one texel to one pixel: a side of 4 covers 4 / 256 = 0.015625 of the texture, a
        // side of 32 covers 0.125.
        const UVBox uv{0, 0, m_QuadSide / kTextureSide, m_QuadSide / kTextureSide};
        m_Renderer.BeginScene();
        for (int i = 0; i < kQuadCount; ++i)
        {
            // Quads 0 to 49 use image 0, 50 to 99 image 1, and quad 200 is back at image 0. The
            // 2000 quads thus form 40 runs of one texture.
            m_Renderer.DrawTexture(&m_Images[i / kQuadsPerTextureChange % kTextureCount],
                                   {m_Positions[i].X, m_Positions[i].Y, m_QuadSide, m_QuadSide}, uv, Color(0xE0FFC080));
        }
        // Lines start at the positions of the first quads, so kLineCount must not exceed
        // kQuadCount.
        for (int i = 0; i < kLineCount; ++i)
            m_Renderer.DrawLine(m_Positions[i], m_Positions[i] + Vector2(2 * m_QuadSide, m_QuadSide), Color());
        m_Renderer.EndScene();
    }

private:
    float m_QuadSide;
    CRenderer m_Renderer;
    std::array<CTextureHandle, kTextureCount> m_Images;
    std::array<Vector2, kQuadCount> m_Positions;
};

std::vector<platform::RecordedDraw> RecordFrame(float quadSide)
{
    const auto recording = std::make_shared<platform::RenderRecording>();
    CDirect3D::Instance().SetDriverFactory([=] { return std::make_unique<platform::CRecordingDriver>(recording); });
    // The scene is a temporary, gone before the next statement puts the system driver back.
    // Texture pointers in the recorded draws may therefore be stale: they serve as keys and must
    // not be dereferenced.
    CEngineScene(quadSide).DrawFrame();
    CDirect3D::Instance().SetDriverFactory(platform::CreateSystemGraphicsDriver);
    return recording->Draws;
}

/// The recorded frame as ready-made SDL vertices: what a program without any engine would send.
class CDirectScene
{
public:
    CDirectScene(SDL_Renderer* renderer, const std::vector<platform::RecordedDraw>& draws) : m_Renderer(renderer)
    {
        // Looks textures up by address only. The null entry keeps untextured draws from being
        // given a texture, since SDL takes null as plain vertex colour.
        std::map<const CDeviceTexture*, SDL_Texture*> textures = {{nullptr, nullptr}};
        platform::CSdlGeometry geometry;
        for (const platform::RecordedDraw& draw : draws)
        {
            if (!textures.contains(draw.Texture))
                textures[draw.Texture] = CreateTexture();
            // The triangles are copied into the batch, as the converter serves every draw in turn
            // and is gone when the constructor ends.
            const auto triangles = geometry.Convert(draw.Type, GetPrimitiveCount(draw.Type, draw.Vertices.size()),
                                                    draw.Vertices.data(), sizeof(RenderVertex));
            m_Batches.push_back({textures[draw.Texture], {triangles.begin(), triangles.end()}});
        }
    }

    void DrawFrame() const
    {
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderClear(m_Renderer);
        // Without an index list SDL takes every three vertices as one triangle. One call per
        // recorded draw keeps the engine's own grouping.
        for (const auto& [texture, vertices] : m_Batches)
            SDL_RenderGeometry(m_Renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        SDL_RenderPresent(m_Renderer);
    }

private:
    /// Freed with the renderer.
    SDL_Texture* CreateTexture() const
    {
        SDL_Texture* texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 kTextureSide, kTextureSide);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, GetTexturePixels().data(), kTextureSide * sizeof(uint32_t));
        return texture;
    }

    SDL_Renderer* m_Renderer;
    std::vector<std::pair<SDL_Texture*, std::vector<SDL_Vertex>>> m_Batches;
};

/// Adds up the cost of frames. Processor time includes the driver's threads.
struct FrameCost
{
    double ProcessorMs = 0;
    double WallMs = 0;

    void Measure(SDL_Renderer* renderer, auto& scene)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const std::clock_t processorStart = std::clock();
        scene.DrawFrame();

        // Reading a pixel waits until the frame is really rasterised.
        const SDL_Rect corner = {0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof(pixel));

        // Both clocks are read after the pixel, so the wait counts towards the frame. At a million
        // ticks per second, 2500 ticks add 2.5 ms.
        ProcessorMs += 1000.0 * static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
        WallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    }
};

/// The two sides take turns on one SDL renderer, so whatever else the machine does hits both alike.
void MeasureFrames(benchmark::State& state, SDL_Window* window)
{
    const auto quadSide = static_cast<float>(state.range(0));
    // Must come before CreateDevice, since it replaces the driver factory for a while and runs the
    // engine on the recording driver.
    const std::vector<platform::RecordedDraw> draws = RecordFrame(quadSide);
    if (!CDirect3D::Instance().CreateDevice(window, kWidth, kHeight, false))
        return state.SkipWithError("no graphics device");

    SDL_Renderer* const renderer = SDL_GetRenderer(window);
    CEngineScene engineScene(quadSide);
    const CDirectScene directScene(renderer, draws);
    // One frame of each side goes to a tally that is not reported, which keeps first-use costs out
    // of the results.
    FrameCost warmUp;
    warmUp.Measure(renderer, engineScene);
    warmUp.Measure(renderer, directScene);

    FrameCost engine;
    FrameCost direct;
    for (auto _ : state)
    {
        engine.Measure(renderer, engineScene);
        direct.Measure(renderer, directScene);
    }

    // The sums are divided by the iteration count through the flag: 500 ms over 200 frames shows
    // as 2.5.
    state.counters["engine_cpu_ms"] = {engine.ProcessorMs, benchmark::Counter::kAvgIterations};
    state.counters["engine_wall_ms"] = {engine.WallMs, benchmark::Counter::kAvgIterations};
    state.counters["sdl_cpu_ms"] = {direct.ProcessorMs, benchmark::Counter::kAvgIterations};
    // Both sums cover the same number of frames, so they divide directly: 550 ms against 500 ms
    // gives 1.1.
    state.counters["ratio"] = engine.ProcessorMs / direct.ProcessorMs;
}

void FrameAgainstPlainSdl(benchmark::State& state)
{
    core::CLog::Instance().SetListener([](auto...) {});
    // Must precede the init call, which chooses the driver. The final 0 leaves a value that is
    // already set in place.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* const window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    // Both scenes are locals of MeasureFrames, so they are destroyed before the window goes.
    MeasureFrames(state, window);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tiny quads leave the driver little to do, so they show the engine at its worst.
BENCHMARK(FrameAgainstPlainSdl)->ArgName("quad_side")->Arg(4)->Arg(32)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
