/*
 * Lays out a text within its bounds and draws it through a matrix onto the layer's quad, which may
 * have another size. A new text is expanded by the string table and measured with the font; if it
 * needs more room, the bounds grow, and the same factors resize the quad and the key points about
 * the edges the flags keep. Font, flags and bounds therefore have to be in place before the text,
 * as in Load. Render measures nothing and relies on that layout.
 */
#include "engine/anim/TextObject.h"

#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextFlags.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/graphics/TextureManager.h"

#include <cmath>

namespace nf::misc
{

namespace
{

// Bounds no larger than this on either side are not used as a divisor for resize factors.
constexpr float kMinBoundsSize = 0.001f;

bool HasArea(float width, float height)
{
    // Negative sizes pass, since a mirrored quad has them; a zero on either side fails, as callers
    // divide by both.
    return std::abs(width) > 0 && std::abs(height) > 0;
}

} // namespace

// The keep bits have no drawing counterpart and drop out: the default 0x1492 yields centred,
// vertically centred and word wrap.
uint32_t GetTextDrawingFlags(int textFlags)
{
    using namespace graphics;
    constexpr std::pair<int, uint32_t> kBits[] = {
        {TextLayerLeft, TextAlignLeft},  {TextLayerCenter, TextAlignCenter},  {TextLayerRight, TextAlignRight},
        {TextLayerTop, TextAlignTop},    {TextLayerMiddle, TextAlignVCenter}, {TextLayerBottom, TextAlignBottom},
        {TextLayerWrap, TextWordWrap},
    };
    uint32_t flags = 0;
    for (const auto& [bit, drawing] : kBits)
    {
        if (textFlags & bit)
            flags |= drawing;
    }
    return flags;
}

void ResizeTextGeometry(LayerGeometry& geometry, Vector2 factors, int textFlags)
{
    auto& [topLeft, topRight, bottomRight, bottomLeft] = geometry.Shape.Corners;
    // Where the layer's position lies within the quad, taken before the corners move, as it is
    // needed again afterwards.
    const Vector2 uv = QuadUVFromPoint(geometry.Shape, Vector2());
    const Vector2 size = bottomRight - topLeft;
    const Vector2 wanted(size.X * factors.X, size.Y * factors.Y);
    const Vector2 growth = wanted - size;

    // A quad from 0 to 100 widened by 1.5 becomes 0 to 150 with the left edge kept, -25 to 125
    // with the centre, -50 to 100 with the right. With none of the three flags the width stays as
    // it is; the height below works alike.
    if (textFlags & TextLayerKeepLeft)
        bottomRight.X = topRight.X = topLeft.X + wanted.X;
    else if (textFlags & TextLayerKeepCenter)
    {
        topLeft.X = bottomLeft.X = topLeft.X - growth.X / 2;
        bottomRight.X = topRight.X = topRight.X + growth.X / 2;
    }
    else if (textFlags & TextLayerKeepRight)
        topLeft.X = bottomLeft.X = topRight.X - wanted.X;

    if (textFlags & TextLayerKeepTop)
        bottomLeft.Y = bottomRight.Y = topLeft.Y + wanted.Y;
    else if (textFlags & TextLayerKeepMiddle)
    {
        topLeft.Y = topRight.Y = topLeft.Y - growth.Y / 2;
        bottomLeft.Y = bottomRight.Y = bottomRight.Y + growth.Y / 2;
    }
    else if (textFlags & TextLayerKeepBottom)
        topLeft.Y = topRight.Y = bottomRight.Y - wanted.Y;

    // The position moves to the point at its old place in the resized quad, and the corners are measured from there.
    const Vector2 centre =
        geometry.Position + QuadPointFromUV(geometry.Shape, uv).Transform(Matrix3::MakeRotation(geometry.Angle));
    // Unrotated, a quad from -50 to 50 doubled with its left edge kept is -50 to 150 by now. The
    // position moves by 50 and the corners become -100 to 100, so nothing shifts on screen.
    for (Vector2& corner : geometry.Shape.Corners)
        corner = geometry.Position + corner - centre;
    geometry.Position = centre;
}

void CTextObject::ResetQuad()
{
    const Vector2 size = m_Geometry.Shape.GetCorner(2) - m_Geometry.Shape.GetCorner(0);
    if (!HasArea(size.X, size.Y))
        return;
    // The factors lead from the quad's size to that of the bounds: a quad 200 wide over bounds of
    // 100 gets 0.5.
    ResizeTextGeometry(m_Geometry, {m_Bounds.Width / size.X, m_Bounds.Height / size.Y}, m_TextFlags);
}

void CTextObject::Load(const ClipLayerRecord& record, LoadPathHelper& paths)
{
    using namespace clip_layout;
    SetFont(record.GetResourceName(kTextFont));
    SetTextFlags(record.LoadResource<int32_t>(kTextFlags));
    // While the old bounds have no size this merely stores the new ones, without touching the
    // quad.
    SetBounds(record.LoadResource<RectF>(kTextBounds), true);
    SetBackground(record.GetResourceName(kTextBackground));
    SetBackgroundColor(record.LoadResource<Color>(kTextBackgroundColor));
    const auto insets = record.LoadResource<std::array<float, 4>>(kTextInsets);
    SetInsets({insets[0], insets[1], insets[2], insets[3]});
    CClipObject::Load(record, paths);
    // Last, because its layout needs the font, flags and bounds from above, and may resize the
    // geometry and key points present by then.
    SetText(record.GetResourceShortText(kTextText));
}

void CTextObject::SetText(std::string_view text)
{
    m_SourceText = text;
    m_DisplayText = graphics::CStringTable::Instance().ExpandNarrow(text);
    UpdateLayout();
}

void CTextObject::SetWideText(std::u16string_view text)
{
    m_SourceText.clear();
    m_DisplayText = graphics::CStringTable::Instance().Expand(text);
    UpdateLayout();
}

// Does not lay the text out again; the bounds follow with the next text that is set.
void CTextObject::SetFont(std::string_view id)
{
    if (const graphics::CFont* font = core::CFontManager::Instance().FindFont(id))
        m_Font = font;
}

void CTextObject::SetBackground(std::string_view id)
{
    m_Background = graphics::CTextureManager::Instance().FindTexture(id);
}

void CTextObject::SetBounds(const RectF& bounds, bool resizeKeys)
{
    if (resizeKeys && std::abs(m_Bounds.Width) > kMinBoundsSize && std::abs(m_Bounds.Height) > kMinBoundsSize)
    {
        const Vector2 factors(bounds.Width / m_Bounds.Width, bounds.Height / m_Bounds.Height);
        ResizeTextGeometry(m_Geometry, factors, m_TextFlags);
        // Only a change is worth a copy of the keys.
        if (factors != Vector2(1, 1) && GetKeyCount() > 0)
        {
            for (ClipKeyPoint& key : GetKeysForWriting())
            {
                // Each key has a geometry of its own, so it is resized about its own edges by the
                // shared factors.
                LayerGeometry geometry{key.Position, key.Shape, key.Angle};
                ResizeTextGeometry(geometry, factors, m_TextFlags);
                key.Position = geometry.Position;
                key.Shape = geometry.Shape;
                key.Angle = geometry.Angle;
            }
        }
    }
    m_Bounds = bounds;
}

void CTextObject::UpdateLayout()
{
    // Without a font nothing can be measured, and the bounds stay as they are.
    if (!m_Font)
        return;
    const Rect box(std::round(m_Bounds.X), std::round(m_Bounds.Y), std::round(m_Bounds.Width),
                   std::round(m_Bounds.Height));
    const uint32_t flags = GetTextDrawingFlags(m_TextFlags);
    Point size;
    if (m_TextFlags & TextLayerWrap)
    {
        // A wrapped text keeps the width of the box, so only its height is sought: the bottom of
        // its last character.
        Rect last;
        const auto index = static_cast<int32_t>(m_DisplayText.size()) - 1;
        // Added in 64 bits and capped, as the sum of the two could overflow an int32_t.
        if (graphics::CTextRender::CalculateCharPos(m_Font, m_DisplayText.c_str(), box, flags, 0, index, last))
            size.Y = static_cast<int32_t>(std::min<int64_t>(int64_t{last.Y} + last.Height, INT32_MAX));
        size.X = box.Width;
    }
    else
        graphics::CTextRender::CalculateTextSize(m_Font, m_DisplayText.c_str(), box, flags, 0, size);
    // Bounds grow here but do not shrink below the rounded box: a text of 130 x 18 in a box of 100
    // x 20 gives 130 x 20, and the quad becomes 1.3 times as wide. Their origin returns to zero.
    SetBounds(RectF(0, 0, std::max(size.X, box.Width), std::max(size.Y, box.Height)), true);
}

void CTextObject::Render(graphics::CRenderer& renderer)
{
    // Bounds without a size give no scale to draw the text with.
    if (!IsVisible() || !HasArea(m_Bounds.Width, m_Bounds.Height))
        return;
    renderer.PushTransform();
    const Vector2 size = m_Geometry.Shape.GetCorner(2) - m_Geometry.Shape.GetCorner(0);
    if (m_Additive)
    {
        renderer.PushBlendMode();
        renderer.SetBlendMode(graphics::BlendAdditive);
    }

    // Maps units of the bounds to the quad: 150 over 100 draws the text 1.5 times as wide.
    Matrix3 matrix = Matrix3::MakeScale(size.X / m_Bounds.Width, size.Y / m_Bounds.Height);
    // Mirroring puts the content at -size to 0; the translation brings it back over the quad.
    if (m_Flip & 1)
        matrix = matrix * Matrix3::MakeScale(-1, 1) * Matrix3::MakeTranslation(size.X, 0);
    if (m_Flip & 2)
        matrix = matrix * Matrix3::MakeScale(1, -1) * Matrix3::MakeTranslation(0, size.Y);
    const Vector2 topLeft = m_Geometry.Shape.GetCorner(0);
    // The corner offset comes before the rotation because corners are relative to the position,
    // about which the layer turns.
    matrix = matrix * Matrix3::MakeTranslation(topLeft.X, topLeft.Y) * Matrix3::MakeRotation(m_Geometry.Angle) *
             Matrix3::MakeTranslation(m_Geometry.Position.X, m_Geometry.Position.Y);
    renderer.MultiplyTransform(matrix);

    if (m_Background)
    {
        renderer.PushColor();
        renderer.SetColor(renderer.GetColor() * m_BackgroundColor);
        // The insets reach outwards: bounds 100 wide with insets of 5 give a background 110 wide.
        // They are in units of the bounds, so the quad's scale stretches them too.
        const RectF area(m_Bounds.X - m_Insets.Left, m_Bounds.Y - m_Insets.Top,
                         m_Insets.Left + m_Bounds.Width + m_Insets.Right,
                         m_Insets.Top + m_Bounds.Height + m_Insets.Bottom);
        renderer.DrawTextureNineSlice(m_Background, area, m_Background->GetDefaultUV(), Color());
        renderer.PopColor();
    }
    if (m_Font)
    {
        const Color none(0u);
        renderer.DrawTextStr(m_Font, m_DisplayText, Rect(m_Bounds), GetTextDrawingFlags(m_TextFlags), 0, m_Color,
                             none, none, none, -1, -1);
    }

    if (m_Additive)
        renderer.PopBlendMode();
    renderer.PopTransform();
}

} // namespace nf::misc
