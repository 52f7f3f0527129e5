#pragma once

#include "engine/core/FixedString.h"

namespace nf::graphics
{

/// The revision of a stored image: the top byte of the magic number that it begins with.
constexpr uint32_t GetRevision(uint32_t magic)
{
    return magic >> 24;
}

/// An array of stored records, read in place, each of which begins with a fixed string of type `Key`.
template <typename Record, typename Key = Name>
class CNamedRecords
{
public:
    CNamedRecords() = default;

    /// Takes `count` records off the reader; nothing when they are cut off or a name is damaged.
    static std::optional<CNamedRecords> Read(CByteReader& reader, uint32_t count)
    {
        const CNamedRecords records(reader.ReadBytes(uint64_t{count} * sizeof(Record)));
        if (reader.HasFailed())
            return std::nullopt;
        for (size_t index = 0; index < count; ++index)
        {
            if (!ViewStoredString(records.GetKeyBytes(index)))
                return std::nullopt;
        }
        return records;
    }

    size_t GetCount() const { return m_Bytes.size() / sizeof(Record); }

    Record operator[](size_t index) const
    {
        return LoadLE<Record>(m_Bytes.subspan(index * sizeof(Record), sizeof(Record)).data());
    }

    std::string_view GetName(size_t index) const
    {
        const ByteSpan key = GetKeyBytes(index);
        return AsText(key.subspan(kFixedStringHeaderSize, LoadLE<uint16_t>(key.data())));
    }

    bool IsSorted() const
    {
        for (size_t index = 1; index < GetCount(); ++index)
        {
            if (GetName(index) < GetName(index - 1))
                return false;
        }
        return true;
    }

    /// The position of the record of that name; the records must be sorted.
    std::optional<size_t> Find(std::string_view name) const
    {
        for (size_t low = 0, high = GetCount(); low < high;)
        {
            const size_t middle = (low + high) / 2;
            const int order = GetName(middle).compare(name);
            if (order == 0)
                return middle;
            if (order > 0)
                high = middle;
            else
                low = middle + 1;
        }
        return std::nullopt;
    }

private:
    explicit CNamedRecords(ByteSpan bytes) : m_Bytes(bytes) {}

    ByteSpan GetKeyBytes(size_t index) const { return m_Bytes.subspan(index * sizeof(Record), sizeof(Key)); }

    ByteSpan m_Bytes;
};

} // namespace nf::graphics
