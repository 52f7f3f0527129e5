#pragma once

#include "quest/QuestViews.h"

#include <optional>
#include <string>

namespace qe
{

/// The magic of an image, from as many of its first four bytes as it has.
uint32_t GetQuestImageMagic(nf::ByteSpan image);

/// Walks every record of a quest image once: each level, scene, object and payload inside its parent, byte sizes
/// filled exactly by the records they count, known kinds, sound names and hints, groups nested at most
/// `kMaxGroupDepth` deep. Returns what is wrong and where, or nothing for a sound image.
std::optional<std::string> FindQuestImageFault(nf::ByteSpan image);

/// The levels of a sound image in image order.
class QuestLevels
{
public:
    explicit QuestLevels(nf::ByteSpan image) : m_Image(image) {}

    size_t GetCount() const;
    /// Nothing for an index out of range.
    std::optional<QuestLevelView> Get(size_t index) const;
    /// The first level of that exact name.
    std::optional<QuestLevelView> Find(std::string_view name) const;

private:
    template <typename Visitor>
    std::optional<QuestLevelView> FindIf(Visitor visitor) const;

    nf::ByteSpan m_Image;
};

} // namespace qe
