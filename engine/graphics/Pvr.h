#pragma once

#include "engine/core/Bytes.h"
#include "engine/graphics/PixelFormat.h"

#include <optional>

// PVR files hold texels as the device takes them; a ".pvrlzo" file is one compressed with LZO1X.
namespace nf::graphics
{

class CTexture;

/// "PVR!"
constexpr uint32_t kPvrTag = 0x21525650;

/// The stored header of a PVR file, byte for byte; the texels follow it.
struct PvrHeader
{
    uint32_t HeaderSize = sizeof(PvrHeader);
    uint32_t Height = 0;
    uint32_t Width = 0;
    uint32_t MipmapCount = 0;
    uint32_t Flags = 0; ///< The low byte is the pixel type.
    uint32_t DataSize = 0;
    uint32_t BitCount = 0;
    uint32_t ChannelMasks[4] = {};
    uint32_t Tag = kPvrTag;
    uint32_t SurfaceCount = 1;
};
static_assert(sizeof(PvrHeader) == 52);

/// The top level of a PVR file; the texels lie in the file's bytes.
struct PvrImage
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    PixelFormat Format = PixelFormat::None;
    ByteSpan Texels;
};

/// Whether the path holds ".pvr", as the path of a ".pvrlzo" file does too.
bool IsPvrPath(std::string_view path);

/// `None` for a type that the engine does not know.
PixelFormat PvrTypeToFormat(uint8_t type);

/// Nothing when the tag is wrong, the type unknown, the size out of bounds or the file too short for it.
std::optional<PvrImage> ParsePvr(ByteSpan file);

/// The PVR file inside a ".pvrlzo" file; nothing when that is damaged. A result of up to 256 KiB lies in a buffer that
/// all calls share (main thread only), a larger one in `ownBuffer`.
std::optional<ByteSpan> UnpackPvrLzo(ByteSpan packed, std::vector<uint8_t>& ownBuffer);

/// Any output may be null; a failure leaves them unchanged.
bool ReadPvrInfo(std::string_view path, uint32_t* width, uint32_t* height, PixelFormat* format);

// These two fail unless the texture has the file's size and format.
bool LoadPvrTexture(std::string_view path, CTexture* texture);
bool FillTextureFromPvr(ByteSpan file, CTexture* texture);

} // namespace nf::graphics
