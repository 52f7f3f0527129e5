#include "engine/graphics/JPEGDecoder.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Images.h"
#include "tests/support/graphics/ImageFixtures.h"

namespace nf::fuzz
{
namespace
{

using test::JpegKind;

/// Notes the frame's coding process and the sampling of its first component, which choose the ways through libjpeg.
void NoteFrameKind(ByteSpan file)
{
    constexpr size_t kSamplingOffset = 11;
    constexpr uint8_t kFrameMarkers[] = {0xC0, 0xC1, 0xC2, 0xC9, 0xCA};

    for (size_t offset = 0; offset + kSamplingOffset < file.size(); ++offset)
    {
        const uint8_t marker = file[offset + 1];
        if (file[offset] == 0xFF && std::count(std::begin(kFrameMarkers), std::end(kFrameMarkers), marker))
            return NoteOutcome(AsText(Bytes{marker, file[offset + kSamplingOffset]}));
    }
}

/// The JPEG decoder.
class CJpegTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        const misc::imagelib::ImageBuffer image = MakeGradient(19, 17);
        return {{"rgb.jpg", test::MakeJpeg(image, JpegKind::Rgb)},
                {"progressive.jpg", test::MakeJpeg(image, JpegKind::Progressive)},
                {"grey.jpg", test::MakeJpeg(image, JpegKind::Grey)},
                {"cmyk.jpg", test::MakeJpeg(image, JpegKind::Cmyk)}};
    }

    void Run(ByteSpan file) override
    {
        misc::imagelib::CJPEGDecoder decoder;
        if (DecodeImage(decoder, file))
            NoteFrameKind(file);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CJpegTarget>();
}

} // namespace nf::fuzz
