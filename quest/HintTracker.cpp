/*
 * Keeps lists of the blocks that are active in one scene and answers hint and pointer queries from
 * them. A hint looks for a local answer first, then for the scene block with the shortest way to
 * one, as measured by the level's scripts. Hovering works in two steps: `ClassifyHover` stores its
 * result, and the getters return that result until the next call. The lists hold plain pointers,
 * so a block must be made inactive before it is destroyed.
 */
#include "quest/HintTracker.h"

#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/Scene.h"
#include "quest/SceneDistance.h"
#include "quest/SceneObject.h"
#include "quest/ScriptBlocks.h"

#include <algorithm>

namespace qe
{
namespace
{

/// A scene whose flag 2 is set is a miniscene.
constexpr uint32_t kMinisceneFlag = 2;

// Repeated calls with the same state change nothing, and removal keeps the order of the rest.
template <typename Block>
void SetListed(std::vector<Block*>& list, Block* block, bool listed)
{
    const auto place = std::find(list.begin(), list.end(), block);
    if (listed && place == list.end())
        list.push_back(block);
    else if (!listed && place != list.end())
        list.erase(place);
}

} // namespace

CHintTracker::CHintTracker(CSceneScriptRuntime* owner, CQuestScriptRuntime* levelScripts, size_t actionCount,
                           size_t sceneCount, size_t minigameCount)
    : m_Owner(owner), m_LevelScripts(levelScripts)
{
    // These counts reserve space and set no limit; the lists can still grow beyond them.
    m_ActionBlocks.reserve(actionCount);
    m_SceneBlocks.reserve(sceneCount);
    m_SceneTargets.reserve(sceneCount);
    m_MinigameBlocks.reserve(minigameCount);
}

// Keeps the list sorted by item name, which the binary search in `FindLocalHintObject` needs, so a
// block's name must not change while it is listed. With "", "key", "key", "rope" listed, a new
// "key" goes just before "rope". Blocks without an item sort to the front.
void CHintTracker::SetActionBlockActive(CActionBlock* block, bool active)
{
    // Searched by pointer, since several blocks may share an item name.
    const auto place = std::find(m_ActionBlocks.begin(), m_ActionBlocks.end(), block);
    if (!active)
    {
        if (place != m_ActionBlocks.end())
            m_ActionBlocks.erase(place);
        return;
    }
    if (place != m_ActionBlocks.end())
        return;
    // std::string_view compares as unsigned bytes.
    const auto end = std::upper_bound(
        m_ActionBlocks.begin(), m_ActionBlocks.end(), block->GetItemName(),
        [](std::string_view item, const CActionBlock* listed) { return item < listed->GetItemName(); });
    m_ActionBlocks.insert(end, block);
}

void CHintTracker::SetSceneBlockActive(CSceneBlock* block, bool active)
{
    const auto place = std::find(m_SceneBlocks.begin(), m_SceneBlocks.end(), block);
    if (active && place == m_SceneBlocks.end())
    {
        m_SceneBlocks.push_back(block);
        m_SceneTargets.push_back(block->GetTargetIndex());
    }
    else if (!active && place != m_SceneBlocks.end())
    {
        // The target goes first, while `place` is still valid to compute its index; both lists
        // must lose the same position to stay parallel.
        m_SceneTargets.erase(m_SceneTargets.begin() + (place - m_SceneBlocks.begin()));
        m_SceneBlocks.erase(place);
    }
}

void CHintTracker::SetMinigameBlockActive(CMinigameBlock* block, bool active)
{
    SetListed(m_MinigameBlocks, block, active);
}

CSceneObject* CHintTracker::FindLocalHintObject(std::string_view item) const
{
    // Finds the start of the run of equal names; the loop then walks that run and skips blocks
    // that hints ignore.
    auto block = std::lower_bound(
        m_ActionBlocks.begin(), m_ActionBlocks.end(), item,
        [](const CActionBlock* listed, std::string_view wanted) { return listed->GetItemName() < wanted; });
    for (; block != m_ActionBlocks.end() && (*block)->GetItemName() == item; ++block)
    {
        // The first block that is not ignored settles the answer, and the minigames are not asked.
        if (!(*block)->IsIgnoredByHint())
            return (*block)->GetObject();
    }
    for (const CMinigameBlock* block : m_MinigameBlocks)
    {
        if (block->IsIgnoredByHint())
            continue;
        if (CSceneObject* object = block->GetHintObject(item))
            return object;
    }
    return nullptr;
}

// The strict comparison keeps the earlier block on a tie: distances 3, 2, 2 choose the second
// block. A distance of 1 ends the search early. Without level scripts the result is null and
// `kNoSceneDistance`.
const CSceneBlock* CHintTracker::FindNearestSceneBlock(std::string_view item, int* distance) const
{
    int best = kNoSceneDistance;
    const CSceneBlock* nearest = nullptr;
    if (m_LevelScripts)
    {
        for (const CSceneBlock* block : m_SceneBlocks)
        {
            const int d = m_LevelScripts->GetSceneDistance(m_Owner, block->GetTargetScene(), item);
            if (d < best)
            {
                best = d;
                nearest = block;
                if (best == 1)
                    break;
            }
        }
    }
    *distance = best;
    return nearest;
}

CSceneObject* CHintTracker::FindHintObject(std::string_view item, bool thisSceneOnly) const
{
    if (!m_LevelScripts || m_LevelScripts->IsCommandRunning())
        return nullptr;
    CSceneObject* local = FindLocalHintObject(item);
    if (local || thisSceneOnly)
        return local;
    int distance = 0;
    const CSceneBlock* nearest = FindNearestSceneBlock(item, &distance);
    return nearest ? nearest->GetObject() : nullptr;
}

// Unlike `FindHintObject`, this neither checks for a running command nor looks for a local answer
// first. `distance` may be null, and is filled even when no scene is found.
CScene* CHintTracker::FindHintScene(std::string_view item, int* distance) const
{
    int best = 0;
    const CSceneBlock* nearest = FindNearestSceneBlock(item, &best);
    if (distance)
        *distance = best;
    return nearest && m_LevelScripts ? m_LevelScripts->FindScene(nf::Name(nearest->GetTargetScene())) : nullptr;
}

// Null when the owner, its scene, the level or the target is missing.
CScene* CHintTracker::FindTarget(const CSceneBlock& block) const
{
    const CScene* scene = m_Owner ? m_Owner->GetScene() : nullptr;
    const CLevel* level = scene ? scene->GetLevel() : nullptr;
    return level ? level->FindScene(nf::Name(block.GetTargetScene())) : nullptr;
}

// Action blocks take precedence over scene blocks. With an empty hand, a hit block that needs no
// item wins at once. With an item in hand, the search goes on for a block that wants it: holding
// "key" over blocks for "", "axe" and "key", the code goes from 3 to 1 to 2 and stops there.
void CHintTracker::ClassifyHover(const nf::Point& point, std::string_view item)
{
    m_HoverObject = nullptr;
    m_HoverCode = HoverNothing;
    m_HoverScene = nullptr;
    const bool holding = !item.empty();
    const auto record = [&](int code, CSceneObject* object) {
        m_HoverCode = code;
        m_HoverObject = object;
    };
    for (const CActionBlock* block : m_ActionBlocks)
    {
        CSceneObject* object = block->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        const std::string_view wanted = block->GetItemName();
        // Handled before the comparison with `item`, because an empty hand would otherwise equal
        // an empty name and count as a held item.
        if (wanted.empty())
        {
            if (!holding)
            {
                record(HoverNoItem, object);
                break;
            }
            // A provisional result: a later hit on a block that wants an item may replace it.
            if (m_HoverCode == HoverNothing)
                record(HoverNoItem, object);
        }
        else if (wanted == item)
        {
            record(HoverHeldItem, object);
            break;
        }
        else if (holding || m_HoverCode == HoverNothing)
        {
            record(HoverOtherItem, object);
        }
    }
    if (m_HoverCode != HoverNothing)
        return;
    for (const CSceneBlock* block : m_SceneBlocks)
    {
        CSceneObject* object = block->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        // The target is looked up in the level of the object's scene.
        const CScene* scene = object->GetScene();
        const CLevel* level = scene ? scene->GetLevel() : nullptr;
        m_HoverScene = level ? level->FindScene(nf::Name(block->GetTargetScene())) : nullptr;
        // A target that is not found still counts as `HoverScene`, with a null hover scene.
        record(m_HoverScene && m_HoverScene->HasFlag(kMinisceneFlag) ? HoverMiniscene : HoverScene, object);
        break;
    }
}

int CHintTracker::GetHoverResult(CSceneObject** object) const
{
    if (object)
        *object = m_HoverObject;
    return m_HoverCode;
}

// Going on after `out` is full is deliberate in effect: a missing target further down the list
// still turns the result into 0. Entries written before that remain in `out`, so callers must go
// by the count.
template <typename Out>
int CHintTracker::CollectSceneBlocks(Out** out, int capacity, bool miniscenes) const
{
    int count = 0;
    for (const CSceneBlock* block : m_SceneBlocks)
    {
        CScene* target = FindTarget(*block);
        if (!target)
            return 0;
        if (target->HasFlag(kMinisceneFlag) != miniscenes || count >= capacity)
            continue;
        // Decided at compile time, since each branch compiles for just one of the two output
        // types.
        if constexpr (std::is_same_v<Out, CScene>)
            out[count++] = target;
        else
            out[count++] = block->GetObject();
    }
    return count;
}

int CHintTracker::GetSceneTargets(CScene** out, int capacity) const
{
    return CollectSceneBlocks(out, capacity, false);
}

int CHintTracker::GetSceneObjects(CSceneObject** out, int capacity) const
{
    return CollectSceneBlocks(out, capacity, false);
}

int CHintTracker::GetMinisceneTargets(CScene** out, int capacity) const
{
    return CollectSceneBlocks(out, capacity, true);
}

int CHintTracker::GetMinisceneObjects(CSceneObject** out, int capacity) const
{
    return CollectSceneBlocks(out, capacity, true);
}

// Objects come in the order of their item names, including those of blocks that hints ignore.
int CHintTracker::GetActionObjects(CSceneObject** out, int capacity) const
{
    int count = 0;
    for (const CActionBlock* block : m_ActionBlocks)
    {
        if (count >= capacity)
            break;
        out[count++] = block->GetObject();
    }
    return count;
}

} // namespace qe
