// The renderer's draw calls for shapes and images.

#include "engine/graphics/NineSlice.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ShortRect.h"
#include "engine/graphics/TextureHandle.h"

#include <cmath>

namespace nf::graphics
{
namespace
{

/// Enough to cover the logical screen with pieces of 3 x 3 pixels. More come from damaged content and stall each frame.
constexpr size_t kMaxNineSlicePieces = 1 << 17;
/// A source smaller than a pixel has nothing to tile, and would cut the smallest destination into countless pieces.
constexpr float kMinNineSliceImageSize = 1;

// Untextured shapes leave the uv at (0, 0); they are submitted with a null texture.
RenderVertex MakeVertex(Vector2 position, uint32_t color, Vector2 uv = {})
{
    return {.X = position.X, .Y = position.Y, .Diffuse = color, .U = uv.X, .V = uv.Y};
}

/// The corners of a uv box, in the order of a quad's.
Quad GetUVCorners(const UVBox& uv)
{
    const auto [left, top, right, bottom] = uv;
    return {Vector2(left, top), Vector2(right, top), Vector2(right, bottom), Vector2(left, bottom)};
}

// The result is signed: a mirrored box, with right less than left, has a negative width.
// DrawTextureNineSlice then finds an image size below its minimum and draws the image stretched
// instead.
Vector2 GetUVSize(const UVBox& uv)
{
    const auto [left, top, right, bottom] = uv;
    return {right - left, bottom - top};
}

// Needs the texture's real size, so callers test HasTexture first. Texels (16, 32, 64, 64) of a
// 256 x 128 texture end at (80, 96) and give the box 0.0625, 0.25, 0.3125, 0.75.
UVBox TexelsToUV(const CTexture& texture, const ShortRect& texels)
{
    const Vector2 first(texels.X, texels.Y);
    const Vector2 last = first + Vector2(texels.Width, texels.Height);
    const Vector2 size(texture.GetWidth(), texture.GetHeight());
    return {first.X / size.X, first.Y / size.Y, last.X / size.X, last.Y / size.Y};
}

UVBox GetSourceUV(const CTextureHandle& handle, const ShortRect& source)
{
    // Either side being exactly 0 selects the handle's whole default box. Negative sides are not
    // empty and go through TexelsToUV.
    const bool isEmpty = source.Width == 0 || source.Height == 0;
    return isEmpty ? handle.GetDefaultUV() : TexelsToUV(*handle.GetTexture(), source);
}

/// The size in logical pixels of a part of the handle's image.
Vector2 GetLogicalSize(const CTextureHandle& handle, const UVBox& uv)
{
    // Scales the handle's size by the share of its default box that the part covers: for an image
    // 100 wide whose default box spans 0.5, a part spanning 0.125 is 25 wide. An empty default box
    // divides by zero, and DrawTextureNineSlice drops the resulting infinity or NaN.
    const Vector2 part = GetUVSize(uv);
    const Vector2 whole = GetUVSize(handle.GetDefaultUV());
    return {handle.GetWidth() * (part.X / whole.X), handle.GetHeight() * (part.Y / whole.Y)};
}

bool HasTexture(const CTextureHandle* handle)
{
    return handle && handle->GetTexture();
}

} // namespace

void CRenderer::DrawLine(const Vector2& from, const Vector2& to, const Color& color)
{
    if (!IsVisible(color))
        return;

    const uint32_t diffuse = GetVertexColor(color);
    // m_Shape is a buffer shared by the draw calls: each one fills it, TransformShape changes it
    // in place and SubmitShape sends it. One shape must therefore be finished before the next is
    // started.
    m_Shape = {MakeVertex(from, diffuse), MakeVertex(to, diffuse)};
    if (TransformShape(PrimitiveType::LineList))
        SubmitShape(PrimitiveType::LineList, nullptr);
}

void CRenderer::DrawRectOutline(const RectF& rect, const Color& color)
{
    const auto corners = Quad(rect).Corners;
    // Joins each corner to the one before it: 0-3, 1-0, 2-1 and 3-2, which closes the outline.
    for (size_t i = 0; i < corners.size(); ++i)
        DrawLine(corners[i], corners[(i + 3) % 4], color);
}

void CRenderer::DrawQuad(const Quad& quad, const Color& color)
{
    if (!IsVisible(color))
        return;

    const uint32_t diffuse = GetVertexColor(color);
    const auto corner = [&](int i) { return MakeVertex(quad.GetCorner(i), diffuse); };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    m_Shape = {corner(0), corner(1), corner(2), corner(0), corner(2), corner(3)};
    if (!TransformShape(PrimitiveType::TriangleList))
        return;

    // The limits apply to transformed positions, so this has to follow TransformShape. A vertex at
    // X = -5 moves to 0. No texture is drawn here, so no uv has to move along with it.
    for (RenderVertex& vertex : m_Shape)
    {
        vertex.X = Clamp(vertex.X, 0.0f, static_cast<float>(m_Width));
        vertex.Y = Clamp(vertex.Y, 0.0f, static_cast<float>(m_Height));
    }
    SubmitShape(PrimitiveType::TriangleList, nullptr);
}

void CRenderer::DrawTexture(const CTextureHandle* handle, const RectF& destination, const UVBox& uv, const Color& color)
{
    if (!HasTexture(handle) || !IsVisible(color))
        return;

    const uint32_t diffuse = GetVertexColor(color);
    const Quad positions(destination);
    const Quad uvs = GetUVCorners(uv);
    const auto corner = [&](int i) { return MakeVertex(positions.GetCorner(i), diffuse, uvs.GetCorner(i)); };
    // The diagonal runs from corner 1 to corner 3 here, and both triangles take position and uv
    // from the same corner index.
    m_Shape = {corner(0), corner(1), corner(3), corner(3), corner(1), corner(2)};
    DrawTexturedShape(*handle);
}

void CRenderer::DrawTexturePixels(const CTextureHandle* handle, const RectF& destination, const ShortRect& source,
                                  const Color& color)
{
    // DrawTexture makes this test too, but GetSourceUV dereferences the handle and may read the
    // texture's size before that call is reached.
    if (HasTexture(handle))
        DrawTexture(handle, destination, GetSourceUV(*handle, source), color);
}

void CRenderer::DrawTexturePixelsAt(const CTextureHandle* handle, float x, float y, const ShortRect& source,
                                    const Color& color)
{
    DrawTexturePixels(handle, {x, y, source.Width, source.Height}, source, color);
}

void CRenderer::DrawTextureQuad(const CTextureHandle* handle, const Quad& quad, const UVBox& uv, const Color& color)
{
    if (!HasTexture(handle) || !IsVisible(color))
        return;

    // Four triangles around the centre distort the image far less than two.
    const uint32_t diffuse = GetVertexColor(color);
    const Quad uvs = GetUVCorners(uv);
    const auto corner = [&](int i) { return MakeVertex(quad.GetCorner(i), diffuse, uvs.GetCorner(i)); };
    // The midpoint of two opposite uv corners is the middle of the box: for 0 to 0.5 across and 0
    // to 1 down it is (0.25, 0.5). It belongs to the quad's own point at (0.5, 0.5).
    const RenderVertex centre =
        MakeVertex(QuadPointFromUV(quad, {0.5f, 0.5f}), diffuse, (uvs.GetCorner(0) + uvs.GetCorner(2)) / 2);
    // The loop appends, so vertices of the previous shape must go first. It adds the centre with
    // corners 0 and 3, 1 and 0, 2 and 1, 3 and 2: twelve vertices.
    m_Shape.clear();
    for (int i = 0; i < 4; ++i)
        m_Shape.insert(m_Shape.end(), {centre, corner(i), corner((i + 3) % 4)});
    DrawTexturedShape(*handle);
}

void CRenderer::DrawTexturePixelsQuad(const CTextureHandle* handle, const Quad& quad, const ShortRect& source,
                                      const Color& color)
{
    if (HasTexture(handle))
        DrawTextureQuad(handle, quad, GetSourceUV(*handle, source), color);
}

void CRenderer::DrawTextureTriangle(const CTextureHandle* handle, const Vector2& a, const Vector2& b, const Vector2& c,
                                    const Vector2& uvA, const Vector2& uvB, const Vector2& uvC, const Color& color)
{
    if (!HasTexture(handle) || !IsVisible(color))
        return;

    const uint32_t diffuse = GetVertexColor(color);
    m_Shape = {MakeVertex(a, diffuse, uvA), MakeVertex(b, diffuse, uvB), MakeVertex(c, diffuse, uvC)};
    DrawTexturedShape(*handle);
}

void CRenderer::DrawTextureNineSlice(const CTextureHandle* handle, const RectF& destination, const UVBox& uv,
                                     const Color& color)
{
    if (!HasTexture(handle) || !IsVisible(color))
        return;
    const Vector2 image = GetLogicalSize(*handle, uv);
    // Drops a size of zero, infinity or NaN, such as an empty uv box gives, before it reaches the
    // slicing arithmetic.
    if (!std::isnormal(image.X) || !std::isnormal(image.Y))
        return;

    const Vector2 size(destination.Width, destination.Height);
    // Slicing needs room for the image along both axes. A 30 x 30 image in a 20 x 100 destination
    // does not fit across, so it is stretched as a single quad.
    const bool fitsInside = image.X <= size.X && image.Y <= size.Y;
    if (std::min(image.X, image.Y) < kMinNineSliceImageSize || !fitsInside || image == size)
        return DrawTexture(handle, destination, uv, color);

    const auto [left, top, right, bottom] = uv;
    const CNineSliceAxis columns(destination.X, size.X, image.X, left, right);
    const CNineSliceAxis rows(destination.Y, size.Y, image.Y, top, bottom);
    // Tested before the first piece is drawn, so the result is either fully sliced or one
    // stretched quad. 400 columns by 400 rows make 160000 pieces, which is over the limit of
    // 131072.
    if (columns.GetCount() * rows.GetCount() > kMaxNineSlicePieces)
        return DrawTexture(handle, destination, uv, color);

    // The axes are cut independently: a column supplies X, width and U, a row supplies Y, height
    // and V. Each piece is transformed, clipped and submitted on its own.
    for (size_t y = 0; y < rows.GetCount(); ++y)
    {
        const CNineSliceAxis::Piece row = rows[y];
        for (size_t x = 0; x < columns.GetCount(); ++x)
        {
            const CNineSliceAxis::Piece column = columns[x];
            DrawTexture(handle, {column.Position, row.Position, column.Size, row.Size},
                        {column.UVStart, row.UVStart, column.UVEnd, row.UVEnd}, color);
        }
    }
}

void CRenderer::DrawTextureNineSliceTexels(const CTextureHandle* handle, const RectF& destination,
                                           const ShortRect& source, const Color& color)
{
    // TexelsToUV is called directly, so an empty source does not stand for the whole image as it
    // does in DrawTexturePixels. It gives a size of zero, and nothing is drawn.
    if (HasTexture(handle))
        DrawTextureNineSlice(handle, destination, TexelsToUV(*handle->GetTexture(), source), color);
}

void CRenderer::DrawFrameAt(const CTextureHandle* handle, float x, float y, int frame, const Color& color)
{
    if (handle)
        DrawFrame(handle, {x, y, handle->GetWidth(), handle->GetHeight()}, frame, color);
}

void CRenderer::DrawFrame(const CTextureHandle* handle, const RectF& destination, int frame, const Color& color)
{
    if (handle)
        DrawTexture(handle, destination, handle->GetFrameUV(frame), color);
}

void CRenderer::DrawFrameQuad(const CTextureHandle* handle, const Quad& quad, int frame, const Color& color)
{
    if (handle)
        DrawTextureQuad(handle, quad, handle->GetFrameUV(frame), color);
}

void CRenderer::DrawFrameNineSlice(const CTextureHandle* handle, const RectF& destination, int frame,
                                   const Color& color)
{
    if (handle)
        DrawTextureNineSlice(handle, destination, handle->GetFrameUV(frame), color);
}

bool CRenderer::IsVisible(const Color& color) const
{
    // The two colours are multiplied, so an alpha of 0 in either one hides the shape.
    return color.A != 0 && GetColor().A != 0;
}

uint32_t CRenderer::GetVertexColor(const Color& color) const
{
    // Opaque white is the neutral factor, so the renderer's colour can be used without
    // multiplying.
    return (color.IsOpaqueWhite() ? GetColor() : color * GetColor()).ToArgb();
}

/// False when the shape is clipped away.
bool CRenderer::TransformShape(PrimitiveType type)
{
    // Clipping may leave too few vertices for even one primitive, so callers must check the result
    // before they submit.
    m_StateStack.TransformVertices(m_Shape, m_NoClip);
    return m_Shape.size() >= platform::GetMinimumVertices(type);
}

void CRenderer::SubmitShape(PrimitiveType type, CDeviceTexture* texture)
{
    // Every state is set for each shape, null included, so that a shader or texture from the
    // previous draw does not carry over to this one.
    const CPixelShader* const shader = m_StateStack.GetPixelShader();
    m_Device->SetPixelShader(shader ? shader->GetDeviceShader() : nullptr);
    m_Device->SetBlendMode(GetBlendMode());
    m_Device->SetTexture(0, texture);
    m_Device->DrawPrimitives(type, m_Shape);
}

/// Asks for the device texture only after clipping, so that an image out of sight is not loaded.
void CRenderer::DrawTexturedShape(const CTextureHandle& handle)
{
    if (!TransformShape(PrimitiveType::TriangleList))
        return;
    // Without a device texture the shape is skipped; submitting it with null would draw it as an
    // untextured shape.
    if (CDeviceTexture* const texture = handle.GetTexture()->GetDeviceTexture())
        SubmitShape(PrimitiveType::TriangleList, texture);
}

} // namespace nf::graphics
