/*
 * Converts points between window and logical pixels and clamps window points to the game area.
 */
#include "engine/graphics/Viewport.h"

namespace nf::graphics
{

namespace
{
Vector2 GetWholeOrigin(const RectF& viewport)
{
    return {Truncate(viewport.X), Truncate(viewport.Y)};
}
} // namespace

// With the viewport at x 10.7 and a scale of 2, pixel 111 gives (111 - 10) / 2 = 50.5, thus 50;
// SourceToPixel leads back to 110. No scale may be zero.
Point PixelToSource(const Point& pixel, const RectF& viewport, const Vector2& scale)
{
    const Vector2 offset = Vector2(pixel) - GetWholeOrigin(viewport);
    return {Truncate(offset.X / scale.X), Truncate(offset.Y / scale.Y)};
}

Point SourceToPixel(const Point& point, const RectF& viewport, const Vector2& scale)
{
    const Vector2 offset(Truncate(point.X * scale.X), Truncate(point.Y * scale.Y));
    return Point(offset + GetWholeOrigin(viewport));
}

Point ClampToViewport(const Point& pixel, const RectF& viewport)
{
    return {Truncate(Clamp<float>(pixel.X, viewport.X, viewport.X + viewport.Width)),
            Truncate(Clamp<float>(pixel.Y, viewport.Y, viewport.Y + viewport.Height))};
}

} // namespace nf::graphics
