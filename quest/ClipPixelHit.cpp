/*
 * Decides whether a point touches a visible pixel of a clip by walking its layers. IsClipPixelHit
 * takes the point in the clip's declared frame. An image layer maps it to a texel, while a nested
 * clip maps it into its own declared frame and calls IsClipPixelHit again, so clips within clips
 * recurse. The first hit ends the walk.
 */
#include "quest/ClipObject.h"

#include "engine/anim/ClipViewObject.h"
#include "engine/anim/ImageObject.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAlphaMasks.h"
#include "engine/graphics/TextureHandle.h"

#include <cmath>
#include <cstring>

namespace qe
{

namespace
{

nf::Vector2 Rotate(const nf::Vector2& v, float angle)
{
    if (angle == 0)
        return v;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {v.X * cosine - v.Y * sine, v.Y * cosine + v.X * sine};
}

bool IsImageLayerHit(const nf::misc::anim::CImageObject& layer, const nf::Vector2& point)
{
    const nf::graphics::CTextureHandle* texture = layer.GetTexture();
    if (!texture || !layer.GetGeometry().GetWorldQuad().Contains(point.X, point.Y))
        return false;
    const nf::RectF quad = layer.GetQuad().GetBounds();
    // Keeps the divisions below away from zero; a negative width or height is judged by its
    // magnitude.
    if (!(std::abs(quad.Width) > 0.1f && std::abs(quad.Height) > 0.1f))
        return false;
    const int width = texture->GetWidth();
    const int height = texture->GetHeight();
    // Take a 64 by 32 texture drawn 128 by 64 around (100, 100) without rotation: the point (132,
    // 100) becomes (32, 0), then (16, 0), then texel (48, 16).
    nf::Vector2 d = point - layer.GetPosition();
    d = {d.X * (static_cast<float>(width) / quad.Width), d.Y * (static_cast<float>(height) / quad.Height)};
    d = Rotate(d, -layer.GetAngle());
    d += nf::Vector2(static_cast<float>(width / 2), static_cast<float>(height / 2));
    if (!(d.X >= 0 && d.Y >= 0 && d.X < static_cast<float>(width) && d.Y < static_cast<float>(height)))
        return false;
    const int x = static_cast<int>(d.X);
    const int y = static_cast<int>(d.Y);
    const nf::graphics::CTextureAlphaMasks& masks = nf::graphics::CTextureAlphaMasks::Instance();
    if (masks.IsLoaded())
        return masks.IsOpaque(texture, x, y);
    const int frame =
        texture->IsAnimated() ? texture->GetFrameAtTime(layer.GetAnimationTime()) : nf::graphics::kNoFrame;
    const uint32_t* pixel = texture->GetPixelPtrConst(x, y, frame);
    nf::graphics::CTexture* device = texture->GetTexture();
    // Reading back is tried for an empty buffer only; a null pixel from a filled one counts as a
    // miss.
    if (!pixel && device && device->GetPixelBuffer().empty())
    {
        // Read back once per texture: later tests find the copy.
        texture->CreatePixelBuffer();
        texture->ReadPixels();
        pixel = texture->GetPixelPtrConst(x, y, frame);
    }
    // The top byte is the alpha, and a value above zero hits: 0x01FFFFFF does, 0x00FFFFFF does
    // not.
    return pixel && (*pixel >> 24) != 0;
}

bool IsNestedClipHit(const nf::misc::CClip& nested, const nf::Vector2& point)
{
    const nf::Vector2 size = nested.GetSize();
    const nf::Vector2 declared = nested.GetDeclaredSize();
    if (size.X == 0 || size.Y == 0)
        return false;
    // The position is the nested clip's centre, hence the half size added at the end. For a clip
    // at (200, 100), sized 50 by 50, declared 100 by 100 and not rotated, the point (210, 100)
    // becomes (10, 0), (20, 0) and then (70, 50).
    nf::Vector2 d = point - nested.GetPosition();
    d = {d.X * (declared.X / size.X), d.Y * (declared.Y / size.Y)};
    d = Rotate(d, -nested.GetAngle());
    return IsClipPixelHit(nested, d + declared / 2);
}

} // namespace

bool IsClipPixelHit(const nf::misc::CClip& clip, const nf::Vector2& point)
{
    const nf::Vector2 size = clip.GetSize();
    if (std::abs(size.X) < 0.1f || std::abs(size.Y) < 0.1f)
        return false;
    for (const nf::misc::anim::CClipObject* layer : clip.GetLayers())
    {
        if (!layer->IsVisible())
            continue;
        // The name alone justifies the unchecked casts below, so a type name and its class must
        // stay paired.
        const char* type = layer->GetTypeName();
        if (std::strcmp(type, "clip") == 0)
        {
            const auto* view = static_cast<const nf::misc::CClipViewObject*>(layer);
            if (view->HitTest(point) && IsNestedClipHit(view->GetClip(), point))
                return true;
        }
        else if (std::strcmp(type, "image") == 0)
        {
            if (IsImageLayerHit(*static_cast<const nf::misc::anim::CImageObject*>(layer), point))
                return true;
        }
    }
    return false;
}

} // namespace qe
