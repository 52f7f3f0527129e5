#pragma once

#include "engine/graphics/ImageBuffer.h"
#include "engine/graphics/TextureManager.h"

#include <string>

// Generated images that a test gets by name from the real texture manager:
//
//     DeclareImage("button", 64, 32, 0xFF3366CC);
//     DeclareAnimation("spark", 16, 16, {0xFFFF0000, 0xFF00FF00}, 100);
//     BuildTextures();
//     CSprite sprite = CSprite::CreateByName("button");
//
// Sizes, frames and names need no device; pixels are loaded once there is one.
namespace nf::test
{

using misc::imagelib::ImageBuffer;

/// An image on a surface of its own, "images/<name>.png". `attributes` go into its "image" element as they are.
void DeclareImage(const std::string& name, const ImageBuffer& pixels, const std::string& attributes = {});
void DeclareImage(const std::string& name, uint32_t width, uint32_t height, uint32_t argb = 0xFFFFFFFF);

/// An image that is a part of a larger surface, as in an atlas.
void DeclareImagePart(const std::string& name, const ImageBuffer& surface, const Rect& part);

/// For pictures: frames of width x height side by side, each of one colour inside a rim of one pixel.
void DeclareFrames(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint32_t>& fills,
                   uint32_t rim = 0xFF403020);

/// An animation with one plain frame of width x height per colour, each shown for `delay` milliseconds.
void DeclareAnimation(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint32_t>& colors,
                      int delay, const std::string& type = "loop");

/// An image that shows the whole of a file which the test writes itself.
void DeclareImageFile(const std::string& name, const std::string& path, const std::string& attributes = {});

/// Writes what this test has declared as the texture XML, loads it and builds the texture manager from it. Call it
/// once per test.
void BuildTextures();

/// The handle of a declared image; a missing one fails the test.
graphics::CTextureHandle* GetImage(std::string_view name);

} // namespace nf::test
