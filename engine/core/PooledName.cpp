#include "engine/core/PooledName.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace nf
{

NamePool& NamePool::Instance()
{
    static NamePool* const pool = new NamePool;
    return *pool;
}

namespace
{

/// A hash of the whole text, eight bytes at a time; names are short.
uint64_t HashName(std::string_view text)
{
    const char* at = text.data();
    size_t left = text.size();
    uint64_t hash = 0x9E3779B97F4A7C15u ^ left;
    for (; left >= 8; at += 8, left -= 8)
    {
        uint64_t word;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
        hash ^= hash >> 29;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < left; ++i)
        tail |= uint64_t{static_cast<uint8_t>(at[i])} << (8 * i);
    hash = (hash ^ tail) * 0x94D049BB133111EBu;
    return hash ^ (hash >> 31);
}

} // namespace

const NamePool::Record* NamePool::InternText(std::string_view text)
{
    assert(text.size() <= Name::kMaxLength);
    const uint64_t hash = HashName(text);
    if (!m_Slots.empty())
    {
        const size_t mask = m_Slots.size() - 1;
        for (size_t index = hash & mask; m_Slots[index].Entry; index = (index + 1) & mask)
        {
            const Slot& slot = m_Slots[index];
            if (slot.Hash == hash && slot.Entry->GetView() == text)
                return slot.Entry;
        }
    }

    const auto length = static_cast<uint16_t>(text.size());
    const auto capacity = static_cast<uint16_t>(std::max<uint16_t>(length, 1) + 1);
    auto* record = new (NamePoolAlloc(sizeof(Record) + capacity))
        Record{length, capacity, FixedStringHash(text.data(), text.size()), 0};
    auto* characters = reinterpret_cast<char*>(record + 1);
    if (length > 0)
        std::memcpy(characters, text.data(), length);
    std::memset(characters + length, 0, capacity - length);
    if ((m_Count + 1) * 2 > m_Slots.size())
    {
        std::vector<Slot> old(std::max<size_t>(256, m_Slots.size() * 2));
        old.swap(m_Slots);
        for (const Slot& slot : old)
            if (slot.Entry)
                Insert(slot.Entry, slot.Hash);
    }
    Insert(record, hash);
    ++m_Count;
    return record;
}

void NamePool::Insert(const Record* record, uint64_t hash)
{
    const size_t mask = m_Slots.size() - 1;
    size_t index = hash & mask;
    while (m_Slots[index].Entry)
        index = (index + 1) & mask;
    m_Slots[index] = {record, hash};
}

void* NamePool::NamePoolAlloc(size_t byteCount)
{
    constexpr size_t kChunkSize = 65536;

    // The arena packs blocks back to back, so the padding of one record aligns the next.
    const size_t padded = (byteCount + alignof(Record) - 1) / alignof(Record) * alignof(Record);
    void* block = ArenaAlloc(m_Arena, kChunkSize, padded);
    if (!block)
    {
        std::fputs("out of memory in the name pool\n", stderr);
        std::abort();
    }
    return block;
}

PooledName::PooledName()
{
    static const NamePool::Record* const empty = NamePool::Instance().Intern(Name());
    m_Record = empty;
}

} // namespace nf
