/*
 * Walks a script image from its first level to its last byte with the engine's own views and turns
 * sizes that do not add up into test failures. VisitScriptImage steps through levels, scenes and
 * kinds of block and hands each block to one CVisitor, which goes down into guid runs, trees and
 * entries and keeps the running node count. Bounds narrow on the way down: a block is held against
 * its scene, a tree against its block, a child against its parent node. The checks are non-fatal
 * expectations, so the walk goes on after a failure.
 */
#include "tests/support/quest/ScriptVisit.h"

#include "quest/ScriptImage.h"

#include <gtest/gtest.h>

namespace nf::test
{
namespace
{

using namespace qe;

class CVisitor
{
public:
    explicit CVisitor(const std::function<void(const CommandNodeView&)>& onTree) : m_OnTree(onTree) {}

    size_t GetNodeCount() const { return m_Nodes; }

    // Compares the size with the room left instead of adding it to the start, so a huge size
    // cannot wrap round. The room means something only once start <= end holds, hence the order: 8
    // bytes with 8 left pass, with 7 left fail.
    bool ExpectInside(const uint8_t* start, size_t size, const uint8_t* begin, const uint8_t* end)
    {
        const bool inside = start >= begin && start <= end && size <= size_t(end - start);
        EXPECT_TRUE(inside) << "a part of " << size << " bytes lies outside its record";
        return inside;
    }

    /// Returns where the node ends.
    const uint8_t* VisitNode(const CommandNodeView& node, const uint8_t* begin, const uint8_t* end)
    {
        // The first eight bytes must be in bounds before the node is asked for its size. Returning
        // the end makes a sibling visited next fail this same test before it is read.
        if (!ExpectInside(node.GetData(), 8, begin, end) ||
            !ExpectInside(node.GetData(), node.GetByteSize(), begin, end))
            return end;
        ++m_Nodes;
        const uint8_t* nodeEnd = node.GetData() + node.GetByteSize();
        if (node.IsNamed())
        {
            static_cast<void>(node.GetName());
            for (uint32_t index = 0; index < node.GetArgumentCount(); ++index)
                static_cast<void>(node.GetArgumentKey(index).size() + node.GetArgumentValue(index).size());
            return nodeEnd;
        }
        CommandNodeView child = node.GetFirstChild();
        for (uint32_t index = 0; index < node.GetChildCount(); ++index)
        {
            const uint8_t* childEnd = VisitNode(child, node.GetData(), nodeEnd);
            child = CommandNodeView(childEnd);
        }
        // The child now stands one past the last, or at the first child's place when the count is
        // 0; either way that must be the node's end.
        EXPECT_EQ(child.GetData(), nodeEnd) << "the children do not fill their node";
        return nodeEnd;
    }

    void VisitTree(const uint8_t* root, const uint8_t* begin, const uint8_t* end)
    {
        if (!root)
            return;
        VisitNode(CommandNodeView(root), begin, end);
        if (m_OnTree)
            m_OnTree(CommandNodeView(root));
    }

    void VisitBlock(const ScriptBlockView& block, const uint8_t* end)
    {
        const uint8_t* blockEnd = block.GetData() + block.GetByteSize();
        ExpectInside(block.GetData(), block.GetByteSize(), block.GetData(), end);
        static_cast<void>(block.GetName());
        const ScriptBlockParts parts = block.GetParts();
        for (const GuidRun* run : {&parts.Conditions, &parts.Unblockers, &parts.Blockers, &parts.Loops, &parts.Members})
        {
            // The last guid's eight bytes stand for the whole run; an empty run has no last guid.
            if (!run->IsEmpty())
                ExpectInside(run->GetEnd() - 8, 8, block.GetData(), blockEnd);
        }
        for (const uint8_t* tree : parts.Trees)
            VisitTree(tree, block.GetData(), blockEnd);
        CommandsEntryView entry(parts.FirstEntry);
        for (uint32_t index = 0; index < parts.EntryCount; ++index, entry = entry.GetNext())
        {
            static_cast<void>(entry.GetItem());
            if (entry.HasTree())
                VisitTree(entry.GetTree().GetData(), block.GetData(), blockEnd);
        }
    }

private:
    const std::function<void(const CommandNodeView&)>& m_OnTree;
    size_t m_Nodes = 0;
};

} // namespace

size_t VisitScriptImage(ByteSpan image, const std::function<void(const CommandNodeView&)>& onTree)
{
    CVisitor visitor(onTree);
    const uint8_t* end = image.data() + image.size();
    for (ScriptLevelView level(image.data() + 4); level.GetData() < end; level = level.GetNext())
    {
        ScriptSceneView scene = level.GetFirstScene();
        uint32_t blocks = 0;
        for (uint32_t number = 0; number < level.GetSceneCount(); ++number, scene = scene.GetNext())
        {
            const uint8_t* sceneEnd = scene.GetData() + scene.GetByteSize();
            for (size_t kind = 0; kind < kScriptBlockKindCount; ++kind)
            {
                ScriptBlockView block = scene.GetFirstBlock(static_cast<ScriptBlockKind>(kind));
                for (uint32_t index = 0; index < scene.GetCount(block.GetKind()); ++index, block = block.GetNext())
                    visitor.VisitBlock(block, sceneEnd);
            }
            blocks += scene.GetBlockCount();
        }
        EXPECT_EQ(blocks, level.GetBlockCount());
        // The scene has been stepped past the last one, so its address is where the scenes end.
        EXPECT_EQ(scene.GetData(), level.GetData() + level.GetByteSize()) << "the scenes do not fill their level";
    }
    return visitor.GetNodeCount();
}

} // namespace nf::test
