/*
 * Decodes the variable-length parts of quest records: counted names, padded hints and the payloads
 * that follow them. GetNext steps by what GetEnd returns, so a wrong payload size there would
 * misplace the records that follow.
 */
#include "quest/QuestViews.h"

#include <cstring>

namespace qe
{

std::string_view GetStoredName(const uint8_t* name)
{
    const auto length = nf::LoadLE<uint16_t>(name);
    return {reinterpret_cast<const char*>(name + nf::kFixedStringHeaderSize), length};
}

uint16_t GetStoredNameHash(const uint8_t* name)
{
    const uint16_t hash = nf::LoadLE<uint16_t>(name + 2 * sizeof(uint16_t));
    if (hash != 0)
        return hash;
    const std::string_view text = GetStoredName(name);
    return nf::FixedStringHash(text.data(), text.size());
}

bool StoredNameEquals(const uint8_t* name, const nf::Name& other)
{
    const std::string_view text = GetStoredName(name);
    return text.size() == other.GetLength() && GetStoredNameHash(name) == other.GetHash() && text == other.GetView();
}

std::string_view QuestObjectView::GetHint() const
{
    const std::string_view padded(reinterpret_cast<const char*>(m_Record + sizeof(QuestObjectRecord)), GetHintLength());
    // When no NUL is found, find gives npos and min turns it into the full size: "ab\0\0" yields 2
    // characters, "abcd" yields 4.
    return padded.substr(0, std::min(padded.find('\0'), padded.size()));
}

nf::Vector2 QuestObjectView::GetAreaPoint(size_t index) const
{
    return nf::LoadLE<nf::Vector2>(GetPayload() + sizeof(AreaRecord) + index * sizeof(nf::Vector2));
}

const uint8_t* QuestObjectView::GetEnd() const
{
    const uint8_t* payload = GetPayload();
    switch (GetKind())
    {
    case QuestObjectKind::Group:
        // ByteSize counts from the start of the payload, so it covers the GroupRecord and the
        // children, and one step passes the whole subtree.
        return payload + GetGroup().ByteSize;
    case QuestObjectKind::Area:
        return payload + sizeof(AreaRecord) + size_t{GetArea().PointCount} * sizeof(nf::Vector2);
    default:
        return payload + GetFixedPayloadSize(GetKindCode());
    }
}

} // namespace qe
