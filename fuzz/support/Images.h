#pragma once

#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/TextureDeclarations.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestRenderer.h"

namespace nf::fuzz
{

/// Larger images are valid but take so long to fill that the search would stall; only their headers are read.
constexpr uint64_t kMaxFilledPixels = 512 * 512;

/// Reads an image's header and pixels and checks that the two agree. True when it was decoded.
bool DecodeImage(misc::imagelib::CImageDecoder& decoder, ByteSpan file);

/// An image in which neighbouring pixels differ in every channel.
misc::imagelib::ImageBuffer MakeGradient(uint32_t width, uint32_t height);

/// Builds the images of texture declarations, and animates, draws and hit-tests each of them.
class CTextureUser
{
public:
    /// Declarations of every kind of surface and image, over files that this object has written.
    static const std::string_view kDeclarationsXml;

    CTextureUser();

    void Use(const graphics::CTextureDeclarations& declarations);

private:
    void Animate(const graphics::CTextureHandle& image);
    void Draw(const graphics::CTextureHandle& image);
    void ReadCorners(const graphics::CTextureHandle& image);

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

} // namespace nf::fuzz
