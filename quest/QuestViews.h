#pragma once

#include "quest/QuestRecords.h"

#include <string_view>

// Views of the records of a quest image that has passed `CheckQuestImage`. They read in place, step from one record
// to the next by the image's own sizes, and never write: a name's missing hash is computed locally.
namespace qe
{

/// The text of a name stored in the image.
std::string_view GetStoredName(const uint8_t* name);
/// The hash of a name stored in the image: the stored one, or the one computed from its text when none is stored.
uint16_t GetStoredNameHash(const uint8_t* name);
/// `Name` equality (length, hash, then text) against a name stored in the image.
bool StoredNameEquals(const uint8_t* name, const nf::Name& other);

template <typename Record>
Record LoadRecord(const uint8_t* bytes)
{
    return nf::LoadLE<Record>(bytes);
}

/// An object record with its hint and payload.
class QuestObjectView
{
public:
    explicit QuestObjectView(const uint8_t* record) : m_Record(record) {}

    const uint8_t* GetData() const { return m_Record; }
    QuestObjectRecord GetRecord() const { return LoadRecord<QuestObjectRecord>(m_Record); }

    std::string_view GetName() const { return GetStoredName(m_Record + offsetof(QuestObjectRecord, Id)); }
    bool HasName(const nf::Name& name) const
    {
        return StoredNameEquals(m_Record + offsetof(QuestObjectRecord, Id), name);
    }
    uint16_t GetNameHash() const { return GetStoredNameHash(m_Record + offsetof(QuestObjectRecord, Id)); }
    std::string_view GetCType() const { return GetStoredName(m_Record + offsetof(QuestObjectRecord, CType)); }
    uint32_t GetFlags() const { return Load<uint32_t>(offsetof(QuestObjectRecord, Flags)); }
    uint64_t GetGuid() const { return Load<uint64_t>(offsetof(QuestObjectRecord, Guid)); }
    uint16_t GetKindCode() const { return Load<uint16_t>(offsetof(QuestObjectRecord, Kind)); }
    QuestObjectKind GetKind() const { return static_cast<QuestObjectKind>(GetKindCode()); }
    uint16_t GetHintLength() const { return Load<uint16_t>(offsetof(QuestObjectRecord, HintLength)); }
    /// The hint without its padding; empty when there is none.
    std::string_view GetHint() const;

    /// Where the payload of the kind begins; for kind 0 also where the next record does.
    const uint8_t* GetPayload() const { return m_Record + sizeof(QuestObjectRecord) + GetHintLength(); }
    ImageRecord GetImage() const { return LoadRecord<ImageRecord>(GetPayload()); }
    ClipRecord GetClip() const { return LoadRecord<ClipRecord>(GetPayload()); }
    VideoRecord GetVideo() const { return LoadRecord<VideoRecord>(GetPayload()); }
    AreaRecord GetArea() const { return LoadRecord<AreaRecord>(GetPayload()); }
    nf::Vector2 GetAreaPoint(size_t index) const;
    GroupRecord GetGroup() const { return LoadRecord<GroupRecord>(GetPayload()); }
    /// A group's first child, valid when its child count is not 0.
    QuestObjectView GetFirstChild() const { return QuestObjectView(GetPayload() + sizeof(GroupRecord)); }

    /// Where the record after this one, with all of its children, begins.
    const uint8_t* GetEnd() const;
    QuestObjectView GetNext() const { return QuestObjectView(GetEnd()); }

    bool operator==(const QuestObjectView&) const = default;

private:
    template <typename T>
    T Load(size_t offset) const
    {
        return nf::LoadLE<T>(m_Record + offset);
    }

    const uint8_t* m_Record;
};

class QuestSceneView
{
public:
    explicit QuestSceneView(const uint8_t* record) : m_Record(record) {}

    const uint8_t* GetData() const { return m_Record; }
    QuestSceneRecord GetRecord() const { return LoadRecord<QuestSceneRecord>(m_Record); }

    std::string_view GetName() const { return GetStoredName(m_Record + offsetof(QuestSceneRecord, Id)); }
    bool HasName(const nf::Name& name) const
    {
        return StoredNameEquals(m_Record + offsetof(QuestSceneRecord, Id), name);
    }
    uint64_t GetGuid() const { return nf::LoadLE<uint64_t>(m_Record + offsetof(QuestSceneRecord, Guid)); }
    uint32_t GetFlags() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(QuestSceneRecord, Flags)); }
    uint32_t GetObjectCount() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(QuestSceneRecord, ObjectCount)); }
    uint32_t GetByteSize() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(QuestSceneRecord, ByteSize)); }

    /// Valid when the object count is not 0.
    QuestObjectView GetFirstObject() const { return QuestObjectView(m_Record + sizeof(QuestSceneRecord)); }
    QuestSceneView GetNext() const { return QuestSceneView(m_Record + GetByteSize()); }

    bool operator==(const QuestSceneView&) const = default;

private:
    const uint8_t* m_Record;
};

class QuestLevelView
{
public:
    explicit QuestLevelView(const uint8_t* record) : m_Record(record) {}

    const uint8_t* GetData() const { return m_Record; }
    QuestLevelRecord GetRecord() const { return LoadRecord<QuestLevelRecord>(m_Record); }

    std::string_view GetName() const { return GetStoredName(m_Record + offsetof(QuestLevelRecord, Id)); }
    bool HasName(const nf::Name& name) const
    {
        return StoredNameEquals(m_Record + offsetof(QuestLevelRecord, Id), name);
    }
    uint32_t GetSceneCount() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(QuestLevelRecord, SceneCount)); }
    uint32_t GetByteSize() const { return nf::LoadLE<uint32_t>(m_Record + offsetof(QuestLevelRecord, ByteSize)); }

    /// Valid when the scene count is not 0.
    QuestSceneView GetFirstScene() const { return QuestSceneView(m_Record + sizeof(QuestLevelRecord)); }
    QuestLevelView GetNext() const { return QuestLevelView(m_Record + GetByteSize()); }

    bool operator==(const QuestLevelView&) const = default;

private:
    const uint8_t* m_Record;
};

} // namespace qe
