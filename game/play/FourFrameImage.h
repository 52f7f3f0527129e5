#pragma once

#include "engine/core/Geometry.h"

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace game
{

/// Draws frame `frame` (0 to 3) of an image of four frames side by side, at its natural size with its top-left
/// corner at `position`. Nothing without an image.
void DrawFourFrameImage(nf::graphics::CRenderer& renderer, const nf::graphics::CTextureHandle* image, int frame,
                        const nf::Vector2& position);

} // namespace game
