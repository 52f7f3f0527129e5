#pragma once

#include "quest/CheatList.h"
#include "quest/HintTracker.h"
#include "quest/SceneDistance.h"
#include "quest/SceneScripts.h"
#include "quest/ScriptBlocks.h"
#include "quest/TextIndex.h"

#include <memory>
#include <string_view>
#include <vector>

// The live script network of one level: one share per scene, the blocks wired to their listeners across scenes, the
// count of running command trees and the blocks' saved state.
namespace qe
{

class CActionBlock;
class CLevel;
class CQuestScriptRuntime;

/// One scene's blocks, kind by kind, each kind in record order.
class CSceneScriptRuntime final : public CSceneScripts
{
public:
    CSceneScriptRuntime(CQuestScriptRuntime* levelScripts, const ScriptSceneView& record, CScene* scene,
                        CGameContext* context);
    ~CSceneScriptRuntime() override;

    void Update();
    void StartAll();

    void OnSceneEvent(bool opened) override;
    /// Action blocks (correct, early, other), then environment and scene blocks; nothing while a command runs.
    bool OnClick(CSceneObject& object, const char* item) override;
    void CollectWantedItems(const CSceneObject& object, std::vector<std::string_view>& items) const override;
    int GetActiveMinigameCount() const override { return static_cast<int>(m_Hints.GetMinigameBlocks().size()); }

    /// The cheat markers answer first; over none, classifies what lies under the pointer.
    bool OnMouseMove(const nf::Point& point, const char* item) override;
    bool OnCheatClick(const nf::Point& point) override { return m_Cheats.OnClick(point); }
    void DrawCheats(nf::graphics::CRenderer& renderer) override { m_Cheats.Draw(renderer); }
    void SetCheatsEnabled(bool enabled) override { m_Cheats.SetEnabled(enabled); }
    CCheatList& GetCheatList() { return m_Cheats; }
    const CCheatList& GetCheatList() const { return m_Cheats; }
    CSceneObject* FindHintObject(const char* item, bool thisSceneOnly) override;
    CScene* FindHintScene(const char* item, int* distance) override;
    int GetHoverObject(CSceneObject** object) const override { return m_Hints.GetHoverResult(object); }
    CScene* GetHoverScene() const override { return m_Hints.GetHoverScene(); }
    bool HasLocalHintTarget(std::string_view item) const { return m_Hints.HasLocalHintTarget(item); }
    CHintTracker& GetHintTracker() { return m_Hints; }
    const CHintTracker& GetHintTracker() const { return m_Hints; }

    /// The blocks tell when they become available or stop being so.
    void SetActionBlockActive(CActionBlock* block, bool active);
    void SetSceneBlockActive(CSceneBlock* block, bool active);
    void SetMinigameBlockActive(CMinigameBlock* block, bool active);
    const std::vector<CActionBlock*>& GetActiveActionBlocks() const { return m_Hints.GetActionBlocks(); }
    const std::vector<CSceneBlock*>& GetActiveSceneBlocks() const { return m_Hints.GetSceneBlocks(); }
    const std::vector<CMinigameBlock*>& GetActiveMinigameBlocks() const { return m_Hints.GetMinigameBlocks(); }

    void BeginCommand();
    void EndCommand();

    CBlockBase* const* GetBlocks() const { return m_BlockPointers.data(); }
    int GetBlockCount() const { return static_cast<int>(m_BlockPointers.size()); }
    const std::vector<CBlockBase*>& GetBlockList() const { return m_BlockPointers; }
    /// The first block and count of a kind.
    CBlockBase* const* GetKindBlocks(ScriptBlockKind kind, int* count) const;
    CScene* GetScene() const { return m_Scene; }
    uint64_t GetGuid() const { return m_Guid; }
    CQuestScriptRuntime* GetLevelScripts() const { return m_LevelScripts; }

    void SaveState(CBinaryWriter& writer) const;
    bool LoadState(CBinaryReader& reader);
    uint32_t GetSaveSize() const { return 4 + 9 * static_cast<uint32_t>(m_Blocks.size()); }

private:
    CScene* m_Scene;
    CQuestScriptRuntime* m_LevelScripts;
    int m_First[kScriptBlockKindCount] = {};
    int m_Count[kScriptBlockKindCount] = {};
    std::vector<std::unique_ptr<CBlockBase>> m_Blocks;
    std::vector<CBlockBase*> m_BlockPointers;
    uint64_t m_Guid;
    CHintTracker m_Hints;
    CCheatList m_Cheats;
};

/// Scene names to the index of the first scene of each name, -1 for a name of no scene.
using CSceneNameIndex = CTextIndex<int, -1>;

class CQuestScriptRuntime final : public CQuestScripts
{
public:
    /// Builds every scene's blocks and wires them. A scene record whose guid names no scene of the level is skipped
    /// with its blocks.
    CQuestScriptRuntime(const ScriptLevelView& record, CLevel* level, CGameContext* context);
    ~CQuestScriptRuntime() override;

    /// Starts every block at the first call.
    void Update() override;
    void StartAll() override;
    bool IsCommandRunning() const override { return m_RunningCommands > 0; }
    bool IsStarted() const { return m_Started; }

    void BeginCommand() { ++m_RunningCommands; }
    /// The return of the count to 0 asks the level to save, within this call.
    void EndCommand();
    int GetRunningCommandCount() const { return m_RunningCommands; }

    CScene* FindScene(const nf::Name& name) const;
    /// The least number of available scene blocks from the scene named `target` to a scene with something to hint
    /// at for the item, the target counting 1, never through `from`; kNoSceneDistance when none is reachable.
    int GetSceneDistance(const CSceneScriptRuntime* from, std::string_view target, std::string_view item);
    CLevel* GetLevel() const { return m_Level; }
    int GetSceneCount() const { return static_cast<int>(m_Scenes.size()); }
    CSceneScriptRuntime* GetScene(int index) const { return m_Scenes[static_cast<size_t>(index)].get(); }
    /// In level order.
    const std::vector<CBlockBase*>& GetBlocks() const { return m_Blocks; }
    CBlockBase* FindBlock(uint64_t guid) const;

    bool SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;
    uint32_t GetSaveSize() const override;

private:
    CLevel* m_Level;
    std::vector<std::unique_ptr<CSceneScriptRuntime>> m_Scenes;
    std::vector<CBlockBase*> m_Blocks;
    bool m_Started = false;
    int m_RunningCommands = 0;
    /// Scene names to indices into m_Scenes, the first of a name; the names live as long as the scenes.
    CSceneNameIndex m_SceneIndex;
    CSceneDistanceSearch m_DistanceSearch;
};

} // namespace qe
