#pragma once

#include "engine/core/FixedString.h"

#include <cstdint>
#include <memory>

// The cursors of the saved game: a writer over one buffer sized in advance and a reader over the caller's bytes,
// both little-endian. Neither steps outside its bytes: a write that does not fit writes nothing and fails the
// writer, a read past the end fails the reader for good.
namespace qe
{

class CBinaryWriter
{
public:
    CBinaryWriter() = default;
    CBinaryWriter(const CBinaryWriter&) = delete;
    CBinaryWriter& operator=(const CBinaryWriter&) = delete;

    /// A new buffer of `size` zero bytes; the length stays.
    void Allocate(uint32_t size);
    /// Length 0 and no failure; the buffer and its bytes are kept.
    void Reset();

    void WriteInt(int32_t value);
    /// Four bytes: 0 or 1 as an i32.
    void WriteBool(bool value);
    /// The low byte.
    void WriteByte(int value);
    /// Low dword first.
    void WriteUInt64(uint64_t value);
    /// The IEEE single's four bytes.
    void WriteFloat(float value);
    /// The whole 96-byte record of the name.
    void WriteName(const nf::Name& name);
    /// Into the start of the buffer; false when it does not fit.
    bool CopyFrom(const uint8_t* bytes, uint32_t count);

    const uint8_t* GetBuffer() const { return m_Buffer.get(); }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetLength() const { return m_Length; }
    /// A write went past the capacity since the last `Reset`.
    bool HasFailed() const { return m_Failed; }

private:
    void Write(const void* bytes, uint32_t count);

    std::unique_ptr<uint8_t[]> m_Buffer;
    uint32_t m_Capacity = 0;
    uint32_t m_Length = 0;
    bool m_Failed = false;
};

class CBinaryReader
{
public:
    CBinaryReader(const uint8_t* buffer, uint32_t size) : m_Buffer(buffer), m_Size(size) {}

    int32_t ReadInt();
    bool ReadBool();
    uint8_t ReadByte();
    uint64_t ReadUInt64();
    float ReadFloat();
    /// The 96-byte name record inside the buffer, valid as long as the buffer is; null (and failed) for a length
    /// beyond the capacity or a NUL inside the text.
    const uint8_t* ReadName();
    /// An i32 count, then that many bytes, copied; null (and failed) for a negative count or one past the rest.
    std::unique_ptr<uint8_t[]> ReadBytes(int* count);

    const uint8_t* GetBuffer() const { return m_Buffer; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetPosition() const { return m_Position; }
    /// A read went past the end or met a bad name; every later read fails too.
    bool HasFailed() const { return m_Failed; }

private:
    /// The next `count` bytes, or null once failed.
    const uint8_t* Take(uint32_t count);

    const uint8_t* m_Buffer;
    uint32_t m_Size;
    uint32_t m_Position = 0;
    bool m_Failed = false;
};

} // namespace qe
