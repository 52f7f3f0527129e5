#pragma once

#include "engine/core/Geometry.h"

#include <string_view>
#include <vector>

namespace qe
{

class CActionBlock;
class CMinigameBlock;
class CQuestScriptRuntime;
class CScene;
class CSceneBlock;
class CSceneObject;
class CSceneScriptRuntime;

/// One scene's blocks that the player can use now, and the answers drawn from them: the hint's object, the scene
/// to go to, and what lies under the pointer.
class CHintTracker
{
public:
    /// What `ClassifyHover` found.
    enum HoverCode : int
    {
        HoverNothing = 0,
        HoverOtherItem = 1,
        HoverHeldItem = 2,
        HoverNoItem = 3,
        HoverScene = 4,
        HoverMiniscene = 5,
    };

    CHintTracker(CSceneScriptRuntime* owner, CQuestScriptRuntime* levelScripts, size_t actionCount, size_t sceneCount,
                 size_t minigameCount);

    /// Adds a block not yet listed, or removes a listed one. Action blocks go to the end of the run of their item
    /// name, so equal names stay in the order they became active.
    void SetActionBlockActive(CActionBlock* block, bool active);
    void SetSceneBlockActive(CSceneBlock* block, bool active);
    void SetMinigameBlockActive(CMinigameBlock* block, bool active);

    /// The first active action block of the item that a hint may name, else the first running minigame's answer.
    CSceneObject* FindLocalHintObject(std::string_view item) const;
    bool HasLocalHintTarget(std::string_view item) const { return FindLocalHintObject(item) != nullptr; }
    /// Null while a command runs. Without a local answer, the object of the scene block nearest to one.
    CSceneObject* FindHintObject(std::string_view item, bool thisSceneOnly) const;
    /// The target of the scene block nearest to a scene with a local answer; `distance` gets its distance.
    CScene* FindHintScene(std::string_view item, int* distance) const;

    void ClassifyHover(const nf::Point& point, std::string_view item);
    int GetHoverResult(CSceneObject** object) const;
    CScene* GetHoverScene() const { return m_HoverScene; }

    const std::vector<CActionBlock*>& GetActionBlocks() const { return m_ActionBlocks; }
    const std::vector<CSceneBlock*>& GetSceneBlocks() const { return m_SceneBlocks; }
    /// The level's indices of the scene blocks' targets, in list order (`CSceneBlock::GetTargetIndex`).
    const std::vector<int>& GetSceneTargetIndices() const { return m_SceneTargets; }
    const std::vector<CMinigameBlock*>& GetMinigameBlocks() const { return m_MinigameBlocks; }

    /// Each fills `out` up to `capacity` and returns the count; the scene queries return 0 as soon as a target
    /// scene is missing from the level.
    int GetSceneTargets(CScene** out, int capacity) const;
    int GetSceneObjects(CSceneObject** out, int capacity) const;
    int GetMinisceneTargets(CScene** out, int capacity) const;
    int GetMinisceneObjects(CSceneObject** out, int capacity) const;
    int GetActionObjects(CSceneObject** out, int capacity) const;

private:
    /// The nearest scene block and its distance; null and the no-distance value when none leads anywhere.
    const CSceneBlock* FindNearestSceneBlock(std::string_view item, int* distance) const;
    CScene* FindTarget(const CSceneBlock& block) const;
    template <typename Out>
    int CollectSceneBlocks(Out** out, int capacity, bool miniscenes) const;

    CSceneScriptRuntime* m_Owner;
    CQuestScriptRuntime* m_LevelScripts;
    std::vector<CActionBlock*> m_ActionBlocks;
    std::vector<CSceneBlock*> m_SceneBlocks;
    std::vector<int> m_SceneTargets; ///< Beside m_SceneBlocks, for the distance search.
    std::vector<CMinigameBlock*> m_MinigameBlocks;
    CSceneObject* m_HoverObject = nullptr;
    int m_HoverCode = HoverNothing;
    CScene* m_HoverScene = nullptr;
};

} // namespace qe
