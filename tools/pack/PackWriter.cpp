/*
 * Collects named files in memory and lays them out as one image: a header, a directory of entries,
 * then the data blocks. Add counts each file's share of the final size before accepting it, so
 * Build can write the total first and its 32-bit offsets cannot overflow. Build walks the same
 * sorted map twice, which keeps entries and blocks in step and makes the result independent of the
 * order of adding.
 */
#include "tools/pack/PackWriter.h"

#include "engine/core/Bytes.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/PackFormat.h"
#include "engine/core/TextConversion.h"
#include "platform/system/MappedFile.h"

#include <filesystem>

namespace nf::tools
{
namespace
{

namespace fs = std::filesystem;
namespace pack = core::pack;

/// Readers do not depend on it, but aligned tables can be used in place.
constexpr size_t kBlockAlignment = 4;

size_t AlignBlock(size_t size)
{
    // Rounds up to a multiple of 4: 5 gives 8 / 4 * 4 = 8, while 0 and 8 stay as they are.
    return (size + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

} // namespace

bool CPackWriter::Add(std::string_view name, std::span<const uint8_t> data)
{
    if (name.empty() || name.size() > pack::EntryName::kMaxLength || name.find('\0') != name.npos)
        return Fail(name, "a name must have 1 to 111 characters");
    if (m_Files.contains(name))
        return Fail(name, "the pack has a file of that name already");
    // Kept in a local until the limit is checked, so a refused file leaves the running total
    // unchanged.
    const uint64_t contentSize = m_ContentSize + pack::kEntrySize + pack::kBlockPrefixSize + AlignBlock(data.size());
    if (pack::kHeaderSize + contentSize >= UINT32_MAX)
        return Fail(name, "the pack would reach 4 GiB");

    m_ContentSize = contentSize;
    m_Files.emplace(name, std::vector<uint8_t>(data.begin(), data.end()));
    return true;
}

bool CPackWriter::Add(std::string_view name, std::string_view text)
{
    return Add(name, AsBytes(text));
}

bool CPackWriter::AddFolder(const std::string& folder, const std::string& skippedPath)
{
    std::error_code error;
    // An error while walking ends the loop instead of throwing, and the last line turns it into a
    // failure. Files added before it stay in the writer.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        std::error_code ignored;
        // Compares the files themselves, not the spelling of their paths. When `skippedPath` is
        // empty or does not exist, the comparison is false and nothing is skipped.
        if (entry->is_directory(ignored) || fs::equivalent(entry->path(), skippedPath, ignored))
            continue;
        if (!AddFile(entry->path().lexically_relative(folder).generic_string(), entry->path().string()))
            return false;
    }
    return !error || Fail(folder, error.message());
}

std::vector<uint8_t> CPackWriter::Build() const
{
    CByteWriter image;
    image.Write(pack::kMagic);
    image.Write(static_cast<uint32_t>(m_Files.size()));
    image.Write(static_cast<uint32_t>(pack::kHeaderSize + m_ContentSize));

    size_t blockStart = pack::kHeaderSize + m_Files.size() * pack::kEntrySize;
    for (const auto& [name, data] : m_Files)
    {
        const pack::EntryName record(name.data(), name.size());
        record.ComputeHash();
        image.Write(record);
        image.Write(static_cast<uint32_t>(data.size()));
        // The entry points past the block's length prefix, straight at the data.
        image.Write(static_cast<uint32_t>(blockStart + pack::kBlockPrefixSize));
        blockStart += pack::kBlockPrefixSize + AlignBlock(data.size());
    }

    // Must keep the order of the loop above, because the offsets are already written.
    for (const auto& [name, data] : m_Files)
    {
        image.Write(static_cast<uint32_t>(data.size()));
        image.WriteBytes(data);
        image.WriteZeros(AlignBlock(data.size()) - data.size());
    }
    return image.TakeBytes();
}

bool CPackWriter::Save(const std::string& path)
{
    return core::SaveFileW(core::Utf8ToWide(path), Build()) || Fail(path, "cannot be written");
}

bool CPackWriter::AddFile(std::string_view name, const std::string& path)
{
    // An empty file cannot be mapped.
    const platform::CMappedFile file(path);
    std::error_code error;
    // If the size cannot be read either, file_size returns the largest value, not 0, so the file
    // still counts as unreadable.
    if (!file.IsOpen() && fs::file_size(path, error) != 0)
        return Fail(path, "cannot be read");
    return Add(name, file.GetBytes());
}

bool CPackWriter::Fail(std::string_view subject, std::string_view problem)
{
    m_Error = std::string(subject).append(": ").append(problem);
    return false;
}

} // namespace nf::tools
