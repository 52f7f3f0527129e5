#pragma once

#include "engine/graphics/ImageDecoder.h"

namespace nf::misc::imagelib
{

/// Decodes colour and greyscale JPEG files through libjpeg; one that is cut off decodes as far as its data goes.
class CJPEGDecoder : public CImageDecoder
{
public:
    bool ReadInfo(ByteSpan data, uint32_t& width, uint32_t& height) override;
    bool Decode(ByteSpan data, ImageBuffer& image) override;
};

} // namespace nf::misc::imagelib
