#include "quest/SceneContentIndex.h"

namespace qe
{

CSceneContentIndex::CSceneContentIndex(const nf::core::CSettingsGroup& root)
{
    for (const nf::core::SettingsGroupPtr& child : root.GetChildren())
    {
        if (!child->HasName("scene_content"))
            continue;
        if (const nf::core::SettingsAttribute* guid = child->FindAttribute("guid"))
            m_ByGuid.try_emplace(guid->Value.GetString(), child.get());
    }
}

const nf::core::CSettingsGroup* CSceneContentIndex::Find(std::string_view guid) const
{
    const auto found = m_ByGuid.find(guid);
    return found == m_ByGuid.end() ? nullptr : found->second;
}

} // namespace qe
