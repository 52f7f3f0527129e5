#include "quest/SceneContentIndex.h"


namespace qe
{

namespace
{

constexpr size_t kPrefetchDistance = 8;

/// The element's own bytes and what follows them, where a loaded document keeps its attributes.
void PrefetchElement(const void* element)
{
    const char* at = static_cast<const char*>(element);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
}

} // namespace

CSceneContentIndex::CSceneContentIndex(const nf::core::CSettingsGroup& root)
{
    const std::span<const nf::core::SettingsGroupPtr> children = root.GetChildren();
    m_Contents.Reserve(children.size());
    for (size_t number = 0; number < children.size(); ++number)
    {
        // The elements lie far apart in a large document: each is fetched a few iterations before it is read, so
        // that the fetches overlap.
        if (number + kPrefetchDistance < children.size())
            PrefetchElement(children[number + kPrefetchDistance].get());
        const nf::core::SettingsGroupPtr& child = children[number];
        if (!child->HasName("scene_content"))
            continue;
        if (const nf::core::SettingsAttribute* attribute = child->FindAttribute("guid"))
            m_Contents.Add(attribute->Value.GetString(), child.get());
    }
}

const nf::core::CSettingsGroup* CSceneContentIndex::Find(std::string_view guid) const
{
    return m_Contents.Find(guid);
}

} // namespace qe
