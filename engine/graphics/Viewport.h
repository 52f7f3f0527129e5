#pragma once

#include "engine/core/Geometry.h"

// Whole-pixel positions between the window and the logical screen. `viewport` is the game area in window pixels and
// `scale` the window pixels per logical pixel; every step truncates toward zero.
namespace nf::graphics
{

Point PixelToSource(const Point& pixel, const RectF& viewport, const Vector2& scale);
Point SourceToPixel(const Point& point, const RectF& viewport, const Vector2& scale);

/// The nearest pixel of the game area; its far edges count as inside.
Point ClampToViewport(const Point& pixel, const RectF& viewport);

} // namespace nf::graphics
