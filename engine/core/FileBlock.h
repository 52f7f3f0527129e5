#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nf::core
{

class CFileSystem;

/// Owns a file read through CFileSystem::Read and gives it back on destruction; moving it never moves the bytes.
class CFileBlock
{
public:
    CFileBlock() = default;
    CFileBlock(CFileBlock&& other) noexcept;
    CFileBlock& operator=(CFileBlock&& other) noexcept;
    ~CFileBlock();

    /// Whether the file was found (a packed file may be found and empty).
    explicit operator bool() const { return m_Owner != nullptr; }

    std::span<const uint8_t> GetBytes() const { return m_Bytes; }
    std::string_view GetText() const { return {reinterpret_cast<const char*>(m_Bytes.data()), m_Bytes.size()}; }

    /// Gives the file back now.
    void Reset();

private:
    friend class CFileSystem;
    CFileBlock(const CFileSystem& owner, std::span<const uint8_t> bytes) : m_Owner(&owner), m_Bytes(bytes) {}

    const CFileSystem* m_Owner = nullptr;
    std::span<const uint8_t> m_Bytes;
};

} // namespace nf::core
