#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf::core
{

namespace detail
{
/// The bytes of a text shorter than eight as one word, without a loop: two words that overlap for four to seven bytes,
/// the first, middle and last byte below that. Texts of one length give distinct words.
inline uint64_t LoadShortSettingsText(const char* at, size_t size)
{
    if (size >= 4)
    {
        uint32_t first;
        uint32_t last;
        std::memcpy(&first, at, 4);
        std::memcpy(&last, at + size - 4, 4);
        return first | uint64_t{last} << 32;
    }
    if (size == 0)
        return 0;
    return static_cast<uint8_t>(at[0]) | uint64_t{static_cast<uint8_t>(at[size / 2])} << 8 |
           uint64_t{static_cast<uint8_t>(at[size - 1])} << 16;
}

/// A fast hash for the short texts of settings documents, eight bytes at a time.
inline uint64_t HashSettingsText(std::string_view text)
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
    hash = (hash ^ LoadShortSettingsText(at, left)) * 0x94D049BB133111EBu;
    // The low bits pick the slot of a table, and a product's low bits see only the low bits of the text: fold the
    // high half in and mix once more, or texts that differ in their last byte only ("$1000", "$1001") share slots.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93u;
    return hash ^ (hash >> 32);
}

/// Whether two texts are equal, without a library call for the short texts that settings are made of.
inline bool IsSameSettingsText(std::string_view a, std::string_view b)
{
    const size_t size = a.size();
    if (size != b.size())
        return false;
    if (size < 8)
        return LoadShortSettingsText(a.data(), size) == LoadShortSettingsText(b.data(), size);
    if (size > 16)
        return a == b;
    // Two words that overlap cover any size from 8 to 16.
    uint64_t words[4];
    std::memcpy(&words[0], a.data(), 8);
    std::memcpy(&words[1], a.data() + size - 8, 8);
    std::memcpy(&words[2], b.data(), 8);
    std::memcpy(&words[3], b.data() + size - 8, 8);
    return words[0] == words[2] && words[1] == words[3];
}

/// Whether two texts of equal detail::HashSettingsText are equal. Below eight bytes the hash of the texts of one length
/// is a bijection of their bytes (a word that holds every byte, then steps that can each be undone), so equal lengths
/// settle it without reading the bytes.
inline bool IsSameSettingsTextOfHash(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a.size() < 8 || IsSameSettingsText(a, b));
}
} // namespace detail

/// Keeps one counted copy of each attribute value and drops the unreferenced ones in bulk.
class CSettingsStringPool
{
public:
    /// A text with its reference count. An entry stays where it is until it is collected.
    using Entry = std::pair<const std::string, uint32_t>;

    CSettingsStringPool() = default;
    CSettingsStringPool(const CSettingsStringPool&) = delete;
    CSettingsStringPool& operator=(const CSettingsStringPool&) = delete;
    ~CSettingsStringPool();

    /// The pool behind every CSettingsRefCountedConstString. Main thread only.
    static CSettingsStringPool& Instance();

    /// The entry of a text; a new one is unreferenced, so AddRef it before anything is released.
    Entry& InternSettingsString(std::string_view text) { return Intern(text, detail::HashSettingsText(text), false); }
    /// The entry of a text whose detail::HashSettingsText is known, with one more reference.
    Entry& InternReferenced(std::string_view text, uint64_t hash) { return Intern(text, hash, true); }
    /// Starts fetching the place where a text of that length and detail::HashSettingsText is looked up.
    void Prefetch(size_t length, uint64_t hash) const
    {
        const Texts& texts = m_Pools[std::min(length, kPoolCount - 1)];
        if (!texts.Slots.empty())
            __builtin_prefetch(texts.Slots.data() + (hash & (texts.Slots.size() - 1)));
    }
    void AddRef(Entry& entry)
    {
        if (entry.second++ == 0)
            m_ReferencedBytes += entry.first.size() + 1;
    }
    /// Collects when the pool holds more than 4,096 bytes of which 11 percent or more are unreferenced.
    void Release(Entry& entry)
    {
        assert(entry.second > 0);
        if (--entry.second == 0)
            OnUnreferenced(entry);
        // The test is due at every release; its answer changes only where the flag is set.
        if (m_MayNeedCollection)
        {
            if (NeedsCollection())
                Collect();
            else
                m_MayNeedCollection = false;
        }
    }

    /// Length + 1, summed over all entries or over the referenced ones.
    size_t GetTotalBytes() const { return m_TotalBytes; }
    size_t GetReferencedBytes() const { return m_ReferencedBytes; }

private:
    static constexpr size_t kPoolCount = 17; // One per length up to 15, one for the rest.

    struct Node;
    union NodeStorage;
    /// The entries of one length class: an open hash table over nodes that never move.
    struct Texts
    {
        struct Slot
        {
            Node* Entry = nullptr;
            size_t Hash = 0;
        };
        std::vector<Slot> Slots; ///< A power of two in size, at most half full.
        size_t Count = 0;
    };

    static constexpr size_t kMaxBytesWithoutCollection = 4096;
    static constexpr size_t kMaxUnreferencedPercent = 10;

    Entry& Intern(std::string_view text, uint64_t hash, bool addRef);
    Texts& GetSettingsStringPool(std::string_view text);
    void OnUnreferenced(Entry& entry);
    bool NeedsCollection() const
    {
        // The whole percentage is above the limit exactly when the share reaches the next whole percent.
        return m_TotalBytes > kMaxBytesWithoutCollection &&
               (m_TotalBytes - m_ReferencedBytes) * 100 >= (kMaxUnreferencedPercent + 1) * m_TotalBytes;
    }
    static void Insert(Texts& texts, Node* node, size_t hash);
    static void Erase(Texts& texts, const Node* node, size_t hash);
    void Queue(Node& node);
    Node* MakeNode(std::string_view text);
    void FreeNode(Node* node);
    void Collect();

    std::array<Texts, kPoolCount> m_Pools;
    std::vector<std::unique_ptr<std::byte[]>> m_NodeChunks;
    size_t m_UnusedInLastChunk = 0;
    void* m_FreeNodes = nullptr;       ///< A list through the storage of collected nodes.
    std::vector<Node*> m_Unreferenced; ///< The entries whose count was 0 at some time since the last collection.
    size_t m_TotalBytes = 0;
    size_t m_ReferencedBytes = 0;
    /// Set where the unreferenced share or the total may have grown since NeedsCollection last said no.
    bool m_MayNeedCollection = false;
};

namespace detail
{
/// Holds the pool of every CSettingsRefCountedConstString from constant initialisation on and never destroys it, so
/// that values held by static objects may be released at exit; reaching it costs no test of a guard.
union SettingsStringPoolHolder {
    CSettingsStringPool Pool;
    constexpr SettingsStringPoolHolder() : Pool() {}
    ~SettingsStringPoolHolder() {}
};
extern constinit SettingsStringPoolHolder g_SettingsStringPool;
} // namespace detail

inline CSettingsStringPool& CSettingsStringPool::Instance()
{
    return detail::g_SettingsStringPool.Pool;
}

/// An immutable attribute value; equal texts share one pooled copy.
class CSettingsRefCountedConstString
{
public:
    explicit CSettingsRefCountedConstString(std::string_view text = {});
    /// A reference to an entry of the pool.
    explicit CSettingsRefCountedConstString(CSettingsStringPool::Entry& entry) : m_Entry(&entry)
    {
        CSettingsStringPool::Instance().AddRef(entry);
    }
    struct AdoptReference
    {
    };
    /// Takes over a reference already counted on the entry.
    CSettingsRefCountedConstString(CSettingsStringPool::Entry& entry, AdoptReference) : m_Entry(&entry) {}
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other);
    /// Leaves `other` fit only to be destroyed or assigned to.
    CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept
        : m_Entry(std::exchange(other.m_Entry, nullptr))
    {
    }
    CSettingsRefCountedConstString& operator=(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString& operator=(CSettingsRefCountedConstString&& other) noexcept
    {
        std::swap(m_Entry, other.m_Entry);
        return *this;
    }
    CSettingsRefCountedConstString& operator=(std::string_view text);
    ~CSettingsRefCountedConstString()
    {
        if (m_Entry)
            CSettingsStringPool::Instance().Release(*m_Entry);
    }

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
