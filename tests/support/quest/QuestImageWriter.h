#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <cstring>
#include <span>

#include <string>
#include <vector>

// A writer of quest images that lays out every field by hand, sharing nothing with the engine's records, and names the
// field of each byte. Sizes and counts are computed from the content; tests damage them afterwards by name.
namespace nf::test
{

struct QuestImage
{
    enum Kind : uint16_t
    {
        Unknown = 0,
        Group = 1,
        Area = 2,
        Image = 3,
        Clip = 4,
        Video = 5,
    };

    struct Object
    {
        uint16_t Kind = Unknown;
        std::string Id;
        std::string CType;
        uint32_t Flags = 0;
        uint64_t Guid = 0;
        std::string Hint;
        // Image, clip and video.
        std::string Resource; ///< image_id, clip_id or video_id.
        std::string AlphaVideo;
        Color Tint = Color(0, 0, 0, 0);
        Vector2 Position; ///< Also an area's offset.
        Vector2 Size;
        float Angle = 0;
        bool FlipH = false;
        bool FlipV = false;
        bool UseAlpha = false;
        bool Play = false;
        bool Loop = false;
        std::vector<Vector2> Points;
        std::vector<Object> Children;
    };

    struct Scene
    {
        std::string Id;
        uint64_t Guid = 0;
        uint32_t Flags = 0;
        Point Size;
        Rect WorkArea;
        std::vector<Object> Objects;
    };

    struct Level
    {
        std::string Id;
        std::vector<Scene> Scenes;
    };

    std::vector<Level> Levels;
};

/// An image with the name of each of its fields, such as "level[0].scene[1].object[0].child[2].hint_length".
class CQuestImageBytes
{
public:
    struct Field
    {
        size_t Offset;
        size_t Size;
        std::string Name;
    };

    std::vector<uint8_t> Bytes;
    std::vector<Field> Fields;

    /// The offset of the named field; a test fails when there is none.
    size_t GetOffset(const std::string& field) const;
    /// The field that holds a byte, "(past the end)" beyond them.
    std::string GetFieldAt(size_t offset) const;

    template <typename T>
    void Patch(const std::string& field, T value)
    {
        std::memcpy(Bytes.data() + GetOffset(field), &value, sizeof(T));
    }
};

CQuestImageBytes WriteQuestImage(const QuestImage& content);

/// Empty when the bytes are the expected ones; else the first difference, by field.
std::string DescribeDifference(const CQuestImageBytes& expected, std::span<const uint8_t> actual);

} // namespace nf::test
