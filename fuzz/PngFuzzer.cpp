#include "engine/graphics/PNGDecoder.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Images.h"
#include "tests/support/graphics/ImageFixtures.h"

#include <numeric>

#include <zlib.h>

namespace nf::fuzz
{
namespace
{

using test::PngFixture;

constexpr size_t kSignatureSize = 8;
constexpr size_t kFieldSize = 4; ///< Of a chunk's length, type and checksum.
constexpr size_t kPixelLayoutOffset = 24;
constexpr size_t kPixelLayoutSize = 5; ///< Bit depth, colour type, compression, filter and interlacing.

struct Layout
{
    PngFixture::ColorType Type;
    int Channels;
    std::vector<int> BitDepths;
};

const Layout kLayouts[] = {
    {PngFixture::Grey, 1, {1, 2, 4, 8, 16}}, {PngFixture::Rgb, 3, {8, 16}},  {PngFixture::Palette, 1, {1, 2, 4, 8}},
    {PngFixture::GreyAlpha, 2, {8, 16}},     {PngFixture::Rgba, 4, {8, 16}},
};

Bytes MakeSeed(const Layout& layout, int bitDepth, bool isInterlaced)
{
    PngFixture png{8, 5, layout.Type, bitDepth, {}};
    png.Samples.resize(png.Width * png.Height * layout.Channels * bitDepth / 8);
    std::iota(png.Samples.begin(), png.Samples.end(), uint8_t{0});
    png.IsInterlaced = isInterlaced;
    if (layout.Type == PngFixture::Palette)
        png.PaletteColors = MakeGradient(1 << bitDepth, 1).Pixels;
    if (layout.Type == PngFixture::Rgb && isInterlaced)
        png.TransparentRgb = {0, 1, 2};
    return test::MakePng(png);
}

/// libpng's message without the name of the chunk, which could be anything.
std::string_view GetReason(std::string_view error)
{
    return error.substr(error.rfind(':') + 1);
}

/// The PNG decoder.
class CPngTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        Seeds seeds;
        for (const Layout& layout : kLayouts)
        {
            for (const int bitDepth : layout.BitDepths)
            {
                const std::string name = "type" + std::to_string(layout.Type) + "-" + std::to_string(bitDepth);
                seeds[name + ".png"] = MakeSeed(layout, bitDepth, false);
                seeds[name + "-interlaced.png"] = MakeSeed(layout, bitDepth, true);
            }
        }
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        misc::imagelib::CPNGDecoder decoder;
        if (!DecodeImage(decoder, file))
            NoteOutcome(GetReason(decoder.GetError()));
        else if (AsText(file).substr(kSignatureSize + kFieldSize).starts_with("IHDR")) // Skipped chunks may precede it.
            NoteOutcome(AsText(file.subspan(kPixelLayoutOffset, kPixelLayoutSize)));
    }

    void Repair(std::span<uint8_t> file) override
    {
        for (size_t chunk = kSignatureSize; HasRange(file, chunk, kFieldSize);)
        {
            const size_t checkedStart = chunk + kFieldSize;
            const size_t checkedSize = kFieldSize + __builtin_bswap32(LoadLE<uint32_t>(&file[chunk]));
            if (!HasRange(file, checkedStart, checkedSize + kFieldSize))
                return;
            const auto checksum = static_cast<uint32_t>(crc32_z(0, &file[checkedStart], checkedSize));
            StoreLE(&file[checkedStart + checkedSize], __builtin_bswap32(checksum));
            chunk = checkedStart + checkedSize + kFieldSize;
        }
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CPngTarget>();
}

} // namespace nf::fuzz
