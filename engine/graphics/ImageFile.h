#pragma once

#include "engine/graphics/ImageBuffer.h"

#include <span>
#include <string_view>

namespace nf::misc::imagelib
{

// These two read a content file whose extension is ".png" or ".jpg", in any case. They fail without a log line.
bool ReadImageFileInfo(std::string_view path, uint32_t& width, uint32_t& height);
bool DecodeImageFile(std::string_view path, ImageBuffer& image);

/// Writes width x height pixels 0xAARRGGBB, without their alpha, to a loose file. The quality runs up to 100.
bool SaveJpegFile(std::u16string_view path, std::span<const uint32_t> pixels, uint32_t width, uint32_t height,
                  int quality);

} // namespace nf::misc::imagelib
