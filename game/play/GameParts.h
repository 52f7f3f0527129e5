#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"
#include "engine/gui/BaseWindow.h"
#include "game/play/SavedGame.h"
#include "game/play/ScreenState.h"

#include <functional>
#include <memory>
#include <string_view>

namespace nf::graphics
{
class CRenderer;
}

namespace qe
{
class CBinaryReader;
class CBinaryWriter;
class CLevel;
class CScene;
class CSceneObject;
class CSceneView;
} // namespace qe

// The parts of a game in progress as the game window, the scene stack, the game's commands and the other parts use
// them. Each part's own class implements its interface; the game window gets every one of them from the parts
// factory.
namespace game
{

class CGameWindow;
class CSceneStack;

/// The game window's stack of scene views, as the parts of the screen reach it.
class ISceneStack
{
public:
    virtual ~ISceneStack() = default;
    /// The view on top: the main view, or the last miniscene opened; null when there is none.
    virtual qe::CSceneView* FindTopView() = 0;
    /// Closes an open miniscene.
    virtual void CloseScene(qe::CScene* scene) = 0;
};

/// Held item: the object that the player carries on the pointer.
class IHeldItem
{
public:
    virtual ~IHeldItem() = default;
    virtual bool IsEmpty() const = 0;
    /// The object held, or null.
    virtual qe::CSceneObject* GetObject() const = 0;
    /// The held object's path; empty when nothing is held.
    virtual nf::Name GetObjectPath() const = 0;
    /// Shows the visual on the pointer, or the object itself, releasing what was held; `hide` hides the object in its
    /// scene meanwhile.
    virtual void Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide) = 0;
    virtual void Release() = 0;
    /// Releases the object when it is the one held.
    virtual bool ReleaseIfHolding(const qe::CSceneObject* object) = 0;
};

class IInventory
{
public:
    virtual ~IInventory() = default;
    virtual void AddItem(qe::CSceneObject* object, bool fly) = 0;
    /// False when the inventory did not hold the object.
    virtual bool RemoveItem(qe::CSceneObject* object) = 0;
};

class IBubbleHelp
{
public:
    virtual ~IBubbleHelp() = default;
    /// The string-table text of that number in the centred box.
    virtual void ShowCentredById(int textId) = 0;
    /// The text anchored at a point of the scene.
    virtual void ShowAnchoredById(int textId, int x, int y) = 0;
    virtual void Close() = 0;
};

class IReplicaWindow
{
public:
    virtual ~IReplicaWindow() = default;
    /// Shows the lines of the text-id list one by one, with the portraits of the portrait list.
    virtual void Start(std::string_view textIds, std::string_view portraits) = 0;
};

class INotepad
{
public:
    virtual ~INotepad() = default;
    virtual void AddNote(std::string_view clipName, std::string_view tabId) = 0;
    /// No hint glows while it is open.
    virtual bool IsOpen() const = 0;
};

class IMap
{
public:
    virtual ~IMap() = default;
    /// False when no picture or location of the map has that scene.
    virtual bool MarkCurrent(std::string_view sceneName) = 0;
    virtual void ResetCurrent(bool reset) = 0;
    virtual void SetPictureWon(int index) = 0;
    virtual void SetWorkshopScene(std::string_view sceneName) = 0;
    /// Every place, picture and the portal available.
    virtual void RevealAll() = 0;
};

class ITutorial
{
public:
    virtual ~ITutorial() = default;
    virtual void OnItemTaken(std::string_view name) = 0;
    virtual void OnItemRemoved(std::string_view name) = 0;
    virtual void OnSceneOpened(std::string_view name) = 0;
    virtual void OnSceneClosed(std::string_view name) = 0;
    virtual void Advance() = 0;
    virtual bool IsRunning() const = 0;
    virtual void ClearNotepadFlag() = 0;
    virtual int32_t GetStep() const = 0;
    /// The inventory bar opened or closed.
    virtual void SetInventoryOpen(bool open) = 0;
    /// The hint button was pressed.
    virtual void OnHintButton() = 0;
};

class IHintButton
{
public:
    virtual ~IHintButton() = default;
    /// Hides the glows until the next hint.
    virtual void HideGlow() = 0;
    /// Ready at once, whatever it was doing.
    virtual void MakeReady() = 0;
};

class ICredits
{
public:
    virtual ~ICredits() = default;
    /// `newGameFollows`: the saved game is loaded again after the credits.
    virtual void Start(bool newGameFollows) = 0;
    virtual void Resume() = 0;
};

class INavigationArrows
{
public:
    virtual ~INavigationArrows() = default;
    virtual void LoadForLevel(const qe::CLevel& level) = 0;
};

class ITooltip
{
public:
    virtual ~ITooltip() = default;
    virtual void SetFromScene(const qe::CSceneView& view) = 0;
    virtual void Clear() = 0;
};

/// The in-game screen (the HUD) and its stack of screen states (`ScreenState`). It owns its parts, which live as long
/// as it does. Its records are the saved game's screen part.
class IGameScreen : public IStateRecords
{
public:
    virtual ~IGameScreen() = default;
    virtual void Init() = 0;
    virtual void OnLevelStart() = 0;
    virtual void OnShow() = 0;
    virtual void Update() = 0;
    virtual void Draw(nf::graphics::CRenderer& renderer) = 0;
    virtual bool OnClick(const nf::Point& point) = 0;
    /// True when a part of the screen took the move: it then reaches nothing behind the screen.
    virtual bool OnMouseMove(const nf::Point& point) = 0;
    /// After the scene stack has classified the pointer anew: what lies under it in `scene`, the top scene, lights
    /// the way-out arrows. Null when something in front of the scene took the move.
    virtual void OnSceneHover(const qe::CScene* scene) = 0;
    virtual void OnSceneOpened(qe::CSceneView& view) = 0;
    virtual int PushScreenState(int state) = 0;
    virtual int GetScreenState() const = 0;
    virtual void PopScreenState() = 0;
    virtual bool IsReplicaShown() const = 0;

    virtual IHeldItem& GetHeldItem() = 0;
    virtual IInventory& GetInventory() = 0;
    virtual IBubbleHelp& GetBubbleHelp() = 0;
    virtual IReplicaWindow& GetReplicaWindow() = 0;
    virtual INotepad& GetNotepad() = 0;
    virtual IMap& GetMap() = 0;
    virtual ITutorial& GetTutorial() = 0;
    virtual IHintButton& GetHintButton() = 0;
    virtual ICredits& GetCredits() = 0;
    virtual INavigationArrows& GetNavigationArrows() = 0;
    virtual ITooltip& GetTooltip() = 0;
};

/// Its records are the saved game's minigame part.
class IMinigameManager : public IMinigameRecords
{
public:
    virtual ~IMinigameManager() = default;
    virtual void Clear() = 0;
    virtual void OnSceneOpened(qe::CSceneView& view) = 0;
    virtual void Update() = 0;
    virtual void Draw(nf::graphics::CRenderer& renderer) = 0;
    virtual bool OnClick(const nf::Point& point) = 0;
    virtual bool OnMouseMove(const nf::Point& point) = 0;
    virtual bool IsActiveMinigameScene(const qe::CScene* scene) const = 0;
    /// The name of the active minigame last offered a click; empty at first.
    virtual std::string_view GetLastClickedName() const = 0;
};

class ICursorKinds
{
public:
    virtual ~ICursorKinds() = default;
    /// Picks the cursor for what lies under the pointer in the view.
    virtual void Update(qe::CSceneView& view) = 0;
    virtual void OnSceneChanged(qe::CSceneView& view) = 0;
};

class ICutscenePlayer
{
public:
    virtual ~ICutscenePlayer() = default;
    virtual void Play(std::string_view cutsceneId) = 0;
    /// Also gives the music its volume back.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Update() = 0;
    virtual void Render(nf::graphics::CRenderer& renderer) = 0;
    virtual bool OnClick(const nf::Point& point) = 0;
    virtual bool OnMouseMove(const nf::Point& point) = 0;
};

/// Constructed and destroyed with the window; nothing starts it.
class IBackgroundSounds
{
public:
    virtual ~IBackgroundSounds() = default;
};

/// The front end's windows that the game window opens, and the options window's process-wide open flag. A creator
/// answers null while its window does not exist.
class IGameDialogs
{
public:
    virtual ~IGameDialogs() = default;
    /// The options window opened from the game.
    virtual nf::gui::WindowPtr CreateOptionsWindow() = 0;
    /// Makes the main-menu button of that options window usable; its showing hides the button, so this comes after.
    virtual void EnableMainMenuButton(nf::gui::CBaseWindow& /*options*/) {}
    virtual nf::gui::WindowPtr CreateTutorialModeWindow() = 0;
    virtual nf::gui::WindowPtr CreateTeaWindow() = 0;
    virtual nf::gui::WindowPtr CreateMainMenuWindow() = 0;
    /// Set while the options window is open.
    virtual bool IsOptionsWindowOpen() const = 0;
    virtual void ClearOptionsWindowOpen() = 0;
};

/// What one game window is made of: every member is required.
struct GameParts
{
    std::unique_ptr<IMinigameManager> MinigameManager;
    std::unique_ptr<ICursorKinds> CursorKinds;
    std::unique_ptr<IGameScreen> GameScreen;
    std::unique_ptr<ICutscenePlayer> CutscenePlayer;
    std::unique_ptr<IBackgroundSounds> BackgroundSounds;
    std::unique_ptr<IGameDialogs> Dialogs;
};

/// Makes the parts of a new game window: the screen first, then the minigame manager with the screen's parts, then
/// the parts that use the manager or the screen.
using GamePartsFactory = std::function<GameParts(CGameWindow& window)>;

/// The factory of every game window made from now on; an empty one restores the game's own.
void SetGamePartsFactory(GamePartsFactory factory);
/// The factory set last, or the game's own.
GameParts MakeGameParts(CGameWindow& window);

} // namespace game
