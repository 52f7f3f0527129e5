#pragma once

#include "engine/core/Geometry.h"
#include "quest/Level.h"
#include "quest/Minigame.h"
#include "quest/QuestScripts.h"
#include "quest/SavableState.h"
#include "tests/support/ManualClock.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Plays one level of a quest.xml written by a test: its objects and its scripts, with the probe commands, a kit
// "open_scene" and kit minigames, capturing the saved state whenever the level asks for it.
namespace nf::test
{

/// A minigame that a test solves by hand; `Skip` solves it too.
class CKitMinigame final : public qe::CMinigameBase
{
public:
    void Init() override { ++InitCount; }
    /// The object of the block's scene that `HintTargets` names for the item; null for an item it does not name.
    qe::CSceneObject* GetHintObject(std::string_view item) override;
    void Skip() override { Complete(); }
    /// The object named `CheatTargetName` in the block's scene, once the minigame is made.
    qe::CSceneObject* GetCheatTarget() override;

    int InitCount = 0;
    /// Item text to object name; empty: no hint for any item.
    std::map<std::string, std::string, std::less<>> HintTargets;
    /// The items it was asked about, in order.
    std::vector<std::string> HintQueries;
    /// Empty: no cheat target.
    static inline std::string CheatTargetName;
};

class CQuestRunner final : public qe::CSavableState
{
public:
    /// Writes the quest to "properties/quest.xml", loads both descriptions and makes the level (the first one
    /// without a name). Registers the probe commands, "open_scene" and the kit minigames named in `minigames`.
    explicit CQuestRunner(std::string_view questXml, std::string_view level = {},
                          std::vector<std::string> minigames = {"kit"});
    ~CQuestRunner() override;

    /// Enters the start scene (or the first).
    void Start();
    /// Lets `milliseconds` pass, then one level update and one update of the shown scene.
    void Frame(int milliseconds = 16);
    /// Lets `milliseconds` pass, then one level update; the scenes are the caller's to update.
    void FrameLevel(int milliseconds = 16);
    /// Frames until nothing runs; false when the level is still busy after `limitMs`.
    bool Settle(int frameMs = 16, int limitMs = 10000);
    /// A click on the object "scene/object" (or "object" of the shown scene), straight to the scene's scripts.
    bool Click(std::string_view path, std::string_view item = {});
    /// A click through the shown scene's `OnClick`.
    bool ClickAt(nf::Point point, std::string_view item = {});
    /// Captures the state, makes the level anew, loads the capture and starts the scripts. False when the load
    /// refused it.
    bool Reload();
    /// The same with these bytes instead of a capture.
    bool Reload(const std::vector<uint8_t>& bytes);

    /// A "scene/object"-free lookup of a block by its id; null when none has it.
    qe::CBlockBase* FindBlock(std::string_view id) const;
    /// The block's flags byte; -1 for an unknown id.
    int GetFlags(std::string_view id) const;
    bool IsBusy() const { return m_Level && m_Level->IsBusy(); }
    qe::CLevel& GetLevel() const { return *m_Level; }
    qe::CQuestScriptRuntime* GetScripts() const;
    qe::CScene* GetShownScene() const { return m_Shown; }
    /// The scene changes of "open_scene" leave and enter twice, as the game's hidden view does.
    void SetDoubledSceneChanges(bool doubled) { m_Doubled = doubled; }
    /// Opens the scene of that name as "open_scene" does.
    void OpenScene(std::string_view name);

    /// The probe journal; "open_scene" writes "open <scene>".
    std::vector<std::string>& GetJournal() const;
    /// Every capture, in order; each is exactly the level's `GetSaveSize`.
    const std::vector<std::vector<uint8_t>>& GetCaptures() const { return m_Captures; }
    /// The live kit minigames, oldest first.
    const std::vector<std::unique_ptr<CKitMinigame>>& GetMinigames() const { return m_Minigames; }
    /// The number of minigames made so far.
    int GetMinigamesMade() const { return m_MinigamesMade; }
    /// The bytes of a capture taken now.
    std::vector<uint8_t> Capture();

    void SaveState() override;

    /// The runner playing now, for the kit command.
    static CQuestRunner* GetCurrent();

private:
    static void OnMinigameCreated(std::string_view name, qe::CMinigameBase* minigame, void* userData);
    void MakeLevel();

    nf::test::CManualClock m_Clock;
    std::string m_LevelName;
    std::vector<std::string> m_MinigameNames;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Shown = nullptr;
    bool m_Doubled = false;
    std::vector<std::vector<uint8_t>> m_Captures;
    std::vector<std::unique_ptr<CKitMinigame>> m_Minigames;
    int m_MinigamesMade = 0;
    std::unique_ptr<class CQuestDescriptionHolder> m_Quest;
};

} // namespace nf::test
