#pragma once

#include "quest/FallbackObjects.h"
#include "quest/Scene.h"
#include "quest/SceneScripts.h"

#include <unordered_map>

namespace nf::core
{
class CTimerGroup;
}

namespace qe
{

class CGameContext;
class CSavableState;
class CBinaryWriter;

/// The running form of one level record: its scenes with their objects, its script runtime, a clock of its own and
/// the fallback objects of the typed lookups.
class CLevel
{
public:
    /// Empty, with its clock: an unnamed group under the time system's root.
    explicit CLevel(CSavableState* savableState = nullptr);
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
    /// Destroys the script runtime, the scenes with all objects, the fallback objects and the clock.
    ~CLevel();

    /// Makes every scene of the record, then the fallback objects in the start scene. The level gets no script
    /// runtime here: `SetScripts` attaches one.
    void Init(const QuestLevelView& record, CGameContext* game, CSavableState* savableState);
    /// The level owns the runtime from now on.
    void SetScripts(std::unique_ptr<CQuestScripts> scripts);
    CQuestScripts* GetScripts() const { return m_Scripts.get(); }
    CGameContext* GetGame() const { return m_Game; }

    const nf::Name& GetName() const { return m_Name; }
    uint32_t GetSceneCount() const { return m_SceneCount; }
    /// Null for an index out of range.
    CScene* GetScene(uint32_t index) const { return index < m_SceneCount ? &m_Scenes[index] : nullptr; }
    /// Exact and case-sensitive; null when no scene has that name.
    CScene* FindScene(const nf::Name& name) const;
    /// The first scene with that guid, or null.
    CScene* FindSceneByGuid(uint64_t guid) const;
    /// "scene/object": the object named by all that follows the first "/"; null without a "/" or for an unknown scene
    /// or object.
    CSceneObject* FindObject(const nf::Name& path) const;
    /// The first scene with the start flag, or null.
    CScene* GetStartScene() const;

    /// The scripts' frame; nothing without them.
    void Update();
    /// While a script command runs; never without scripts.
    bool IsBusy() const;
    /// Asks the game to capture its state.
    void RequestSave();
    /// Starts the scripts after a saved state was loaded.
    void StartScripts();
    void SetCheatsEnabled(bool enabled);

    /// The quest state of the saved game: every scene's guid and state, then the script state (the u32 0 without a
    /// runtime). False when the writer ran out of room.
    bool SaveState(CBinaryWriter* writer);
    /// False for a state of another level or build, or one cut short; what was read before stays applied.
    bool LoadState(const uint8_t* bytes, uint32_t size);
    /// Exactly what `SaveState` writes.
    uint32_t GetSaveSize() const;

    const CFallbackObjects& GetFallbackObjects() const { return m_Fallbacks; }
    nf::core::CTimerGroup* GetClock() const { return m_Clock; }
    void SetPaused(bool paused);
    bool IsPaused() const;

private:
    std::unique_ptr<CScene[]> m_Scenes;
    uint32_t m_SceneCount = 0;
    /// The first scene of each guid: the scripts find each of their scenes by guid.
    std::unordered_map<uint64_t, CScene*> m_ScenesByGuid;
    nf::Name m_Name;
    std::unique_ptr<CQuestScripts> m_Scripts;
    CSavableState* m_SavableState;
    CGameContext* m_Game = nullptr;
    CFallbackObjects m_Fallbacks;
    nf::core::CTimerGroup* m_Clock = nullptr;
};

} // namespace qe
