#pragma once

#include "engine/gui/ImageWidget.h"

namespace nf::gui
{

/// A frame over which a second image is revealed from the left as the progress grows.
class CProgressBarWidget : public CWidget
{
public:
    explicit CProgressBarWidget(const Name& id = {}, uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    /// Both are drawn as nine slices of the bar's size.
    void SetImages(const graphics::CSprite& frame, const graphics::CSprite& progress);

    float GetProgress() const { return m_Progress; }
    /// Limited to 0 .. 1.
    void SetProgress(float progress);

    /// A width or height that the element leaves open is taken from the progress image.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void SetSize(float width, float height) override;

private:
    void LayoutProgress();

    ImageWidgetPtr m_FrameImage = MakeRef<CImageWidget>();
    ImageWidgetPtr m_ProgressImage = MakeRef<CImageWidget>();
    float m_Progress = 0;
};

using ProgressBarWidgetPtr = boost::intrusive_ptr<CProgressBarWidget>;

} // namespace nf::gui
