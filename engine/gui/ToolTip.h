#pragma once

#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"

namespace nf::gui
{

/// The tooltip of a window: a label over an optional background, both outside the widget tree.
class CToolTip
{
public:
    /// Without a "label_template" in the window's template there is no tooltip, and the other operations do nothing.
    void Load(const core::CSettingsGroup& windowTemplate, const core::CSettingsGroup& templatesRoot);

    /// Centres the text below a point and moves it as far as needed to lie inside the window.
    void Show(const Point& at, std::u16string_view text, Vector2 windowSize);
    void Hide();
    bool IsShown() const;

    const CLabelWidget* GetLabel() const { return m_Label.get(); }
    const CImageWidget* GetBackground() const { return m_Background.get(); }

    /// Keeps the background on the label.
    void Update();
    void Render(graphics::CRenderer& renderer);

private:
    void LoadBackground(const core::CSettingsGroup& windowTemplate);

    LabelWidgetPtr m_Label;
    ImageWidgetPtr m_Background;
    Margins m_Insets; ///< From the label's edges in to the background's: negative for a background that is larger.
};

} // namespace nf::gui
