#pragma once

#include "engine/graphics/LocalizedString.h"
#include "engine/gui/Widget.h"

#include <optional>

namespace nf::gui
{

class CWindow;

/// An invisible child that covers its parent and has the window show a tooltip when the pointer stays over it.
///
/// The tooltip goes when the pointer leaves, and when the parent is disabled or destroyed.
class CToolTipHelperWidget : public CWidget
{
public:
    CToolTipHelperWidget();
    ~CToolTipHelperWidget() override;

    const std::u16string& GetText() const { return m_Text.GetText(); }
    void SetText(std::u16string_view text) { m_Text.SetSource(text); }
    /// Stops waiting until the pointer moves again.
    void ResetHover() { m_HoverStart.reset(); }

    void SetParent(CBaseWidget* parent) override;
    /// Only watches: the result is always false.
    bool OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast) override;
    void Update() override;

private:
    void EndHover();

    std::optional<int32_t> m_HoverStart; ///< When the pointer arrived, in milliseconds of the time system.
    bool m_Shown = false;
    CWeakLink<CWindow> m_ShownIn;
    Point m_Pointer;
    graphics::CLocalizedString m_Text;
};

} // namespace nf::gui
