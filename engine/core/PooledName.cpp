/*
 * Keeps one record for each distinct text, so that handles can compare by address. A request
 * hashes the text and probes the slots; a miss writes a record into the arena and inserts a
 * pointer to it. Growth moves slots, not records, so handles stay valid.
 */
#include "engine/core/PooledName.h"

#include "engine/core/SettingsString.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace nf
{

NamePool& NamePool::Instance()
{
    // Never deleted, so names held by static objects can still be read while the program exits.
    static NamePool* const pool = new NamePool;
    return *pool;
}

namespace
{

/// The hash of the settings texts: names are as short as values, and it needs no loop for their last bytes.
uint64_t HashName(std::string_view text)
{
    return core::detail::HashSettingsText(text);
}

} // namespace

const NamePool::Record* NamePool::InternText(std::string_view text)
{
    assert(text.size() <= Name::kMaxLength);
    const uint64_t hash = HashName(text);
    // Without slots the mask would wrap to all ones.
    if (!m_Slots.empty())
    {
        const size_t mask = m_Slots.size() - 1;
        for (size_t index = hash & mask; m_Slots[index].Entry; index = (index + 1) & mask)
        {
            const Slot& slot = m_Slots[index];
            if (slot.Hash == hash && core::detail::IsSameSettingsText(slot.Entry->GetView(), text))
                return slot.Entry;
        }
    }

    const auto length = static_cast<uint16_t>(text.size());
    // An empty text gets a capacity of 2, "abc" gets 4.
    const auto capacity = static_cast<uint16_t>(std::max<uint16_t>(length, 1) + 1);
    auto* record = new (NamePoolAlloc(sizeof(Record) + capacity))
        Record{length, capacity, FixedStringHash(text.data(), text.size()), 0};
    auto* characters = reinterpret_cast<char*>(record + 1);
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (length > 0)
        std::memcpy(characters, text.data(), length);
    std::memset(characters + length, 0, capacity - length);
    // 256 slots take 128 names; the 129th doubles them, and the stored hashes place each record
    // under the new mask.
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
    // The caller has made sure that the text is absent and a slot is free, or the probe would not
    // end.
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
    // Interned once; later empty names just copy the pointer.
    static const NamePool::Record* const empty = NamePool::Instance().Intern(Name());
    m_Record = empty;
}

} // namespace nf
