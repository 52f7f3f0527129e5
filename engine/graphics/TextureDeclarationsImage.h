#pragma once

#include "engine/graphics/NamedRecords.h"
#include "engine/graphics/TextureInfo.h"
#include "engine/graphics/TextureRecords.h"

namespace nf::graphics
{

/// A checked view of the binary image that declares all surfaces and the images on them.
class CTextureDeclarationsImage
{
public:
    using Surfaces = CNamedRecords<SurfaceRecord, SurfacePath>;
    using Groups = CNamedRecords<TextureGroupRecord>;
    using Index = CNamedRecords<TextureIndexEntry>;

    /// The bytes are used in place. Nothing when any count, offset, name or kind in them is out of its range.
    static std::optional<CTextureDeclarationsImage> Open(ByteSpan bytes);

    ByteSpan GetBytes() const { return m_Bytes; }
    const Surfaces& GetSurfaceRecords() const { return m_Surfaces; }
    const Groups& GetGroupRecords() const { return m_Groups; }
    const Index& GetImageIndex() const { return m_Index; }

    std::optional<TextureIndexEntry> FindImageIndexEntry(std::string_view name) const;
    /// The record that an entry of this image's index leads to, shared.
    TextureInfo GetTextureInfo(const TextureIndexEntry& entry) const;
    /// Which surface record lies at an offset; nothing when none does.
    std::optional<size_t> GetSurfaceNumber(uint32_t offset) const;
    /// The bytes from an offset on; empty for one beyond the image.
    ByteSpan PtrAtOffset(uint32_t offset) const;

private:
    CTextureDeclarationsImage() = default;

    bool AreRecordsSound() const;
    bool IsImageSound(const TextureIndexEntry& entry) const;
    bool IsGroupOrNone(uint32_t offset) const;

    ByteSpan m_Bytes;
    Surfaces m_Surfaces;
    Groups m_Groups;
    Index m_Index;
};

} // namespace nf::graphics
