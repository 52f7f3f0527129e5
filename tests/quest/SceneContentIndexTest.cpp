/*
 * Checks that an index built over the children of a quest's root answers a guid with the very node
 * that a search of those children returns. One test compares the two on a small document of edge
 * cases. The other checks thousands of guids by their place among the children.
 */
#include "quest/SceneContentIndex.h"

#include "engine/core/Settings.h"

#include <gmock/gmock.h>

#include <string>

namespace qe
{
namespace
{

TEST(SceneContentIndex, FindsWhatASearchOfTheRootsChildrenFinds)
{
    nf::core::CSettings document;
    ASSERT_TRUE(document.ParseXml(R"(<?xml version="1.0"?>
<quest><Structure/>
<objects guid="A"/>
<scene_content guid="A" n="first"/><scene_content guid="A" n="second"/>
<scene_content n="no guid"/><scene_content guid="" n="empty guid"/>
<x><scene_content guid="deep" n="nested"/></x>
<scene_content Guid="upper" n="other attribute"/>
<scene_content guid="B" guid="C" n="two guids"/>
</quest>)"));
    const nf::core::CSettingsGroup& root = document.GetFirstChild();
    const CSceneContentIndex index(root);

    const struct
    {
        std::string_view Guid;
        std::string_view Found; ///< Its "n", empty for none.
    } cases[] = {
        {"A", "first"}, {"", "empty guid"}, {"deep", ""}, {"upper", ""},
        {"a", ""},      {"B", "two guids"}, {"C", ""},    {"Z", ""},
    };
    for (const auto& each : cases)
    {
        const nf::core::CSettingsGroup* found = index.Find(each.Guid);
        // Compares node addresses, so an equal copy of the element would not pass. An absent guid
        // is not an empty one: "" passes over the "no guid" element and finds the next.
        EXPECT_EQ(found, root.FindChildByAttribute("scene_content", "guid", each.Guid)) << each.Guid;
        EXPECT_EQ(found ? found->GetAttribute("n") : "", each.Found) << each.Guid;
    }
}

TEST(SceneContentIndex, FindsTheFirstOfEachGuidAmongThousands)
{
    // Enough contents for guids to share slots of the table, each guid given twice and the second one unseen.
    std::string xml = "<?xml version=\"1.0\"?>\n<quest><Structure/>";
    constexpr int kGuids = 3000;
    for (int copy = 0; copy < 2; ++copy)
    {
        for (int number = 0; number < kGuids; ++number)
            xml += "<scene_content guid=\"" + std::to_string(number) + "+g\" n=\"" + std::to_string(copy) + "\"/>";
    }
    xml += "</quest>";
    nf::core::CSettings document;
    ASSERT_TRUE(document.ParseXml(xml));
    const nf::core::CSettingsGroup& root = document.GetFirstChild();
    const CSceneContentIndex index(root);

    int wrong = 0;
    for (int number = 0; number < kGuids; ++number)
    {
        const nf::core::CSettingsGroup* found = index.Find(std::to_string(number) + "+g");
        // Child 0 is Structure, so the first copy of guid "7+g" is child 8 and the second is child
        // 3008. A null result counts as wrong too.
        wrong += found != root.GetChildren()[1 + number].get();
    }
    EXPECT_EQ(wrong, 0);
    // One past the last guid, then the ending that all of them share.
    EXPECT_EQ(index.Find("3000+g"), nullptr);
    EXPECT_EQ(index.Find("+g"), nullptr);
}

} // namespace
} // namespace qe
