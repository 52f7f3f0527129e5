#include "quest/SceneContentIndex.h"

#include "engine/core/Settings.h"

#include <gmock/gmock.h>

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
        EXPECT_EQ(found, root.FindChildByAttribute("scene_content", "guid", each.Guid)) << each.Guid;
        EXPECT_EQ(found ? found->GetAttribute("n") : "", each.Found) << each.Guid;
    }
}

} // namespace
} // namespace qe
