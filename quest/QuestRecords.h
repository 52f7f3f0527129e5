#pragma once

#include "engine/core/Color.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"

#include <cstddef>

// The stored records of the quest image, byte for byte. The image is the magic, then the level records up to its end;
// each level is followed by its scenes, each scene by its top-level objects, each object by its hint text and the
// payload of its kind, and a group's payload by its children. Records are little-endian and not aligned: they are read
// through copies (see QuestViews.h), never by casting a pointer into the image.
namespace qe
{

/// "QST" and, in the top byte, the version.
constexpr uint32_t kQuestMagic = 0x02545351;
constexpr uint32_t kQuestVersion = kQuestMagic >> 24;

/// How deep groups may nest in a scene: a top-level group is at depth 1. The compiler, the check of a stored image and
/// the creation of scene objects share it.
constexpr int kMaxGroupDepth = 64;

/// The kind codes of object records; a scene object reports other codes for itself.
enum class QuestObjectKind : uint16_t
{
    Unknown = 0, ///< An element the compiler does not know; no payload follows.
    Group = 1,
    Area = 2,
    Image = 3,
    Clip = 4,
    Video = 5,
};
constexpr uint16_t kLastQuestObjectKind = 5;

enum QuestSceneFlags : uint32_t
{
    SceneStart = 1,      ///< The level's start scene.
    SceneMini = 2,       ///< A miniscene.
    SceneNoBackdrop = 4, ///< A miniscene shown without the dimmed backdrop.
};

enum QuestObjectFlags : uint32_t
{
    ObjectInactive = 1, ///< Drawn, not clickable.
    ObjectHidden = 2,
    ObjectRemoved = 4,
};

struct QuestLevelRecord
{
    nf::Name Id;
    uint32_t SceneCount = 0;
    uint32_t ByteSize = 0; ///< This record and all its scenes.
};

struct QuestSceneRecord
{
    nf::Name Id;
    uint64_t Guid = 0;
    uint32_t Flags = 0; ///< QuestSceneFlags.
    nf::Point Size;
    nf::Rect WorkArea;        ///< What a view keeps visible.
    uint32_t ObjectCount = 0; ///< Top-level objects only.
    uint32_t ByteSize = 0;    ///< This record and all its objects.
    uint32_t Reserved = 0;
};

/// The header of every object; the hint text and the payload of its kind follow.
struct QuestObjectRecord
{
    nf::Name Id;
    nf::Name CType;     ///< A custom object class, normally empty.
    uint32_t Flags = 0; ///< QuestObjectFlags, initially.
    uint32_t Reserved = 0;
    uint64_t Guid = 0;
    uint16_t HintLength = 0; ///< Bytes, padded; 0 for no hint.
    uint16_t Kind = 0;       ///< QuestObjectKind.
    uint32_t Reserved2 = 0;
};

struct ImageRecord
{
    nf::Name ImageId;
    nf::Color Color;
    nf::Vector2 Position; ///< Of the image's centre, in scene coordinates.
    nf::Vector2 Size;
    float Angle = 0; ///< Radians.
    uint8_t FlipH = 0;
    uint8_t FlipV = 0;
    uint16_t Reserved = 0;
};

struct ClipRecord
{
    nf::Name ClipId;
    nf::Color Color;
    nf::Vector2 Position;
    nf::Vector2 Size;
    float Angle = 0;
    uint8_t UseAlpha = 0; ///< Hit tests look at the pixels.
    uint8_t Play = 0;
    uint8_t FlipH = 0;
    uint8_t FlipV = 0;
};

struct VideoRecord
{
    nf::Name VideoId;
    nf::Name AlphaVideoId; ///< Empty for an opaque video.
    nf::Color Color;
    nf::Vector2 Position;
    nf::Vector2 Size;
    uint8_t Play = 0; ///< On scene entry.
    uint8_t Loop = 0;
    uint16_t Reserved = 0;
    float Angle = 0;
    uint8_t FlipH = 0;
    uint8_t FlipV = 0;
    uint16_t Reserved2 = 0;
};

/// Followed by its points, in scene coordinates; only the points are used.
struct AreaRecord
{
    nf::Vector2 Offset;
    nf::Vector2 Size;
    float Angle = 0;
    uint32_t PointCount = 0;
};

/// Followed by the group's children.
struct GroupRecord
{
    uint32_t ByteSize = 0; ///< This record and all the children.
    uint32_t ChildCount = 0;
};

static_assert(sizeof(QuestLevelRecord) == 104 && sizeof(QuestSceneRecord) == 144 && sizeof(QuestObjectRecord) == 216);
static_assert(sizeof(ImageRecord) == 128 && sizeof(ClipRecord) == 128 && sizeof(VideoRecord) == 228);
static_assert(sizeof(AreaRecord) == 24 && sizeof(GroupRecord) == 8 && sizeof(nf::Vector2) == 8);
static_assert(std::is_trivially_copyable_v<QuestSceneRecord> && std::is_trivially_copyable_v<VideoRecord>);

/// The payload's size for a kind that has a fixed one; 0 for none, group and area.
constexpr size_t GetFixedPayloadSize(uint16_t kind)
{
    switch (static_cast<QuestObjectKind>(kind))
    {
    case QuestObjectKind::Image:
        return sizeof(ImageRecord);
    case QuestObjectKind::Clip:
        return sizeof(ClipRecord);
    case QuestObjectKind::Video:
        return sizeof(VideoRecord);
    default:
        return 0;
    }
}

} // namespace qe
