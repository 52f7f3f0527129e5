#pragma once

#include "engine/core/FileHelpers.h"
#include "platform/system/MappedFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nf::core
{

using FileNameCallback = std::function<void(std::string_view name)>;

/// One file of a pack's directory, checked to lie inside the pack.
struct PackEntry
{
    std::string_view Name;
    uint32_t Size = 0;
    uint32_t Offset = 0;
};

/// One resource pack, read in place; lookups prefer the entry of the pack's language to the plain one.
class CPack
{
public:
    /// Maps a pack file. A missing or damaged one leaves the pack closed and empty. `language` may be empty.
    CPack(std::string_view path, std::string_view language);
    /// Reads a pack that is in memory already and outlives this object.
    CPack(std::span<const uint8_t> image, std::string_view language);
    ~CPack();

    bool IsOpen() const { return !m_Image.empty(); }
    /// Which check a damaged pack failed; empty for an intact or a missing one.
    const std::string& GetFault() const { return m_Fault; }

    /// The file's data inside the pack, or null. The out parameters of all lookups may be null.
    const void* Find(std::string_view path, uint32_t* size) const;
    bool Contains(std::string_view path) const;
    bool ContainsLocalized(std::string_view path) const;
    /// Where the file's data starts in the pack file, or -1.
    int64_t GetLocation(std::string_view path, uint32_t* size) const;
    /// A stream of its own on the pack file, positioned at the file's data, or null.
    FilePtr OpenStream(std::string_view path, uint32_t* offset, uint32_t* size) const;

    bool OwnsPointer(const void* pointer) const;
    /// The size stored before a block from Find, 0 for a pointer outside the pack or a size that leaves it.
    uint32_t GetBlockSize(const void* pointer) const;

    /// Reports, in sorted order, every name that starts with `prefix`.
    void Enumerate(std::string_view prefix, const FileNameCallback& callback) const;

    /// Touches every page of the pack on a background thread so that later reads do not wait for the disk.
    void StartPrefetch();

private:
    using Entries = std::span<const PackEntry>;
    class CPrefetcher;

    /// A hash table of entries by name, or by the name without a common prefix; the names stay in the pack.
    class CIndex
    {
    public:
        void Build(Entries entries, size_t prefixLength);
        const PackEntry* Find(std::string_view key, size_t hash) const;
        bool IsEmpty() const { return m_Slots.empty(); }

    private:
        struct Slot
        {
            uint32_t Entry = 0; ///< Index + 1; 0 is a free slot.
            uint32_t Tag = 0;   ///< The hash's upper bits, which spare most name comparisons.
        };

        Entries m_Entries;
        size_t m_PrefixLength = 0;
        std::vector<Slot> m_Slots;
    };

    void Open(std::span<const uint8_t> image);
    void LogInvalid(std::string_view fault) const;
    const PackEntry* Resolve(std::string_view path) const;
    const PackEntry* FindLocalizedEntry(std::string_view path, size_t hash) const;
    const void* GetData(const PackEntry& entry) const;
    Entries FindRange(std::string_view prefix) const;

    std::string m_Path;
    std::string m_Language;
    std::string m_Fault;
    platform::CMappedFile m_File;
    std::span<const uint8_t> m_Image;
    std::vector<PackEntry> m_Entries;
    Entries m_LanguageEntries;
    size_t m_LanguagePrefixLength = 0;
    CIndex m_Index;                            ///< Every entry by name.
    CIndex m_LanguageIndex;                    ///< The entries of the language by the name they stand in for.
    std::unique_ptr<CPrefetcher> m_Prefetcher; // Last: it stops before the file is unmapped.
};

} // namespace nf::core
