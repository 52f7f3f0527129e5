#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes 8-bit RGBA PNG files from width x height pixels 0xAARRGGBB, given row by row from the top.
namespace nf::tools
{

/// The bytes of the file; empty when the image has no pixels or `pixels` has another size.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, std::span<const uint32_t> pixels);

/// Creates the file's folders as well. False when the image cannot be encoded or the file cannot be written.
bool WritePngFile(const std::string& path, uint32_t width, uint32_t height, std::span<const uint32_t> pixels);

} // namespace nf::tools
