// A hint request over a level of 300 scenes, a 20 x 15 grid of two-way scene blocks: for every scene, the distance
// through each of its blocks (what a hint request that finds nothing local asks), once with one target in the far
// corner and once with none. Against as many breadth-first searches over a plain std::vector adjacency list of the
// same graph. Goal: "ratio" at most 3 for both. Beside it the walk over every simple path on a 5 x 5 grid, for scale.

#include "quest/SceneDistance.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <queue>
#include <vector>

namespace
{

using qe::kNoSceneDistance;

struct Grid
{
    std::vector<std::vector<int>> Blocks;
    std::vector<bool> Targets;
};

Grid MakeGrid(int width, int height, bool target)
{
    Grid grid;
    grid.Blocks.resize(static_cast<size_t>(width * height));
    grid.Targets.assign(grid.Blocks.size(), false);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            auto& blocks = grid.Blocks[static_cast<size_t>(y * width + x)];
            if (x > 0)
                blocks.push_back(y * width + x - 1);
            if (x + 1 < width)
                blocks.push_back(y * width + x + 1);
            if (y > 0)
                blocks.push_back((y - 1) * width + x);
            if (y + 1 < height)
                blocks.push_back((y + 1) * width + x);
        }
    }
    if (target)
        grid.Targets.back() = true;
    return grid;
}

class CGridGraph : public qe::CSceneDistanceGraph
{
public:
    explicit CGridGraph(const Grid& grid) : m_Grid(grid) {}
    size_t GetSceneCount() const override { return m_Grid.Blocks.size(); }
    std::span<const int> GetTargets(size_t scene) const override { return m_Grid.Blocks[scene]; }
    bool HasLocalTarget(size_t scene) const override { return m_Grid.Targets[scene]; }

private:
    const Grid& m_Grid;
};

/// The peer: a textbook breadth-first search with its own distance array per search.
int PlainSearch(const Grid& grid, size_t from, int target)
{
    if (static_cast<size_t>(target) == from)
        return kNoSceneDistance;
    std::vector<int> distance(grid.Blocks.size(), -1);
    std::queue<int> queue;
    distance[from] = 0;
    distance[static_cast<size_t>(target)] = 1;
    queue.push(target);
    while (!queue.empty())
    {
        const int scene = queue.front();
        queue.pop();
        if (grid.Targets[static_cast<size_t>(scene)])
            return distance[static_cast<size_t>(scene)];
        for (const int next : grid.Blocks[static_cast<size_t>(scene)])
        {
            if (distance[static_cast<size_t>(next)] < 0)
            {
                distance[static_cast<size_t>(next)] = distance[static_cast<size_t>(scene)] + 1;
                queue.push(next);
            }
        }
    }
    return kNoSceneDistance;
}

/// The walk over every simple path, marks undone on the way back.
void Walk(const Grid& grid, std::vector<bool>& visited, int scene, int depth, int& best)
{
    if (depth >= best || visited[static_cast<size_t>(scene)])
        return;
    if (grid.Targets[static_cast<size_t>(scene)])
    {
        best = depth;
        return;
    }
    visited[static_cast<size_t>(scene)] = true;
    for (const int next : grid.Blocks[static_cast<size_t>(scene)])
        Walk(grid, visited, next, depth + 1, best);
    visited[static_cast<size_t>(scene)] = false;
}

int WalkSearch(const Grid& grid, size_t from, int target)
{
    std::vector<bool> visited(grid.Blocks.size(), false);
    visited[from] = true;
    int best = kNoSceneDistance;
    Walk(grid, visited, target, 1, best);
    return best;
}

/// Every scene asks through each of its blocks, stopping at 1 as the hint request does; the sum of the bests.
template <typename Search>
int64_t AskEveryScene(const Grid& grid, Search search)
{
    int64_t sum = 0;
    for (size_t scene = 0; scene < grid.Blocks.size(); ++scene)
    {
        int best = kNoSceneDistance;
        for (const int target : grid.Blocks[scene])
        {
            best = std::min(best, search(scene, target));
            if (best == 1)
                break;
        }
        sum += best;
    }
    return sum;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(benchmark::State& state, bool target)
{
    const Grid grid = MakeGrid(20, 15, target);
    const CGridGraph graph(grid);
    qe::CSceneDistanceSearch search;
    std::vector<double> engineTimes;
    std::vector<double> peerTimes;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const int64_t engine = AskEveryScene(grid, [&](size_t from, int to) { return search.Find(graph, from, to); });
        const auto middle = Clock::now();
        const int64_t peer = AskEveryScene(grid, [&](size_t from, int to) { return PlainSearch(grid, from, to); });
        const auto end = Clock::now();
        if (engine != peer)
            return state.SkipWithError("the plain search found other distances");
        benchmark::DoNotOptimize(engine);
        engineTimes.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        peerTimes.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    state.counters["engine_ms"] = Median(engineTimes);
    state.counters["peer_ms"] = Median(peerTimes);
    state.counters["ratio"] = Median(engineTimes) / Median(peerTimes);
}

void HintRequestFarCorner(benchmark::State& state)
{
    Measure(state, true);
}

void HintRequestNothingToHint(benchmark::State& state)
{
    Measure(state, false);
}

void SimplePathWalk5x5(benchmark::State& state)
{
    const Grid grid = MakeGrid(5, 5, false);
    qe::CSceneDistanceSearch search;
    const CGridGraph graph(grid);
    for (auto _ : state)
    {
        const int64_t walk = AskEveryScene(grid, [&](size_t from, int to) { return WalkSearch(grid, from, to); });
        benchmark::DoNotOptimize(walk);
    }
    const int64_t breadth = AskEveryScene(grid, [&](size_t from, int to) { return search.Find(graph, from, to); });
    if (breadth != AskEveryScene(grid, [&](size_t from, int to) { return WalkSearch(grid, from, to); }))
        state.SkipWithError("the walk found other distances");
}

} // namespace

BENCHMARK(HintRequestFarCorner)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(HintRequestNothingToHint)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(SimplePathWalk5x5)->Iterations(3)->Unit(benchmark::kMillisecond);
