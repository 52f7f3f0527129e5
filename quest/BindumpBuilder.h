#pragma once

#include "engine/core/Bytes.h"

#include <span>
#include <string_view>
#include <vector>

namespace qe
{

/// A unit that the builder has finished: its fields that are known only later are filled in here, until `Finish`.
class BindumpUnit
{
public:
    BindumpUnit() = default;
    BindumpUnit(std::vector<uint8_t>& image, size_t offset, size_t size)
        : m_Image(&image), m_Offset(offset), m_Size(size)
    {
    }

    template <typename T>
    void Patch(size_t offset, const T& value) const
    {
        nf::StoreLE(std::span(*m_Image).subspan(m_Offset, m_Size).subspan(offset, sizeof(T)).data(), value);
    }

private:
    std::vector<uint8_t>* m_Image = nullptr;
    size_t m_Offset = 0;
    size_t m_Size = 0;
};

/// Writes a binary image in units: a unit (a record, or a record with what trails it) is written into a zero-filled
/// scratch chunk, then flushed onto the end of the image, which `Finish` hands over. Shared by the quest and script
/// compilers.
///
/// The finished units lie in one array rather than in chunks of their own joined at the end: a quest of a hundred
/// thousand records spent much of its compile allocating, joining and freeing them. A unit is patched through its
/// offset, since the array moves as it grows.
class CBindumpBuilder
{
public:
    /// The scratch chunk. A unit larger than this is not cut: it outgrows the scratch and becomes a chunk of its own.
    static constexpr size_t kChunkSize = 0x20000;

    CBindumpBuilder();

    /// Appends zero bytes to the unit being written and returns their offset in it.
    size_t Reserve(size_t size);

    template <typename T>
    size_t Write(const T& value)
    {
        const size_t offset = Reserve(sizeof(T));
        Patch(offset, value);
        return offset;
    }

    size_t WriteBytes(nf::ByteSpan bytes);

    /// Overwrites a field of the unit being written.
    template <typename T>
    void Patch(size_t offset, const T& value)
    {
        nf::StoreLE(std::span(m_Scratch).subspan(offset, sizeof(T)).data(), value);
    }

    /// Bytes written into the unit so far.
    size_t GetCursor() const { return m_Scratch.size(); }
    /// Bytes left in the scratch chunk before the unit outgrows it.
    size_t GetRoom() const { return m_Scratch.size() < kChunkSize ? kChunkSize - m_Scratch.size() : 0; }

    /// Ends the unit: its bytes move onto the end of the image, the scratch starts again empty.
    BindumpUnit FlushChunk();

    /// The length of the finished units.
    uint64_t GetTotal() const { return m_Image.size(); }

    /// The finished units, in order, as one array; the builder is empty afterwards. The unit being written must have
    /// been flushed.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> m_Scratch;
    std::vector<uint8_t> m_Image;
};

/// The longest hint text: its padded length must fit its u16 field.
constexpr size_t kMaxPaddedTextLength = 0xFFFF / 4 * 4 - 1;

/// Writes a text followed by one to four zero bytes, up to the next multiple of 4, and returns that padded length; an
/// empty text writes nothing and gives 0. A text longer than `kMaxPaddedTextLength` is cut at a character boundary
/// with a log line.
uint16_t AppendPaddedText(CBindumpBuilder& builder, std::string_view text);

/// The guid of a guid text: character i gives 6 bits ('0'-'9' 1-10, 'A'-'Z' 11-36, 'a'-'z' 37-62, '+' 63, any other 0)
/// shifted left by 6 × i. Only the first 11 characters count, the 11th with its low 4 bits.
uint64_t ParseQuestGuid(std::string_view text);

} // namespace qe
