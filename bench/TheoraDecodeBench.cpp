// Every frame of ten seconds of 640 x 480 Theora video, decoded and converted by the player, against libtheora's
// own decoder on the same file from memory followed by a plain per-pixel conversion.
// Goal: "ratio" at most 1.1. Also the conversion alone, against the same plain loop.

#include "engine/core/FileSystem.h"
#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Renderer.h"
#include "engine/video/TheoraVideo.h"
#include "engine/video/YuvConversion.h"
#include "platform/render/recording/RecordingDriver.h"
#include "tools/theora/TheoraWriter.h"

#include <benchmark/benchmark.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

namespace
{

using namespace nf;
using namespace nf::graphics;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 25;
constexpr int kFrames = 10 * kFps;
// Exact at 25 frames a second, 40 ms. A rate that does not divide 1000 would be cut to a whole
// number, and the times shown to the player would drift from those of the frames.
constexpr uint32_t kFrameMs = 1000 / kFps;
constexpr const char* kFile = "theora_bench.ogv";

/// Moving colours under the index pattern, with a little noise: about the bit rate of a game's cut scene.
void PaintScene(int frame, tools::YuvPicture& picture)
{
    // Has to come first, because the loop below reads the pattern's luma back and keeps it at half
    // strength.
    tools::PaintIndexPattern(frame, picture);
    // Half of a byte is at most 127 and the moving ramp adds at most 127, so the sum stays within
    // 254 and the cast never wraps.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.LumaAt(x, y) = static_cast<uint8_t>(picture.LumaAt(x, y) / 2 + ((x + y + 3 * frame) & 127));
    // Steps by two because one U and one V sample cover a square of 2 x 2 pixels. Both stay
    // between 64 and 191; U moves sideways by two pixels a frame, V vertically by one.
    for (int y = 0; y < picture.Height; y += 2)
    {
        for (int x = 0; x < picture.Width; x += 2)
        {
            picture.UAt(x, y) = static_cast<uint8_t>(64 + ((x + 2 * frame) & 127));
            picture.VAt(x, y) = static_cast<uint8_t>(64 + ((y + frame) & 127));
        }
    }
}

const std::vector<uint8_t>& GetFile()
{
    // Encoded once, on first use, and kept in both places: on disk for the player, which opens it
    // by name, and in memory for libtheora. The name is relative, so the current directory must
    // not change between this write and the player's Open.
    static const std::vector<uint8_t> file = [] {
        tools::TheoraOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.FrameCount = kFrames;
        options.FpsNumerator = kFps;
        options.Quality = 40;
        options.Noise = 6;
        std::vector<uint8_t> bytes = tools::EncodeTheora(options, PaintScene);
        std::ofstream(kFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        return bytes;
    }();
    return file;
}

/// A renderer on the recording device, so that textures exist and uploads cost what the engine's side of them costs.
CRenderer& GetRenderer()
{
    // Never deleted, so the renderer stays valid for every video opened later and no destructor of
    // it runs at exit.
    static CRenderer* renderer = [] {
        const auto recording = std::make_shared<platform::RenderRecording>();
        // Installed before the renderer is made and its display mode set, so that a driver created
        // from then on is a recording one. The factory's copy of the shared pointer keeps the
        // recording alive.
        CDirect3D::Instance().SetDriverFactory([=] { return std::make_unique<platform::CRecordingDriver>(recording); });
        auto* made = new CRenderer();
        made->SetSourceSize(kWidth, kHeight);
        made->SetDisplayMode(false, true, kWidth, kHeight);
        return made;
    }();
    return *renderer;
}

/// The plain conversion: the studio-range formula in integers, pixel by pixel.
void ConvertPlainly(uint8_t* destination, const th_ycbcr_buffer buffer)
{
    for (int y = 0; y < buffer[0].height; ++y)
    {
        // The offset is computed signed, so a plane with a negative stride, stored bottom row
        // first, is walked correctly too.
        const uint8_t* luma = buffer[0].data + ptrdiff_t{y} * buffer[0].stride;
        // Two rows share one chroma row, as two columns share one sample: rows 6 and 7 both read
        // row 3.
        const uint8_t* u = buffer[1].data + ptrdiff_t{y / 2} * buffer[1].stride;
        const uint8_t* v = buffer[2].data + ptrdiff_t{y / 2} * buffer[2].stride;
        // Rows are packed without padding, four bytes a pixel, whatever the strides of the source.
        uint8_t* out = destination + size_t(y) * size_t(buffer[0].width) * 4;
        for (int x = 0; x < buffer[0].width; ++x, out += 4)
        {
            // The factors are scaled by 8192, which the shift by 13 removes: 9535 stands for about
            // 1.164. With neutral chroma, luma 16 gives 0 and luma 235 gives 9535 * 219 >> 13 =
            // 254.
            const int c = 9535 * (luma[x] - 16);
            const int d = u[x / 2] - 128;
            const int e = v[x / 2] - 128;
            // Blue, green, red in that order; the fourth byte is left as the caller had it.
            // Clamping must precede the cast: luma 255 with neutral chroma comes to 278, which
            // would wrap to 22.
            out[0] = static_cast<uint8_t>(std::clamp((c + 16531 * d) >> 13, 0, 255));
            out[1] = static_cast<uint8_t>(std::clamp((c - 3203 * d - 6660 * e) >> 13, 0, 255));
            out[2] = static_cast<uint8_t>(std::clamp((c + 13074 * e) >> 13, 0, 255));
        }
    }
}

/// libtheora alone: the file through libogg in chunks as large as the player's, every frame out and converted.
int DecodeWithLibtheora(const std::vector<uint8_t>& file, std::vector<uint8_t>& pixels)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool haveStream = false;
    th_info info;
    th_info_init(&info);
    th_comment comment;
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    int frames = 0;
    size_t position = 0;
    ogg_page page;
    ogg_packet packet;
    int headers = 0;
    // Hands the next chunk to libogg and returns its size; 0 means that the file is used up.
    auto feed = [&] {
        const size_t size = std::min<size_t>(32768, file.size() - position);
        if (size > 0)
        {
            // libogg lends the room for the chunk, and the bytes count only once ogg_sync_wrote
            // has been told how many were filled.
            std::memcpy(ogg_sync_buffer(&sync, static_cast<long>(size)), file.data() + position, size);
            ogg_sync_wrote(&sync, static_cast<long>(size));
            position += size;
        }
        return size;
    };
    // Each pass drains the pages, then the packets, and only then feeds. The first pass finds
    // nothing and just feeds; the end is noticed only after everything from the last chunk has
    // been drained.
    for (;;)
    {
        while (ogg_sync_pageout(&sync, &page) == 1)
        {
            if (!haveStream)
            {
                // The first page's serial number selects the stream; libogg refuses pages with
                // another one, so a single logical stream is decoded.
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                haveStream = true;
            }
            ogg_stream_pagein(&stream, &page);
        }
        while (haveStream && ogg_stream_packetout(&stream, &packet) == 1)
        {
            // A Theora stream opens with three header packets, and the decoder can be allocated
            // only when all of them have been read. The continue keeps a header from being decoded
            // as a frame.
            if (headers < 3)
            {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                    ++headers;
                if (headers == 3)
                    decoder = th_decode_alloc(&info, setup);
                continue;
            }
            // Errors are negative. A repeated frame returns a positive code and leaves the
            // previous picture in place, so it is converted and counted like the others.
            if (decoder && th_decode_packetin(decoder, &packet, nullptr) >= 0)
            {
                // Only pointers into the decoder's own memory, so the picture is converted before
                // the next packet goes in.
                th_ycbcr_buffer buffer;
                th_decode_ycbcr_out(decoder, buffer);
                pixels.resize(size_t(buffer[0].width) * size_t(buffer[0].height) * 4);
                ConvertPlainly(pixels.data(), buffer);
                ++frames;
            }
        }
        if (feed() == 0)
            break;
    }
    if (decoder)
        th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (haveStream)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return frames;
}

/// The player, shown every frame's time in turn.
int DecodeWithPlayer()
{
    CTheoraOpaqueVideo video;
    if (!video.Open(kFile))
        return 0;
    // The times run from 200 to 10,000 ms, 246 seeks for 250 frames. The count reaches kFrames
    // only if the frames before the first time are decoded as well.
    for (uint32_t time = kFrameMs * 5; time <= kFrameMs * kFrames; time += kFrameMs)
        video.Seek(time);
    return static_cast<int>(video.GetStream().GetDecodedCount());
}

double SecondsOf(const auto& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TheoraPlayerAgainstLibtheora(benchmark::State& state)
{
    const std::vector<uint8_t>& file = GetFile();
    // Called for its effect alone: the renderer has to exist before the player opens a video, and
    // making it here keeps it out of the timing.
    GetRenderer();
    std::vector<uint8_t> pixels;
    double player = 0;
    double peer = 0;
    int frames = 0;
    for (auto _ : state)
    {
        // Both decoders run in every round, so a slow spell of the machine tends to weigh on both
        // sides of the ratio.
        player += SecondsOf([&] { frames = DecodeWithPlayer(); });
        peer += SecondsOf([&] { benchmark::DoNotOptimize(DecodeWithLibtheora(file, pixels)); });
    }
    if (frames != kFrames)
        state.SkipWithError("the player did not decode every frame");
    state.counters["player_ms"] = player * 1000 / double(state.iterations());
    state.counters["libtheora_ms"] = peer * 1000 / double(state.iterations());
    state.counters["ratio"] = player / peer;
    state.counters["file_kb"] = double(file.size()) / 1024;
}
BENCHMARK(BM_TheoraPlayerAgainstLibtheora)->Unit(benchmark::kMillisecond)->MinTime(3);

/// One 640 x 480 frame of varied samples.
struct Planes
{
    // Members are initialised in the order of declaration, so U has to stand before V, which
    // copies its size.
    std::vector<uint8_t> Y = std::vector<uint8_t>(size_t{kWidth} * kHeight);
    std::vector<uint8_t> U = std::vector<uint8_t>(size_t{kWidth / 2} * (kHeight / 2));
    std::vector<uint8_t> V = U;

    Planes()
    {
        // The cast wraps the values through the whole byte range, including luma outside 16 to
        // 235, so the clamps are exercised. Row 1 starts at 4480 + 1, which wraps to 129.
        for (size_t i = 0; i < Y.size(); ++i)
            Y[i] = static_cast<uint8_t>(i * 7 + i / kWidth);
        for (size_t i = 0; i < U.size(); ++i)
        {
            U[i] = static_cast<uint8_t>(i * 3);
            V[i] = static_cast<uint8_t>(i * 5 + 11);
        }
    }
};

void BM_ConvertYuvToBgra(benchmark::State& state)
{
    const Planes planes;
    // The frame only points into the planes, which must outlive it. The strides equal the widths,
    // so there is no padding.
    const YuvFrame frame{kWidth,          kHeight, planes.Y.data(), planes.U.data(),
                         planes.V.data(), kWidth,  kWidth / 2,      kWidth / 2};
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4, 0xFF);
    for (auto _ : state)
    {
        ConvertYuvToBgra(pixels.data(), frame);
        benchmark::DoNotOptimize(pixels.data());
    }
    // An item is one pixel here and in the plain conversion, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ConvertYuvToBgra);

void BM_ConvertPlainly(benchmark::State& state)
{
    const Planes planes;
    // libtheora's plane type wants a mutable pointer; the cast holds because ConvertPlainly only
    // reads the planes.
    th_ycbcr_buffer buffer = {{kWidth, kHeight, kWidth, const_cast<uint8_t*>(planes.Y.data())},
                              {kWidth / 2, kHeight / 2, kWidth / 2, const_cast<uint8_t*>(planes.U.data())},
                              {kWidth / 2, kHeight / 2, kWidth / 2, const_cast<uint8_t*>(planes.V.data())}};
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4, 0xFF);
    for (auto _ : state)
    {
        ConvertPlainly(pixels.data(), buffer);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ConvertPlainly);

} // namespace
