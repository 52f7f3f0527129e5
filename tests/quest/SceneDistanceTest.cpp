/*
 * Compares CSceneDistanceSearch with a slow exhaustive walk on small random levels, then pins its
 * rules on a hand-made level and its cost on a large grid. Levels are written with names:
 * CReferenceSearch looks them up as it walks, while CResolvedGraph turns them into scene indices
 * once and hands those to the search under test. Both hold the NamedLevel by reference, so it must
 * outlive them.
 */
#include "quest/SceneDistance.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qe
{
namespace
{

/// Scenes with names (some repeated), the names their blocks lead to, and local targets.
struct NamedLevel
{
    std::vector<std::string> Names;
    std::vector<std::vector<std::string>> Blocks;
    std::vector<bool> Targets;

    // A repeated name leads to its first scene only, so a later scene of that name can be a start
    // but no block reaches it. Returns -1 for a name of no scene.
    int FindFirst(const std::string& name) const
    {
        for (size_t i = 0; i < Names.size(); ++i)
        {
            if (Names[i] == name)
                return static_cast<int>(i);
        }
        return -1;
    }
};

/// The depth-first search that walks every simple path, as a reference: the marks are undone on the way back.
class CReferenceSearch
{
public:
    explicit CReferenceSearch(const NamedLevel& level) : m_Level(level) {}

    // The start is marked before the walk, so a path back to it ends there even when it is a
    // target. The first name already counts as depth 1.
    int Find(size_t from, const std::string& target)
    {
        m_Visited.assign(m_Level.Names.size(), false);
        m_Best = kNoSceneDistance;
        m_Visited[from] = true;
        Visit(target, 1);
        return m_Best;
    }

private:
    void Visit(const std::string& name, int depth)
    {
        // The best depth so far bounds the walk. It starts as kNoSceneDistance, which therefore
        // has to exceed any real depth.
        if (depth >= m_Best)
            return;
        const int scene = m_Level.FindFirst(name);
        if (scene < 0 || m_Visited[static_cast<size_t>(scene)])
            return;
        if (m_Level.Targets[static_cast<size_t>(scene)])
        {
            m_Best = depth;
            return;
        }
        m_Visited[static_cast<size_t>(scene)] = true;
        for (const std::string& next : m_Level.Blocks[static_cast<size_t>(scene)])
            Visit(next, depth + 1);
        // Another path may reach this scene at a smaller depth. With b leading to c and d, c to d,
        // and d to the target, the walk by way of c takes 4; only an unmarked d lets the next one
        // find 3.
        m_Visited[static_cast<size_t>(scene)] = false;
    }

    const NamedLevel& m_Level;
    std::vector<bool> m_Visited;
    int m_Best = kNoSceneDistance;
};

/// The same level with its names resolved once; counts the local-target questions.
class CResolvedGraph : public CSceneDistanceGraph
{
public:
    // Blocks are resolved here once, to -1 for names of no scene, so later changes to them go
    // unseen. The targets are read from the level at each question.
    explicit CResolvedGraph(const NamedLevel& level) : m_Level(level)
    {
        for (const auto& blocks : level.Blocks)
        {
            std::vector<int> targets;
            for (const std::string& name : blocks)
                targets.push_back(level.FindFirst(name));
            m_Targets.push_back(std::move(targets));
        }
    }

    size_t GetSceneCount() const override { return m_Level.Names.size(); }
    std::span<const int> GetTargets(size_t scene) const override { return m_Targets[scene]; }
    bool HasLocalTarget(size_t scene) const override
    {
        ++Asked;
        return m_Level.Targets[scene];
    }

    mutable int Asked = 0;

private:
    const NamedLevel& m_Level;
    std::vector<std::vector<int>> m_Targets;
};

NamedLevel Generate(std::mt19937& random, int scenes, int names, int blocksPerScene, double targetShare)
{
    NamedLevel level;
    std::uniform_int_distribution<int> pickName(0, names); // `names` itself names no scene
    std::uniform_int_distribution<int> pickBlocks(0, blocksPerScene);
    std::bernoulli_distribution isTarget(targetShare);
    for (int i = 0; i < scenes; ++i)
    {
        level.Names.push_back("s" + std::to_string(i % names));
        level.Targets.push_back(isTarget(random));
    }
    for (int i = 0; i < scenes; ++i)
    {
        std::vector<std::string> blocks;
        for (int b = pickBlocks(random); b > 0; --b)
            blocks.push_back("s" + std::to_string(pickName(random)));
        // With repeated names this leads to the first scene of the name: among 12 scenes on 7
        // names, scene 7 is "s0" and gets a block to scene 0.
        if (i % 7 == 0)
            blocks.push_back(level.Names[static_cast<size_t>(i)]); // a self-loop
        level.Blocks.push_back(std::move(blocks));
    }
    return level;
}

TEST(SceneDistance, BreadthFirstEqualsTheWalkOverEverySimplePath)
{
    std::mt19937 random(12345);
    // One search serves all the graphs, which vary from 2 to 12 scenes, so marks left over from an
    // earlier call would show as wrong distances.
    CSceneDistanceSearch search;
    int found = 0;
    int none = 0;
    for (int round = 0; round < 300; ++round)
    {
        const int scenes = 2 + round % 11;
        const int names = round % 3 == 0 ? scenes / 2 + 1 : scenes; // repeated names in a third of the levels
        const double share = (round % 5) * 0.08;
        const NamedLevel level = Generate(random, scenes, names, 3, share);
        CReferenceSearch reference(level);
        const CResolvedGraph graph(level);
        for (size_t from = 0; from < level.Names.size(); ++from)
        {
            for (int name = 0; name <= names; ++name)
            {
                const std::string target = "s" + std::to_string(name);
                const int expected = reference.Find(from, target);
                graph.Asked = 0;
                EXPECT_EQ(search.Find(graph, from, level.FindFirst(target)), expected)
                    << "round " << round << " from " << from << " to " << target;
                EXPECT_LE(graph.Asked, scenes) << "each scene once";
                ++(expected == kNoSceneDistance ? none : found);
            }
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_GT(none, 1000);
}

TEST(SceneDistance, TheAskingSceneIsNeverPassedNorCounted)
{
    // 0 -> 1 -> 0 (a target, but the asking scene) and 1 -> 2 -> 3 (a target).
    NamedLevel level{{"a", "b", "c", "d"}, {{"b"}, {"a", "c"}, {"d"}, {}}, {true, false, false, true}};
    const CResolvedGraph graph(level);
    CSceneDistanceSearch search;
    // The path is 1, 2, 3, and each scene entered counts one. Scene 0 would be a nearer target at
    // depth 2, but it is the start.
    EXPECT_EQ(search.Find(graph, 0, 1), 3);
    EXPECT_EQ(search.Find(graph, 0, 0), kNoSceneDistance) << "a block back to the asking scene";
    EXPECT_EQ(search.Find(graph, 1, 0), 1);
    EXPECT_EQ(search.Find(graph, 0, 3), 1);
    EXPECT_EQ(search.Find(graph, 0, -1), kNoSceneDistance) << "a name of no scene";
    EXPECT_EQ(search.Find(graph, 2, 1), 2) << "through 0, a target itself";
}

TEST(SceneDistance, AGridOfTwoWayScenesWithNothingToHintIsSearchedOnce)
{
    // The walk over every simple path of this grid would not end in any reasonable time.
    constexpr int kSide = 20;
    NamedLevel level;
    for (int i = 0; i < kSide * kSide; ++i)
    {
        level.Names.push_back("s" + std::to_string(i));
        level.Targets.push_back(false);
    }
    for (int i = 0; i < kSide * kSide; ++i)
    {
        std::vector<std::string> blocks;
        const int x = i % kSide;
        const int y = i / kSide;
        if (x > 0)
            blocks.push_back(level.Names[static_cast<size_t>(i - 1)]);
        if (x + 1 < kSide)
            blocks.push_back(level.Names[static_cast<size_t>(i + 1)]);
        if (y > 0)
            blocks.push_back(level.Names[static_cast<size_t>(i - kSide)]);
        if (y + 1 < kSide)
            blocks.push_back(level.Names[static_cast<size_t>(i + kSide)]);
        level.Blocks.push_back(std::move(blocks));
    }
    CResolvedGraph graph(level);
    CSceneDistanceSearch search;
    EXPECT_EQ(search.Find(graph, 0, 1), kNoSceneDistance);
    EXPECT_EQ(graph.Asked, kSide * kSide - 1);
    // The graph reads targets through its reference to the level, so the search sees this change
    // without a new graph.
    level.Targets.back() = true;
    // Entering scene 1 counts one, and from there the corner is 18 + 19 = 37 steps off.
    EXPECT_EQ(search.Find(graph, 0, 1), 2 * (kSide - 1)) << "the far corner: 38 blocks from the start";
}

} // namespace
} // namespace qe
