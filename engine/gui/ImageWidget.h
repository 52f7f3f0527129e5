#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/gui/Widget.h"

namespace nf::gui
{

/// Shows a sprite in its rectangle. It is created disabled, so input passes through it.
class CImageWidget : public CWidget
{
public:
    /// How the image is placed. Each placement starts from the size that the one before it left.
    enum class ScaleMode : int32_t
    {
        Stretch,
        Fit,           ///< As large as fits with its aspect kept, centred.
        FitWhenLarger, ///< Fit when it does not fit as it is, otherwise Center.
        Center,
    };

    /// The widget takes the image's size; an unknown name gives no image and no size.
    explicit CImageWidget(const Name& imageName = {}, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                          InputEventMask eventMask = 0);
    explicit CImageWidget(const graphics::CSprite& sprite, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                          InputEventMask eventMask = 0);

    graphics::CSprite& GetSprite() { return m_Sprite; }
    const graphics::CSprite& GetSprite() const { return m_Sprite; }
    /// Both keep the widget's size.
    void SetImage(const graphics::CSprite& sprite);
    void SetImageByName(const Name& imageName);
    /// Draws the image as a frame of any size: nine slices, on whole pixels.
    void UseNineSlice();

    ScaleMode GetScaleMode() const { return m_ScaleMode; }
    void SetScaleMode(ScaleMode mode);

    /// Adds "image" to what the base reads; a width or height that is still 0 is taken from the image.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void SetSize(float width, float height) override;
    Vector2 GetPreferredSize() const override;
    void Render(graphics::CRenderer& renderer) override;

private:
    Vector2 GetPlacedSize() const;
    void PlaceSprite();

    graphics::CSprite m_Sprite;
    ScaleMode m_ScaleMode = ScaleMode::Stretch;
};

using ImageWidgetPtr = boost::intrusive_ptr<CImageWidget>;

} // namespace nf::gui
