#pragma once

#include "engine/gui/BaseWindow.h"

#include <functional>

// The windows that lead back to the main menu make it through this hook, which the menu's library sets.
namespace game
{

/// Makes a main menu; with `playBackground` its background clips are started.
using MainMenuCreator = std::function<nf::gui::WindowPtr(bool playBackground)>;

/// An empty creator takes the registered one away.
void SetMainMenuCreator(MainMenuCreator creator);
bool HasMainMenuCreator();

/// A new main menu; null, and logged, while no creator is registered.
nf::gui::WindowPtr CreateMainMenuWindow(bool playBackground);

} // namespace game
