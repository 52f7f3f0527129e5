/*
 * Makes Ogg Vorbis sounds for tests and turns them back into samples. Both makers start from a
 * generated tone and share one encoder, while decoding goes through the engine's own stream.
 */
#include "tests/support/sound/SoundFiles.h"

#include "sound/openalpool/OggVorbisStream.h"
#include "tests/support/TestFiles.h"
#include "tools/vorbis/VorbisWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace nf::test
{

void WriteTone(const std::string& path, double seconds)
{
    WriteFile(path, tools::EncodeVorbis(tools::MakeTone(seconds)));
}

std::vector<uint8_t> EncodeNoise(double seconds, int channels, int serial)
{
    // Loud bursts make the encoder mix long and short blocks.
    constexpr size_t kBurstPeriod = 15000;
    constexpr size_t kBurstLength = 500;

    tools::PcmSound sound = tools::MakeTone(seconds, 0, channels);
    // The serial seeds the noise as well as marking the stream, so equal arguments repeat the same
    // samples.
    std::minstd_rand random(serial);
    std::uniform_real_distribution<float> noise(-1, 1);
    for (size_t index = 0; index < sound.Samples.size(); ++index)
        sound.Samples[index] = noise(random) * (index % kBurstPeriod < kBurstLength ? 0.6f : 0.05f);
    return tools::EncodeVorbis(sound, {.Serial = serial});
}

std::vector<int16_t> DecodeVorbis(std::span<const uint8_t> file)
{
    sound::COggVorbisStream stream;
    EXPECT_TRUE(stream.OpenMemory(file));
    std::vector<int16_t> samples;
    int16_t part[4096];
    // A read of zero bytes ends the loop. The count is in bytes: a full part of 8192 adds 4096
    // samples.
    while (const size_t bytes = stream.Read(part, sizeof(part)))
        samples.insert(samples.end(), part, part + bytes / sizeof(int16_t));
    return samples;
}

} // namespace nf::test
