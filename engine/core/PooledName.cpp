#include "engine/core/PooledName.h"

#include <cstdio>
#include <cstdlib>

namespace nf
{

NamePool& NamePool::Instance()
{
    static NamePool* const pool = new NamePool;
    return *pool;
}

const NamePool::Record* NamePool::Intern(const Name& name)
{
    if (const auto found = m_Records.find(name.GetView()); found != m_Records.end())
        return found->second;

    const auto length = static_cast<uint16_t>(name.GetLength());
    const auto capacity = static_cast<uint16_t>(std::max<uint16_t>(length, 1) + 1);
    auto* record = new (NamePoolAlloc(sizeof(Record) + capacity)) Record{length, capacity, name.GetHash(), 0};
    std::memcpy(record + 1, name.GetText(), capacity);
    m_Records.emplace(record->GetView(), record);
    return record;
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
