#pragma once

#include "engine/gui/BaseWindow.h"

#include <string_view>

// What the front end's dialogs share.
namespace game
{

class IGameSession;

/// Centres the window on the logical screen, whatever the position of the window that shows it.
void CenterOnScreen(nf::gui::CBaseWidget& window);

/// The dialog's opener, which hid itself while it shows, is shown again.
void ShowOpener(nf::gui::CBaseWidget& dialog);

/// Closes a dialog; its owner drops it at the next update.
inline void CloseDialog(nf::gui::CBaseWidget& dialog)
{
    dialog.AddFlags(nf::gui::kWidgetClosed);
}

/// Hides a window with nothing but the hidden flag left.
inline void HideExactly(nf::gui::CBaseWidget& widget)
{
    widget.SetFlags(nf::gui::kWidgetHidden);
}

/// The window becomes the application's at the next update, which releases the present one.
void SetApplicationWindow(nf::gui::WindowPtr window);

/// The game window made last, or null; logged when there is none.
IGameSession* FindGameSession(const char* purpose);

/// Makes a game window and puts it in the place of the application's window; null when the game is missing.
IGameSession* ReplaceByNewGameWindow(const char* purpose);

/// A child of that id and class, at any depth; null when there is none.
template <typename Widget>
boost::intrusive_ptr<Widget> FindControl(const nf::gui::CBaseWidget& window, const nf::Name& id)
{
    return boost::dynamic_pointer_cast<Widget>(window.FindChild(id, true));
}

/// Names of events and senders are compared exactly; a null name or sender matches nothing.
bool IsNamed(const char* name, std::string_view expected);
bool IsSender(const nf::gui::CBaseWidget* sender, std::string_view id);

} // namespace game
