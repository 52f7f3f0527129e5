#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The checksum of saved games: CRC-32 with the reflected polynomial 0xEDB88320, but started at 0 and without the
// usual final inversion.
namespace nf::core
{

uint32_t Crc32(const void* data, size_t size);
uint32_t Crc32Update(uint8_t byte, uint32_t crc);

/// The checksum of a whole file, or 0xFFFFFFFF when it cannot be mapped.
uint32_t FileCrc32(std::u16string_view path);

} // namespace nf::core
