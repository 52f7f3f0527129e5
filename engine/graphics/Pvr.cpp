#include "engine/graphics/Pvr.h"

#include "engine/core/FileSystem.h"
#include "engine/graphics/ImageBuffer.h"
#include "engine/graphics/Texture.h"

#include <array>

#include <lzo/lzo1x.h>

namespace nf::graphics
{
namespace
{

/// After the compressed stream: four unused bytes, then the unpacked size.
constexpr size_t kLzoTrailerSize = 8;
constexpr size_t kSharedLzoBufferSize = 256 << 10;
/// A byte of an LZO1X stream lengthens a match by at most 255.
constexpr size_t kMaxLzoRatio = 256;
/// The largest acceptable image at 32 bits, with room for its smaller levels.
constexpr size_t kMaxUnpackedSize = misc::imagelib::kMaxImagePixels * sizeof(uint32_t) * 3 / 2;

struct PvrType
{
    uint8_t Code;
    PixelFormat Format;
};

constexpr PvrType kPvrTypes[] = {
    {0, PixelFormat::Argb4444},  {1, PixelFormat::Argb1555},  {2, PixelFormat::Rgb565},    {5, PixelFormat::Argb8888},
    {16, PixelFormat::Rgba4444}, {17, PixelFormat::Rgba5551}, {18, PixelFormat::Rgba8888}, {19, PixelFormat::Rgb565},
    {24, PixelFormat::Pvrtc2},   {25, PixelFormat::Pvrtc4},   {32, PixelFormat::Dxt1},     {34, PixelFormat::Dxt3},
    {36, PixelFormat::Dxt5},     {54, PixelFormat::Etc},
};

/// The plain bytes of a ".pvr" or ".pvrlzo" file; empty when it is missing or cannot be unpacked.
class CPvrFile
{
public:
    explicit CPvrFile(std::string_view path) : m_File(core::CFileSystem::Instance().Read(path))
    {
        m_Bytes = m_File.GetBytes();
        if (path.find(".pvrlzo") != std::string_view::npos)
            m_Bytes = UnpackPvrLzo(m_Bytes, m_Unpacked).value_or(ByteSpan());
    }

    ByteSpan GetBytes() const { return m_Bytes; }

private:
    core::CFileBlock m_File;
    std::vector<uint8_t> m_Unpacked;
    ByteSpan m_Bytes;
};

} // namespace

bool IsPvrPath(std::string_view path)
{
    return path.find(".pvr") != std::string_view::npos;
}

PixelFormat PvrTypeToFormat(uint8_t type)
{
    for (const PvrType& known : kPvrTypes)
    {
        if (known.Code == type)
            return known.Format;
    }
    return PixelFormat::None;
}

std::optional<PvrImage> ParsePvr(ByteSpan file)
{
    if (file.size() < sizeof(PvrHeader))
        return std::nullopt;
    const auto header = LoadLE<PvrHeader>(file.data());
    const PvrImage image = {header.Width, header.Height, PvrTypeToFormat(static_cast<uint8_t>(header.Flags)),
                            file.subspan(sizeof(PvrHeader))};
    if (header.Tag != kPvrTag || image.Format == PixelFormat::None ||
        !misc::imagelib::IsImageSizeAcceptable(image.Width, image.Height) ||
        image.Texels.size() < GetTextureBytes(image.Width, image.Height, image.Format))
        return std::nullopt;
    return image;
}

std::optional<ByteSpan> UnpackPvrLzo(ByteSpan packed, std::vector<uint8_t>& ownBuffer)
{
    static const bool isLibraryReady = lzo_init() == LZO_E_OK;
    static std::array<uint8_t, kSharedLzoBufferSize> sharedBuffer;

    if (!isLibraryReady || packed.size() <= kLzoTrailerSize)
        return std::nullopt;
    const ByteSpan stream = packed.first(packed.size() - kLzoTrailerSize);
    const size_t storedSize = LoadLE<uint32_t>(packed.last(sizeof(uint32_t)).data());
    if (storedSize > std::min(stream.size() * kMaxLzoRatio, kMaxUnpackedSize))
        return std::nullopt;

    std::span<uint8_t> buffer = sharedBuffer;
    if (storedSize > sharedBuffer.size())
    {
        ownBuffer.resize(storedSize);
        buffer = ownBuffer;
    }

    lzo_uint size = buffer.size();
    const int result = lzo1x_decompress_safe(stream.data(), stream.size(), buffer.data(), &size, nullptr);
    // Padding between the end of the stream and the trailer does no harm.
    if (result != LZO_E_OK && result != LZO_E_INPUT_NOT_CONSUMED)
        return std::nullopt;
    return buffer.first(size);
}

bool ReadPvrInfo(std::string_view path, uint32_t* width, uint32_t* height, PixelFormat* format)
{
    const CPvrFile file(path);
    const std::optional<PvrImage> image = ParsePvr(file.GetBytes());
    if (!image)
        return false;
    if (width)
        *width = image->Width;
    if (height)
        *height = image->Height;
    if (format)
        *format = image->Format;
    return true;
}

bool LoadPvrTexture(std::string_view path, CTexture* texture)
{
    if (path.empty() || !texture)
        return false;
    // Filling a texture that is not loaded yet would load it first, and reuse the shared buffer while doing so.
    return texture->GetDeviceTexture() && FillTextureFromPvr(CPvrFile(path).GetBytes(), texture);
}

bool FillTextureFromPvr(ByteSpan file, CTexture* texture)
{
    const std::optional<PvrImage> image = ParsePvr(file);
    return image && texture && texture->Fill(image->Texels, image->Width, image->Height, image->Format);
}

} // namespace nf::graphics
