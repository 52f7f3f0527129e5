#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace nf::core
{

/// Keeps one counted copy of each attribute value and drops the unreferenced ones in bulk.
class CSettingsStringPool
{
public:
    /// The texts of one length class with their reference counts.
    using Texts = std::map<std::string, uint32_t, std::less<>>;
    using Entry = Texts::value_type;

    /// The pool behind every CSettingsRefCountedConstString. Main thread only.
    static CSettingsStringPool& Instance();

    /// The entry of a text; a new one is unreferenced, so AddRef it before anything is released.
    Entry& InternSettingsString(std::string_view text);
    void AddRef(Entry& entry);
    /// Collects when the pool holds more than 4,096 bytes of which 11 percent or more are unreferenced.
    void Release(Entry& entry);

    /// Length + 1, summed over all entries or over the referenced ones.
    size_t GetTotalBytes() const { return m_TotalBytes; }
    size_t GetReferencedBytes() const { return m_ReferencedBytes; }

private:
    static constexpr size_t kPoolCount = 17; // One per length up to 15, one for the rest.

    Texts& GetSettingsStringPool(std::string_view text);
    bool NeedsCollection() const;
    void Collect();

    std::array<Texts, kPoolCount> m_Pools;
    size_t m_TotalBytes = 0;
    size_t m_ReferencedBytes = 0;
};

/// An immutable attribute value; equal texts share one pooled copy.
class CSettingsRefCountedConstString
{
public:
    explicit CSettingsRefCountedConstString(std::string_view text = {});
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString& operator=(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString& operator=(std::string_view text);
    ~CSettingsRefCountedConstString();

    const std::string& GetString() const { return m_Entry->first; }

    bool operator==(const CSettingsRefCountedConstString& other) const { return m_Entry == other.m_Entry; }
    bool operator==(std::string_view text) const { return GetString() == text; }
    bool operator<(const CSettingsRefCountedConstString& other) const { return GetString() < other.GetString(); }
    bool operator<(std::string_view text) const { return GetString() < text; }

private:
    void Reset(CSettingsStringPool::Entry& entry);

    CSettingsStringPool::Entry* m_Entry;
};

} // namespace nf::core
