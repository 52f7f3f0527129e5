/*
 * Picks a decoder by file extension for reading images, and writes JPEG files through libjpeg.
 * Each read creates its own decoder, and each save its own writer, so no state passes from one
 * call to the next.
 */
#include "engine/graphics/ImageFile.h"

#include "engine/core/AsciiText.h"
#include "engine/core/FileHelpers.h"
#include "engine/graphics/JPEGDecoder.h"
#include "engine/graphics/JpegErrors.h"
#include "engine/graphics/PNGDecoder.h"

namespace nf::misc::imagelib
{
namespace
{

std::unique_ptr<CImageDecoder> CreateDecoderFor(std::string_view path)
{
    // Without a dot rfind gives npos, on which substr would throw; the minimum turns it into an
    // empty extension that matches no decoder.
    const std::string_view extension = path.substr(std::min(path.rfind('.'), path.size()));
    if (EqualsNoCase(extension, ".png"))
        return std::make_unique<CPNGDecoder>();
    if (EqualsNoCase(extension, ".jpg"))
        return std::make_unique<CJPEGDecoder>();
    return nullptr;
}

/// One pass of libjpeg's compressor.
class CJpegWriter
{
public:
    CJpegWriter() { m_Codec.err = &m_Errors; }
    CJpegWriter(const CJpegWriter&) = delete;
    CJpegWriter& operator=(const CJpegWriter&) = delete;
    // Also correct when creation never ran: the zeroed struct has no memory manager, and libjpeg
    // then frees nothing.
    ~CJpegWriter() { jpeg_destroy_compress(&m_Codec); }

    bool Write(FILE* file, const uint32_t* pixels, uint32_t width, uint32_t height, int quality)
    {
        // An error in a libjpeg call below comes back here with a nonzero value, so this must
        // precede the first of them.
        if (setjmp(m_Errors.Recovery))
            return false;
        jpeg_create_compress(&m_Codec);
        jpeg_stdio_dest(&m_Codec, file);
        m_Codec.image_width = width;
        m_Codec.image_height = height;
        m_Codec.input_components = sizeof(uint32_t);
        // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, and the X makes
        // libjpeg skip the fourth byte.
        m_Codec.in_color_space = JCS_EXT_BGRX;
        // The defaults depend on the input colour space, so they follow it. They also set a
        // quality, so the caller's comes after them.
        jpeg_set_defaults(&m_Codec);
        jpeg_set_quality(&m_Codec, quality, TRUE);

        jpeg_start_compress(&m_Codec, TRUE);
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        while (m_Codec.next_scanline < height)
        {
            // libjpeg only reads the row, but its interface knows no const.
            auto row =
                reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(pixels + size_t{m_Codec.next_scanline} * width));
            jpeg_write_scanlines(&m_Codec, &row, 1);
        }
        jpeg_finish_compress(&m_Codec);
        return true;
    }

private:
    JpegErrors m_Errors;
    jpeg_compress_struct m_Codec = {};
};

} // namespace

bool ReadImageFileInfo(std::string_view path, uint32_t& width, uint32_t& height)
{
    const auto decoder = CreateDecoderFor(path);
    return decoder && decoder->ReadFileInfo(path, width, height);
}

bool DecodeImageFile(std::string_view path, ImageBuffer& image)
{
    const auto decoder = CreateDecoderFor(path);
    return decoder && decoder->DecodeFile(path, image);
}

bool SaveJpegFile(std::u16string_view path, std::span<const uint32_t> pixels, uint32_t width, uint32_t height,
                  int quality)
{
    // The exact count keeps each row pointer inside the span. Checking before the file is opened
    // spares an existing file from being emptied by a bad call.
    if (pixels.empty() || pixels.size() != size_t{width} * height)
        return false;
    const core::FilePtr file = core::OpenFileW(path, u"wb");
    return file && CJpegWriter().Write(file.get(), pixels.data(), width, height, quality);
}

} // namespace nf::misc::imagelib
