#pragma once

#include "engine/anim/Clip.h"
#include "engine/gui/Widget.h"

namespace nf::gui
{

/// Plays one declared clip, sized to the clip's declaration and drawn about the widget's centre.
///
/// The clip starts again whenever the widget is given a parent. Children are updated with the widget but never drawn,
/// and a disabled widget's clip stands still.
class CClipWidget : public CWidget
{
public:
    explicit CClipWidget(const Name& id = {}, uint32_t layer = kAutomaticLayer, InputEventMask eventMask = 0);

    misc::CClip& GetClip() { return m_Clip; }
    const misc::CClip& GetClip() const { return m_Clip; }

    /// Gives the clip the same size.
    void SetSize(float width, float height) override;
    /// The clip's declared size; (0, 0) without a clip.
    Vector2 GetPreferredSize() const override;
    /// Reads "clip" (an unknown name leaves the clip empty), takes its declared size, then the base attributes.
    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;
    void Render(graphics::CRenderer& renderer) override;
    void Update() override;
    void SetParent(CBaseWidget* parent) override;

private:
    misc::CClip m_Clip;
};

using ClipWidgetPtr = boost::intrusive_ptr<CClipWidget>;

/// Registers "clip_widget" with the widget factory.
void RegisterClipWidgetCreator();

} // namespace nf::gui
