/*
 * Keeps a sprite's rectangle matched to the widget around it. Changes of image, size or scale mode
 * all end in PlaceSprite, which has ScaleImage work out a size and then centres it. That rectangle
 * is both the input and the result of a placement, so the order of the calls matters.
 */
#include "engine/gui/ImageWidget.h"

#include "engine/gui/Templates.h"

#include <algorithm>

namespace nf::gui
{

namespace
{

using ScaleMode = CImageWidget::ScaleMode;

Vector2 ScaleImage(Vector2 image, Vector2 room, ScaleMode mode)
{
    switch (mode)
    {
    case ScaleMode::Fit:
        // The smaller ratio wins: an image of 100 by 50 in a room of 200 by 200 is doubled to 200
        // by 100. An image without width or height is returned as it is, which avoids a division
        // by zero.
        return image.X == 0 || image.Y == 0 ? image : image * std::min(room.X / image.X, room.Y / image.Y);
    case ScaleMode::FitWhenLarger:
        // One axis that is too small is enough: 100 by 50 in a room of 80 by 60 becomes 80 by 40.
        return room.X < image.X || room.Y < image.Y ? ScaleImage(image, room, ScaleMode::Fit) : image;
    case ScaleMode::Center:
        return image;
    default:
        return room;
    }
}

} // namespace

CImageWidget::CImageWidget(const Name& imageName, const Name& id, uint32_t layer, InputEventMask eventMask)
    : CImageWidget(graphics::CSprite::CreateByName(imageName), id, layer, eventMask)
{
}

CImageWidget::CImageWidget(const graphics::CSprite& sprite, const Name& id, uint32_t layer, InputEventMask eventMask)
    : CWidget(id, layer, eventMask), m_Sprite(sprite)
{
    AddFlags(kWidgetDisabled);
    // Named with its class because a virtual call made in a constructor would not reach a derived
    // class anyway.
    CImageWidget::SetSize(GetPlacedSize().X, GetPlacedSize().Y);
}

void CImageWidget::SetImage(const graphics::CSprite& sprite)
{
    // The new sprite brings its own rectangle, and scaling starts afresh from that.
    m_Sprite = sprite;
    PlaceSprite();
}

void CImageWidget::SetImageByName(const Name& imageName)
{
    m_Sprite.SetTextureByName(imageName, true);
    PlaceSprite();
}

void CImageWidget::UseNineSlice()
{
    m_Sprite.SetFlags(m_Sprite.GetFlags() | graphics::SpriteNineSlice | graphics::SpriteSnapToPixels);
}

void CImageWidget::SetScaleMode(ScaleMode mode)
{
    m_ScaleMode = mode;
    PlaceSprite();
}

void CImageWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    CWidget::LoadFromSettings(element, templatesRoot);
    m_Sprite.SetTextureByName(ReadName(element, "image"), true);

    const Vector2 size = GetSize();
    const Vector2 image = GetPlacedSize();
    // Fills each axis on its own, so 0 by 40 with an image of 64 by 32 gives 64 by 40. The call is
    // needed even when both are set, as it also places the new image.
    SetSize(size.X != 0 ? size.X : image.X, size.Y != 0 ? size.Y : image.Y);
}

void CImageWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    PlaceSprite();
}

Vector2 CImageWidget::GetPreferredSize() const
{
    return m_ScaleMode == ScaleMode::Center ? GetPlacedSize() : CWidget::GetPreferredSize();
}

void CImageWidget::Render(graphics::CRenderer& renderer)
{
    m_Sprite.Draw(renderer);
    CWidget::Render(renderer);
}

Vector2 CImageWidget::GetPlacedSize() const
{
    return {m_Sprite.GetRect().Width, m_Sprite.GetRect().Height};
}

void CImageWidget::PlaceSprite()
{
    // After a stretch to 200 by 50, a change to Fit keeps the 4 to 1 shape, whatever the image's
    // own was.
    const Vector2 size = ScaleImage(GetPlacedSize(), GetSize(), m_ScaleMode);
    // Negative when a centred image is larger than the widget: 80 in a width of 50 starts at -15
    // and sticks out equally on both sides.
    const Vector2 corner = (GetSize() - size) / 2;
    m_Sprite.SetRect({corner.X, corner.Y, size.X, size.Y});
}

} // namespace nf::gui
