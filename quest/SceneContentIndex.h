#pragma once

#include "engine/core/SettingsGroup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qe
{

/// The "scene_content" children of a quest document's element by their "guid", read once: each scene of the structure
/// finds its content without a search through the whole document. Of several with one guid the first counts, as for
/// `FindChildByAttribute`. The document must outlive the index.
///
/// An open table in one array: a quest of thousands of scenes is indexed without an allocation per scene, and a lookup
/// reads one slot rather than a chain of nodes spread over the heap.
class CSceneContentIndex
{
public:
    explicit CSceneContentIndex(const nf::core::CSettingsGroup& root);

    /// The first "scene_content" child of the root with exactly that guid, or null.
    const nf::core::CSettingsGroup* Find(std::string_view guid) const;

private:
    struct Slot
    {
        uint64_t Hash = 0;
        std::string_view Guid;
        const nf::core::CSettingsGroup* Content = nullptr; ///< Null for a free slot.
    };

    static uint64_t Hash(std::string_view guid);

    std::vector<Slot> m_Slots; ///< A power of two in size, at most half full.
};

} // namespace qe
