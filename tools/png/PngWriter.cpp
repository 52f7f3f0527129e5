/*
 * Encodes pixels into PNG bytes in memory with libpng's simplified API, and writes a file only
 * once the encoding has succeeded.
 */
#include "tools/png/PngWriter.h"

#include <filesystem>
#include <fstream>

#include <png.h>

namespace nf::tools
{

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, std::span<const uint32_t> pixels)
{
    // Widened before multiplying, since 65536 * 65536 would wrap to 0 in 32 bits.
    if (pixels.empty() || pixels.size() != size_t{width} * height)
        return {};

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A.
    image.format = PNG_FORMAT_BGRA;

    // An upper bound for the buffer; the write replaces it with the real size, to which the bytes
    // are then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

bool WritePngFile(const std::string& path, uint32_t width, uint32_t height, std::span<const uint32_t> pixels)
{
    const std::vector<uint8_t> bytes = EncodePng(width, height, pixels);
    if (bytes.empty())
        return false;

    std::error_code ignored; // A folder that cannot be made shows as a file that cannot be opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still shows in good().
    file.close();
    return file.good();
}

} // namespace nf::tools
