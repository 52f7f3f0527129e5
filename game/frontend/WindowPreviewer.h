#pragma once

#include "engine/gui/BaseWindow.h"

#include <string>

namespace game
{

/// The designer's screen: shows one window of the GUI description without the game's logic, and reloads it on F5.
class CWindowPreviewer : public nf::gui::CBaseWindow
{
public:
    explicit CWindowPreviewer(std::string windowId);

    /// Reads the GUI files again and replaces the window that is shown.
    void Reload();

    bool OnKeyDown(nf::gui::KeyCode key, nf::gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override;

private:
    std::string m_WindowId;
};

} // namespace game
