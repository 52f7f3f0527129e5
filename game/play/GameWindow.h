#pragma once

#include "engine/core/FixedString.h"
#include "engine/gui/Window.h"
#include "game/frontend/GameServices.h"
#include "game/play/GameParts.h"
#include "game/play/SceneStack.h"
#include "quest/GameContext.h"
#include "quest/SavableState.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qe
{
class CLevel;
class CQuestDescription;
class CScene;
class QuestLevelView;
} // namespace qe

namespace game
{

/// The window in which the game is played. It owns the running level, the scene stack and the game's parts, drives
/// them each frame in a fixed order and routes the input through them. There is at most one: the one made last is
/// `GetGameWindow`.
class CGameWindow final : public nf::gui::CWindow,
                          public qe::CGameContext,
                          public IGameSession,
                          private ISceneStackOwner
{
public:
    static constexpr int32_t kAutosaveMs = 15000;
    static constexpr int32_t kFadeMs = 300;

    /// The quest's levels come from `quest`, which must outlive the window; the parts, every one of them, from the
    /// parts factory.
    explicit CGameWindow(const qe::CQuestDescription* quest);
    ~CGameWindow() override;

    // The frame and the input.

    void Update() override;
    void Render(nf::graphics::CRenderer& renderer) override;
    void OnShow() override;
    void OnEvent(const char* name, nf::gui::CBaseWidget* sender) override;
    bool OnKeyDown(nf::gui::KeyCode key, nf::gui::KeyModifiers modifiers, int32_t extra, bool broadcast) override;
    bool OnMouseMove(const nf::Point& point, nf::gui::KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const nf::Point& point, nf::gui::MouseButton button, nf::gui::KeyModifiers modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const nf::Point& point, nf::gui::MouseButton button, nf::gui::KeyModifiers modifiers,
                   bool broadcast) override;
    bool OnMouseDoubleClick(const nf::Point& point, nf::gui::KeyModifiers modifiers, bool broadcast) override;
    /// The in-game menu button, with "pressed".
    virtual void OnMenuButton(const char* name);
    /// A click in logical-screen coordinates, after the cutscene had its chance.
    bool HandleClick(const nf::Point& point);

    // The game.

    CSceneStack& GetSceneStack() { return m_SceneStack; }
    IGameScreen& GetGameScreen() const { return *m_GameScreen; }
    IMinigameManager& GetMinigameManager() const { return *m_MinigameManager; }
    ICursorKinds& GetCursorKinds() const { return *m_CursorKinds; }
    ICutscenePlayer& GetCutscenePlayer() const { return *m_CutscenePlayer; }
    IGameDialogs& GetDialogs() const { return *m_Dialogs; }
    qe::CLevel* GetLevel() const { return m_Level.get(); }
    const qe::CQuestDescription* GetQuest() const { return m_Quest; }

    bool StartNewGame() override;
    bool LoadGame() override;
    /// Builds the level of the record and opens the named scene, or the start scene.
    bool StartLevel(const qe::QuestLevelView& record, std::string_view sceneName = {});
    void ShowCredits(bool resume) override;
    /// The "complete_level" command: the level ends, and with it the game.
    void CompleteLevel();
    void EndGame();
    void OpenOptions();
    /// Dormant: nothing calls them.
    bool InitFromEditor(std::string_view levelName, std::string_view sceneName);
    void LoadOrNewGame();
    /// After `delayMs` (above 0) fades to black, opens the scene and fades back; input is refused meanwhile.
    /// Nothing in the game calls it.
    void FadeToScene(int32_t delayMs, std::string_view sceneName);

    void PlayCutscene(const char* cutsceneId);
    bool IsCutscenePlaying() const;
    void StopCutscene();
    /// The tutorial-mode window as modal child, in comfort difficulty only.
    void ShowTutorialModeWindow();
    void ShowTeaWindow();
    bool IsComfortMode() const;
    void AdvanceTutorial();
    int32_t GetTutorialStep() const;
    /// The minigame last offered a click; empty at first.
    std::string_view GetLastClickedMinigameName() const;
    bool IsTutorialRunning() const override;
    void ClearTutorialNotepadFlag() override;
    void ClearPause() override;

    /// Captures the game state into the save buffer; false with no level or while a script command runs.
    bool SaveState() override;
    /// Writes the last captured state; nothing before the first capture.
    void WriteSaveFile() override;
    bool IsStateCaptured() const { return m_SavedGame->IsCaptured(); }
    const CSavedGame& GetSavedGame() const { return *m_SavedGame; }

    /// After every change of the scene stack's top view.
    void OnSceneChanged() override;
    /// The scene stack's hover after a click or the end of a script's run.
    void RefreshHover();
    /// The light, hidden-object and "kage" objects of the top scene, by difficulty and profile.
    void ApplyVisibilityRules();

    /// The developer keys answer only while it is set; nothing in the game sets it.
    void SetDeveloperMode(bool developer) { m_DeveloperMode = developer; }
    bool IsLevelEnded() const { return m_LevelEnded; }
    bool IsStarted() const { return m_Started; }
    int32_t GetAutosaveCountdown() const { return m_AutosaveCountdown; }
    int32_t GetFadeAlpha() const { return m_FadeAlpha; }
    /// The writes of the saved game so far (a write before the first capture, or a failed one, does not count).
    int GetSaveWriteCount() const { return m_SaveWriteCount; }

    // The front end's session.

    nf::gui::CBaseWindow& GetWindow() override { return *this; }
    void OpenSceneByName(std::string_view name) override { m_SceneStack.OpenSceneByName(name); }
    void SetWorkshopScene(std::string_view name) override;

private:
    /// The level asks the window through this to capture the state when its last command ends.
    class CStateCapture final : public qe::CSavableState
    {
    public:
        explicit CStateCapture(CGameWindow& window) : m_Window(window) {}
        void SaveState() override { m_Window.SaveState(); }

    private:
        CGameWindow& m_Window;
    };

    void OnMinisceneClosed(std::string_view name) override;
    void OnViewRemoved() override;

    bool IsFading() const { return m_FadeDelay > 0 || m_FadeOutStart >= 0 || m_FadeInStart >= 0; }
    bool IsLevelBusy() const;
    /// Walks the quest's levels past the current one; false when the frame stops here.
    bool WalkLevelEnd();
    void UpdateFades();
    /// The level goes, after every view let go of its scenes.
    void ReplaceLevel(qe::CLevel* level);
    void ReleaseHeldItem();
    nf::Name GetHeldItemPath() const;
    /// Developer key 10017: a click where the next top-level "hog1_" group of the top scene has its "object" child.
    void ClickNextHiddenObject();
    /// Logs once per front-end window that the window goes on without it.
    void ReportMissing(const char* part);
    void ShowModalOrReport(nf::gui::WindowPtr window, const char* part);

    bool m_LevelEnded = false;
    bool m_DeveloperMode = false;
    std::unique_ptr<qe::CLevel> m_Level;
    CSceneStack m_SceneStack;
    std::unique_ptr<IMinigameManager> m_MinigameManager;
    std::unique_ptr<ICursorKinds> m_CursorKinds;
    std::unique_ptr<IGameScreen> m_GameScreen;
    int32_t m_FadeDelay = 0;
    int32_t m_FadeOutStart = -1;
    int32_t m_FadeInStart = -1;
    int32_t m_FadeAlpha = 0;
    int32_t m_AutosaveCountdown = kAutosaveMs;
    bool m_LevelBusyLastFrame = false;
    bool m_CheatDisplay = false;
    qe::CSceneView m_ShadowView;
    nf::Name m_PendingScene;
    std::unique_ptr<ICutscenePlayer> m_CutscenePlayer;
    int32_t m_DeveloperObjectCounter = 0;
    std::unique_ptr<IBackgroundSounds> m_BackgroundSounds;
    bool m_Started = false;
    bool m_NewGamePending = false;
    /// The cutscene player took the latest click.
    bool m_CutsceneTookClick = false;

    const qe::CQuestDescription* m_Quest;
    std::unique_ptr<IGameDialogs> m_Dialogs;
    CStateCapture m_StateCapture{*this};
    /// The save buffer, with its file.
    std::unique_ptr<CSavedGame> m_SavedGame;
    std::set<std::string, std::less<>> m_ReportedMissing; ///< One log line per absent window.
    int m_SaveWriteCount = 0;
};

/// The game window made last, while it exists; null otherwise.
CGameWindow* GetGameWindow();

/// The light, hidden-object and "kage" objects of a scene, by the current profile's difficulty and name: what the game
/// window applies to its top scene every frame and at every change of it.
void ApplyObjectVisibilityRules(qe::CScene& scene);

} // namespace game
