/*
 * Helpers that dialogs share for placing windows, switching the application's window, reaching the
 * game session and comparing names. The session helpers go through the registered game services
 * and log an error when no session results, so callers need only test for null.
 */
#include "game/frontend/DialogSupport.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/gui/WindowManager.h"
#include "game/frontend/GameServices.h"
#include "game/frontend/GameSettings.h"

namespace game
{

using namespace nf;

void CenterOnScreen(gui::CBaseWidget& window)
{
    const Vector2 screen(static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight));
    const Vector2 corner = (screen - window.GetSize()) / 2;
    const gui::CBaseWidget* parent = window.GetParent();
    // Positions are relative to the parent: a 400 by 300 window belongs at (312, 234), which under
    // a parent at (100, 50) becomes (212, 184).
    const Vector2 at = parent ? corner - parent->GetAbsolutePosition(true) : corner;
    window.SetPosition(at.X, at.Y);
}

void ShowOpener(gui::CBaseWidget& dialog)
{
    if (gui::CBaseWidget* opener = dialog.GetParent())
        opener->RemoveFlags(gui::kWidgetHidden);
}

void SetApplicationWindow(gui::WindowPtr window)
{
    core::CApplicationServices* application = core::CApplicationServices::Get();
    // Without an application or a window manager the window is dropped silently.
    if (gui::CWindowManager* manager = application ? application->GetWindowManager() : nullptr)
        manager->SetWindow(std::move(window));
}

IGameSession* FindGameSession(const char* purpose)
{
    IGameServices* services = GetGameServices();
    IGameSession* session = services ? services->GetGameSession() : nullptr;
    if (!session)
        core::LogError("game", "There is no game window to %s.", purpose);
    return session;
}

IGameSession* ReplaceByNewGameWindow(const char* purpose)
{
    IGameServices* services = GetGameServices();
    const gui::WindowPtr window = services ? services->CreateGameWindow() : nullptr;
    // `window` holds a reference while the session is looked up; the application's window is
    // replaced only once a session is found.
    IGameSession* session = window ? services->AsGameSession(window.get()) : nullptr;
    if (!session)
    {
        core::LogError("game", "There is no game to %s.", purpose);
        return nullptr;
    }
    SetApplicationWindow(window);
    return session;
}

bool IsNamed(const char* name, std::string_view expected)
{
    return name && std::string_view(name) == expected;
}

bool IsSender(const gui::CBaseWidget* sender, std::string_view id)
{
    return sender && sender->GetName().GetView() == id;
}

} // namespace game
