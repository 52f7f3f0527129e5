// Decoding a minute of stereo music against libvorbisfile, both from memory in the pieces that a channel asks for.
// "realtime" is the seconds of sound per second of processor time.

#include "sound/openalpool/OggVorbisStream.h"
#include "sound/openalpool/OpenALChannel.h"
#include "tools/vorbis/VorbisWriter.h"

#include <benchmark/benchmark.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <random>

namespace
{

using namespace nf;

constexpr int kSeconds = 60;
constexpr size_t kPieceBytes = sound::COpenALChannel::kBufferBytes;
// 60 * 44100 * 2 * 2 = 10,584,000 bytes. Decode demands exactly this total, so the generated tone
// must match it in length, rate and channels.
constexpr size_t kTotalBytes = kSeconds * 44100 * 2 * sizeof(int16_t);

/// Tones over noise, which gives about the bit rate of music.
ByteSpan GetFile()
{
    static const std::vector<uint8_t> file = [] {
        tools::PcmSound music = tools::MakeTone(kSeconds, 220, 2);
        // Default seeded, so every run adds the same noise and decodes the same file.
        std::minstd_rand random;
        std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
        for (float& sample : music.Samples)
            sample += noise(random);
        return tools::EncodeVorbis(music);
    }();
    return file;
}

size_t DecodeWithStream(ByteSpan file)
{
    sound::COggVorbisStream stream;
    stream.OpenMemory(file);
    char piece[kPieceBytes];
    size_t total = 0;
    while (const size_t bytes = stream.Read(piece, sizeof(piece)))
        total += bytes;
    return total;
}

size_t DecodeWithVorbisfile(ByteSpan file)
{
    const auto read = [](void* destination, size_t size, size_t count, void* source) {
        // The source is the span parameter itself, held by value: reading shortens this call's
        // copy, and the next round starts at the beginning again.
        ByteSpan& rest = *static_cast<ByteSpan*>(source);
        const size_t bytes = std::min(size * count, rest.size());
        std::memcpy(destination, rest.data(), bytes);
        rest = rest.subspan(bytes);
        return bytes / size;
    };
    OggVorbis_File decoder;
    // Without a seek callback libvorbisfile treats the source as a plain stream and reads it
    // straight through.
    if (ov_open_callbacks(&file, &decoder, nullptr, 0, {read, nullptr, nullptr, nullptr}) != 0)
        return 0;
    char piece[kPieceBytes];
    size_t total = 0;
    // Little-endian, signed 16-bit output. A call may return less than a piece; zero ends the loop
    // and so does an error, which leaves the total short for Decode to report.
    for (long bytes; (bytes = ov_read(&decoder, piece, sizeof(piece), 0, sizeof(int16_t), 1, nullptr)) > 0;)
        total += bytes;
    ov_clear(&decoder);
    return total;
}

void Decode(benchmark::State& state, size_t (*decode)(ByteSpan file))
{
    const ByteSpan file = GetFile();
    for (auto _ : state)
    {
        if (decode(file) != kTotalBytes)
            state.SkipWithError("the decoder lost samples");
    }
    // The value is multiplied by the rounds and divided by the time: ten rounds in two seconds
    // give 300.
    state.counters["realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(Decode, OggVorbisStream, DecodeWithStream)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, libvorbisfile, DecodeWithVorbisfile)->Unit(benchmark::kMillisecond);

} // namespace
