/*
 * Checks image decoders and puts declared textures to use. DecodeImage compares what the header
 * promises with what the decoder delivers. CTextureUser writes the image files that its sample
 * declarations name, then looks up each declared image in a texture manager, asks for its frames
 * at awkward times, draws it and reads its corner pixels. Images with too many pixels to fill
 * quickly skip the drawing and reading.
 */
#include "fuzz/support/Images.h"

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/ImageFixtures.h"
#include "tools/png/PngWriter.h"

namespace nf::fuzz
{

using namespace graphics;
using misc::imagelib::ImageBuffer;

namespace
{

/// More than the few small draws of one image need, even when its tiles are a third of a pixel wide.
constexpr size_t kMaxVerticesPerImage = 20000;

// The limit is 262144 pixels, which 512 by 512 just meets and 1024 by 512 exceeds. The product
// needs 64 bits, as 65536 by 65536 would wrap to zero in 32.
bool IsSlowToFill(const CTexture& texture)
{
    // Beyond the engine's own limit a texture is refused at once.
    const uint64_t pixels = uint64_t{texture.GetWidth()} * texture.GetHeight();
    return pixels > kMaxFilledPixels && pixels <= misc::imagelib::kMaxImagePixels;
}

} // namespace

bool DecodeImage(misc::imagelib::CImageDecoder& decoder, ByteSpan file)
{
    uint32_t width = 0;
    uint32_t height = 0;
    const bool hasHeader = decoder.ReadInfo(file, width, height);
    // This holds in both directions: a header that was read must give an acceptable size, and a
    // failed one must not leave an acceptable size behind.
    EXPECT_EQ(hasHeader, misc::imagelib::IsImageSizeAcceptable(width, height));
    // A failed header does not end the check here: when its size is within the limit, the decoder
    // gets the file as well.
    if (uint64_t{width} * height > kMaxFilledPixels)
        return false;

    ImageBuffer image;
    if (!decoder.Decode(file, image))
    {
        EXPECT_TRUE(image.Pixels.empty());
        return false;
    }
    EXPECT_EQ(image.Width, width);
    EXPECT_EQ(image.Height, height);
    EXPECT_EQ(image.Pixels.size(), size_t{width} * height);
    // The bit widths group sizes by powers of two: 16 by 8 gives "size 5 4", and so does 31 by 15.
    // An outcome for each exact size would make far more inputs count as new.
    NoteOutcome("size " + std::to_string(std::bit_width(width)) + ' ' + std::to_string(std::bit_width(height)));
    return true;
}

ImageBuffer MakeGradient(uint32_t width, uint32_t height)
{
    ImageBuffer image(width, height);
    // No byte of the factor is zero, so each channel changes from one pixel to the next: 0,
    // 0x1D0B0703, 0x3A160E06. Larger products wrap, as unsigned arithmetic allows.
    for (uint32_t index = 0; index < image.Pixels.size(); ++index)
        image.Pixels[index] = index * 0x1D0B0703;
    return image;
}

// The paths and the size of 16 by 8 must match the files that the constructor writes. A grid of 4
// by 2 then has cells of 4 by 4 pixels, and the two parts are the left and right halves, which the
// frame map puts into a sequence of three.
const std::string_view CTextureUser::kDeclarationsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <surfaces>
    <surface path="a.png"/>
    <surface path="b_2!nearest.jpg"/>
    <surface path="c.pvr" width="16" height="8"/>
    <surface path="d.pvrlzo"/>
  </surfaces>
  <group id="outer" flags="load_on_demand">
    <image id="grid" path="a.png" anim_type="pingpong" cols="4" rows="2" frame_delay="10, 20"/>
    <image id="photo" path="b_2!nearest.jpg"/>
    <group id="inner">
      <image id="parts" path="c.pvr" anim_type="once" frame_map="1, 0, 1" frame_delay="5">
        <part rect_x="0" rect_y="0" rect_w="8" rect_h="8"/>
        <part rect_x="8" rect_y="0" rect_w="8" rect_h="8"/>
      </image>
    </group>
    <image id="strip" path="d.pvrlzo" anim_type="backward loop" cols="2" rows="1"/>
  </group>
</resources>)";

CTextureUser::CTextureUser()
{
    const ImageBuffer image = MakeGradient(16, 8);
    test::WriteFile("a.png", tools::EncodePng(image.Width, image.Height, image.Pixels));
    test::WriteFile("b_2!nearest.jpg", test::MakeJpeg(image));
    test::WriteFile("c.pvr", test::MakePvr(image, test::PvrType::Rgb565));
    test::WriteFile("d.pvrlzo", test::MakePvrLzo(test::MakePvr(image, test::PvrType::Dxt5)));
}

void CTextureUser::Use(const CTextureDeclarations& declarations)
{
    if (!declarations.GetImage())
        return;
    // A new manager for each call keeps the textures of one input away from the next.
    CTextureManager manager;
    manager.CreateTextureInfo(&declarations);

    const CTextureDeclarationsImage::Index& index = declarations.GetImage()->GetImageIndex();
    for (size_t position = 0; position < index.GetCount(); ++position)
    {
        const CTextureHandle* image = manager.FindTexture(index.GetName(position));
        if (!image)
            continue;
        Touch(image->GetName());
        Animate(*image);
        if (IsSlowToFill(*image->GetTexture()))
            continue;
        Draw(*image);
        ReadCorners(*image);
    }

    m_Renderer.NextFrame();
    m_Renderer.GetRecording().Clear();
    manager.UnloadEvictable();
}

void CTextureUser::Animate(const CTextureHandle& image)
{
    // These are the ends of the integer range, a time before the start, the start and the exact
    // end. 15 lies past the grid's first delay of 10 but short of 10 + 20.
    for (const int32_t time : {INT32_MIN, -1, 0, 15, image.GetTotalDuration(), INT32_MAX})
        image.GetFrameUV(image.GetFrameAtTime(time));
    for (int position = 0; position < image.GetInfo().GetSequenceLength(); ++position)
        image.GetFrameAtTime(image.GetSequenceStartTime(position));
}

void CTextureUser::Draw(const CTextureHandle& image)
{
    const RectF box(-2, 10, 9, 7); // Partly off the screen.

    CSprite sprite(&image);
    // For an image with a single frame, position 1 is already past the end.
    sprite.SetSequencePosition(1);
    m_Clock.AdvanceFrame(1);
    sprite.Draw(*m_Renderer);
    sprite.SetFlags(SpriteNineSlice | SpriteSnapToPixels);
    sprite.DrawInRect(*m_Renderer, box);

    const ShortRect texels = sprite.GetSourceRect();
    sprite.SetSourceRect({texels.X, texels.Y, texels.Width, texels.Height});
    sprite.DrawInRect(*m_Renderer, box);
    EXPECT_LE(m_Renderer.TakeVertices().size(), kMaxVerticesPerImage);
}

void CTextureUser::ReadCorners(const CTextureHandle& image)
{
    image.CreatePixelBuffer();
    image.ReadPixels();
    for (const int frame : {kNoFrame, image.GetRectCount() - 1})
    {
        for (const Point corner : {Point(0, 0), Point(image.GetWidth() - 1, image.GetHeight() - 1)})
        {
            // A null pointer means that there is no pixel to read and is passed over; otherwise
            // all four bytes are read.
            if (const uint32_t* pixel = image.GetPixelPtrConst(corner.X, corner.Y, frame))
                Touch({reinterpret_cast<const uint8_t*>(pixel), sizeof(*pixel)});
        }
    }
    image.FreePixelBuffer();
}

} // namespace nf::fuzz
