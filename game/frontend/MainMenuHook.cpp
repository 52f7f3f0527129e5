/*
 * Keeps one process-wide creator function, so that a window can ask for a main menu without
 * knowing its class; until SetMainMenuCreator has run, CreateMainMenuWindow gives null.
 */
#include "game/frontend/MainMenuHook.h"

#include "engine/core/Log.h"

namespace game
{

namespace
{
MainMenuCreator g_MainMenuCreator;
} // namespace

void SetMainMenuCreator(MainMenuCreator creator)
{
    g_MainMenuCreator = std::move(creator);
}

bool HasMainMenuCreator()
{
    return static_cast<bool>(g_MainMenuCreator);
}

nf::gui::WindowPtr CreateMainMenuWindow(bool playBackground)
{
    if (!g_MainMenuCreator)
    {
        nf::core::LogError("game", "There is no main menu to go back to.");
        return nullptr;
    }
    return g_MainMenuCreator(playBackground);
}

} // namespace game
