/*
 * Paints images with smooth edges out of distance functions. The shape functions return closures
 * that own their captures, and Union, Intersection, Grow and Rim wrap such closures into new ones.
 * CCanvas::Fill asks a shape and a paint about the centre of each pixel, turns the distance into
 * coverage and blends the colour over what is there, so the order of the fills is the order of the
 * layers.
 */
#include "tools/sample/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nf::tools
{

namespace
{

// The starting value of the minimum searches; a union of nothing keeps it and so covers no pixel.
constexpr float kFar = std::numeric_limits<float>::max();
constexpr float kOpaque = 255;

float Distance(Vector2 a, Vector2 b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Projects the point on the line and clamps the share to the segment: from (0, 0) to (10, 0),
// point (13, 4) has share 1.3, becomes 1, and lies hypot(3, 4) = 5 away. The ends must differ, or
// the share is 0 / 0.
float DistanceToSegment(Vector2 point, Vector2 from, Vector2 to)
{
    const Vector2 along = to - from;
    const Vector2 offset = point - from;
    const float share = (offset.X * along.X + offset.Y * along.Y) / (along.X * along.X + along.Y * along.Y);
    return Distance(point, from + along * std::clamp(share, 0.0f, 1.0f));
}

int Mix(int from, int to, float share)
{
    return static_cast<int>(std::lround(std::lerp(from, to, share)));
}

Color Mix(Color from, Color to, float share)
{
    return {Mix(from.A, to.A, share), Mix(from.R, to.R, share), Mix(from.G, to.G, share), Mix(from.B, to.B, share)};
}

/// Lays a colour, of which `coverage` counts, over another.
Color Over(Color top, float coverage, Color below)
{
    // Colours are not premultiplied, so the top's part in the mix is topAlpha / alpha. Half
    // coverage of an opaque top over alpha 51 (0.2) gives alpha 0.5 + 0.2 * 0.5 = 0.6, a colour
    // share of 0.83 and a stored alpha of 153. Over a transparent pixel the share is 1, so no
    // black bleeds in.
    const float topAlpha = coverage * top.A / kOpaque;
    const float alpha = topAlpha + below.A / kOpaque * (1 - topAlpha);
    // Both layers are fully transparent here, and the division below would be 0 / 0.
    if (alpha == 0)
        return below;
    Color result = Mix(below, top, topAlpha / alpha);
    // Mix has blended the alphas like a colour channel, so the composited alpha must replace that
    // result.
    result.A = static_cast<int16_t>(std::lround(alpha * kOpaque));
    return result;
}

} // namespace

Shape Box(RectF rect, float cornerRadius)
{
    return [=](Vector2 point) {
        // Folds the point into one quadrant, measured from the box shrunk by the radius. For a
        // square box 10 wide at the origin without rounding, (13, 14) gives 3 and 4, hence 5; the
        // middle gives -5 twice, hence -5.
        const float x = std::abs(point.X - rect.X - rect.Width / 2) - rect.Width / 2 + cornerRadius;
        const float y = std::abs(point.Y - rect.Y - rect.Height / 2) - rect.Height / 2 + cornerRadius;
        return std::hypot(std::max(x, 0.0f), std::max(y, 0.0f)) + std::min(std::max(x, y), 0.0f) - cornerRadius;
    };
}

Shape Disc(Vector2 center, float radius)
{
    return [=](Vector2 point) { return Distance(point, center) - radius; };
}

Shape Polygon(std::vector<Vector2> corners)
{
    return [corners = std::move(corners)](Vector2 point) {
        float distance = kFar;
        bool inside = false;
        // Starting at the last corner closes the outline; there must be at least one corner.
        Vector2 from = corners.back();
        for (const Vector2& to : corners)
        {
            distance = std::min(distance, DistanceToSegment(point, from, to));
            // Even-odd rule: each edge crossed by a ray to the right flips `inside`, whichever way
            // the corners run. A horizontal edge fails this test, so the division never meets
            // zero.
            if ((from.Y > point.Y) != (to.Y > point.Y))
                inside ^= point.X < std::lerp(from.X, to.X, (point.Y - from.Y) / (to.Y - from.Y));
            from = to;
        }
        return inside ? -distance : distance;
    };
}

Shape Stroke(std::vector<Vector2> points, float width)
{
    return [points = std::move(points), width](Vector2 point) {
        float distance = kFar;
        // Fewer than two points make no segment, and nothing is painted.
        for (size_t i = 1; i < points.size(); ++i)
            distance = std::min(distance, DistanceToSegment(point, points[i - 1], points[i]));
        return distance - width / 2;
    };
}

Shape Union(std::vector<Shape> shapes)
{
    return [shapes = std::move(shapes)](Vector2 point) {
        float distance = kFar;
        for (const Shape& shape : shapes)
            distance = std::min(distance, shape(point));
        return distance;
    };
}

Shape Intersection(Shape first, Shape second)
{
    return [=](Vector2 point) { return std::max(first(point), second(point)); };
}

Shape Grow(Shape shape, float amount)
{
    return [=](Vector2 point) { return shape(point) - amount; };
}

Shape Rim(Shape shape, float width)
{
    // The shift puts the band's middle at depth width / 2: for width 2, distances 0 and -2 give 0,
    // -1 gives -1, and -5 gives 3, which is outside again.
    return [=](Vector2 point) { return std::abs(shape(point) + width / 2) - width / 2; };
}

Paint VerticalGradient(float top, Color topColor, float bottom, Color bottomColor)
{
    // `top` and `bottom` must differ, as their difference is the divisor.
    return [=](Vector2 point) {
        return Mix(topColor, bottomColor, std::clamp((point.Y - top) / (bottom - top), 0.0f, 1.0f));
    };
}

Paint Glow(Vector2 center, float radius, Color color)
{
    return [=](Vector2 point) {
        // Squaring the nearness makes the fade steeper near the centre: halfway out, alpha 255 has
        // dropped to 64. Only alpha changes, so the rim does not darken.
        const float nearness = std::max(1 - Distance(point, center) / radius, 0.0f);
        return Color(Mix(0, color.A, nearness * nearness), color.R, color.G, color.B);
    };
}

CCanvas CCanvas::Strip(const std::vector<CCanvas>& frames)
{
    // Needs at least one frame, and the first one sets the size for all. Copying row y of each
    // frame in turn fills the strip without gaps.
    CCanvas strip(frames.front().m_Width * static_cast<uint32_t>(frames.size()), frames.front().m_Height);
    auto target = strip.m_Pixels.begin();
    for (uint32_t y = 0; y < strip.m_Height; ++y)
    {
        for (const CCanvas& frame : frames)
            target = std::copy_n(&frame.m_Pixels[y * frame.m_Width], frame.m_Width, target);
    }
    return strip;
}

CCanvas& CCanvas::Fill(const Shape& shape, const Paint& paint)
{
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            const Vector2 center(x + 0.5f, y + 0.5f);
            // Coverage falls from 1 to 0 across one pixel around the edge: distance -0.5 gives 1,
            // 0 gives 0.5 and 0.5 gives 0.
            const float coverage = std::clamp(0.5f - shape(center), 0.0f, 1.0f);
            uint32_t& pixel = m_Pixels[y * m_Width + x];
            // The paint is called even where coverage is 0, so it must cope with any point of the
            // canvas.
            pixel = Over(paint(center), coverage, Color(pixel)).ToArgb();
        }
    }
    return *this;
}

CCanvas& CCanvas::Fill(const Shape& shape, Color color)
{
    return Fill(shape, [color](Vector2) { return color; });
}

CCanvas CCanvas::Transposed() const
{
    // Width and height swap, so a row of the result is m_Height long: in a 3 x 2 canvas, pixel (2,
    // 0) moves from index 2 to 2 * 2 + 0 = 4.
    CCanvas result(m_Height, m_Width);
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        for (uint32_t x = 0; x < m_Width; ++x)
            result.m_Pixels[x * m_Height + y] = m_Pixels[y * m_Width + x];
    }
    return result;
}

} // namespace nf::tools
