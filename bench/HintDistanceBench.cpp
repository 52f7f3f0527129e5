// A hint request over a level of 300 scenes, a 20 x 15 grid of two-way scene blocks: `FindHintObject` with no item
// and all scenes, asked of every scene of a real level (what the hint button asks when nothing is to be done
// locally), once with one target in the far corner and once with none. Against as many breadth-first searches over
// a plain std::vector adjacency list of the same graph, each scene through each of its blocks, stopping at 1 as the
// request does. Goal: "ratio" at most 3 for both. Beside them the walk over every simple path, the old distance
// search, on a 5 x 5 grid, against the same request on a 5 x 5 level. The Distance* rows time the engine's
// breadth-first search alone on the grid graph, to show what the level adds around it.

#include "engine/core/Log.h"
#include "quest/HintTracker.h"
#include "quest/Level.h"
#include "quest/QuestDescription.h"
#include "quest/QuestScriptDescription.h"
#include "quest/QuestScripts.h"
#include "quest/SavableState.h"
#include "quest/SceneDistance.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <queue>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using qe::kNoSceneDistance;

struct Grid
{
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<int>> Blocks; ///< Per scene: the scenes its blocks lead to, west, east, north, south.
    std::vector<bool> Targets;
};

Grid MakeGrid(int width, int height, bool target)
{
    Grid grid;
    grid.Width = width;
    grid.Height = height;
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

/// The grid as a quest.xml of one level "grid": scene "s<i>" has an area per scene block (the block "b<i>_<j>"
/// on it leads to the neighbour), and the target scene an action block that needs no item.
std::string MakeQuestXml(const Grid& grid)
{
    std::string structure = "<level id=\"grid\">";
    std::string content;
    for (size_t scene = 0; scene < grid.Blocks.size(); ++scene)
    {
        const std::string number = std::to_string(scene);
        structure += "<scene id=\"s" + number + "\" guid=\"S" + number + "\" flags=\"" + (scene == 0 ? "1" : "0") +
                     R"(" size="1024 768" work_area="0 0 1024 768"/>)";
        std::string objects;
        std::string scripts;
        for (size_t block = 0; block < grid.Blocks[scene].size(); ++block)
        {
            const std::string id = "b" + number + "_" + std::to_string(block);
            const std::string x = std::to_string(block * 100);
            objects += "<area id=\"" + id + "\" guid=\"o" + id + "\"><point offset=\"" + x + " 0\"/><point offset=\"" +
                       x + " 10\"/><point offset=\"" + std::to_string(block * 100 + 10) + " 0\"/></area>";
            scripts += "<scene_block guid=\"B" + id + "\" id=\"" + id + "\" object=\"" + id + "\" scene=\"s" +
                       std::to_string(grid.Blocks[scene][block]) + "\"/>";
        }
        if (grid.Targets[scene])
        {
            objects += R"(<area id="goal" guid="ogoal"><point offset="0 500"/><point offset="10 500"/>)"
                       R"(<point offset="0 510"/></area>)";
            scripts += R"(<action_block guid="Agoal" id="goal" object="goal"/>)";
        }
        content += "<scene_content guid=\"S" + number + "\"><objects>" + objects + "</objects><scripts>" + scripts +
                   "</scripts></scene_content>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>" + structure + "</level></Structure>\n" +
           content + "</quest>\n";
}

class CNoSaves final : public qe::CSavableState
{
public:
    void SaveState() override {}
};

/// A level made from the grid's quest.xml in a folder of its own, its scripts started.
class CGridLevel
{
public:
    explicit CGridLevel(const Grid& grid)
    {
        nf::core::CLog::Instance().SetQuiet(true);
        nf::core::CLog::Instance().SetListener([](const char*, nf::core::LogLevel, std::string_view) {});
        fs::create_directories(m_Root / "properties");
        std::ofstream(m_Root / "properties/quest.xml", std::ios::binary) << MakeQuestXml(grid);
        fs::current_path(m_Root);
        m_Quest.Load();
        m_Scripts.Load();
        const std::optional<qe::QuestLevelView> record = qe::QuestLevels(m_Quest.GetImage()).Find("grid");
        m_Level = std::make_unique<qe::CLevel>(&m_Saves);
        m_Level->Init(*record, nullptr, &m_Saves);
        m_Level->SetScripts(std::unique_ptr<qe::CQuestScripts>(m_Scripts.CreateLevelScripts(*m_Level, nullptr)));
        m_Level->Update();
        for (uint32_t index = 0; index < m_Level->GetSceneCount(); ++index)
            m_Trackers.push_back(
                &static_cast<qe::CSceneScriptRuntime*>(m_Level->GetScene(index)->GetScripts())->GetHintTracker());
    }
    ~CGridLevel()
    {
        m_Level.reset();
        m_Scripts.Unload();
        m_Quest.Unload();
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(m_Root);
    }

    /// `FindHintObject` with no item and all scenes, asked of every scene; how many answered.
    int AskEveryScene() const
    {
        int answered = 0;
        for (const qe::CHintTracker* tracker : m_Trackers)
            answered += tracker->FindHintObject("", false) != nullptr ? 1 : 0;
        return answered;
    }

    /// The request's object in every scene, as the block index in its scene (-1 for none, -2 for the local one).
    std::vector<int> GetAnswers() const
    {
        std::vector<int> answers;
        for (const qe::CHintTracker* tracker : m_Trackers)
        {
            const qe::CSceneObject* object = tracker->FindHintObject("", false);
            int answer = object ? -2 : -1;
            const std::vector<qe::CSceneBlock*>& blocks = tracker->GetSceneBlocks();
            for (size_t block = 0; block < blocks.size(); ++block)
            {
                if (object && blocks[block]->GetObject() == object)
                    answer = static_cast<int>(block);
            }
            answers.push_back(answer);
        }
        return answers;
    }

private:
    fs::path m_Root = fs::temp_directory_path() / ("nf-hint-bench-" + std::to_string(getpid()));
    CNoSaves m_Saves;
    qe::CQuestDescription m_Quest;
    qe::CQuestScriptDescription m_Scripts;
    std::unique_ptr<qe::CLevel> m_Level;
    std::vector<const qe::CHintTracker*> m_Trackers;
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

/// The hint request over the plain graph: per scene, the local target or the first nearest block (-2, -1 or the
/// block's index, as `CGridLevel::GetAnswers`).
template <typename Search>
std::vector<int> AskEveryScene(const Grid& grid, Search search)
{
    std::vector<int> answers;
    answers.reserve(grid.Blocks.size());
    for (size_t scene = 0; scene < grid.Blocks.size(); ++scene)
    {
        if (grid.Targets[scene])
        {
            answers.push_back(-2);
            continue;
        }
        int best = kNoSceneDistance;
        int answer = -1;
        const std::vector<int>& blocks = grid.Blocks[scene];
        for (size_t block = 0; block < blocks.size(); ++block)
        {
            const int distance = search(scene, blocks[block]);
            if (distance < best)
            {
                best = distance;
                answer = static_cast<int>(block);
                if (best == 1)
                    break;
            }
        }
        answers.push_back(answer);
    }
    return answers;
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Times `engine` and `peer` alternately in every iteration; the medians and their ratio as counters.
template <typename Engine, typename Peer>
void Compare(benchmark::State& state, Engine engine, Peer peer, const char* peerName)
{
    std::vector<double> engineTimes;
    std::vector<double> peerTimes;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(engine());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(peer());
        const auto end = Clock::now();
        engineTimes.push_back(Milliseconds(start, middle));
        peerTimes.push_back(Milliseconds(middle, end));
    }
    state.counters["engine_ms"] = Median(engineTimes);
    state.counters[std::string(peerName) + "_ms"] = Median(peerTimes);
    state.counters["ratio"] = Median(engineTimes) / Median(peerTimes);
}

void HintRequest(benchmark::State& state, int width, int height, bool target)
{
    const Grid grid = MakeGrid(width, height, target);
    const CGridLevel level(grid);
    const auto plain = [&](size_t from, int to) { return PlainSearch(grid, from, to); };
    if (level.GetAnswers() != AskEveryScene(grid, plain))
        return state.SkipWithError("the level and the plain search point at other blocks");
    Compare(
        state, [&] { return level.AskEveryScene(); }, [&] { return AskEveryScene(grid, plain).size(); }, "peer");
}

void HintRequestFarCorner(benchmark::State& state)
{
    HintRequest(state, 20, 15, true);
}

void HintRequestNothingToHint(benchmark::State& state)
{
    HintRequest(state, 20, 15, false);
}

/// The engine's search alone over the grid graph, against the same peer.
void DistanceSearch(benchmark::State& state, bool target)
{
    const Grid grid = MakeGrid(20, 15, target);
    const CGridGraph graph(grid);
    qe::CSceneDistanceSearch search;
    const auto engine = [&](size_t from, int to) { return search.Find(graph, from, to); };
    const auto plain = [&](size_t from, int to) { return PlainSearch(grid, from, to); };
    if (AskEveryScene(grid, engine) != AskEveryScene(grid, plain))
        return state.SkipWithError("the plain search found other distances");
    Compare(
        state, [&] { return AskEveryScene(grid, engine).size(); }, [&] { return AskEveryScene(grid, plain).size(); },
        "peer");
}

void DistanceSearchFarCorner(benchmark::State& state)
{
    DistanceSearch(state, true);
}

void DistanceSearchNothingToHint(benchmark::State& state)
{
    DistanceSearch(state, false);
}

/// The request on a 5 x 5 level with nothing to hint, against the walk over every simple path of that grid.
void HintRequestAgainstSimplePathWalk5x5(benchmark::State& state)
{
    const Grid grid = MakeGrid(5, 5, false);
    const CGridLevel level(grid);
    const auto walk = [&](size_t from, int to) { return WalkSearch(grid, from, to); };
    if (level.GetAnswers() != AskEveryScene(grid, walk))
        return state.SkipWithError("the walk points at other blocks");
    Compare(
        state, [&] { return level.AskEveryScene(); }, [&] { return AskEveryScene(grid, walk).size(); }, "walk");
}

} // namespace

BENCHMARK(HintRequestFarCorner)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(HintRequestNothingToHint)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(DistanceSearchFarCorner)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(DistanceSearchNothingToHint)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(HintRequestAgainstSimplePathWalk5x5)->Iterations(3)->Unit(benchmark::kMillisecond);
