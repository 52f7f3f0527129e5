#include "quest/SceneDistance.h"

namespace qe
{

int CSceneDistanceSearch::Find(const CSceneDistanceGraph& graph, size_t from, int target)
{
    const size_t count = graph.GetSceneCount();
    if (target < 0 || static_cast<size_t>(target) >= count || static_cast<size_t>(target) == from)
        return kNoSceneDistance;
    if (m_Seen.size() != count || ++m_Round == 0)
    {
        m_Seen.assign(count, 0);
        m_Round = 1;
    }
    m_Queue.clear();
    const auto enqueue = [&](int scene) {
        if (scene < 0 || static_cast<size_t>(scene) >= count || m_Seen[static_cast<size_t>(scene)] == m_Round)
            return;
        m_Seen[static_cast<size_t>(scene)] = m_Round;
        m_Queue.push_back(scene);
    };
    if (from < count)
        m_Seen[from] = m_Round;
    enqueue(target);
    // The queue holds whole levels of depth one after another; a target anywhere in a level ends the search at
    // that depth, whatever the scenes before it in the level have queued.
    int depth = 1;
    size_t levelEnd = m_Queue.size();
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        if (i == levelEnd)
        {
            if (depth == kNoSceneDistance - 1)
                break;
            ++depth;
            levelEnd = m_Queue.size();
        }
        const size_t scene = static_cast<size_t>(m_Queue[i]);
        if (graph.HasLocalTarget(scene))
            return depth;
        for (const int next : graph.GetTargets(scene))
            enqueue(next);
    }
    return kNoSceneDistance;
}

} // namespace qe
