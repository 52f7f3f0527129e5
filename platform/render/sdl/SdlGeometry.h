#pragma once

#include "platform/render/RenderTypes.h"

#include <SDL.h>

#include <span>
#include <vector>

namespace nf::platform
{

/// Rewrites the device's primitives as the one thing SDL draws: a triangle list with pixel centres at half
/// coordinates and texture coordinates within 0..1.
class CSdlGeometry
{
public:
    /// The result is valid until the next call.
    std::span<const SDL_Vertex> Convert(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride);

private:
    void AddPoint(const SDL_Vertex& point);
    void AddLine(const SDL_Vertex& from, const SDL_Vertex& to);
    void AddQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d);
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void AddClampedPolygon(const std::vector<SDL_Vertex>& polygon, size_t firstBorder);

    std::vector<SDL_Vertex> m_Triangles;
};

} // namespace nf::platform
