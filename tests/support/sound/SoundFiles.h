#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nf::test
{

/// Writes a mono Ogg Vorbis file of a steady tone at 44,100 Hz.
void WriteTone(const std::string& path, double seconds);

/// An Ogg Vorbis file of noise at 44,100 Hz: no stretch of it resembles another, and it fills many pages.
std::vector<uint8_t> EncodeNoise(double seconds, int channels = 1, int serial = 1);

/// The interleaved samples of a whole file.
std::vector<int16_t> DecodeVorbis(std::span<const uint8_t> file);

} // namespace nf::test
