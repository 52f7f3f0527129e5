/*
 * Opens the binary declarations image, checks it once, and then answers lookups from the same
 * bytes. `Open` reads the header and three tables and hands out a view only after
 * `AreRecordsSound` has passed, so later lookups can follow stored offsets without reporting
 * damage. Stored offsets count from the start of the bytes. The view keeps only a span, so the
 * bytes must outlive it.
 */
#include "engine/graphics/TextureDeclarationsImage.h"

namespace nf::graphics
{
namespace
{

/// Which of `count` records that begin at `start` lies at an offset.
template <typename Record>
std::optional<size_t> GetRecordNumber(size_t offset, size_t start, size_t count)
{
    // The first test keeps the unsigned subtraction from wrapping. With 8-byte records from 64 on,
    // offset 80 gives number 2, while 84 lies inside a record and gives nothing.
    if (offset < start || (offset - start) % sizeof(Record) != 0 || (offset - start) / sizeof(Record) >= count)
        return std::nullopt;
    return (offset - start) / sizeof(Record);
}

} // namespace

std::optional<CTextureDeclarationsImage> CTextureDeclarationsImage::Open(ByteSpan bytes)
{
    CByteReader reader(bytes);
    const auto header = reader.Read<TextureDeclarationsHeader>();
    const auto surfaces = Surfaces::Read(reader, header.SurfaceCount);
    const auto groups = Groups::Read(reader, header.GroupCount);
    const auto index = Index::Read(reader, header.ImageCount);
    if (header.Magic != kTextureDeclarationsMagic || !surfaces || !groups || !index)
        return std::nullopt;

    CTextureDeclarationsImage image;
    image.m_Bytes = bytes;
    image.m_Surfaces = *surfaces;
    image.m_Groups = *groups;
    image.m_Index = *index;
    // The checks resolve offsets against the tables, so all members must be set before this call.
    if (!image.AreRecordsSound())
        return std::nullopt;
    return image;
}

std::optional<TextureIndexEntry> CTextureDeclarationsImage::FindImageIndexEntry(std::string_view name) const
{
    const std::optional<size_t> position = m_Index.Find(name);
    return position ? std::optional(m_Index[*position]) : std::nullopt;
}

TextureInfo CTextureDeclarationsImage::GetTextureInfo(const TextureIndexEntry& entry) const
{
    // `Open` has already shared each record of the index once, so the empty fallback matters only
    // for an entry from elsewhere.
    return TextureInfo::Share(PtrAtOffset(entry.InfoOffset)).value_or(TextureInfo());
}

std::optional<size_t> CTextureDeclarationsImage::GetSurfaceNumber(uint32_t offset) const
{
    return GetRecordNumber<SurfaceRecord>(offset, GetSurfaceOffset(0), m_Surfaces.GetCount());
}

ByteSpan CTextureDeclarationsImage::PtrAtOffset(uint32_t offset) const
{
    // An offset equal to the size gives an empty span; `subspan` with a larger one would be
    // undefined.
    return offset <= m_Bytes.size() ? m_Bytes.subspan(offset) : ByteSpan();
}

bool CTextureDeclarationsImage::AreRecordsSound() const
{
    for (size_t number = 0; number < m_Surfaces.GetCount(); ++number)
    {
        if (m_Surfaces[number].Format > PixelFormat::Dxt5)
            return false;
    }
    for (size_t number = 0; number < m_Groups.GetCount(); ++number)
    {
        if (!IsGroupOrNone(m_Groups[number].ParentOffset))
            return false;
    }
    for (size_t position = 0; position < m_Index.GetCount(); ++position)
    {
        if (!IsImageSound(m_Index[position]))
            return false;
    }
    return m_Index.IsSorted();
}

bool CTextureDeclarationsImage::IsImageSound(const TextureIndexEntry& entry) const
{
    const std::optional<TextureInfo> info = TextureInfo::Share(PtrAtOffset(entry.InfoOffset));
    if (!info)
        return false;
    const TextureInfoHeader header = info->GetHeader();
    // The group offset is stored both in the index entry and in the record, and both must hold. A
    // surface offset of 0 passes: such an image gets a handle without a texture.
    return IsGroupOrNone(entry.GroupOffset) && IsGroupOrNone(header.GroupOffset) &&
           (header.SurfaceOffset == 0 || GetSurfaceNumber(header.SurfaceOffset));
}

bool CTextureDeclarationsImage::IsGroupOrNone(uint32_t offset) const
{
    // The groups start where one more surface record would, directly after the last.
    const size_t groupsStart = GetSurfaceOffset(m_Surfaces.GetCount());
    return offset == 0 || GetRecordNumber<TextureGroupRecord>(offset, groupsStart, m_Groups.GetCount());
}

} // namespace nf::graphics
