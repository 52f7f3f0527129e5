#pragma once

#include <string_view>

namespace nf::gui
{
class CBaseWidget;
}

// The GUI files, which live in the application's settings root as the groups "GUITemplates" and "GUI".
namespace game
{

/// Reads both files, in place of what was read before. A missing or damaged one is logged.
void LoadGuiDescription();

/// Builds a window from the <window> element of that id, looked for at every depth of "GUI" or only among its own
/// elements. An unknown id is logged and leaves the window empty.
void LoadWindow(nf::gui::CBaseWidget& window, std::string_view id, bool descend = true);

} // namespace game
