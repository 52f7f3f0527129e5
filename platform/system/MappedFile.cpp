/*
 * Maps a whole regular file read-only and unmaps it in the destructor. A file that cannot be
 * opened or mapped leaves the span empty, and a move empties its source, so each mapping is
 * released once.
 */
#include "platform/system/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <utility>

namespace nf::platform
{
namespace
{

std::span<const uint8_t> MapDescriptor(int descriptor)
{
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // mmap refuses a length of zero, and the size must stay below the largest 32-bit value.
    if (status.st_size <= 0 || status.st_size >= std::numeric_limits<uint32_t>::max())
        return {};

    const auto size = static_cast<size_t>(status.st_size);
    const void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (view == MAP_FAILED)
        return {};
    return {static_cast<const uint8_t*>(view), size};
}

} // namespace

CMappedFile::CMappedFile(std::string_view path)
{
    // Without O_NONBLOCK, a path that names a FIFO would wait for a writer.
    const int descriptor = open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return;
    m_Bytes = MapDescriptor(descriptor);
    // The mapping stays valid without its descriptor.
    close(descriptor);
}

CMappedFile::CMappedFile(CMappedFile&& other) noexcept : m_Bytes(std::exchange(other.m_Bytes, {})) {}

CMappedFile& CMappedFile::operator=(CMappedFile&& other) noexcept
{
    // The old mapping ends up in `taken` and is released with it; moving an object to itself just
    // swaps its own bytes back.
    CMappedFile taken(std::move(other));
    std::swap(m_Bytes, taken.m_Bytes);
    return *this;
}

CMappedFile::~CMappedFile()
{
    if (IsOpen())
        munmap(const_cast<uint8_t*>(m_Bytes.data()), m_Bytes.size());
}

} // namespace nf::platform
