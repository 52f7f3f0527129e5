/*
 * Decodes JPEG data by running libjpeg over the bytes that the decoder was given. CJpegSource
 * pulls them through CImageDecoder::Read in blocks, so SetSource must come before a reader is
 * used. CJpegReader then goes through ReadHeader and ReadPixels in that order on one codec object.
 * Errors in libjpeg jump back into whichever of the two is running and make it return false.
 */
#include "engine/graphics/JPEGDecoder.h"

#include "engine/graphics/JpegErrors.h"

#include <array>

#include <jerror.h>

namespace nf::misc::imagelib
{
namespace
{

/// Feeds libjpeg from a decoder's bytes.
class CJpegSource : public jpeg_source_mgr
{
public:
    // The base is zeroed, so bytes_in_buffer starts at 0 and libjpeg's first access calls Refill.
    explicit CJpegSource(CImageDecoder& decoder) : jpeg_source_mgr(), m_Decoder(decoder)
    {
        init_source = [](j_decompress_ptr) {};
        fill_input_buffer = Refill;
        skip_input_data = Skip;
        resync_to_restart = jpeg_resync_to_restart;
        term_source = [](j_decompress_ptr) {};
    }

private:
    static boolean Refill(j_decompress_ptr codec)
    {
        static constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

        auto& source = *static_cast<CJpegSource*>(codec->src);
        source.next_input_byte = source.m_Buffer.data();
        source.bytes_in_buffer = source.m_Decoder.Read(source.m_Buffer.data(), source.m_Buffer.size());
        // No data at the very start is an error, and ERREXIT does not return. Later on, an
        // end-of-image marker is supplied instead, so that libjpeg finishes a cut-off file with
        // what it has.
        if (source.bytes_in_buffer == 0)
        {
            if (source.m_IsAtStart)
                ERREXIT(codec, JERR_INPUT_EMPTY);
            WARNMS(codec, JWRN_JPEG_EOF);
            source.next_input_byte = kEndOfImage;
            source.bytes_in_buffer = sizeof(kEndOfImage);
        }
        source.m_IsAtStart = false;
        return TRUE;
    }

    static void Skip(j_decompress_ptr codec, long count)
    {
        if (count <= 0)
            return;
        jpeg_source_mgr& source = *codec->src;
        size_t rest = static_cast<size_t>(count);
        // Skipping 5000 bytes with 4096 buffered drops those, refills and leaves 904 to skip. Past
        // the end of the data each refill still yields the two marker bytes, so the loop ends.
        while (rest > source.bytes_in_buffer)
        {
            rest -= source.bytes_in_buffer;
            Refill(codec);
        }
        source.next_input_byte += rest;
        source.bytes_in_buffer -= rest;
    }

    CImageDecoder& m_Decoder;
    std::array<JOCTET, 4096> m_Buffer;
    bool m_IsAtStart = true;
};

/// One pass of libjpeg over a file.
class CJpegReader
{
public:
    explicit CJpegReader(CImageDecoder& decoder) : m_Source(decoder) { m_Codec.err = &m_Errors; }
    CJpegReader(const CJpegReader&) = delete;
    CJpegReader& operator=(const CJpegReader&) = delete;
    ~CJpegReader() { jpeg_destroy_decompress(&m_Codec); }

    uint32_t GetWidth() const { return m_Codec.output_width; }
    uint32_t GetHeight() const { return m_Codec.output_height; }

    bool ReadHeader()
    {
        constexpr int kGreyComponents = 1;
        constexpr int kColorComponents = 3;

        if (setjmp(m_Errors.Recovery))
            return false;
        // Creation clears the struct except for a few fields such as err, so the source and the
        // progress monitor must be set after it.
        jpeg_create_decompress(&m_Codec);
        m_Codec.src = &m_Source;
        m_Codec.progress = &m_Progress;
        jpeg_read_header(&m_Codec, TRUE);
        // Turns away files of other component counts, such as four-component CMYK.
        if (m_Codec.num_components != kGreyComponents && m_Codec.num_components != kColorComponents)
            return false;
        m_Codec.out_color_space = JCS_EXT_BGRA;
        // Fills in the output size without starting to decode, so it can be checked before memory
        // is set aside for the pixels.
        jpeg_calc_output_dimensions(&m_Codec);
        return IsImageSizeAcceptable(GetWidth(), GetHeight());
    }

    bool ReadPixels(ImageBuffer& image)
    {
        // Set anew because a jump may only land in a function that is still running, and
        // ReadHeader has returned.
        if (setjmp(m_Errors.Recovery))
            return false;
        jpeg_start_decompress(&m_Codec);
        while (m_Codec.output_scanline < image.Height)
        {
            // Rows are decoded straight into the image, whose 0xAARRGGBB pixels have the BGRA byte
            // order on a little-endian machine.
            auto row = reinterpret_cast<JSAMPROW>(&image.At(0, m_Codec.output_scanline));
            jpeg_read_scanlines(&m_Codec, &row, 1);
        }
        jpeg_finish_decompress(&m_Codec);
        return true;
    }

private:
    /// A scan can be ten bytes long and still take a pass over the whole image. Encoders write about ten of them.
    static void LimitScans(j_common_ptr codec)
    {
        constexpr int kMaxScans = 100;
        // Scan 100 still passes; scan 101 raises an error that ends in the setjmp of the running
        // method.
        if (const int scan = reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number; scan > kMaxScans)
            ERREXIT1(codec, JERR_BAD_SCAN_SCRIPT, scan);
    }

    JpegErrors m_Errors;
    jpeg_progress_mgr m_Progress = {LimitScans, 0, 0, 0, 0};
    CJpegSource m_Source;
    jpeg_decompress_struct m_Codec = {};
};

} // namespace

bool CJPEGDecoder::ReadInfo(ByteSpan data, uint32_t& width, uint32_t& height)
{
    SetSource(data);
    CJpegReader reader(*this);
    if (!reader.ReadHeader())
        return false;
    width = reader.GetWidth();
    height = reader.GetHeight();
    return true;
}

bool CJPEGDecoder::Decode(ByteSpan data, ImageBuffer& image)
{
    SetSource(data);
    CJpegReader reader(*this);
    if (!reader.ReadHeader())
        return false;
    // Lives outside ReadPixels so that no jump crosses its destructor, and is moved to the
    // caller's image only on success.
    ImageBuffer decoded(reader.GetWidth(), reader.GetHeight());
    if (!reader.ReadPixels(decoded))
        return false;
    image = std::move(decoded);
    return true;
}

} // namespace nf::misc::imagelib
