#pragma once

#include "engine/core/FileBlock.h"
#include "engine/graphics/NamedRecords.h"

namespace nf::graphics
{

class CTextureHandle;

inline constexpr char kAlphaMasksPath[] = "properties/texturesalpha.bindump";

/// "APH" and, in the top byte, the revision. The entry count, the entries sorted by name and their runs follow it.
constexpr uint32_t kAlphaMasksMagic = 0x01485041;

/// A run is a 16-bit count of pixels, with this bit set when they are opaque.
constexpr uint16_t kAlphaRunOpaque = 0x8000;

/// The stored record of one image's mask, byte for byte.
struct AlphaMaskEntry
{
    static constexpr uint8_t kRowByRow = 1;

    Name Id;
    uint16_t RowLength = 0;
    uint16_t ColumnLength = 0;
    uint32_t RunsOffset = 0; ///< From the start of the file.
    uint32_t RunsSize = 0;   ///< In bytes.
    uint8_t IsUniform = 0;   ///< Non-zero when `UniformValue` stands for every pixel, in place of runs.
    uint8_t UniformValue = 0;
    uint8_t Order = kRowByRow; ///< Any other value means column by column.
    uint8_t Reserved = 0;
};
static_assert(sizeof(AlphaMaskEntry) == 112);

/// Precomputed one-bit opacity of the declared images, which spares hit tests a copy of the texture.
class CTextureAlphaMasks
{
public:
    /// The first call loads the masks file, if there is one.
    static CTextureAlphaMasks& Instance();

    /// False when the file is missing or, with a log line, damaged.
    bool LoadFile(std::string_view path);
    /// The same for bytes that stay where they are until `Release`.
    bool LoadFromMemory(ByteSpan bytes);
    void Release();
    bool IsLoaded() const { return !m_Bytes.empty(); }

    /// The point is in the image's own pixels. An image without a mask is transparent everywhere.
    bool IsOpaqueAt(std::string_view imageName, int x, int y) const;
    bool IsOpaque(const CTextureHandle* image, int x, int y) const;

private:
    core::CFileBlock m_File;
    ByteSpan m_Bytes;
    CNamedRecords<AlphaMaskEntry> m_Entries;
};

} // namespace nf::graphics
