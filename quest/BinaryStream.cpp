/*
 * Moves typed fields into and out of flat byte buffers. Typed writes go through Write and typed
 * reads through Take, where a failure is latched, so a caller can run through a whole record and
 * ask HasFailed once at the end. Fields carry no tags, so they must be read in the order and with
 * the types they were written.
 */
#include "quest/BinaryStream.h"

#include "engine/core/Bytes.h"
#include "engine/core/Log.h"

#include <cstring>

namespace qe
{

void CBinaryWriter::Allocate(uint32_t size)
{
    m_Buffer = std::make_unique<uint8_t[]>(size);
    m_Capacity = size;
}

void CBinaryWriter::Reset()
{
    m_Length = 0;
    m_Failed = false;
}

void CBinaryWriter::Write(const void* bytes, uint32_t count)
{
    // After one failure smaller writes are refused too, so no field lands behind a gap: at 20 of
    // 24 bytes an 8-byte write fails, and a 4-byte one after it is dropped as well. Only the first
    // failure is logged.
    if (m_Failed || count > m_Capacity - m_Length)
    {
        if (!m_Failed)
            nf::core::LogError("game", "CBinaryWriter: %u bytes do not fit at %u of %u", count, m_Length, m_Capacity);
        m_Failed = true;
        return;
    }
    std::memcpy(m_Buffer.get() + m_Length, bytes, count);
    m_Length += count;
}

void CBinaryWriter::WriteInt(int32_t value)
{
    uint8_t bytes[4];
    nf::StoreLE(bytes, static_cast<uint32_t>(value));
    Write(bytes, 4);
}

void CBinaryWriter::WriteBool(bool value)
{
    WriteInt(value ? 1 : 0);
}

void CBinaryWriter::WriteByte(int value)
{
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    Write(&byte, 1);
}

void CBinaryWriter::WriteUInt64(uint64_t value)
{
    uint8_t bytes[8];
    nf::StoreLE(bytes, value);
    Write(bytes, 8);
}

void CBinaryWriter::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    WriteInt(static_cast<int32_t>(bits));
}

void CBinaryWriter::WriteName(const nf::Name& name)
{
    // The name is stored as it lies in memory, so a change to the layout of nf::Name would change
    // the stored format.
    static_assert(sizeof(nf::Name) == 96);
    Write(&name, sizeof(nf::Name));
}

bool CBinaryWriter::CopyFrom(const uint8_t* bytes, uint32_t count)
{
    // m_Length is left alone: the copied bytes do not count as written.
    if (count > m_Capacity)
        return false;
    if (count > 0)
        std::memcpy(m_Buffer.get(), bytes, count);
    return true;
}

const uint8_t* CBinaryReader::Take(uint32_t count)
{
    // Compared with what is left, not by adding to m_Position, since that sum could wrap for a
    // large count.
    if (m_Failed || count > m_Size - m_Position)
    {
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* bytes = m_Buffer + m_Position;
    m_Position += count;
    return bytes;
}

int32_t CBinaryReader::ReadInt()
{
    const uint8_t* bytes = Take(4);
    return bytes ? static_cast<int32_t>(nf::LoadLE<uint32_t>(bytes)) : 0;
}

bool CBinaryReader::ReadBool()
{
    return ReadInt() != 0;
}

uint8_t CBinaryReader::ReadByte()
{
    const uint8_t* bytes = Take(1);
    return bytes ? *bytes : 0;
}

uint64_t CBinaryReader::ReadUInt64()
{
    const uint8_t* bytes = Take(8);
    return bytes ? nf::LoadLE<uint64_t>(bytes) : 0;
}

float CBinaryReader::ReadFloat()
{
    const auto bits = static_cast<uint32_t>(ReadInt());
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

const uint8_t* CBinaryReader::ReadName()
{
    const uint8_t* record = Take(sizeof(nf::Name));
    if (!record)
        return nullptr;
    const size_t length = nf::LoadLE<uint16_t>(record);
    constexpr size_t kTextSize = sizeof(nf::Name) - nf::kFixedStringHeaderSize;
    const uint8_t* text = record + nf::kFixedStringHeaderSize;
    // The length is checked first, which keeps memchr inside the record.
    if (length >= kTextSize || std::memchr(text, 0, length) != nullptr)
    {
        m_Failed = true;
        return nullptr;
    }
    return record;
}

std::unique_ptr<uint8_t[]> CBinaryReader::ReadBytes(int* count)
{
    const int32_t wanted = ReadInt();
    if (count)
        *count = 0;
    // m_Failed is tested because a failed ReadInt gives 0, which would pass for an empty block.
    // The count is checked before the allocation, so a bad one reserves nothing; a genuine 0 gives
    // a non-null array.
    if (m_Failed || wanted < 0 || static_cast<uint32_t>(wanted) > m_Size - m_Position)
    {
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* bytes = Take(static_cast<uint32_t>(wanted));
    auto copy = std::make_unique<uint8_t[]>(static_cast<size_t>(wanted));
    if (wanted > 0)
        std::memcpy(copy.get(), bytes, static_cast<size_t>(wanted));
    if (count)
        *count = wanted;
    return copy;
}

} // namespace qe
