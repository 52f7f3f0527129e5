// CPNGDecoder against plain libpng reading the same bytes into the same layout. The goal is to stay within 5 percent.

#include "engine/graphics/PNGDecoder.h"
#include "tools/png/PngWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include <png.h>

namespace
{

using nf::ByteSpan;
using nf::misc::imagelib::ImageBuffer;

constexpr uint32_t kSide = 2048;

/// Gradients with a little grain, which compress about as well as a painted scene.
std::vector<uint8_t> MakeFile()
{
    // The default seed gives the same grain on each run, so every run decodes the same picture.
    std::minstd_rand grain;
    ImageBuffer image(kSide, kSide);
    for (uint32_t y = 0; y < kSide; ++y)
    {
        // Red and green climb to at most 2047 / 9 = 227 and blue to 4094 / 18 = 227, and the grain
        // adds 0 to 3 to each. The largest sum, 230, fits in a byte, so nothing carries into the
        // next channel and alpha stays 0xFF.
        for (uint32_t x = 0; x < kSide; ++x)
            image.At(x, y) = (0xFF000000 | x / 9 << 16 | y / 9 << 8 | (x + y) / 18) + (grain() & 0x030303);
    }
    return nf::tools::EncodePng(kSide, kSide, image.Pixels);
}

uint32_t DecodeWithEngine(ByteSpan file)
{
    ImageBuffer image;
    if (!nf::misc::imagelib::CPNGDecoder().Decode(file, image))
        std::abort();
    return image.Pixels.back();
}

uint32_t DecodeWithLibpng(ByteSpan file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const uint8_t* next = file.data();
    // The callback gets the address of the local cursor, so each read moves it on for the next
    // one.
    png_set_read_fn(png, &next, [](png_structp reader, png_bytep destination, size_t count) {
        auto& source = *static_cast<const uint8_t**>(png_get_io_ptr(reader));
        std::memcpy(destination, source, count);
        source += count;
    });
    png_read_info(png, info);
    // Swaps red and blue, so that on a little-endian machine a pixel reads as the 0xAARRGGBB word
    // that MakeFile packs.
    png_set_bgr(png);

    // Left uninitialised, since zeroing 16 MiB that the rows then overwrite would be charged to
    // libpng.
    const auto pixels = std::make_unique_for_overwrite<uint32_t[]>(kSide * kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(&pixels[y * kSide]), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels[kSide * kSide - 1];
}

void Decode(benchmark::State& state, uint32_t (*decode)(ByteSpan))
{
    static const std::vector<uint8_t> file = MakeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(file));
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

BENCHMARK_CAPTURE(Decode, CPNGDecoder, DecodeWithEngine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, libpng, DecodeWithLibpng)->Unit(benchmark::kMillisecond);

} // namespace
