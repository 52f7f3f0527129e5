#include "quest/SceneContentIndex.h"

#include <bit>
#include <functional>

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
    m_Slots.resize(std::bit_ceil(std::max<size_t>(children.size() * 2, 2)));
    const size_t mask = m_Slots.size() - 1;
    for (size_t number = 0; number < children.size(); ++number)
    {
        // The elements lie far apart in a large document: each is fetched a few iterations before it is read, so
        // that the fetches overlap.
        if (number + kPrefetchDistance < children.size())
            PrefetchElement(children[number + kPrefetchDistance].get());
        const nf::core::SettingsGroupPtr& child = children[number];
        if (!child->HasName("scene_content"))
            continue;
        const nf::core::SettingsAttribute* attribute = child->FindAttribute("guid");
        if (!attribute)
            continue;
        const std::string_view guid = attribute->Value.GetString();
        const uint64_t hash = Hash(guid);
        size_t index = hash & mask;
        while (m_Slots[index].Content && !(m_Slots[index].Hash == hash && m_Slots[index].Guid == guid))
            index = (index + 1) & mask;
        if (!m_Slots[index].Content)
            m_Slots[index] = {hash, guid, child.get()};
    }
}

const nf::core::CSettingsGroup* CSceneContentIndex::Find(std::string_view guid) const
{
    const uint64_t hash = Hash(guid);
    const size_t mask = m_Slots.size() - 1;
    for (size_t index = hash & mask; m_Slots[index].Content; index = (index + 1) & mask)
    {
        const Slot& slot = m_Slots[index];
        // Equal values of a document mostly share one stored text, which then need not be read.
        if (slot.Hash == hash && slot.Guid.size() == guid.size() &&
            (slot.Guid.data() == guid.data() || slot.Guid == guid))
            return slot.Content;
    }
    return nullptr;
}

uint64_t CSceneContentIndex::Hash(std::string_view guid)
{
    return std::hash<std::string_view>{}(guid);
}

} // namespace qe
