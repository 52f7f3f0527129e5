#pragma once

#include "engine/gui/BaseWindow.h"

#include <string_view>

namespace game
{

/// What the front end asks of a game in progress. The game window implements it; the front end never sees the
/// game window's class, which lives in a library above it.
class IGameSession
{
public:
    /// The window itself, to make it the application's window or to open dialogs over it.
    virtual nf::gui::CBaseWindow& GetWindow() = 0;
    /// Restores the current profile's saved game; false when there is none or it does not fit.
    virtual bool LoadGame() = 0;
    /// Starts the quest's first level.
    virtual bool StartNewGame() = 0;
    /// Shows the credits; with `resume` the saved game is loaded again after them instead of the main menu.
    virtual void ShowCredits(bool resume) = 0;
    /// Captures the whole game state into the save buffer.
    virtual bool SaveState() = 0;
    /// Writes the last captured state to the current profile's saved-game file.
    virtual void WriteSaveFile() = 0;
    virtual bool IsTutorialRunning() const = 0;
    virtual void ClearTutorialNotepadFlag() = 0;
    /// Clears the options-open pause (the credits' end).
    virtual void ClearPause() = 0;
    /// Opens a scene of the running level by name on the scene stack.
    virtual void OpenSceneByName(std::string_view name) = 0;
    /// The map's workshop scene (the tea choice).
    virtual void SetWorkshopScene(std::string_view name) = 0;

protected:
    ~IGameSession() = default;
};

/// The game's side of the front end, registered once at start-up by the game-play library.
class IGameServices
{
public:
    /// A new game window; it becomes the game window that `GetGameSession` reports.
    virtual nf::gui::WindowPtr CreateGameWindow() = 0;
    /// The game window made last, while it exists; null otherwise.
    virtual IGameSession* GetGameSession() = 0;
    /// The game window behind `window`, or null when it is another window.
    virtual IGameSession* AsGameSession(nf::gui::CBaseWindow* window) = 0;
    /// Registers the game's script commands, then its minigames, with the quest engine.
    virtual void RegisterCommandsAndMinigames() = 0;

protected:
    ~IGameServices() = default;
};

/// Null until the game-play library registered itself; the front end then runs without a game (tests, previewer).
IGameServices* GetGameServices();
void SetGameServices(IGameServices* services);

} // namespace game
