/*
 * Builds PNG, JPEG, PVR and compressed PVR files in memory, so that image tests need no files on
 * disk. PNG and JPEG go through the real libpng and libjpeg writers, while the PVR header is
 * written field by field around texels that are packed to 16 bits, compressed with squish or
 * copied. Pixels are 0xAARRGGBB integers throughout, and the channel helper takes them apart for
 * every format that reorders or narrows them. The LZO form is a separate step over finished bytes,
 * so a packed texture is made by passing the result of the PVR step to it.
 */
#include "tests/support/graphics/ImageFixtures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <lzo/lzo1x.h>
#include <png.h>
#include <squish.h>

// A fixture that a library refuses is a mistake in the test: the libraries' own handlers end the program.
namespace nf::test
{
namespace
{

// Counts channels from the low byte, so 0xFF3366CC gives 0xCC for index 0 and 0x33 for index 2;
// the cast drops the higher channels that remain after the shift.
uint8_t GetChannel(uint32_t argb, int index)
{
    return static_cast<uint8_t>(argb >> (index * 8));
}

// The values are byte positions within 0xAARRGGBB and also indexes into the bit counts of
// PackTexels16, so the order must not change.
enum Channel
{
    Blue,
    Green,
    Red,
    Alpha,
};

void SetPngColors(png_structp png, png_infop info, const PngFixture& fixture)
{
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    for (const uint32_t color : fixture.PaletteColors)
    {
        colors.push_back({GetChannel(color, Red), GetChannel(color, Green), GetChannel(color, Blue)});
        alphas.push_back(GetChannel(color, Alpha));
    }
    // Fixtures without a palette skip this, and their file gets no palette chunk.
    if (!colors.empty())
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    // A palette that is opaque throughout leaves out the transparency chunk, so both kinds of file
    // can be made by choosing the alphas.
    if (std::any_of(alphas.begin(), alphas.end(), [](png_byte alpha) { return alpha != 0xFF; }))
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);

    // Needs three values, red, green and blue; `at` throws when there are fewer. The first and
    // last fields of the key are the palette index and the grey level, which an RGB image does not
    // use.
    if (const auto& rgb = fixture.TransparentRgb; !rgb.empty())
    {
        const png_color_16 key = {0, rgb.at(0), rgb.at(1), rgb.at(2), 0};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
}

/// Keeps the top bits of each channel; `bits` is indexed by `Channel`.
std::vector<uint8_t> PackTexels16(const ImageBuffer& image, std::array<int, 4> bits)
{
    CByteWriter texels;
    for (const uint32_t pixel : image.Pixels)
    {
        int texel = 0;
        // The shifts bind tighter than the `|`. With 5, 6, 5 and 0 bits, 0xFFFF0000 adds nothing
        // for alpha (255 >> 8 is 0), then 31 for red, which moves up by 6 and 5 to give 0xF800.
        for (const Channel channel : {Alpha, Red, Green, Blue})
            texel = texel << bits[channel] | GetChannel(pixel, channel) >> (8 - bits[channel]);
        texels.Write(static_cast<uint16_t>(texel));
    }
    return texels.TakeBytes();
}

std::vector<uint8_t> CompressDxt(const ImageBuffer& image, int method)
{
    std::vector<uint8_t> rgba;
    for (const uint32_t pixel : image.Pixels)
    {
        // Squish reads each pixel as four bytes in the order red, green, blue, alpha, which is not
        // the order in which the integer lies in memory.
        for (const Channel channel : {Red, Green, Blue, Alpha})
            rgba.push_back(GetChannel(pixel, channel));
    }
    const auto width = static_cast<int>(image.Width);
    const auto height = static_cast<int>(image.Height);
    // Squish writes into storage it does not allocate, so the size has to be asked for with the
    // same method that compresses.
    std::vector<uint8_t> blocks(squish::GetStorageRequirements(width, height, method));
    squish::CompressImage(rgba.data(), width, height, blocks.data(), method);
    return blocks;
}

std::vector<uint8_t> ConvertTexels(const ImageBuffer& image, PvrType type)
{
    switch (type)
    {
    case PvrType::Argb4444:
        return PackTexels16(image, {4, 4, 4, 4});
    case PvrType::Argb1555:
        return PackTexels16(image, {5, 5, 5, 1});
    case PvrType::Rgb565:
        return PackTexels16(image, {5, 6, 5, 0});
    case PvrType::Dxt1:
        return CompressDxt(image, squish::kDxt1);
    case PvrType::Dxt3:
        return CompressDxt(image, squish::kDxt3);
    case PvrType::Dxt5:
        return CompressDxt(image, squish::kDxt5);
    default:
        // The 32-bit pixels are copied as they lie in memory, which is blue first on a
        // little-endian machine.
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.Pixels.data());
        return {bytes, bytes + image.Pixels.size() * sizeof(uint32_t)};
    }
}

} // namespace

std::vector<uint8_t> MakePng(const PngFixture& fixture)
{
    CByteWriter file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Libpng hands back the pointer given to png_set_write_fn, which is how this captureless
    // callback reaches `file`. The flush callback is empty because memory needs no flushing.
    const auto write = [](png_structp writer, png_bytep data, size_t size) {
        static_cast<CByteWriter*>(png_get_io_ptr(writer))->WriteBytes({data, size});
    };
    png_set_write_fn(png, &file, write, [](png_structp) {});
    png_set_IHDR(png, info, fixture.Width, fixture.Height, fixture.BitDepth, fixture.Type,
                 fixture.IsInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency have to be set before png_write_info, which writes the chunks
    // that come ahead of the image data.
    SetPngColors(png, info, fixture);
    png_write_info(png, info);

    // Gives 7 passes for Adam7 and 1 otherwise. Each pass is fed all the full rows, and libpng
    // picks out the pixels that belong to it.
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
    {
        // Samples must hold Height times the row size in bytes. An 8-bit RGB image 4 pixels wide
        // has rows of 12 bytes, so row 2 starts at byte 24.
        for (uint32_t y = 0; y < fixture.Height; ++y)
            png_write_row(png, &fixture.Samples.at(y * png_get_rowbytes(png, info)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file.TakeBytes();
}

std::vector<uint8_t> MakeJpeg(const ImageBuffer& image, JpegKind kind)
{
    jpeg_error_mgr errors;
    jpeg_compress_struct codec;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // Libjpeg allocates the buffer itself and sets `data` and `size` when compression finishes;
    // the caller then owns the memory.
    jpeg_mem_dest(&codec, &data, &size);

    codec.image_width = image.Width;
    codec.image_height = image.Height;
    codec.input_components = kind == JpegKind::Grey ? 1 : 4;
    // JCS_EXT_BGRX, an extension of libjpeg-turbo, matches the channel order of the pixels and
    // ignores the fourth byte.
    codec.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : kind == JpegKind::Cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // come after, or the defaults would overwrite them.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 100, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&codec);

    jpeg_start_compress(&codec, TRUE);
    for (uint32_t y = 0; y < image.Height; ++y)
    {
        std::vector<JSAMPLE> samples;
        for (uint32_t x = 0; x < image.Width; ++x)
        {
            // One component takes only channel 0, which is blue; four components take the bytes
            // from blue up to alpha.
            for (int channel = 0; channel < codec.input_components; ++channel)
                samples.push_back(GetChannel(image.At(x, y), channel));
        }
        JSAMPROW row = samples.data();
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);

    const std::vector<uint8_t> file(data, data + size);
    // The buffer comes from malloc, so it is copied into the vector and released with free.
    std::free(data);
    return file;
}

std::vector<uint8_t> MakePvr(uint32_t width, uint32_t height, PvrType type, ByteSpan texels)
{
    // Six 32-bit fields, 20 zero bytes, the four letters of the tag and the surface count make 24
    // + 20 + 4 + 4 = 52 bytes.
    constexpr uint32_t kHeaderSize = 52;
    constexpr uint32_t kHasAlphaFlag = 0x8000;

    CByteWriter file;
    file.Write(kHeaderSize);
    file.Write(height);
    file.Write(width);
    file.Write<uint32_t>(0); // Mipmaps.
    // The type fills the low byte and the flag lies above it, so Dxt5 (36) gives 0x8024. The flag
    // is set for every type, Rgb565 included.
    file.Write(kHasAlphaFlag | static_cast<uint32_t>(type));
    file.Write(static_cast<uint32_t>(texels.size()));
    file.WriteZeros(20); // Bit count and channel masks.
    file.WriteBytes(AsBytes("PVR!"));
    file.Write<uint32_t>(1); // Surfaces.
    file.WriteBytes(texels);
    return file.TakeBytes();
}

std::vector<uint8_t> MakePvr(const ImageBuffer& image, PvrType type)
{
    return MakePvr(image.Width, image.Height, type, ConvertTexels(image, type));
}

std::vector<uint8_t> MakePvrLzo(ByteSpan file)
{
    // For 1000 bytes this reserves 1000 + 62 + 67 = 1129, since data that does not compress grows
    // a little.
    std::vector<uint8_t> stream(file.size() + file.size() / 16 + 67); // LZO's worst case.
    std::vector<uint8_t> workMemory(LZO1X_1_MEM_COMPRESS);
    lzo_uint size = stream.size();
    // The library must be initialised before it compresses, which the order of the `||` ensures.
    // Compression sets `size` to the bytes written, and only those are kept below.
    if (lzo_init() != LZO_E_OK ||
        lzo1x_1_compress(file.data(), file.size(), stream.data(), &size, workMemory.data()) != LZO_E_OK)
        std::abort();

    CByteWriter packed;
    packed.WriteBytes(std::span(stream).first(size));
    // The compressed stream is followed by a zero word and then the unpacked size, so the size is
    // found in the last four bytes.
    packed.Write<uint32_t>(0);
    packed.Write(static_cast<uint32_t>(file.size()));
    return packed.TakeBytes();
}

ImageBuffer MakeQuartersImage(uint32_t width, uint32_t height, uint32_t lowerRight)
{
    const uint32_t colors[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, lowerRight}};
    ImageBuffer image(width, height);
    for (uint32_t y = 0; y < height; ++y)
    {
        // With an odd size the right and lower quarters get the extra pixel: a width of 5 splits
        // into columns 0 to 1 and 2 to 4. A 1 x 1 image is just `lowerRight`.
        for (uint32_t x = 0; x < width; ++x)
            image.At(x, y) = colors[y >= height / 2][x >= width / 2];
    }
    return image;
}

} // namespace nf::test
