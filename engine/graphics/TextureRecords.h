#pragma once

#include "engine/core/FixedString.h"
#include "engine/graphics/PixelFormat.h"

// The stored records of the texture declarations image, byte for byte. The image is a header, the surfaces sorted by
// path, the groups, the index sorted by image name, and one TextureInfo record per index entry. Offsets count from the
// image's first byte.
namespace nf::graphics
{

/// "TEX" and, in the top byte, the revision.
constexpr uint32_t kTextureDeclarationsMagic = 0x01584554;

struct TextureDeclarationsHeader
{
    uint32_t Magic = kTextureDeclarationsMagic;
    uint32_t SurfaceCount = 0;
    uint32_t GroupCount = 0;
    uint32_t ImageCount = 0;
};

/// Bits of a texture's flags, and of the surface record it is made from.
enum TextureFlags : uint8_t
{
    TextureEvictable = 0x02,     ///< May be unloaded when video memory runs short.
    TextureNotResident = 0x04,   ///< Waits for its first, or next, use to be loaded.
    TextureRenderTarget = 0x08,  ///< Can be drawn into; does not survive a device reset.
    TextureNearest = 0x10,       ///< The surface's path holds the mark "!nearest".
    TextureSizedFromFile = 0x20, ///< Size and format come from the file rather than from the declaration.
};

using SurfacePath = FixedString<char, 120>;

/// One image file.
struct SurfaceRecord
{
    SurfacePath Path;
    uint16_t Width = 0;
    uint16_t Height = 0;
    PixelFormat Format = PixelFormat::None;
    uint8_t Reserved = 0;
    uint16_t Flags = 0; ///< TextureFlags.
};

constexpr uint32_t kTextureGroupLoadOnDemand = 1;

struct TextureGroupRecord
{
    Name Id;
    uint32_t Flags = 0;
    uint32_t ParentOffset = 0; ///< 0 for a top-level group.
};

struct TextureIndexEntry
{
    Name Id;
    uint32_t InfoOffset = 0;
    uint32_t GroupOffset = 0;
};

static_assert(sizeof(TextureDeclarationsHeader) == 16 && sizeof(SurfaceRecord) == 136);
static_assert(sizeof(TextureGroupRecord) == 104 && sizeof(TextureIndexEntry) == 104);

/// Where a surface record lies; for the number of surfaces, where the groups begin.
constexpr uint32_t GetSurfaceOffset(size_t number)
{
    return static_cast<uint32_t>(sizeof(TextureDeclarationsHeader) + number * sizeof(SurfaceRecord));
}

} // namespace nf::graphics
