/*
 * Checks a pack's directory in full, then answers lookups by path with pointers into the image.
 * `Open` fills `m_Entries` once and builds two hash indexes over it: one for the whole directory,
 * one for the entries of the preferred language. `Resolve` asks the language index first, so a
 * localized file hides the plain one. Entry names and results all point into the image, which must
 * outlive them. A damaged pack ends up with no entries, so its lookups simply miss.
 */
#include "engine/core/Pack.h"

#include "engine/core/Bytes.h"
#include "engine/core/Log.h"
#include "engine/core/PackFormat.h"
#include "engine/core/Thread.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace nf::core
{
namespace
{

constexpr size_t kMaxLocalizedKeyLength = 110;

size_t HashName(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

std::optional<PackEntry> ReadEntry(CByteReader& reader, ByteSpan image, uint64_t dataStart, std::string& fault)
{
    // All three fields are read before any check. The offset must leave room for the size stored
    // in front of each block, which `GetBlockSize` reads.
    const std::optional<std::string_view> name = ViewStoredString(reader.ReadBytes(pack::EntryName::kRecordSize));
    const auto size = reader.Read<uint32_t>();
    const auto offset = reader.Read<uint32_t>();
    if (!name)
        fault = "its name record is damaged";
    else if (offset < dataStart + pack::kBlockPrefixSize)
        fault = "its data starts inside the directory";
    else if (!HasRange(image, offset, size))
        fault = "its data goes past the end of the pack";
    else
        return PackEntry{*name, size, offset};
    return std::nullopt;
}

/// The directory of a pack, or nothing when any part of it is damaged, with the check that failed in `fault`. The
/// data blocks are not touched.
std::optional<std::vector<PackEntry>> ReadDirectory(ByteSpan image, std::string& fault)
{
    CByteReader reader(image);
    const auto magic = reader.Read<uint32_t>();
    const auto count = reader.Read<uint32_t>();
    const auto totalSize = reader.Read<uint32_t>();
    // Computed in 64 bits, so a huge count cannot wrap to a small directory size and pass the
    // check below. That check also bounds `count` by the file's size before memory is reserved for
    // it.
    const uint64_t dataStart = pack::kHeaderSize + uint64_t{count} * pack::kEntrySize;
    if (reader.HasFailed())
        fault = "it is shorter than a pack header";
    else if (magic != pack::kMagic)
        fault = "it does not start with the mark of a pack of this version";
    else if (totalSize != image.size())
        fault = "its header gives a size of " + std::to_string(totalSize) + " bytes, the file has " +
                std::to_string(image.size());
    else if (dataStart > image.size())
        fault = "a directory of " + std::to_string(count) + " entries does not fit in it";
    if (!fault.empty())
        return std::nullopt;

    std::vector<PackEntry> entries;
    entries.reserve(count);
    while (entries.size() < count)
    {
        const std::optional<PackEntry> entry = ReadEntry(reader, image, dataStart, fault);
        // Equal names are allowed, but a step backwards is not: the binary searches in `FindRange`
        // depend on the order.
        if (entry && !entries.empty() && entry->Name < entries.back().Name)
            fault = "the directory is not sorted by name";
        if (!fault.empty())
        {
            fault = "entry " + std::to_string(entries.size()) + ": " + fault;
            return std::nullopt;
        }
        entries.push_back(*entry);
    }
    return entries;
}

std::span<const PackEntry>::iterator FindFirstNotBefore(std::span<const PackEntry> entries, std::string_view name)
{
    return std::partition_point(entries.begin(), entries.end(),
                                [name](const PackEntry& entry) { return entry.Name < name; });
}

} // namespace

/// A thread that reads one byte of every page of a pack; destroying it stops the thread.
class CPack::CPrefetcher
{
public:
    explicit CPrefetcher(ByteSpan image) : m_Image(image)
    {
        m_Thread.Start([this] { PackPrefetchProc(); });
    }

    ~CPrefetcher()
    {
        // Set before the join, which would otherwise wait until the whole pack has been read.
        m_Stop = true;
        m_Thread.Join();
    }

private:
    void PackPrefetchProc() const
    {
        constexpr size_t kPageSize = 4096;
        const volatile uint8_t* bytes = m_Image.data();
        // The value is dropped, but `volatile` forces the read, and the read is what brings the
        // page in.
        for (size_t offset = 0; offset < m_Image.size() && !m_Stop; offset += kPageSize)
            static_cast<void>(bytes[offset]);
    }

    ByteSpan m_Image;
    std::atomic<bool> m_Stop = false;
    // Started in the constructor's body, when `m_Image` and `m_Stop` are ready for it.
    mt::CThread m_Thread;
};

CPack::CPack(std::string_view path, std::string_view language) : m_Path(path), m_Language(language), m_File(path)
{
    if (m_File.IsOpen())
        Open(m_File.GetBytes());
    // A file whose directory was rejected is unmapped at once; nothing refers to its bytes by
    // then.
    if (!IsOpen())
        m_File = {};
}

// The image is not copied, so the caller keeps it alive for as long as the pack.
CPack::CPack(std::span<const uint8_t> image, std::string_view language) : m_Language(language)
{
    Open(image);
}

void CPack::LogInvalid(std::string_view fault) const
{
    // A pack in memory has no file name; it stands in for the game's own.
    const std::string name = m_Path.empty() ? std::string("game.pack") : m_Path;
    LogError("gamepack", "%s is invalid: %.*s", name.c_str(), static_cast<int>(fault.size()), fault.data());
}

// Defined where `CPrefetcher` is complete, as destroying the pointer to it requires.
CPack::~CPack() = default;

void CPack::Open(std::span<const uint8_t> image)
{
    std::string fault;
    if (std::optional<std::vector<PackEntry>> entries = ReadDirectory(image, fault))
    {
        m_Image = image;
        m_Entries = std::move(*entries);
    }
    else
    {
        LogInvalid(fault);
        m_Fault = std::move(fault);
    }
    // Also done after a failure: with no entries the index has no slots, and every search returns
    // null.
    m_Index.Build(m_Entries, 0);

    if (!m_Language.empty())
    {
        LogInfo("gamepack", "User preferred language: %s", m_Language.c_str());
        const std::string prefix = pack::MakeLocalizedPath(m_Language, "");
        m_LanguagePrefixLength = prefix.size();
        // In a sorted directory the names with one prefix lie side by side, so the overlay is a
        // plain span of `m_Entries`. Its index leaves the prefix out of the keys, and the
        // localized version of "a.txt" is found under "a.txt" itself.
        m_LanguageEntries = FindRange(prefix);
        m_LanguageIndex.Build(m_LanguageEntries, m_LanguagePrefixLength);
    }
}

const void* CPack::Find(std::string_view path, uint32_t* size) const
{
    const PackEntry* entry = Resolve(path);
    if (!entry)
        return nullptr;
    if (size)
        *size = entry->Size;
    return GetData(*entry);
}

bool CPack::Contains(std::string_view path) const
{
    return Resolve(path) != nullptr;
}

bool CPack::ContainsLocalized(std::string_view path) const
{
    return FindLocalizedEntry(path, HashName(path)) != nullptr;
}

// The signed 64-bit result holds any 32-bit offset and still leaves -1 free for a missing file.
int64_t CPack::GetLocation(std::string_view path, uint32_t* size) const
{
    const PackEntry* entry = Resolve(path);
    if (!entry)
        return -1;
    if (size)
        *size = entry->Size;
    return entry->Offset;
}

// Opens the pack a second time and places the stream at the file's first byte. It does not stop at
// the file's end, so the reader must count `size` bytes. If opening fails, `size` may already be
// filled in, but `offset` is not.
FilePtr CPack::OpenStream(std::string_view path, uint32_t* offset, uint32_t* size) const
{
    const int64_t location = GetLocation(path, size);
    if (location < 0)
        return nullptr;
    FilePtr stream = OpenFile(m_Path, "rb");
    if (!stream || std::fseek(stream.get(), location, SEEK_SET) != 0)
        return nullptr;
    if (offset)
        *offset = static_cast<uint32_t>(location);
    return stream;
}

bool CPack::OwnsPointer(const void* pointer) const
{
    // `std::less` orders pointers into unrelated memory too, which a plain `<` does not promise.
    // The image's first byte is left out; the header lies there, not a block.
    const std::less<const void*> isBefore;
    return isBefore(m_Image.data(), pointer) && isBefore(pointer, m_Image.data() + m_Image.size());
}

uint32_t CPack::GetBlockSize(const void* pointer) const
{
    const auto* block = static_cast<const uint8_t*>(pointer);
    // Takes a pointer that `Find` returned, not one into the middle of a block: the size is read
    // from the bytes just before it.
    if (!OwnsPointer(block) || block < m_Image.data() + pack::kHeaderSize)
        return 0;
    // Mounting checks only the directory's sizes: reading these too would page in the whole pack.
    const auto size = LoadLE<uint32_t>(block - pack::kBlockPrefixSize);
    if (HasRange(m_Image, block - m_Image.data(), size))
        return size;
    LogInvalid("the size before the block at " + std::to_string(block - m_Image.data()) +
               " goes past the end of the pack");
    return 0;
}

void CPack::Enumerate(std::string_view prefix, const FileNameCallback& callback) const
{
    for (const PackEntry& entry : FindRange(prefix))
        callback(entry.Name);
}

void CPack::StartPrefetch()
{
    if (IsOpen() && !m_Prefetcher)
        m_Prefetcher = std::make_unique<CPrefetcher>(m_Image);
}

const PackEntry* CPack::Resolve(std::string_view path) const
{
    // The overlay's index is keyed by the names its entries stand in for, so one hash serves both lookups.
    const size_t hash = HashName(path);
    const PackEntry* localized = FindLocalizedEntry(path, hash);
    return localized ? localized : m_Index.Find(path, hash);
}

const PackEntry* CPack::FindLocalizedEntry(std::string_view path, size_t hash) const
{
    // A path too long together with the prefix skips the overlay and resolves to the plain entry.
    // With a prefix of 10 bytes, a path of 100 is still looked up and one of 101 is not.
    if (m_LanguageIndex.IsEmpty() || m_LanguagePrefixLength + path.size() > kMaxLocalizedKeyLength)
        return nullptr;
    return m_LanguageIndex.Find(path, hash);
}

const void* CPack::GetData(const PackEntry& entry) const
{
    if (entry.Size > 0)
        return m_Image.data() + entry.Offset;

    // An empty file may lie at the very end, where its address would belong to whatever is mapped next. The last field
    // of its directory entry serves instead: it is inside the pack and follows the size, just as a block does.
    const auto index = static_cast<size_t>(&entry - m_Entries.data());
    return m_Image.data() + pack::kHeaderSize + (index + 1) * pack::kEntrySize - sizeof(entry.Offset);
}

void CPack::CIndex::Build(Entries entries, size_t prefixLength)
{
    m_Entries = entries;
    m_PrefixLength = prefixLength;
    m_Slots.clear();
    if (entries.empty())
        return;

    // At most half full, so that a miss ends after a probe or two.
    size_t slotCount = 2;
    // The count stays a power of two so that a mask can replace the division: 5 entries get 16
    // slots and the mask 15.
    while (slotCount < entries.size() * 2)
        slotCount *= 2;
    m_Slots.resize(slotCount);
    const size_t mask = slotCount - 1;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        const std::string_view key = entries[index].Name.substr(prefixLength);
        const size_t hash = HashName(key);
        if (Find(key, hash))
            continue; // Of equal names, the first counts, as for a search of the sorted directory.
        // The low bits of the hash choose the slot, and a taken one sends the entry to the next,
        // wrapping at the end.
        size_t slot = hash & mask;
        while (m_Slots[slot].Entry != 0)
            slot = (slot + 1) & mask;
        // The index is stored plus one because 0 marks an empty slot. The high half of the hash is
        // kept as a tag.
        m_Slots[slot] = {static_cast<uint32_t>(index + 1), static_cast<uint32_t>(hash >> 32)};
    }
}

const PackEntry* CPack::CIndex::Find(std::string_view key, size_t hash) const
{
    if (m_Slots.empty())
        return nullptr;
    const size_t mask = m_Slots.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    // Ends at the latest at an empty slot, of which `Build` leaves at least half. Slots are never
    // emptied one by one, so no gap can hide an entry placed further on.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        const Slot& candidate = m_Slots[slot];
        if (candidate.Entry == 0)
            return nullptr;
        const PackEntry& entry = m_Entries[candidate.Entry - 1];
        // The tag and the length rule out other names before any text in the pack is compared.
        if (candidate.Tag == tag && entry.Name.size() == key.size() + m_PrefixLength &&
            entry.Name.substr(m_PrefixLength) == key)
            return &entry;
    }
}

CPack::Entries CPack::FindRange(std::string_view prefix) const
{
    const Entries all = m_Entries;
    // Names with the prefix start at the first one not before it and end where `hasPrefix` turns
    // false. Among "a/x", "b/1", "b/2" and "c", the prefix "b/" gives the second and third; an
    // empty prefix gives all.
    const auto first = FindFirstNotBefore(all, prefix);
    const auto hasPrefix = [prefix](const PackEntry& entry) { return entry.Name.starts_with(prefix); };
    return {first, std::partition_point(first, all.end(), hasPrefix)};
}

} // namespace nf::core
