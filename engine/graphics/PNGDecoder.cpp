#include "engine/graphics/PNGDecoder.h"

#include <cstdio>

#include <png.h>

namespace nf::misc::imagelib
{
namespace
{

/// No deflate stream expands to more than this many times its size.
constexpr size_t kMaxDeflateRatio = 1032;

/// One pass of libpng over a file.
///
/// libpng reports errors by jumping back to the start of the public operation, so no function that the jump crosses
/// may hold an object with a destructor.
class CPngReader
{
public:
    CPngReader(CImageDecoder& source, CPNGDecoder::ErrorText& error)
        : m_Png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, nullptr)),
          m_Info(png_create_info_struct(m_Png))
    {
        error[0] = '\0';
        png_set_read_fn(m_Png, &source, OnRead);
    }

    CPngReader(const CPngReader&) = delete;
    CPngReader& operator=(const CPngReader&) = delete;
    ~CPngReader() { png_destroy_read_struct(&m_Png, &m_Info, nullptr); }

    uint32_t GetWidth() const { return png_get_image_width(m_Png, m_Info); }
    uint32_t GetHeight() const { return png_get_image_height(m_Png, m_Info); }

    bool ReadHeader(size_t fileSize)
    {
        if (!m_Info)
            return false;
        if (setjmp(png_jmpbuf(m_Png)))
            return false;
        SkipMetadata();
        png_read_info(m_Png, m_Info);
        if (!IsImageSizeAcceptable(GetWidth(), GetHeight()))
            png_error(m_Png, "Image is too large");
        if (png_get_rowbytes(m_Png, m_Info) * GetHeight() / kMaxDeflateRatio > fileSize)
            png_error(m_Png, "Not enough image data");
        return true;
    }

    bool ReadPixels(ImageBuffer& image)
    {
        if (setjmp(png_jmpbuf(m_Png)))
            return false;
        ReadRows(image, RequestBgra());
        png_read_end(m_Png, nullptr);
        return true;
    }

private:
    /// Only the header, palette, transparency and pixel chunks matter here. For a text or a colour profile, libpng
    /// would set aside as much memory as the chunk claims or expands to.
    void SkipMetadata()
    {
        constexpr int kAllOptionalChunks = -1;
        png_set_keep_unknown_chunks(m_Png, PNG_HANDLE_CHUNK_NEVER, nullptr, kAllOptionalChunks);
    }

    /// Returns the number of passes over the rows that the image needs.
    int RequestBgra()
    {
        png_set_expand(m_Png);
        png_set_scale_16(m_Png);
        png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
        png_set_gray_to_rgb(m_Png);
        png_set_bgr(m_Png);
        const int passes = png_set_interlace_handling(m_Png);
        png_read_update_info(m_Png, m_Info);
        if (png_get_rowbytes(m_Png, m_Info) != GetWidth() * sizeof(uint32_t))
            png_error(m_Png, "Unexpected row size");
        return passes;
    }

    void ReadRows(ImageBuffer& image, int passes)
    {
        for (int pass = 0; pass < passes; ++pass)
        {
            for (uint32_t y = 0; y < image.Height; ++y)
                png_read_row(m_Png, reinterpret_cast<png_bytep>(&image.At(0, y)), nullptr);
        }
    }

    static void OnRead(png_structp png, png_bytep destination, size_t count)
    {
        if (static_cast<CImageDecoder*>(png_get_io_ptr(png))->Read(destination, count) != count)
            png_error(png, "Read Error");
    }

    static void OnError(png_structp png, png_const_charp message)
    {
        auto& error = *static_cast<CPNGDecoder::ErrorText*>(png_get_error_ptr(png));
        std::snprintf(error.data(), error.size(), "%s", message);
        png_longjmp(png, 1);
    }

    png_structp m_Png;
    png_infop m_Info;
};

} // namespace

bool CPNGDecoder::ReadInfo(ByteSpan data, uint32_t& width, uint32_t& height)
{
    SetSource(data);
    CPngReader reader(*this, m_Error);
    if (!reader.ReadHeader(data.size()))
        return false;
    width = reader.GetWidth();
    height = reader.GetHeight();
    return true;
}

bool CPNGDecoder::Decode(ByteSpan data, ImageBuffer& image)
{
    SetSource(data);
    CPngReader reader(*this, m_Error);
    if (!reader.ReadHeader(data.size()))
        return false;
    ImageBuffer decoded(reader.GetWidth(), reader.GetHeight());
    if (!reader.ReadPixels(decoded))
        return false;
    image = std::move(decoded);
    return true;
}

} // namespace nf::misc::imagelib
