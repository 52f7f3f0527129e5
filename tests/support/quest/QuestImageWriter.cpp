/*
 * Builds the expected bytes of a binary quest image field by field, and keeps a name for each
 * stretch of bytes so that a mismatch can be reported by field. Data runs from the quest's levels
 * down through scenes and objects, with groups recursing into their children. All of it goes
 * through one appending writer, so the order of the calls is the layout. Sizes that are known only
 * afterwards are first put as zero and then patched by field name.
 */
#include "tests/support/quest/QuestImageWriter.h"

#include "engine/core/FixedString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nf::test
{
namespace
{

constexpr uint16_t kNameCapacity = 88;

// Only appends or patches, and refers to an image that has to outlive it. Fields lie one after
// another with no padding but what the callers put as reserved fields.
class CWriter
{
public:
    explicit CWriter(CQuestImageBytes& image) : m_Image(image) {}

    size_t GetSize() const { return m_Image.Bytes.size(); }

    // The type of the argument fixes how many bytes are written, in the machine's own byte order.
    // That is why callers cast counts and give zeros an explicit type.
    template <typename T>
    void Put(const std::string& field, T value)
    {
        const size_t offset = Begin(field, sizeof(T));
        std::memcpy(m_Image.Bytes.data() + offset, &value, sizeof(T));
    }

    /// Patches a field put before.
    template <typename T>
    void Set(const std::string& field, T value)
    {
        // Adds no entry to `Fields`. The type must be the one the field was put with, as its size
        // decides how many bytes are replaced.
        std::memcpy(m_Image.Bytes.data() + m_Image.GetOffset(field), &value, sizeof(T));
    }

    // The text always takes the full capacity, with zeros behind it: "key" has length 3 and 85
    // zero bytes. The text must be no longer than the capacity, because it is copied whole.
    void PutName(const std::string& field, const std::string& text)
    {
        const auto length = static_cast<uint16_t>(text.size());
        Put(field + ".length", length);
        Put(field + ".capacity", kNameCapacity);
        Put(field + ".hash", FixedStringHash(text.data(), text.size()));
        Put(field + ".reserved", uint16_t{0});
        const size_t offset = Begin(field + ".text", kNameCapacity);
        std::memcpy(m_Image.Bytes.data() + offset, text.data(), text.size());
    }

    void PutColor(const std::string& field, Color color)
    {
        Put(field + ".r", color.R);
        Put(field + ".g", color.G);
        Put(field + ".b", color.B);
        Put(field + ".a", color.A);
    }

    void PutVector(const std::string& field, Vector2 vector)
    {
        Put(field + ".x", vector.X);
        Put(field + ".y", vector.Y);
    }

    // Text longer than `size` is cut, and shorter text is followed by zeros.
    void PutBytes(const std::string& field, const std::string& text, size_t size)
    {
        const size_t offset = Begin(field, size);
        std::memcpy(m_Image.Bytes.data() + offset, text.data(), std::min(size, text.size()));
    }

private:
    // Growing the vector fills the new bytes with zeros, which the padding of names and hints
    // relies on. It may also move the storage, so callers get an offset and take the pointer
    // afterwards.
    size_t Begin(const std::string& field, size_t size)
    {
        const size_t offset = GetSize();
        m_Image.Fields.push_back({offset, size, field});
        m_Image.Bytes.resize(offset + size);
        return offset;
    }

    CQuestImageBytes& m_Image;
};

void WriteObject(CWriter& writer, const QuestImage::Object& object, const std::string& path)
{
    writer.PutName(path + ".id", object.Id);
    writer.PutName(path + ".ctype", object.CType);
    writer.Put(path + ".flags", object.Flags);
    writer.Put(path + ".reserved", uint32_t{0});
    writer.Put(path + ".guid", object.Guid);
    // Rounds up to a multiple of four that always leaves at least one zero byte: 3 characters take
    // 4 bytes, 5 take 8, and 8 take 12. An empty hint has length 0 and no bytes at all.
    const uint16_t hintLength = object.Hint.empty() ? 0 : static_cast<uint16_t>((object.Hint.size() / 4 + 1) * 4);
    writer.Put(path + ".hint_length", hintLength);
    writer.Put(path + ".kind", object.Kind);
    writer.Put(path + ".reserved2", uint32_t{0});
    if (hintLength)
        writer.PutBytes(path + ".hint", object.Hint, hintLength);

    const std::string payload = path + ".payload";
    // The kinds order similar fields differently, so the cases can't be merged: a video has its
    // play and loop flags before the angle, a clip has its flags after it.
    switch (object.Kind)
    {
    case QuestImage::Image:
        writer.PutName(payload + ".image_id", object.Resource);
        writer.PutColor(payload + ".color", object.Tint);
        writer.PutVector(payload + ".position", object.Position);
        writer.PutVector(payload + ".size", object.Size);
        writer.Put(payload + ".angle", object.Angle);
        writer.Put(payload + ".flip_h", uint8_t{object.FlipH});
        writer.Put(payload + ".flip_v", uint8_t{object.FlipV});
        // Fills the two flip bytes up to four, so that what follows stays on a multiple of four.
        writer.Put(payload + ".reserved", uint16_t{0});
        break;
    case QuestImage::Clip:
        writer.PutName(payload + ".clip_id", object.Resource);
        writer.PutColor(payload + ".color", object.Tint);
        writer.PutVector(payload + ".position", object.Position);
        writer.PutVector(payload + ".size", object.Size);
        writer.Put(payload + ".angle", object.Angle);
        writer.Put(payload + ".use_alpha", uint8_t{object.UseAlpha});
        writer.Put(payload + ".play", uint8_t{object.Play});
        writer.Put(payload + ".flip_h", uint8_t{object.FlipH});
        writer.Put(payload + ".flip_v", uint8_t{object.FlipV});
        break;
    case QuestImage::Video:
        writer.PutName(payload + ".video_id", object.Resource);
        writer.PutName(payload + ".alpha_video_id", object.AlphaVideo);
        writer.PutColor(payload + ".color", object.Tint);
        writer.PutVector(payload + ".position", object.Position);
        writer.PutVector(payload + ".size", object.Size);
        writer.Put(payload + ".play", uint8_t{object.Play});
        writer.Put(payload + ".loop", uint8_t{object.Loop});
        writer.Put(payload + ".reserved", uint16_t{0});
        writer.Put(payload + ".angle", object.Angle);
        writer.Put(payload + ".flip_h", uint8_t{object.FlipH});
        writer.Put(payload + ".flip_v", uint8_t{object.FlipV});
        writer.Put(payload + ".reserved2", uint16_t{0});
        break;
    case QuestImage::Area:
        writer.PutVector(payload + ".offset", object.Position);
        writer.PutVector(payload + ".size", object.Size);
        writer.Put(payload + ".angle", object.Angle);
        // The points follow without a length of their own; this count is what tells a reader where
        // the object ends.
        writer.Put(payload + ".point_count", static_cast<uint32_t>(object.Points.size()));
        for (size_t point = 0; point < object.Points.size(); ++point)
            writer.PutVector(payload + ".point[" + std::to_string(point) + "]", object.Points[point]);
        break;
    case QuestImage::Group: {
        // The group's size counts from its own field on, so it covers itself and the child count
        // but not the object's header: an empty group has 8.
        const size_t start = writer.GetSize();
        writer.Put(payload + ".byte_size", uint32_t{0});
        writer.Put(payload + ".child_count", static_cast<uint32_t>(object.Children.size()));
        // Children are named from the object's path and not from its payload, as in
        // "level[0].scene[0].object[1].child[0].id".
        for (size_t child = 0; child < object.Children.size(); ++child)
            WriteObject(writer, object.Children[child], path + ".child[" + std::to_string(child) + "]");
        // Has to wait until the children, with all their own descendants, are written.
        writer.Set(payload + ".byte_size", static_cast<uint32_t>(writer.GetSize() - start));
        break;
    }
    // Any other kind ends after the common header and hint.
    default:
        break;
    }
}

void WriteScene(CWriter& writer, const QuestImage::Scene& scene, const std::string& path)
{
    // Taken before the id, so the scene's size covers its whole header as well as its objects,
    // unlike a group's.
    const size_t start = writer.GetSize();
    writer.PutName(path + ".id", scene.Id);
    writer.Put(path + ".guid", scene.Guid);
    writer.Put(path + ".flags", scene.Flags);
    writer.Put(path + ".width", scene.Size.X);
    writer.Put(path + ".height", scene.Size.Y);
    writer.Put(path + ".work_area.x", scene.WorkArea.X);
    writer.Put(path + ".work_area.y", scene.WorkArea.Y);
    writer.Put(path + ".work_area.width", scene.WorkArea.Width);
    writer.Put(path + ".work_area.height", scene.WorkArea.Height);
    writer.Put(path + ".object_count", static_cast<uint32_t>(scene.Objects.size()));
    // A placeholder, patched at the end once the objects have been written.
    writer.Put(path + ".byte_size", uint32_t{0});
    writer.Put(path + ".reserved", uint32_t{0});
    for (size_t object = 0; object < scene.Objects.size(); ++object)
        WriteObject(writer, scene.Objects[object], path + ".object[" + std::to_string(object) + "]");
    writer.Set(path + ".byte_size", static_cast<uint32_t>(writer.GetSize() - start));
}

} // namespace

// Compares whole names, so a part of a name does not match. An unknown one marks the running test
// as failed, yet the call still returns.
size_t CQuestImageBytes::GetOffset(const std::string& field) const
{
    for (const Field& candidate : Fields)
    {
        if (candidate.Name == field)
            return candidate.Offset;
    }
    ADD_FAILURE() << "the image has no field " << field;
    return 0;
}

std::string CQuestImageBytes::GetFieldAt(size_t offset) const
{
    for (const Field& field : Fields)
    {
        // The end is exclusive, so an offset on a border belongs to the later field. With the 4
        // bytes of "magic" first, offset 5 is "level[0].id.length (byte 1)".
        if (offset >= field.Offset && offset < field.Offset + field.Size)
            return field.Name + " (byte " + std::to_string(offset - field.Offset) + ")";
    }
    return "(past the end)";
}

CQuestImageBytes WriteQuestImage(const QuestImage& content)
{
    CQuestImageBytes image;
    CWriter writer(image);
    writer.Put("magic", uint32_t{0x02545351});
    // No level count is written; the levels simply run to the end of the image. A quest without
    // levels is just the 4 bytes of "magic".
    for (size_t level = 0; level < content.Levels.size(); ++level)
    {
        const std::string path = "level[" + std::to_string(level) + "]";
        const size_t start = writer.GetSize();
        writer.PutName(path + ".id", content.Levels[level].Id);
        writer.Put(path + ".scene_count", static_cast<uint32_t>(content.Levels[level].Scenes.size()));
        writer.Put(path + ".byte_size", uint32_t{0});
        for (size_t scene = 0; scene < content.Levels[level].Scenes.size(); ++scene)
            WriteScene(writer, content.Levels[level].Scenes[scene], path + ".scene[" + std::to_string(scene) + "]");
        // Like a scene's, this size starts at the id and includes the size field itself.
        writer.Set(path + ".byte_size", static_cast<uint32_t>(writer.GetSize() - start));
    }
    return image;
}

// An empty result means that the two are equal, so a test can expect an empty string and get the
// explanation as its failure text.
std::string DescribeDifference(const CQuestImageBytes& expected, std::span<const uint8_t> actual)
{
    // Contents are compared first over the shared length, so a differing byte is reported even
    // when the sizes differ too.
    const size_t common = std::min(expected.Bytes.size(), actual.size());
    for (size_t offset = 0; offset < common; ++offset)
    {
        if (expected.Bytes[offset] != actual[offset])
        {
            return "first difference at " + std::to_string(offset) + " in " + expected.GetFieldAt(offset) +
                   ": expected " + std::to_string(expected.Bytes[offset]) + ", got " + std::to_string(actual[offset]);
        }
    }
    if (expected.Bytes.size() != actual.size())
    {
        // `common` is the first offset that one side lacks. When `actual` is short, this names the
        // field where it stops; when it is too long, the result is "(past the end)", as for 4
        // bytes expected and 6 given.
        return "sizes differ: expected " + std::to_string(expected.Bytes.size()) + ", got " +
               std::to_string(actual.size()) + "; the shorter ends in " + expected.GetFieldAt(common);
    }
    return {};
}

} // namespace nf::test
