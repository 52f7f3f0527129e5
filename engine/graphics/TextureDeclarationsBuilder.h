#pragma once

#include "engine/graphics/TextureXml.h"

namespace nf::graphics
{

/// Turns declarations into their binary image, reading the headers of the files that images show whole.
///
/// What the image cannot hold is logged under the name of its surface or image, and then cut down or left out.
std::vector<uint8_t> BuildTextureDeclarationsImage(const TextureXml& declared);

} // namespace nf::graphics
