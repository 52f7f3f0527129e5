#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

// Access to stored records, which are little-endian and not aligned.
namespace nf
{

static_assert(std::endian::native == std::endian::little, "stored records are copied without swapping bytes");

using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// True when [offset, offset + size) lies inside the bytes; safe against overflow.
inline bool HasRange(ByteSpan bytes, uint64_t offset, uint64_t size)
{
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

template <typename T>
T LoadLE(const void* source)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, source, sizeof(T));
    return value;
}

template <typename T>
void StoreLE(void* target, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(target, &value, sizeof(T));
}

/// A read cursor that never leaves its bytes: a read past the end gives zeros and marks the reader as failed for good.
class CByteReader
{
public:
    explicit CByteReader(ByteSpan bytes) : m_Rest(bytes) {}

    template <typename T>
    T Read()
    {
        const ByteSpan bytes = ReadBytes(sizeof(T));
        return m_Failed ? T{} : LoadLE<T>(bytes.data());
    }

    /// The next bytes, in place; empty when there are not that many.
    ByteSpan ReadBytes(uint64_t size)
    {
        m_Failed = m_Failed || size > m_Rest.size();
        if (m_Failed)
            return {};
        const ByteSpan bytes = m_Rest.first(size);
        m_Rest = m_Rest.subspan(size);
        return bytes;
    }

    void Skip(uint64_t size) { ReadBytes(size); }
    size_t GetRemaining() const { return m_Rest.size(); }
    bool HasFailed() const { return m_Failed; }

private:
    ByteSpan m_Rest;
    bool m_Failed = false;
};

/// Builds a stored image by appending fields.
class CByteWriter
{
public:
    template <typename T>
    void Write(const T& value)
    {
        WriteZeros(sizeof(T));
        Patch(m_Bytes.size() - sizeof(T), value);
    }

    /// Overwrites a field written earlier, such as a size that is known only at the end.
    template <typename T>
    void Patch(size_t offset, const T& value)
    {
        StoreLE(std::span(m_Bytes).subspan(offset, sizeof(T)).data(), value);
    }

    void WriteBytes(ByteSpan bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    void WriteZeros(size_t count) { m_Bytes.resize(m_Bytes.size() + count); }
    size_t GetSize() const { return m_Bytes.size(); }
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

} // namespace nf
