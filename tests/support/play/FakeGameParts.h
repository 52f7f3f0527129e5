#pragma once

#include "game/play/GameParts.h"
#include "game/play/Hog.h"
#include "game/play/Minigame.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// Stand-ins for the parts of a game window, which note their calls in one journal, in order. A part's entries begin
// with its name: "screen", "held", "inventory", "bubble", "replica", "notepad", "map", "tutorial", "hint", "credits",
// "arrows", "tooltip", "minigames", "cursor", "cutscene", "dialogs". The calls made every frame or every move (the
// updates, the draws, the mouse moves) are noted only when asked for.
namespace game::test
{

class CPartsJournal
{
public:
    static CPartsJournal& Instance();

    void Note(std::string entry);
    /// The entries since the last take; with a prefix only those that begin with it (the others stay).
    std::vector<std::string> Take(std::string_view prefix = {});
    void Clear() { m_Entries.clear(); }

    /// Also the updates, draws and moves.
    bool NoteFrames = false;

private:
    std::vector<std::string> m_Entries;
};

void Note(std::string entry);
/// The object's name, or "null".
std::string NameOf(const qe::CSceneObject* object);

class CFakeHeldItem final : public IHeldItem
{
public:
    bool IsEmpty() const override { return !Object && Path.empty(); }
    qe::CSceneObject* GetObject() const override { return Object; }
    nf::Name GetObjectPath() const override;
    void Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide) override;
    void Release() override;
    bool ReleaseIfHolding(const qe::CSceneObject* object) override;

    qe::CSceneObject* Object = nullptr;
    /// Held without an object of a scene: a path only.
    std::string Path;
};

class CFakeInventory final : public IInventory
{
public:
    void AddItem(qe::CSceneObject* object, bool fly) override;
    bool RemoveItem(qe::CSceneObject* object) override;

    std::vector<qe::CSceneObject*> Items;
};

class CFakeBubbleHelp final : public IBubbleHelp
{
public:
    void ShowCentredById(int textId) override;
    void ShowAnchoredById(int textId, int x, int y) override;
    /// Counted, not noted: only the cutscene player's own tests look.
    void Close() override { ++Closes; }

    int Closes = 0;
};

class CFakeReplicaWindow final : public IReplicaWindow
{
public:
    /// Shown from the start until `Close`.
    void Start(std::string_view textIds, std::string_view portraits) override;
    void Close() { Shown = false; }

    bool Shown = false;
};

class CFakeNotepad final : public INotepad
{
public:
    void AddNote(std::string_view clipName, std::string_view tabId) override;
    bool IsOpen() const override { return false; }
};

class CFakeMap final : public IMap
{
public:
    bool MarkCurrent(std::string_view sceneName) override;
    void ResetCurrent(bool reset) override;
    void SetPictureWon(int index) override;
    void SetWorkshopScene(std::string_view sceneName) override;
    void RevealAll() override;

    /// The scenes that the map shows; `MarkCurrent` knows only these.
    std::set<std::string, std::less<>> Places;
    std::set<std::string, std::less<>> Current;
};

class CFakeTutorial final : public ITutorial
{
public:
    void OnItemTaken(std::string_view name) override;
    void OnItemRemoved(std::string_view name) override;
    void OnSceneOpened(std::string_view name) override;
    void OnSceneClosed(std::string_view name) override;
    void Advance() override;
    bool IsRunning() const override { return Running; }
    void ClearNotepadFlag() override;
    int32_t GetStep() const override { return Step; }
    /// The fake screen has no inventory bar or hint button to report these.
    void SetInventoryOpen(bool /*open*/) override {}
    void OnHintButton() override {}

    bool Running = true;
    int32_t Step = 0;
};

class CFakeHintButton final : public IHintButton
{
public:
    void HideGlow() override;
    void MakeReady() override;
};

class CFakeCredits final : public ICredits
{
public:
    void Start(bool newGameFollows) override;
    void Resume() override;
};

class CFakeNavigationArrows final : public INavigationArrows
{
public:
    void LoadForLevel(const qe::CLevel& level) override;
};

class CFakeTooltip final : public ITooltip
{
public:
    void SetFromScene(const qe::CSceneView& view) override;
    void Clear() override;
};

/// The screen as the game's own hidden-object scenes reach it where no test models it (the fakes, the minigame
/// harness): it does nothing.
class CInertHogScreen final : public IHogScreen
{
public:
    int PushScreenState(int /*state*/) override { return 0; }
    void PopScreenState() override {}
    void SetHogLocked(bool /*locked*/) override {}
    void AddInventoryItem(qe::CSceneObject* /*item*/) override {}
    void OpenSceneByName(std::string_view /*name*/) override {}
};

/// The screen with every part of its own, the screen-state stack and a set of points that it consumes.
class CFakeGameScreen final : public IGameScreen
{
public:
    void Init() override;
    void OnLevelStart() override;
    void OnShow() override;
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override;
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    void OnSceneHover(const qe::CScene* scene) override;
    void OnSceneOpened(qe::CSceneView& view) override;
    int PushScreenState(int state) override;
    int GetScreenState() const override { return m_States.back(); }
    void PopScreenState() override;
    bool IsReplicaShown() const override { return Replica.Shown; }
    /// One record of the screen state's top entry.
    uint32_t GetStateSize() const override { return 4; }
    bool SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) override;
    void DiscardLoadedState() override;

    IHeldItem& GetHeldItem() override { return Held; }
    IInventory& GetInventory() override { return Inventory; }
    IBubbleHelp& GetBubbleHelp() override { return Bubble; }
    IReplicaWindow& GetReplicaWindow() override { return Replica; }
    INotepad& GetNotepad() override { return Notepad; }
    IMap& GetMap() override { return Map; }
    ITutorial& GetTutorial() override { return Tutorial; }
    IHintButton& GetHintButton() override { return Hint; }
    ICredits& GetCredits() override { return Credits; }
    INavigationArrows& GetNavigationArrows() override { return Arrows; }
    ITooltip& GetTooltip() override { return Tooltip; }

    CFakeHeldItem Held;
    CFakeInventory Inventory;
    CFakeBubbleHelp Bubble;
    CFakeReplicaWindow Replica;
    CFakeNotepad Notepad;
    CFakeMap Map;
    CFakeTutorial Tutorial;
    CFakeHintButton Hint;
    CFakeCredits Credits;
    CFakeNavigationArrows Arrows;
    CFakeTooltip Tooltip;
    CInertHogScreen HogScreen;
    /// Clicks inside this rectangle are the screen's.
    nf::Rect ClickArea;
    /// And moves inside this one.
    nf::Rect MoveArea;

private:
    std::vector<int> m_States{ScreenState::Scene};
};

class CFakeMinigameManager final : public IMinigameManager
{
public:
    void Clear() override;
    void OnSceneOpened(qe::CSceneView& view) override;
    void Update() override;
    void Draw(nf::graphics::CRenderer& renderer) override;
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    /// The active minigame's scene, when it is that one.
    bool IsActiveMinigameScene(const qe::CScene* scene) const override { return scene && scene == ActiveScene; }
    std::string_view GetLastClickedName() const override { return {}; }
    void RemoveFinished() override {}
    /// A count of no minigames in the reserve.
    uint32_t GetStateSize() const override { return 7684; }
    bool SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) override;
    void DiscardLoadedState() override;

    /// The minigames take the clicks in this rectangle.
    nf::Rect ClickArea;
    /// The scene that holds an active minigame; none at first.
    const qe::CScene* ActiveScene = nullptr;
};

/// Notes that it was given the minigame manager when made.
class CFakeCursorKinds final : public ICursorKinds
{
public:
    explicit CFakeCursorKinds(const IMinigameManager& minigames);
    void Update(qe::CSceneView& view) override;
    void OnSceneChanged(qe::CSceneView& view) override;
};

/// A cutscene plays from `Play` until `Finish`; unknown ids (not in `Known`, when it is not empty) never play.
class CFakeCutscenePlayer final : public ICutscenePlayer
{
public:
    void Play(std::string_view cutsceneId) override;
    void Stop() override;
    bool IsPlaying() const override { return Playing; }
    void Update() override;
    void Render(nf::graphics::CRenderer& renderer) override;
    bool OnClick(const nf::Point& point) override;
    bool OnMouseMove(const nf::Point& point) override;
    void Finish() { Playing = false; }

    bool Playing = false;
    std::set<std::string, std::less<>> Known;
};

class CFakeBackgroundSounds final : public IBackgroundSounds
{
};

/// Windows of the front end as plain windows named "options", "tutorial_mode", "tea" and "main_menu". Making the
/// options window sets the open flag, as the real one does. While `MakesNone` is set, no window is made.
class CFakeDialogs final : public IGameDialogs
{
public:
    nf::gui::WindowPtr CreateOptionsWindow() override;
    nf::gui::WindowPtr CreateTutorialModeWindow() override;
    nf::gui::WindowPtr CreateTeaWindow() override;
    nf::gui::WindowPtr CreateMainMenuWindow() override;
    bool IsOptionsWindowOpen() const override { return OptionsOpen; }
    void ClearOptionsWindowOpen() override;

    bool OptionsOpen = false;
    bool MakesNone = false;
};

/// The fakes of the window made last. Set the factory, make a window, then reach its parts here.
struct FakeParts
{
    CFakeMinigameManager* Minigames = nullptr;
    CFakeCursorKinds* Cursors = nullptr;
    CFakeGameScreen* Screen = nullptr;
    CFakeCutscenePlayer* Cutscenes = nullptr;
    CFakeDialogs* Dialogs = nullptr;
};

/// Makes every game window of the process from fakes; `parts` learns which.
void UseFakeParts(FakeParts& parts);

/// The game's own minigame manager, connected to the fake screen's tutorial and inert hidden-object screen and to the
/// audio manager: for a quest whose minigames are the game's (the sample's), which must be held and driven for real.
std::unique_ptr<CMinigameManager> MakeGameMinigames(CFakeGameScreen& screen);

/// As `UseFakeParts`, but every window gets the game's own minigame manager (`parts.Minigames` stays null), which
/// `minigames` learns. The game's minigame classes must be registered for the quest's blocks to make them.
void UseFakePartsWithGameMinigames(FakeParts& parts, CMinigameManager*& minigames);

} // namespace game::test
