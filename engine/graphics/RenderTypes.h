#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <vector>

namespace nf::platform
{
class CDeviceShader;
class CDeviceTexture;
class CGraphicsDevice;
} // namespace nf::platform

namespace nf::graphics
{

using platform::CDeviceShader;
using platform::CDeviceTexture;
using platform::CGraphicsDevice;
using platform::PrimitiveType;
using platform::RenderResult;
using platform::RenderVertex;

/// The vertices of one draw call. Clipping may lengthen the list; keep one as a member and drawing allocates nothing.
using VertexList = std::vector<RenderVertex>;

/// How drawn pixels combine with the picture. Any other value leaves the device's blend factors as they are.
enum BlendMode : int32_t
{
    BlendNone = 1,
    BlendNormal = 2,
    BlendAdditive = 3,
};

/// A full-screen mode of the display.
struct DisplayMode
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    bool Is32Bit = false;

    bool operator==(const DisplayMode&) const = default;
};

} // namespace nf::graphics
