#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nf::platform
{

/// Outcome of a call on the graphics driver or device; failures are logged by their hexadecimal value.
enum class RenderResult : uint32_t
{
    Ok = 0,
    Failed = 0x80004005,
    OutOfVideoMemory = 0x8876017C,
    DeviceLost = 0x88760868,     ///< The device is lost and cannot be reset yet.
    DeviceNotReset = 0x88760869, ///< The device is lost and a reset will bring it back.
    NotAvailable = 0x8876086A,
    InvalidCall = 0x8876086C,
};

/// The one vertex format of all drawing: already in window pixels, with pixel centres at whole coordinates.
struct RenderVertex
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float Rhw = 1.0f;
    uint32_t Diffuse = 0; ///< 0xAARRGGBB
    uint32_t Specular = 0;
    float U = 0.0f;
    float V = 0.0f;

    bool operator==(const RenderVertex&) const = default;
};
static_assert(sizeof(RenderVertex) == 32);

/// Format code of RenderVertex: transformed position, diffuse, specular and one pair of texture coordinates.
inline constexpr uint32_t kRenderVertexFormat = 0x1C4;

/// The vertex at `index` of an array that holds one every `stride` bytes, at any alignment.
inline RenderVertex LoadVertex(const void* vertices, size_t index, size_t stride)
{
    RenderVertex vertex;
    std::memcpy(&vertex, static_cast<const std::byte*>(vertices) + index * stride, sizeof(vertex));
    return vertex;
}

enum class PrimitiveType : uint32_t
{
    PointList = 1,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan,
};

/// How many vertices each further primitive of this type consumes.
constexpr uint32_t GetVerticesPerPrimitive(PrimitiveType type)
{
    return type == PrimitiveType::TriangleList ? 3 : type == PrimitiveType::LineList ? 2 : 1;
}

/// How many vertices the first primitive of this type needs.
constexpr uint32_t GetMinimumVertices(PrimitiveType type)
{
    return type >= PrimitiveType::TriangleList ? 3 : type >= PrimitiveType::LineList ? 2 : 1;
}

/// How many vertices make up that many primitives (at least one).
constexpr uint32_t GetVertexCount(PrimitiveType type, uint32_t primitiveCount)
{
    return GetMinimumVertices(type) + (primitiveCount - 1) * GetVerticesPerPrimitive(type);
}

/// How many whole primitives that many vertices make.
constexpr uint32_t GetPrimitiveCount(PrimitiveType type, uint32_t vertexCount)
{
    const uint32_t minimum = GetMinimumVertices(type);
    return vertexCount < minimum ? 0 : 1 + (vertexCount - minimum) / GetVerticesPerPrimitive(type);
}

enum class BlendFactor
{
    Zero,
    One,
    SourceAlpha,
    InverseSourceAlpha
};

/// Device-wide switches.
enum class RenderState
{
    AlphaBlending,
    Lighting,
    Specular,
    DepthWrite,
    DepthTest,
    Culling,
    Clipping,
    Dithering
};

/// How a texture stage combines its inputs.
enum class TextureStageState : uint32_t
{
    ColorOperation = 1,
    ColorArgument1 = 2,
    ColorArgument2 = 3,
    AlphaOperation = 4,
    AlphaArgument1 = 5,
    AlphaArgument2 = 6,
    CoordinateIndex = 11,
};

/// How a texture stage reads its texture.
enum class SamplerState : uint32_t
{
    AddressU = 1,
    AddressV = 2,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7
};

// Values of the texture-stage and sampler states.
inline constexpr uint32_t kOperationDisable = 1;
inline constexpr uint32_t kOperationModulate = 4;
inline constexpr uint32_t kArgumentCurrent = 1;
inline constexpr uint32_t kArgumentTexture = 2;
inline constexpr uint32_t kAddressClamp = 3;
inline constexpr uint32_t kFilterNone = 0;
inline constexpr uint32_t kFilterPoint = 1;
inline constexpr uint32_t kFilterLinear = 2;

/// A full-screen resolution of the display.
struct ScreenResolution
{
    uint32_t Width = 0;
    uint32_t Height = 0;
};

/// What a device presents into.
struct PresentParameters
{
    void* Window = nullptr; ///< The window system's handle of the main window.
    uint32_t Width = 0;     ///< Back-buffer size; in a window the client area decides.
    uint32_t Height = 0;
    bool Fullscreen = false;
};

/// No device offers larger textures, whatever the hardware can do: each is mirrored in main memory.
inline constexpr uint32_t kMaxTextureSide = 8192;

struct DeviceCapabilities
{
    uint32_t MaxTextureWidth = 0;
    uint32_t MaxTextureHeight = 0;
};

/// An area of the back buffer in pixels.
struct PixelArea
{
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;

    constexpr size_t GetPixelCount() const { return size_t{Width} * Height; }

    constexpr bool LiesWithin(uint32_t width, uint32_t height) const
    {
        return uint64_t{X} + Width <= width && uint64_t{Y} + Height <= height;
    }
};

} // namespace nf::platform
