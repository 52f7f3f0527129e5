#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nf::platform
{

/// A whole file mapped read-only into memory for as long as the object lives.
class CMappedFile
{
public:
    CMappedFile() = default;
    /// Stays closed unless `path` names a readable regular file of at least one byte and less than 4 GiB.
    explicit CMappedFile(std::string_view path);
    CMappedFile(CMappedFile&& other) noexcept;
    CMappedFile& operator=(CMappedFile&& other) noexcept;
    ~CMappedFile();

    bool IsOpen() const { return !m_Bytes.empty(); }
    std::span<const uint8_t> GetBytes() const { return m_Bytes; }

private:
    std::span<const uint8_t> m_Bytes;
};

} // namespace nf::platform
