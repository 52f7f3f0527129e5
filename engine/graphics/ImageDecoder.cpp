/*
 * Loads whole files for the derived decoders and hands their bytes to a codec piece by piece.
 */
#include "engine/graphics/ImageDecoder.h"

#include "engine/core/FileSystem.h"

#include <algorithm>

namespace nf::misc::imagelib
{

bool CImageDecoder::ReadFileInfo(std::string_view path, uint32_t& width, uint32_t& height)
{
    const core::CFileBlock file = core::CFileSystem::Instance().Read(path);
    return file && ReadInfo(file.GetBytes(), width, height);
}

bool CImageDecoder::DecodeFile(std::string_view path, ImageBuffer& image)
{
    const core::CFileBlock file = core::CFileSystem::Instance().Read(path);
    return file && Decode(file.GetBytes(), image);
}

size_t CImageDecoder::Read(void* destination, size_t count)
{
    // With 10 bytes left, a request for 4096 copies 10 and the next one returns 0, which tells the
    // codec that the data has ended.
    count = std::min(count, m_Unread.size());
    if (!destination || count == 0)
        return 0;
    std::memcpy(destination, m_Unread.data(), count);
    m_Unread = m_Unread.subspan(count);
    return count;
}

} // namespace nf::misc::imagelib
