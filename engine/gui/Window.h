#pragma once

#include "engine/gui/BaseWindow.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/ToolTip.h"

#include <optional>
#include <string>

namespace nf::gui
{

/// A window with the look of a <window_template>: background, tooltips and sounds. It can be dragged.
///
/// Construct it, load it from its <window> element, find its controls, call `UpdateLayout`, and show it.
class CWindow : public CBaseWindow
{
public:
    CWindow() = default;
    /// A window of the size of its background, for filling in code.
    CWindow(const graphics::CSprite& background, const Name& id);

    void LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot) override;

    /// Grows to the template's tile steps.
    void SetSize(float width, float height) override;
    /// The size of the background image.
    Vector2 GetPreferredSize() const override;

    void SetMoveable(bool moveable) { m_Moveable = moveable; }

    /// `at` is in the window's space.
    void ShowToolTip(const Point& at, std::u16string_view text) { m_ToolTip.Show(at, text, GetSize()); }
    void HideToolTip() { m_ToolTip.Hide(); }
    const CToolTip& GetToolTip() const { return m_ToolTip; }

    /// Both hide the tooltip, whose widget no longer sees the pointer leave.
    void ShowModal(WindowPtr window) override;
    void CloseModal() override;
    /// Both play the template's sound.
    void OnShow() override;
    bool OnClose() override;

    void Update() override;
    void Render(graphics::CRenderer& renderer) override;

    /// A press that no child takes starts a drag, which keeps the window on the screen.
    bool OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast) override;
    void OnCaptureLost() override;

private:
    void SetBackground(ImageWidgetPtr background);
    void DragBy(Vector2 offset);
    /// True when the factory knows the effect.
    bool AttachEffect(std::string_view name);

    ImageWidgetPtr m_Background;
    CToolTip m_ToolTip;
    bool m_Moveable = true;
    std::optional<Vector2> m_DragAnchor; ///< Where the window is held while it is dragged.
    std::string m_ShowEffect;
    std::string m_HideEffect;
    Name m_OpenSound;
    Name m_CloseSound;
    Point m_TileStep;
};

} // namespace nf::gui
