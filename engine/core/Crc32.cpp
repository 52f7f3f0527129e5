#include "engine/core/Crc32.h"

#include "engine/core/TextConversion.h"
#include "platform/system/MappedFile.h"

#include <zlib.h>

namespace nf::core
{
namespace
{

uint32_t ContinueCrc32(uint32_t crc, const void* data, size_t size)
{
    // zlib inverts the value before and after its work; this checksum does neither.
    return size == 0 ? crc : ~static_cast<uint32_t>(crc32_z(~crc, static_cast<const Bytef*>(data), size));
}

} // namespace

uint32_t Crc32(const void* data, size_t size)
{
    return ContinueCrc32(0, data, size);
}

uint32_t Crc32Update(uint8_t byte, uint32_t crc)
{
    return ContinueCrc32(crc, &byte, 1);
}

uint32_t FileCrc32(std::u16string_view path)
{
    const platform::CMappedFile file(WideToUtf8(path));
    return file.IsOpen() ? Crc32(file.GetBytes().data(), file.GetBytes().size()) : UINT32_MAX;
}

} // namespace nf::core
