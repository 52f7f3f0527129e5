// 20 particle emitters of about 500 particles each, emitted, simulated and drawn per frame through CParticleEmitter,
// against a plain loop over its own particle arrays that does the same arithmetic with its own copy of the generator
// and hands each emitter's vertices to the device in one call. Both draw on the recording driver.
// Goals: "simulate_ratio" at most 1.2, "frame_ratio" at most 1.5. Both sides must end with equal particles.

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"
#include "platform/render/recording/RecordingDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

using namespace nf;
using namespace nf::misc;
using graphics::RenderVertex;

constexpr int kEmitterCount = 20;
constexpr uint32_t kFrameMs = 16;
// 120 frames of 16 ms are 1920 ms, longer than the longest life of 1200 ms, so particles are
// already dying as fast as they are born when measuring starts.
constexpr int kWarmUpFrames = 120;

// About 500 particles alive in the steady state: 500 a second that live 1000 ms.
constexpr std::string_view kDeclarations = R"(<?xml version="1.0"?><particles>
<particle id="bench" flags="2048" emission="500" life_time_min="800" life_time_max="1200" max_life_particles="512"
    emiter_type="0" emiter_size="200 100" spread="1" direction="0.2" start_speed_min="20" start_speed_max="120"
    rad_acc_min="-10" rad_acc_max="10" tang_acc_min="-20" tang_acc_max="20" grav_min="10" grav_max="40"
    size="0.5 1.5 0.2 0.5 0.1" spin="0 2 4 0.5 0.2" start_color="-1" mid_color="-2139062144" end_color="16777215"
    var_color="-1" base_var_color="1077952576"/>
</particles>)";

/// The generator of the emitters, copied.
struct PeerRandom
{
    uint32_t State = 7;

    // Multiplies the state modulo 2^32 and scales bits 16 to 30 to the range 0 to 1, both ends
    // included. From 7 the state becomes 117649, whose upper part is 1, so the first draw is about
    // 0.00003.
    float Draw()
    {
        State *= 16807u;
        return static_cast<float>(((State >> 16) & 0x7FFF) * 3.0518509447574615e-05);
    }

    float Range(float low, float high) { return low + Draw() * (high - low); }
};

// Clamps before narrowing. A plain cast would wrap, turning 300 into 44 instead of 255.
uint8_t ToChannel(float value)
{
    return static_cast<uint8_t>(std::clamp(Truncate(value), 0, 255));
}

// Returns a vector of length 1, or the input unchanged when both parts are within 0.0001 of zero.
// That avoids a division by zero for a particle sitting on its origin.
Vector2 Normalised(Vector2 v)
{
    if (std::abs(v.X) > 0.0001f || std::abs(v.Y) > 0.0001f)
    {
        const float length = v.Length();
        return {v.X / length, v.Y / length};
    }
    return v;
}

/// The plain loop: one emitter's particles in an array and the arithmetic of the declaration above, written out.
struct PeerEmitter
{
    ParticleDeclaration D;
    // The first Live entries are the living particles; what lies behind them is left over and gets
    // overwritten at the next birth.
    std::vector<Particle> Pool;
    uint16_t Live = 0;
    // Milliseconds that have passed but not yet paid for a whole particle.
    float Accumulator = 0;
    std::vector<RenderVertex> Vertices;

    // Ages and moves the living particles by one step and drops the dead. The order of operations
    // matters, since the final check compares the particles byte for byte.
    void Simulate(uint32_t milliseconds)
    {
        const float dt = static_cast<float>(milliseconds);
        const float seconds = dt / 1000.0f;
        // The index moves on only past a survivor, because a removal puts a different particle
        // into the same slot.
        for (uint32_t i = 0; i < Live;)
        {
            Particle& p = Pool[i];
            // Stops at 65535 instead of wrapping, which would make an old particle young again.
            p.Age = static_cast<uint16_t>(std::min<uint32_t>(UINT16_MAX, p.Age + milliseconds));
            if (p.Life < p.Age)
            {
                // The last living particle fills the gap, so removal costs the same at any
                // position but changes the order. The slot is then looked at again, as its new
                // owner has not been stepped yet.
                p = Pool[--Live];
                continue;
            }
            const bool secondHalf = p.Age >= p.Life / 2;
            // Spin and size rates are per millisecond and take dt, while the accelerations and the
            // speed below are per second and take seconds.
            p.Spin += dt * (secondHalf ? p.SpinRate2 : p.SpinRate1);
            p.Size += dt * (secondHalf ? p.SizeRate2 : p.SizeRate1);
            const Vector2 r = Normalised(p.Position - Vector2(p.OriginX, p.OriginY));
            // The first part pushes along the line from the origin, the second at a right angle to
            // it: for r = (1, 0) the tangential direction is (0, 1).
            const Vector2 a = r * p.Radial + Vector2(-r.Y, r.X) * p.Tangential;
            p.Velocity += a * seconds;
            p.Velocity.Y += p.Gravity * seconds;
            // Uses the velocity just updated above. Moving first would give other positions.
            p.Position += p.Velocity * seconds;
            ++i;
        }
    }

    // Turns elapsed time into new particles at the end of the pool. Every random draw takes the
    // next number of a sequence shared by all emitters, so adding, dropping or swapping one draw
    // changes all later particles.
    void Emit(uint32_t milliseconds, PeerRandom& random)
    {
        Accumulator += static_cast<float>(milliseconds);
        const float period = 1000.0f / D.Emission;
        // At 500 a second the period is 2 ms, so a 16 ms frame yields 8 particles.
        const int32_t count = Truncate(Accumulator / period);
        // Only the fraction of a period is carried over. The whole count is paid for here, so
        // births that find the pool full are lost and not made up later.
        Accumulator -= static_cast<float>(count) * period;
        if (count <= 0)
            return;
        if (Pool.size() < static_cast<size_t>(D.MaxLifeParticles))
            Pool.resize(D.MaxLifeParticles);

        const float dt = static_cast<float>(milliseconds);
        // Zero throughout, so the terms with turn below leave their results as they are.
        const float turn = 0;
        for (int32_t i = 0; i < count && Live < D.MaxLifeParticles; ++i)
        {
            // Spreads the births over the frame by giving each particle a different starting age:
            // number 4 of 8 in a 16 ms frame starts at 8 ms.
            const float t = static_cast<float>(i) / static_cast<float>(count) * dt;
            if (t > D.LifeTimeMax)
                break;
            Particle& p = Pool[Live++];
            p.Age = static_cast<uint16_t>(Truncate(t));
            const float w = D.EmitterSize.X;
            const float h = D.EmitterSize.Y;
            // The height is drawn before the width. Swapping the two lines would hand each the
            // other's random number.
            const float y = random.Draw() * h - h / 2;
            const float x = random.Draw() * w - w / 2;
            const Vector2 offset(x, y);
            const float distance = offset.Length();
            const Vector2 u = Normalised(offset);
            const float theta = D.EmitterAngle - turn - turn;
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            // Turns the unit direction by theta and scales it back to the drawn distance, so the
            // angle rotates the emitting rectangle about the declared position.
            p.Position = D.Pos + Vector2(u.X * c + u.Y * s, u.Y * c - u.X * s) * distance;
            // The origin is stored in whole units, so it can differ from the start position by a
            // fraction. That gives even a new particle a direction for its radial and tangential
            // pull.
            p.OriginX = static_cast<int16_t>(Truncate(p.Position.X));
            p.OriginY = static_cast<int16_t>(Truncate(p.Position.Y));
            p.Radial = random.Range(D.RadAccMin, D.RadAccMax);
            p.Gravity = random.Range(D.GravMin, D.GravMax);
            // Slots are reused and compared as raw bytes, so even a field this loop does not
            // otherwise use needs a fixed value.
            p.Wind = 0;
            p.Tangential = random.Range(D.TangAccMin, D.TangAccMax);
            // Centres the spread on the direction: with spread 1 and direction 0.2 the heading
            // lies between -0.3 and 0.7.
            const float heading = random.Draw() * D.Spread + (D.Direction + turn - D.Spread / 2);
            const float speed = random.Range(D.StartSpeedMin, D.StartSpeedMax);
            // Heading 0 gives (0, -speed), the direction opposite to the pull of a positive
            // gravity.
            p.Velocity = {std::sin(heading) * speed, -std::cos(heading) * speed};
            const float life = random.Range(D.LifeTimeMin, D.LifeTimeMax);
            p.Life = static_cast<uint16_t>(Truncate(life));
            // Halved as an integer first, so a life of 801 gives 400. The rates below divide by
            // it, which needs a life of at least 2; the declared 800 to 1200 keeps well clear of
            // that.
            const float half = static_cast<float>(p.Life / 2);

            // The channels are drawn in the order alpha, red, green, blue but stored as red,
            // green, blue, alpha; slots maps the one order to the other.
            const int16_t Color::*const channels[4] = {&Color::A, &Color::R, &Color::G, &Color::B};
            const int slots[4] = {3, 0, 1, 2};
            // All four base values are drawn before the first start colour. Merging the two loops
            // would change which number goes where.
            float base[4];
            for (int k = 0; k < 4; ++k)
                base[k] = random.Draw() * static_cast<float>(D.BaseVarColor.*channels[k]);
            for (int k = 0; k < 4; ++k)
            {
                const int start = D.StartColor.*channels[k];
                // How far the start colour may move towards the middle one. With start 255, middle
                // 128 and variation 255 it is -127, so the draw falls between 255 and 128.
                const int reach = (D.MidColor.*channels[k] - start) * (D.VarColor.*channels[k]) / 255;
                p.StartColor[slots[k]] =
                    ToChannel(random.Range(static_cast<float>(start), static_cast<float>(start + reach)) + base[k]);
            }
            for (int k = 0; k < 4; ++k)
            {
                // The same base value is added to the start, middle and end colour, so a particle
                // keeps its shift in each channel for its whole life.
                p.MidColor[slots[k]] = ToChannel(static_cast<float>(D.MidColor.*channels[k]) + base[k]);
                p.EndColor[slots[k]] = ToChannel(static_cast<float>(D.EndColor.*channels[k]) + base[k]);
            }

            const float sizeBase = random.Draw() * D.Size[4];
            p.Size = random.Range(D.Size[0], D.Size[0] + (D.Size[1] - D.Size[0]) * D.Size[3]) + sizeBase;
            // Chosen so that the size arrives at sizeBase + Size[1] at half life, wherever it
            // started. With base 0.05, Size[1] 1.5, size 0.8 and half 500 the rate is 0.75 / 500 =
            // 0.0015 per ms.
            p.SizeRate1 = (sizeBase + D.Size[1] - p.Size) / half;
            p.SizeRate2 = (D.Size[2] - D.Size[1]) / half;
            const float spinBase = random.Draw() * D.Spin[4];
            const float spinStart = D.Spin[0] + turn;
            p.Spin = random.Range(spinStart, spinStart + (D.Spin[1] - D.Spin[0]) * D.Spin[3]) + spinBase;
            // Works as the size does: the spin reaches spinBase + Spin[1] at half life and then
            // changes at the second rate.
            p.SpinRate1 = (spinBase + D.Spin[1] + turn - p.Spin) / half;
            p.SpinRate2 = (D.Spin[2] - D.Spin[1]) / half;
        }
    }

    // Builds all the vertices of one emitter in device space on the processor, then passes them on
    // in a single call.
    void Render(graphics::CRenderer& renderer, const graphics::CTextureHandle& image)
    {
        graphics::CRenderDevice& device = renderer.GetDevice();
        // Transform first, projection second, combined once per emitter so that a particle without
        // spin needs no matrix product of its own.
        const Matrix3 toDevice = renderer.GetTransform() * renderer.GetStateStack().GetProjection();
        device.SetBlendMode(graphics::BlendNormal);
        device.SetTexture(0, image.GetTexture()->GetDeviceTexture());
        device.SetPixelShader(nullptr);
        const Color tint = renderer.GetColor();
        // In the order red, green, blue, alpha, to match the particles' colour arrays.
        const float factors[4] = {tint.R / 255.0f, tint.G / 255.0f, tint.B / 255.0f, tint.A / 255.0f};
        const float hw = image.GetWidth() * 1.0f / 2;
        const float hh = image.GetHeight() * 1.0f / 2;
        const UVBox uv = image.GetDefaultUV();

        // Room for six vertices per living particle, the most that can be needed. Skipped
        // particles leave the tail unused.
        Vertices.resize(size_t{Live} * 6);
        RenderVertex* out = Vertices.data();
        for (uint32_t i = 0; i < Live; ++i)
        {
            const Particle& p = Pool[i];
            // Written as a negated comparison so that a size that is not a number is skipped as
            // well as one below 0.1.
            if (!(p.Size >= 0.1f))
                continue;
            const float left = p.Position.X - hw * p.Size;
            const float top = p.Position.Y - hh * p.Size;
            const float right = p.Position.X + hw * p.Size;
            const float bottom = p.Position.Y + hh * p.Size;
            Matrix3 transform = toDevice;
            // Turns about the particle's centre by moving it to zero, rotating and moving back.
            // Spins of 0.01 or less, either way, are drawn unturned and save the three products.
            if (std::abs(p.Spin) > 0.01f)
                transform = Matrix3::MakeTranslation(-p.Position.X, -p.Position.Y) * Matrix3::MakeRotation(p.Spin) *
                            Matrix3::MakeTranslation(p.Position.X, p.Position.Y) * toDevice;
            const int half = p.Life / 2;
            const uint8_t* from = p.Age < half ? p.StartColor : p.MidColor;
            const uint8_t* to = p.Age < half ? p.MidColor : p.EndColor;
            // Runs from 0 to 1 in each half of the life. The cap matters for odd lives: with life
            // 801 and half 400, age 801 would give 401 / 400.
            const float t = p.Age < half ? static_cast<float>(p.Age) / static_cast<float>(half)
                                         : std::min(1.0f, static_cast<float>(p.Age - half) / static_cast<float>(half));
            uint8_t channel[4];
            for (int c = 0; c < 4; ++c)
                channel[c] = ToChannel((from[c] + (to[c] - from[c]) * t) * factors[c]);
            // Packs alpha into the top byte, then red, green and blue, although the array holds
            // alpha last.
            const uint32_t diffuse = uint32_t{channel[3]} << 24 | uint32_t{channel[0]} << 16 |
                                     uint32_t{channel[1]} << 8 | channel[2];
            const auto corner = [&](float x, float y, float u, float v) {
                const Vector2 position = Vector2(x, y).Transform(transform);
                RenderVertex vertex;
                vertex.X = position.X;
                vertex.Y = position.Y;
                vertex.Diffuse = diffuse;
                vertex.U = u;
                vertex.V = v;
                return vertex;
            };
            // The four corners make two triangles that share the edge from bottom left to top
            // right, hence six vertices for each quad.
            const RenderVertex topLeft = corner(left, top, uv.Left, uv.Top);
            const RenderVertex topRight = corner(right, top, uv.Right, uv.Top);
            const RenderVertex bottomLeft = corner(left, bottom, uv.Left, uv.Bottom);
            const RenderVertex bottomRight = corner(right, bottom, uv.Right, uv.Bottom);
            *out++ = topLeft;
            *out++ = topRight;
            *out++ = bottomLeft;
            *out++ = bottomLeft;
            *out++ = topRight;
            *out++ = bottomRight;
        }
        // The span ends where writing stopped, not at the size of the array, so room left by
        // skipped particles is not drawn.
        device.DrawPrimitives(graphics::PrimitiveType::TriangleList,
                              std::span<const RenderVertex>(Vertices.data(), out - Vertices.data()));
    }
};

/// Makes a folder of its own the working folder, with the declarations in it.
void DeclareParticles()
{
    const auto folder = std::filesystem::temp_directory_path() / ("nf_particle_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "properties");
    std::filesystem::current_path(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream("properties/particle.xml") << kDeclarations;
    CParticleDeclarations::Instance().Load();
}

// Compares raw bytes, so values must agree to the last bit and particles must stand in the same
// slots. The count is checked first, which keeps the comparison within the living part of both
// arrays.
bool SameParticles(const CParticleEmitter& engine, const PeerEmitter& peer)
{
    return engine.GetParticleCount() == peer.Live &&
           std::memcmp(engine.GetParticles(), peer.Pool.data(), sizeof(Particle) * peer.Live) == 0;
}

/// Processor time of this thread, so that time the machine gives to others counts for neither side.
double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Works on a copy because nth_element reorders it. For 300 frames it returns the value at sorted
// index 150. An empty list is not allowed.
double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Runs both sides frame by frame from the same start, checks that they ended with the same
// particles, and only then reports the times and ratios.
void ParticlesAgainstPlainLoop(benchmark::State& state)
{
    core::CLog::Instance().SetListener([](auto...) {});
    DeclareParticles();
    const auto recording = std::make_shared<platform::RenderRecording>();
    graphics::CDirect3D::Instance().SetDriverFactory(
        [=] { return std::make_unique<platform::CRecordingDriver>(recording); });
    graphics::CRenderer renderer;
    renderer.SetSourceSize(1024, 768);
    if (!renderer.SetDisplayMode(false, true, 1024, 768))
        return state.SkipWithError("no recording device");
    // The emitters are given a pointer to this handle. It is declared before them and so outlives
    // them.
    const graphics::CTextureHandle image =
        graphics::CTextureHandle::FromTexture(graphics::CTextureManager::Instance().CreateTexture(16, 16));

    // The emitters are loaded before any draw, so both generators start at 7.
    std::vector<CParticleEmitter> engine(kEmitterCount);
    std::vector<PeerEmitter> peer(kEmitterCount);
    // One generator for all the peer emitters, so they must emit in the same order as the engine's
    // or each would get another's numbers.
    PeerRandom random;
    for (int i = 0; i < kEmitterCount; ++i)
    {
        engine[i].Load(Name("bench"));
        engine[i].SetImage(&image);
        engine[i].MoveTo({40.0f * i + 100, 20.0f * i + 200});
        // Copied after the move, because the loop takes its emitting position from the
        // declaration's Pos.
        peer[i].D = engine[i].GetDeclaration();
    }

    // Per frame: simulate and draw times of the engine, then of the loop. The sides take turns at going first.
    std::vector<std::array<double, 4>> times;
    const auto engineSide = [&](double* out) {
        double start = NowMs();
        for (CParticleEmitter& emitter : engine)
            emitter.Advance(kFrameMs);
        out[0] = NowMs() - start;
        start = NowMs();
        for (CParticleEmitter& emitter : engine)
            emitter.Render(renderer);
        // Timed with the drawing, so that work the renderer has held back is counted here and not
        // on the other side.
        renderer.Flush();
        out[1] = NowMs() - start;
    };
    const auto loopSide = [&](double* out) {
        double start = NowMs();
        for (PeerEmitter& emitter : peer)
        {
            // Old particles are stepped before new ones are born, so a newborn keeps its starting
            // age until the next frame. All of one emitter's draws are taken before the next
            // emitter's turn.
            emitter.Simulate(kFrameMs);
            emitter.Emit(kFrameMs, random);
        }
        out[0] = NowMs() - start;
        start = NowMs();
        for (PeerEmitter& emitter : peer)
            emitter.Render(renderer, image);
        renderer.Flush();
        out[1] = NowMs() - start;
    };
    const auto frame = [&](bool measure) {
        std::array<double, 4> time{};
        renderer.BeginScene();
        // Only measured frames are stored, so the engine goes first in every warm-up frame and the
        // turns begin to alternate with the measuring.
        if (times.size() % 2 == 0)
        {
            engineSide(&time[0]);
            loopSide(&time[2]);
        }
        else
        {
            loopSide(&time[2]);
            engineSide(&time[0]);
        }
        renderer.EndScene();
        // Keeps the recording from growing over the run; it happens outside the timed parts.
        recording->Clear();
        if (measure)
            times.push_back(time);
    };

    for (int i = 0; i < kWarmUpFrames; ++i)
        frame(false);
    for (auto _ : state)
        frame(true);

    size_t particles = 0;
    for (int i = 0; i < kEmitterCount; ++i)
    {
        particles += engine[i].GetParticleCount();
        // One differing emitter rejects the whole run, since times for unequal work would not
        // compare.
        if (!SameParticles(engine[i], peer[i]))
            return state.SkipWithError("the plain loop ended with other particles");
    }
    state.counters["particles"] = static_cast<double>(particles);
    // Medians of each side's frames, which a busy machine disturbs least.
    std::array<std::vector<double>, 4> columns;
    // Simulation and drawing are added within each frame before the median is taken. The sum of
    // two separate medians could belong to no real frame.
    for (const auto& time : times)
    {
        columns[0].push_back(time[0]);
        columns[1].push_back(time[0] + time[1]);
        columns[2].push_back(time[2]);
        columns[3].push_back(time[2] + time[3]);
    }
    const double engineSimulate = Median(columns[0]);
    const double engineFrame = Median(columns[1]);
    const double loopSimulate = Median(columns[2]);
    const double loopFrame = Median(columns[3]);
    state.counters["engine_simulate_ms"] = engineSimulate;
    state.counters["engine_frame_ms"] = engineFrame;
    state.counters["loop_simulate_ms"] = loopSimulate;
    state.counters["loop_frame_ms"] = loopFrame;
    // Engine over loop, so 1 means equal cost and larger values mean the engine is slower.
    state.counters["simulate_ratio"] = engineSimulate / loopSimulate;
    state.counters["frame_ratio"] = engineFrame / loopFrame;
}

// The fixed count stores exactly 300 samples, with each side going first in 150 of them.
BENCHMARK(ParticlesAgainstPlainLoop)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
