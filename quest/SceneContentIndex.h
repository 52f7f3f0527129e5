#pragma once

#include "engine/core/SettingsGroup.h"
#include "quest/TextIndex.h"

#include <string_view>

namespace qe
{

/// The "scene_content" children of a quest document's element by their "guid", read once: each scene of the structure
/// finds its content without a search through the whole document. Of several with one guid the first counts, as for
/// `FindChildByAttribute`. The document must outlive the index.
class CSceneContentIndex
{
public:
    explicit CSceneContentIndex(const nf::core::CSettingsGroup& root);

    /// The first "scene_content" child of the root with exactly that guid, or null.
    const nf::core::CSettingsGroup* Find(std::string_view guid) const;

private:
    CTextIndex<const nf::core::CSettingsGroup*, nullptr> m_Contents;
};

} // namespace qe
