#pragma once

#include <cstdint>
#include <vector>

namespace nf::tools
{

/// Uncompressed sound.
struct PcmSound
{
    int Channels = 1;
    int Rate = 44100;           ///< Frames per second.
    std::vector<float> Samples; ///< Interleaved, from -1 to 1.
};

struct VorbisOptions
{
    float Quality = 0.4f; ///< From -0.1 to 1.
    int Serial = 1;       ///< Tells the stream from others in the same file.
};

/// A sine tone on every channel: the first has the frequency, the second twice that, and so on.
PcmSound MakeTone(double seconds, double frequency = 440, int channels = 1, int rate = 44100, float amplitude = 0.5f);

/// The bytes of an Ogg Vorbis file; none when the encoder does not support the channel count, rate or quality.
std::vector<uint8_t> EncodeVorbis(const PcmSound& sound, const VorbisOptions& options = {});

} // namespace nf::tools
