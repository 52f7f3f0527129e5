#pragma once

#include "game/play/BubbleHelp.h"
#include "game/play/Credits.h"
#include "game/play/GameParts.h"
#include "game/play/HeldItem.h"
#include "game/play/HintButton.h"
#include "game/play/Hog.h"
#include "game/play/Inventory.h"
#include "game/play/Map.h"
#include "game/play/MenuButton.h"
#include "game/play/NavigationArrows.h"
#include "game/play/Notepad.h"
#include "game/play/ReplicaWindow.h"
#include "game/play/SceneSounds.h"
#include "game/play/ScreenHelpers.h"
#include "game/play/ScreenState.h"
#include "game/play/Tooltip.h"
#include "game/play/Tutorial.h"
#include "quest/SceneView.h"

#include <memory>

namespace game
{

/// The in-game screen: every part of the head-up display, driven by the game window and routed by a small stack of
/// screen states. It also plays the scenes' music and ambient sounds, and writes the display's part of the saved
/// game. It is the owner that the journal, the map, the credits and the menu button report to.
class CGameScreen final : public IGameScreen,
                          public IHogScreen,
                          private ITutorialHost,
                          private ITopViewSource,
                          private INotepadOwner,
                          private IMapOwner,
                          private ICreditsOwner,
                          private IMenuButtonOwner
{
public:
    static constexpr uint32_t kDeclaredStateSize = 10970;

    /// The owner names the minigame last clicked for the tutorial; it may be null in tests. The parts find the scenes
    /// in `sceneStack`, and the scene sounds and the hint button play through `audio`.
    CGameScreen(CGameWindow* owner, CSceneStack& sceneStack, IScreenAudio& audio);
    ~CGameScreen() override;
    CGameScreen(const CGameScreen&) = delete;
    CGameScreen& operator=(const CGameScreen&) = delete;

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
    int GetScreenState() const override { return m_States.Get(); }
    void PopScreenState() override { m_States.Pop(); }
    bool IsReplicaShown() const override { return m_Replica.IsVisible(); }
    /// While set, the hidden-object state offers the hint button neither clicks nor moves.
    void SetHogLocked(bool locked) override { m_HogLocked = locked; }
    void AddInventoryItem(qe::CSceneObject* item) override;
    void OpenSceneByName(std::string_view name) override;
    bool IsHogLocked() const { return m_HogLocked; }
    void HideHelpObjects();
    /// The idle time counts from now, as at every click.
    void ResetIdleTime() { m_IdleTime.Reset(); }
    /// More than that many seconds of the system's clock since the last click.
    bool IsIdleFor(uint32_t seconds) const { return m_IdleTime.IsIdleFor(seconds); }
    /// A click inside the hint button, through the screen's click routing.
    bool PressHintButton();

    uint32_t GetStateSize() const override;
    bool SaveState(qe::CBinaryWriter& writer) override;
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level) override;
    void DiscardLoadedState() override;

    IHeldItem& GetHeldItem() override { return m_HeldItem; }
    IInventory& GetInventory() override { return m_Inventory; }
    IBubbleHelp& GetBubbleHelp() override { return m_Bubble; }
    IReplicaWindow& GetReplicaWindow() override { return m_Replica; }
    INotepad& GetNotepad() override { return m_Notepad; }
    IMap& GetMap() override { return m_Map; }
    ITutorial& GetTutorial() override { return m_Tutorial; }
    IHintButton& GetHintButton() override { return m_HintButton; }
    ICredits& GetCredits() override { return m_Credits; }
    INavigationArrows& GetNavigationArrows() override { return m_Arrows; }
    ITooltip& GetTooltip() override { return m_Tooltip; }

    // The parts themselves.
    CHintButton& GetHintButtonPart() { return m_HintButton; }
    CReplicaWindow& GetReplicaWindowPart() { return m_Replica; }
    CBubbleHelp& GetBubbleHelpPart() { return m_Bubble; }
    CInventory& GetInventoryPart() { return m_Inventory; }
    CNotepad& GetNotepadPart() { return m_Notepad; }
    CHeldItem& GetHeldItemPart() { return m_HeldItem; }
    CNavigationArrows& GetNavigationArrowsPart() { return m_Arrows; }
    CMap& GetMapPart() { return m_Map; }
    CTutorial& GetTutorialPart() { return m_Tutorial; }
    CCredits& GetCreditsPart() { return m_Credits; }
    CMenuButton& GetMenuButton() { return m_MenuButton; }
    CNotepadButton& GetNotepadButton() { return m_NotepadButton; }
    CCompass& GetCompass() { return m_Compass; }
    CTestButton& GetTestButton() { return m_TestButton; }
    CTooltip& GetTooltipPart() { return m_Tooltip; }
    CSceneSounds& GetSceneSounds() { return m_SceneSounds; }
    const CScreenStateStack& GetStateStack() const { return m_States; }
    const qe::CSceneView& GetSceneView() const { return m_SceneView; }

private:
    // ITutorialHost
    std::string_view GetTopSceneName() const override;
    std::string_view GetLastClickedMinigameName() const override;
    // INotepadOwner
    void OnTutorialNotepadOpened() override;
    void OnTutorialNotepadTab() override;
    void OnTutorialNotepadClosed() override;
    void OpenMap() override;
    // IMapOwner
    void CloseNotepad() override;
    // ICreditsOwner
    void CaptureGameState() override;
    void ClearPause() override;
    bool LoadGameInNewWindow() override;
    void ShowMainMenu() override;
    // IMenuButtonOwner
    void OnMenuButton(const char* eventName) override;

    qe::CSceneView* GetTopView() const override;
    bool MoveInScene(const nf::Point& point);
    bool RouteMouseMove(const nf::Point& point);
    /// The states in which the way-out arrows are drawn and follow the pointer.
    bool ShowsArrows() const;

    CHintButton m_HintButton;
    CGameWindow* m_Owner = nullptr;
    CReplicaWindow m_Replica;
    CBubbleHelp m_Bubble;
    CInventory m_Inventory;
    CNotepad m_Notepad;
    CHeldItem m_HeldItem;
    CNavigationArrows m_Arrows;
    CMap m_Map;
    CTutorial m_Tutorial;
    CCredits m_Credits;
    CMenuButton m_MenuButton;
    CIdleTime m_IdleTime;
    CNotepadButton m_NotepadButton;
    CCompass m_Compass;
    CTestButton m_TestButton;
    bool m_HogLocked = false;
    CScreenStateStack m_States;
    CSceneSounds m_SceneSounds;
    qe::CSceneView m_SceneView;
    CTooltip m_Tooltip;

    CSceneStack& m_SceneStack;
};

} // namespace game
