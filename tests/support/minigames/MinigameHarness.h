#pragma once

#include "game/play/GameParts.h"
#include "game/play/Minigame.h"
#include "quest/SceneView.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/minigames/MinigameQuest.h"
#include "tests/support/play/FakeGameParts.h"
#include "tests/support/quest/QuestRunner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf::graphics
{
class CRenderer;
}

// Plays the minigames of a one-scene quest as the game window does: the level of a `CMinigameQuest`, the real
// minigame manager and registry, a scene view over the top scene, the manual clock and the current profile's
// difficulty.
//
// The harness calls the level, the scenes and the manager itself, in the game window's order. A frame: the visibility
// rules of the top scene, the scripts, the main scene under a miniscene and the top scene, then the minigames. A
// click or a move, unless the level is busy: the minigames, then the top scene. After every change of the top scene,
// also one that the scripts make: the manager is told of the view, then the visibility rules. The in-game screen,
// the cursor and the scene stack's layout and drawing of miniscenes are not modelled.
namespace game::test
{

struct HarnessOptions
{
    /// Names registered as probe minigames; the game's own classes register themselves in their tests.
    std::vector<std::string> Probes = {"probe"};
    /// Declares the quest's generated images and builds the textures: once per test, so a second harness of the
    /// same test leaves it off.
    bool BuildTextures = true;
    /// 0 comfort, 1 challenge.
    uint16_t Difficulty = 0;
    /// A renderer on the recording device, made after the textures, which keeps their pixels in memory for the image
    /// hit tests. Only one renderer can exist: a test that makes its own (an offscreen one for pictures) leaves it off.
    bool RecordingRenderer = true;
    /// What the minigames reach of the game around them; the harness's own stand-ins when null.
    IHogScreen* Screen = nullptr;
    IScreenAudio* Audio = nullptr;
};

/// The tutorial as the harness's minigames see it: its step, and how often they advanced it.
class CHarnessTutorial final : public ITutorial
{
public:
    void OnItemTaken(std::string_view /*name*/) override {}
    void OnItemRemoved(std::string_view /*name*/) override {}
    void OnSceneOpened(std::string_view /*name*/) override {}
    void OnSceneClosed(std::string_view /*name*/) override {}
    void Advance() override { ++Advances; }
    bool IsRunning() const override { return Step >= 0; }
    void ClearNotepadFlag() override {}
    int32_t GetStep() const override { return Step; }
    void SetInventoryOpen(bool /*open*/) override {}
    void OnHintButton() override {}

    /// -1: no tutorial runs.
    int32_t Step = -1;
    int Advances = 0;
};

class CMinigameHarness
{
public:
    explicit CMinigameHarness(const CMinigameQuest& quest, HarnessOptions options = {});
    ~CMinigameHarness();
    CMinigameHarness(const CMinigameHarness&) = delete;
    CMinigameHarness& operator=(const CMinigameHarness&) = delete;

    /// Opens the start scene and starts the scripts, which makes the minigames of the blocks that can start; then
    /// the manager activates those of the scene, as after a level is loaded.
    void Start();
    /// `frames` frames of `dt` milliseconds each.
    void Step(int frames = 1, int dt = 16);
    /// Frames until the predicate holds, at most `cap` of them; whether it held.
    bool RunUntil(const std::function<bool()>& predicate, int cap = 1000, int dt = 16);

    /// A left click at a logical-screen point: the minigames unless the level is busy, then the top scene. True when
    /// one took it.
    bool Click(nf::Point point);
    /// A mouse move, in the same order.
    bool Move(nf::Point point);
    /// A click on the screen point of an object's position ("object" of the top scene, or "scene/object").
    bool ClickObject(std::string_view path);
    /// Where an object's position lies on the screen.
    nf::Point GetObjectPoint(std::string_view path) const;

    /// A main scene replaces the scenes shown; a miniscene opens over the top one.
    void OpenScene(std::string_view name);
    /// Closes the top miniscene; false when only one scene is open.
    bool CloseScene();

    void SetDifficulty(uint16_t difficulty);

    // Blocks. Flags: 1 done, 2 blocked, 4 solved.

    int GetBlockFlags(std::string_view blockId) const { return m_Runner->GetFlags(blockId); }
    bool IsBlockDone(std::string_view blockId) const { return (GetBlockFlags(blockId) & 1) != 0; }
    bool IsBlockBlocked(std::string_view blockId) const { return (GetBlockFlags(blockId) & 2) != 0; }
    /// The blocks that were solved since the start, each once however often its minigame called `Complete`.
    int GetCompleteCount() const { return m_Completes; }

    /// The manager's records after `RemoveFinished`, as the game saves them: count and records.
    std::vector<uint8_t> SaveRecords();
    /// The manager's load of such bytes; false when it refuses them.
    bool LoadRecords(const std::vector<uint8_t>& bytes);

    /// The top scene, then the minigames, as the window draws a frame.
    void Draw(nf::graphics::CRenderer& renderer);
    /// `Draw` on the harness's recording renderer; the draw calls since the last `TakeDraws` of it.
    std::vector<nf::test::RecordedDraw> Draw();
    /// Null when the options left it off.
    nf::test::CRecordingRenderer* GetRenderer() { return m_Renderer ? &*m_Renderer : nullptr; }
    /// `Draw` on a renderer that really draws, read back, and kept as "<name>.png" when pictures are asked for.
    nf::test::Frame Picture(nf::graphics::CRenderer& renderer, const std::string& name);

    CMinigameManager& GetManager() { return *m_Manager; }
    CHarnessTutorial& GetTutorial() { return m_Tutorial; }
    nf::test::CQuestRunner& GetRunner() { return *m_Runner; }
    qe::CLevel& GetLevel() const { return m_Runner->GetLevel(); }
    qe::CSceneView& GetView() { return m_View; }
    qe::CScene* GetTopScene() const { return m_View.GetScene(); }
    /// The minigame made for that block, while the manager holds it.
    CMinigame* FindMinigame(std::string_view blockId) const;

private:
    void ShowTop();
    /// Shows the scene that the scripts opened, when they opened one.
    void FollowScripts();
    nf::Point ToScene(nf::Point point) const;
    void CountCompletes();

    HarnessOptions m_Options;
    CHarnessTutorial m_Tutorial;
    CInertHogScreen m_InertScreen;
    std::optional<MinigameLinks> m_Links;
    std::optional<nf::test::CRecordingRenderer> m_Renderer;
    std::unique_ptr<nf::test::CQuestRunner> m_Runner;
    std::unique_ptr<CMinigameManager> m_Manager;
    qe::CSceneView m_View;
    std::vector<std::string> m_Scenes;
    std::vector<std::string> m_Solved;
    int m_Completes = 0;
};

} // namespace game::test
