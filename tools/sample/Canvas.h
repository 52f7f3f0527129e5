#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <functional>
#include <vector>

namespace nf::tools
{

/// The distance of a point from the shape's edge, negative inside.
using Shape = std::function<float(Vector2)>;

Shape Box(RectF rect, float cornerRadius = 0);
Shape Disc(Vector2 center, float radius);
Shape Polygon(std::vector<Vector2> corners);
/// A line through the points, with round ends.
Shape Stroke(std::vector<Vector2> points, float width);
Shape Union(std::vector<Shape> shapes);
Shape Intersection(Shape first, Shape second);
/// A negative amount shrinks the shape.
Shape Grow(Shape shape, float amount);
/// The band of that width just inside the shape's edge.
Shape Rim(Shape shape, float width);

/// The colour at a point.
using Paint = std::function<Color(Vector2)>;

Paint VerticalGradient(float top, Color topColor, float bottom, Color bottomColor);
/// Fades to nothing at the radius.
Paint Glow(Vector2 center, float radius, Color color);

/// An image, transparent at first, on which shapes are painted with smooth edges.
class CCanvas
{
public:
    CCanvas(uint32_t width, uint32_t height) : m_Width(width), m_Height(height), m_Pixels(width * height) {}

    /// Puts frames of one size side by side.
    static CCanvas Strip(const std::vector<CCanvas>& frames);

    CCanvas& Fill(const Shape& shape, const Paint& paint);
    CCanvas& Fill(const Shape& shape, Color color);
    /// Mirrored in the diagonal, which turns a part of a vertical control into that of a horizontal one.
    CCanvas Transposed() const;

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    /// The whole canvas.
    Shape GetArea(float cornerRadius = 0) const { return Box(RectF(0, 0, m_Width, m_Height), cornerRadius); }
    /// 0xAARRGGBB, row by row from the top.
    const std::vector<uint32_t>& GetPixels() const { return m_Pixels; }

private:
    uint32_t m_Width;
    uint32_t m_Height;
    std::vector<uint32_t> m_Pixels;
};

} // namespace nf::tools
