#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/MemoryArena.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace nf
{

/// The process-wide pool of interned names; it only grows. Main thread only.
class NamePool
{
public:
    /// The header of a fixed-string record of exact size; its characters and their NUL follow it.
    struct Record
    {
        uint16_t Length;
        uint16_t Capacity;
        uint16_t Hash;
        uint16_t Reserved;

        std::string_view GetView() const { return {reinterpret_cast<const char*>(this + 1), Length}; }
    };

    static NamePool& Instance();

    /// The one record of that text, created on the first request.
    const Record* Intern(const Name& name) { return InternText(name.GetView()); }
    /// The same for a text that fits a Name, without making one.
    const Record* InternText(std::string_view text);

private:
    NamePool() = default;

    /// A place of the open hash table of records, with the record's full hash.
    struct Slot
    {
        const Record* Entry = nullptr;
        uint64_t Hash = 0;
    };

    void* NamePoolAlloc(size_t byteCount);
    void Insert(const Record* record, uint64_t hash);

    MemoryArena m_Arena;
    std::vector<Slot> m_Slots; ///< A power of two in size, at most half full.
    size_t m_Count = 0;
};

/// A one-pointer handle to an interned name: equal texts compare equal by address, and order by text.
class PooledName
{
public:
    PooledName();
    PooledName(const Name& name) : m_Record(NamePool::Instance().Intern(name)) {}
    explicit PooledName(const char* text) : PooledName(std::string_view(text)) {}
    /// A longer text than a Name holds is cut as a Name cuts it.
    explicit PooledName(std::string_view text)
        : m_Record(text.size() <= Name::kMaxLength ? NamePool::Instance().InternText(text)
                                                   : NamePool::Instance().Intern(Name(text)))
    {
    }

    bool IsEmpty() const { return m_Record->Length == 0; }
    const char* GetText() const { return GetView().data(); }
    std::string_view GetView() const { return m_Record->GetView(); }

    bool operator==(const PooledName& other) const = default;
    bool operator==(const Name& name) const { return GetView() == name.GetView(); }
    bool operator==(const char* text) const { return GetView() == text; }
    bool operator==(std::string_view text) const { return GetView() == text; }
    bool operator<(const PooledName& other) const { return GetView() < other.GetView(); }

private:
    const NamePool::Record* m_Record;
};

} // namespace nf
