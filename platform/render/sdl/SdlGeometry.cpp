#include "platform/render/sdl/SdlGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nf::platform
{
namespace
{

constexpr float kHalfPixel = 0.5f;

/// A nudge too small to see and large enough to decide the same way on every driver which pixel a shape touches.
constexpr float kTieBreak = 1.0f / 64;

using Axis = float SDL_FPoint::*;

/// One of the four lines that bound the texture.
struct TextureBorder
{
    Axis Coordinate;
    float Value;
};

constexpr std::array<TextureBorder, 4> kTextureBorders = {
    {{&SDL_FPoint::x, 0}, {&SDL_FPoint::x, 1}, {&SDL_FPoint::y, 0}, {&SDL_FPoint::y, 1}}};

SDL_Vertex ToSdlVertex(const RenderVertex& vertex)
{
    const uint32_t argb = vertex.Diffuse;
    // A horizontal edge through pixel centres belongs to the shape below it; OpenGL may give it to the one above.
    const float y = vertex.Y == std::floor(vertex.Y) ? vertex.Y - kTieBreak : vertex.Y;
    return {{vertex.X + kHalfPixel, y + kHalfPixel},
            {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
             static_cast<Uint8>(argb >> 24)},
            {vertex.U, vertex.V}};
}

bool IsInsideTexture(const SDL_Vertex& vertex)
{
    const SDL_FPoint& uv = vertex.tex_coord;
    return uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
}

/// The value limited to 0..1; NaN gives 0.
float Saturate(float value)
{
    return value > 0 ? std::min(value, 1.0f) : 0.0f;
}

SDL_Vertex ClampToTexture(SDL_Vertex vertex)
{
    vertex.tex_coord = {Saturate(vertex.tex_coord.x), Saturate(vertex.tex_coord.y)};
    return vertex;
}

SDL_Vertex Interpolate(const SDL_Vertex& a, const SDL_Vertex& b, float t)
{
    const auto mixPoints = [t](SDL_FPoint p, SDL_FPoint q) {
        return SDL_FPoint{std::lerp(p.x, q.x, t), std::lerp(p.y, q.y, t)};
    };
    const auto mixBytes = [t](float p, float q) { return static_cast<Uint8>(std::lerp(p, q, Saturate(t)) + 0.5f); };
    return {mixPoints(a.position, b.position),
            {mixBytes(a.color.r, b.color.r), mixBytes(a.color.g, b.color.g), mixBytes(a.color.b, b.color.b),
             mixBytes(a.color.a, b.color.a)},
            mixPoints(a.tex_coord, b.tex_coord)};
}

/// The parts of a convex polygon on either side of a border of the texture.
std::array<std::vector<SDL_Vertex>, 2> Split(const std::vector<SDL_Vertex>& polygon, const TextureBorder& border)
{
    std::array<std::vector<SDL_Vertex>, 2> sides;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const SDL_Vertex& corner = polygon[i];
        const SDL_Vertex& next = polygon[(i + 1) % polygon.size()];
        const float distance = corner.tex_coord.*border.Coordinate - border.Value;
        const float nextDistance = next.tex_coord.*border.Coordinate - border.Value;

        sides[distance > 0].push_back(corner);
        if ((distance > 0) != (nextDistance > 0))
        {
            const SDL_Vertex crossing = Interpolate(corner, next, distance / (distance - nextDistance));
            sides[0].push_back(crossing);
            sides[1].push_back(crossing);
        }
    }
    return sides;
}

SDL_Vertex WithPosition(SDL_Vertex vertex, Axis first, float firstValue, Axis second, float secondValue)
{
    vertex.position.*first = firstValue;
    vertex.position.*second = secondValue;
    return vertex;
}

} // namespace

std::span<const SDL_Vertex> CSdlGeometry::Convert(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                                  uint32_t stride)
{
    const auto at = [=](size_t index) { return ToSdlVertex(LoadVertex(vertices, index, stride)); };
    const size_t step = GetVerticesPerPrimitive(type);

    m_Triangles.clear();
    for (size_t first = 0; first < primitiveCount * step; first += step)
    {
        if (type == PrimitiveType::PointList)
            AddPoint(at(first));
        else if (type == PrimitiveType::LineList || type == PrimitiveType::LineStrip)
            AddLine(at(first), at(first + 1));
        else
            AddTriangle(at(type == PrimitiveType::TriangleFan ? 0 : first), at(first + 1), at(first + 2));
    }
    return m_Triangles;
}

void CSdlGeometry::AddPoint(const SDL_Vertex& point)
{
    SDL_Vertex next = point;
    next.position.x += 1;
    AddLine(point, next);
}

/// A band that covers one pixel for each step along the longer axis, from the first pixel up to but without the last,
/// so that the joints of a chain of translucent lines are drawn once. A line between two pixels takes the right or
/// lower one.
void CSdlGeometry::AddLine(const SDL_Vertex& from, const SDL_Vertex& to)
{
    const SDL_FPoint delta = {to.position.x - from.position.x, to.position.y - from.position.y};
    const bool isSteep = std::abs(delta.y) > std::abs(delta.x);
    const Axis along = isSteep ? &SDL_FPoint::y : &SDL_FPoint::x;
    const Axis across = isSteep ? &SDL_FPoint::x : &SDL_FPoint::y;
    if (delta.*along == 0)
        return;

    const float slope = delta.*across / delta.*along;
    const float pixelEntry = delta.*along > 0 ? 0.0f : 1.0f;
    const auto corner = [&](const SDL_Vertex& end, float side) {
        const float exact = end.position.*along + kTieBreak;
        const float snapped = std::floor(exact) + pixelEntry;
        const float middle = end.position.*across + kTieBreak + (snapped - exact) * slope;
        return WithPosition(end, along, snapped, across, middle + side);
    };
    AddQuad(corner(from, -kHalfPixel), corner(to, -kHalfPixel), corner(to, kHalfPixel), corner(from, kHalfPixel));
}

void CSdlGeometry::AddQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d)
{
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void CSdlGeometry::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    if (!IsInsideTexture(a) || !IsInsideTexture(b) || !IsInsideTexture(c))
        return AddClampedPolygon({a, b, c}, 0);

    m_Triangles.push_back(a);
    m_Triangles.push_back(b);
    m_Triangles.push_back(c);
}

/// SDL rejects a whole batch over one texture coordinate outside 0..1. Cutting the polygon along the texture's borders
/// and clamping each piece gives the picture of clamp addressing.
void CSdlGeometry::AddClampedPolygon(const std::vector<SDL_Vertex>& polygon, size_t firstBorder)
{
    if (firstBorder < kTextureBorders.size())
    {
        for (const auto& side : Split(polygon, kTextureBorders[firstBorder]))
            AddClampedPolygon(side, firstBorder + 1);
        return;
    }
    for (size_t i = 2; i < polygon.size(); ++i)
        AddTriangle(ClampToTexture(polygon[0]), ClampToTexture(polygon[i - 1]), ClampToTexture(polygon[i]));
}

} // namespace nf::platform
