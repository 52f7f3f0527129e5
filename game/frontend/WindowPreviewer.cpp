/*
 * Shows a single window by its id from the GUI description, first at construction and again at
 * each F5; other keys go to the base class.
 */
#include "game/frontend/WindowPreviewer.h"

#include "engine/gui/Window.h"
#include "game/frontend/GuiDescription.h"

namespace game
{

using namespace nf::gui;

CWindowPreviewer::CWindowPreviewer(std::string windowId) : m_WindowId(std::move(windowId))
{
    Reload();
}

void CWindowPreviewer::Reload()
{
    // The new window is loaded and laid out in full before the old one is closed.
    const auto window = nf::MakeRef<CWindow>();
    LoadGuiDescription();
    LoadWindow(*window, m_WindowId);
    window->UpdateLayout();

    CloseModal();
    ShowModal(window);
    UpdateLayout();
}

bool CWindowPreviewer::OnKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra, bool broadcast)
{
    if (key != KeyCode::F5)
        return CBaseWindow::OnKeyDown(key, modifiers, extra, broadcast);
    Reload();
    return false;
}

} // namespace game
