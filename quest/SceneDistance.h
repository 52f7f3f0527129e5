#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace qe
{

/// What a search for the nearest hint sees of a level: its scenes by index, where their available scene blocks
/// lead, and whether a scene has something to hint at.
class CSceneDistanceGraph
{
public:
    virtual ~CSceneDistanceGraph() = default;
    virtual size_t GetSceneCount() const = 0;
    /// The scenes that the available scene blocks of a scene lead to, in list order; -1 for a target name that
    /// names no scene. Names are resolved by the graph, once.
    virtual std::span<const int> GetTargets(size_t scene) const = 0;
    /// Asked at most once per scene and search.
    virtual bool HasLocalTarget(size_t scene) const = 0;
};

/// What a search answers when no scene with something to hint at can be reached.
constexpr int kNoSceneDistance = std::numeric_limits<int>::max();

/// The least number of available scene blocks from a target scene to a scene with a local hint target, counting the
/// target scene as 1 and never passing through the asking scene: breadth first, each scene once. It keeps its
/// buffers between searches.
class CSceneDistanceSearch
{
public:
    /// `from` is the asking scene; `target` the scene its block leads to, or -1 for none.
    int Find(const CSceneDistanceGraph& graph, size_t from, int target);

private:
    std::vector<uint32_t> m_Seen; ///< Equal to m_Round for a scene this search has queued.
    std::vector<int> m_Queue;
    uint32_t m_Round = 0;
};

} // namespace qe
