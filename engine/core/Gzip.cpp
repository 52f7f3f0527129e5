/*
 * Copies a file into or out of gzip form, one 32 KiB chunk at a time. Both handles close
 * themselves on an early return, so a failure midway can leave a partly written target behind.
 */
#include "engine/core/Gzip.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/TextConversion.h"

#include <zlib.h>

namespace nf::core
{
namespace
{

constexpr unsigned kChunkSize = 32768;

using GzipPtr = std::unique_ptr<gzFile_s, int (*)(gzFile)>;

GzipPtr OpenGzip(std::u16string_view path, const char* mode)
{
    return {gzopen(WideToAnsi(path).c_str(), mode), gzclose};
}

} // namespace

bool GzipFile(std::u16string_view source, std::u16string_view target)
{
    const FilePtr input = OpenFileW(source, u"rb");
    if (!input)
        return false;
    GzipPtr output = OpenGzip(target, "wb6 ");
    if (!output)
        return false;

    char chunk[kChunkSize];
    while (const size_t size = std::fread(chunk, 1, kChunkSize, input.get()))
    {
        // With an item size of 1, the result is the number of bytes taken.
        if (gzfwrite(chunk, 1, size, output.get()) != size)
            return false;
    }
    // A read error also ends the loop, hence `ferror`. Closing writes the last compressed data, so
    // its result counts; `release` keeps the handle from being closed twice.
    return !std::ferror(input.get()) && gzclose(output.release()) == Z_OK;
}

bool GunzipFile(std::u16string_view source, std::u16string_view target)
{
    GzipPtr input = OpenGzip(source, "rb");
    if (!input)
        return false;
    const FilePtr output = OpenFileW(target, u"wb");
    if (!output)
        return false;

    char chunk[kChunkSize];
    while (const int size = gzread(input.get(), chunk, kChunkSize))
    {
        if (size < 0 || std::fwrite(chunk, size, 1, output.get()) != 1)
            return false;
    }
    // A stream that is cut short reads like a whole one; only closing it tells.
    return gzclose(input.release()) == Z_OK && std::fflush(output.get()) == 0;
}

} // namespace nf::core
