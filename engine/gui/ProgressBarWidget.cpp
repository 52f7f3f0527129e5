/*
 * Draws a bar out of a frame image and a progress image. Every change of images, size or progress
 * ends in LayoutProgress, which decides how much of the progress image shows.
 */
#include "engine/gui/ProgressBarWidget.h"

#include "engine/gui/ControlParts.h"
#include "engine/gui/Templates.h"

#include <cmath>

namespace nf::gui
{

namespace
{

// A length closer to zero than 0.001 counts as not given: 0 yields the fallback, while 24 stays
// 24.
float LengthOr(float length, float fallback)
{
    constexpr float kNoLength = 0.001f;
    return std::abs(length) < kNoLength ? fallback : length;
}

void ShowSliced(CImageWidget& image, const graphics::CSprite& sprite)
{
    image.SetImage(sprite);
    image.GetSprite().SetFlags(graphics::SpriteNineSlice);
}

} // namespace

CProgressBarWidget::CProgressBarWidget(const Name& id, uint32_t layer, InputEventMask eventMask)
    : CWidget(id, layer, eventMask)
{
    m_ProgressImage->AddFlags(kWidgetClip);
    AddParts(*this, {m_FrameImage, m_ProgressImage});
}

void CProgressBarWidget::SetImages(const graphics::CSprite& frame, const graphics::CSprite& progress)
{
    ShowSliced(*m_FrameImage, frame);
    ShowSliced(*m_ProgressImage, progress);
    LayoutProgress();
}

void CProgressBarWidget::SetProgress(float progress)
{
    m_Progress = ClampNumber(progress, 0, 1);
    LayoutProgress();
}

void CProgressBarWidget::LoadFromSettings(const core::CSettingsGroup& element,
                                          const core::CSettingsGroup& templatesRoot)
{
    SetImages(ReadSprite(element, "frame"), ReadSprite(element, "progress"));
    CWidget::LoadFromSettings(element, templatesRoot);

    // Each axis is decided by itself, from the size the widget has after the base class has
    // loaded: 200 by 0 with an image of 64 by 16 becomes 200 by 16.
    const Vector2 image(m_ProgressImage->GetSprite().GetSize());
    SetSize(LengthOr(GetSize().X, image.X), LengthOr(GetSize().Y, image.Y));
}

void CProgressBarWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_FrameImage->SetSize(width, height);
    LayoutProgress();
}

void CProgressBarWidget::LayoutProgress()
{
    // The sprite spans the whole bar and its widget clips it, so the image is revealed rather than squeezed.
    const Vector2 size = GetSize();
    // At 200 by 16 and a progress of 0.25 the widget is 50 wide, while its sprite keeps the full
    // 200.
    m_ProgressImage->SetSize(size.X * m_Progress, size.Y);
    m_ProgressImage->GetSprite().SetRect({0, 0, size.X, size.Y});
}

} // namespace nf::gui
