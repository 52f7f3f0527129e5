/*
 * Answers whether a pixel of a named image is opaque, from run-length masks that are used in place
 * in the loaded bytes. Loading checks the whole table once and rejects it as a unit, so lookups
 * can slice the runs without checking again. A lookup finds the entry by name, turns the point
 * into a pixel index and counts through the runs.
 */
#include "engine/graphics/TextureAlphaMasks.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/graphics/TextureHandle.h"

namespace nf::graphics
{
namespace
{

bool AreRunsInside(const CNamedRecords<AlphaMaskEntry>& entries, ByteSpan file)
{
    for (size_t position = 0; position < entries.GetCount(); ++position)
    {
        const AlphaMaskEntry entry = entries[position];
        // A uniform entry has no runs to read, so its offset and size are not checked.
        if (!entry.IsUniform && !HasRange(file, entry.RunsOffset, entry.RunsSize))
            return false;
    }
    return true;
}

bool IsOpaqueInRuns(ByteSpan runs, uint64_t pixelIndex)
{
    uint64_t runEnd = 0;
    for (CByteReader reader(runs); reader.GetRemaining() >= sizeof(uint16_t);)
    {
        const auto run = reader.Read<uint16_t>();
        // Runs of 3 clear and 2 opaque pixels end at 3 and 5. Index 3 is not below 3 but is below
        // 5, so it is opaque; index 5 lies past the end and counts as transparent.
        runEnd += run & ~kAlphaRunOpaque;
        if (runEnd > pixelIndex)
            return (run & kAlphaRunOpaque) != 0;
    }
    return false;
}

} // namespace

CTextureAlphaMasks& CTextureAlphaMasks::Instance()
{
    // The object is never deleted, so it stays usable while other statics are destroyed.
    static CTextureAlphaMasks& instance = *[] {
        auto* masks = new CTextureAlphaMasks;
        masks->LoadFile(kAlphaMasksPath);
        return masks;
    }();
    return instance;
}

bool CTextureAlphaMasks::LoadFile(std::string_view path)
{
    Release();
    // The block stays in a local until loading is done, because `LoadFromMemory` calls `Release`,
    // which would reset `m_File`.
    core::CFileBlock file = core::CFileSystem::Instance().Read(path);
    if (!file || !LoadFromMemory(file.GetBytes()))
        return false;
    m_File = std::move(file);
    return true;
}

bool CTextureAlphaMasks::LoadFromMemory(ByteSpan bytes)
{
    Release();
    CByteReader reader(bytes);
    const auto magic = reader.Read<uint32_t>();
    const auto count = reader.Read<uint32_t>();
    const auto entries = CNamedRecords<AlphaMaskEntry>::Read(reader, count);
    if (magic != kAlphaMasksMagic || !entries || !entries->IsSorted() || !AreRunsInside(*entries, bytes))
    {
        core::LogError(
            "textures_alpha",
            "Textures alpha bindump is corrupted or has another version. Current revision: %u, bindump's revision%u",
            GetRevision(kAlphaMasksMagic), GetRevision(magic));
        return false;
    }
    m_Bytes = bytes;
    m_Entries = *entries;
    return true;
}

void CTextureAlphaMasks::Release()
{
    m_Entries = {};
    m_Bytes = {};
    m_File.Reset();
}

bool CTextureAlphaMasks::IsOpaqueAt(std::string_view imageName, int x, int y) const
{
    const std::optional<size_t> position = m_Entries.Find(imageName);
    if (!position)
        return false;
    const AlphaMaskEntry entry = m_Entries[*position];
    if (entry.IsUniform)
        return entry.UniformValue != 0;

    // At x 3, y 2 a row length of 10 gives 3 + 2 * 10 = 23; stored by columns of 8 it is 2 + 3 * 8
    // = 26. The 64-bit factor keeps the product from overflowing.
    const int64_t index = entry.Order == AlphaMaskEntry::kRowByRow ? x + int64_t{y} * entry.RowLength
                                                                   : y + int64_t{x} * entry.ColumnLength;
    return index >= 0 && IsOpaqueInRuns(m_Bytes.subspan(entry.RunsOffset, entry.RunsSize), index);
}

bool CTextureAlphaMasks::IsOpaque(const CTextureHandle* image, int x, int y) const
{
    return image && IsOpaqueAt(image->GetName(), x, y);
}

} // namespace nf::graphics
