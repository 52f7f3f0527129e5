/*
 * Turns the quest's XML tree into one flat binary image: a magic number, then levels, scenes and
 * objects in document order, each container directly followed by its contents. Sizes are unknown
 * when a container's record is written, so the unit returned by its flush is kept and patched
 * after the children. Counts come from the same elements that are compiled, so a reader can walk
 * the image by them. Nothing is looked up in the output again, and the whole image is returned as
 * one byte vector.
 */
#include "quest/QuestCompiler.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "quest/BindumpBuilder.h"
#include "quest/QuestRecords.h"
#include "quest/SceneContentIndex.h"

#include <climits>
#include <cstdlib>

namespace qe
{
namespace
{

using nf::core::CSettingsGroup;

/// A stored name ends at its first NUL, so a text is cut there.
nf::Name MakeName(std::string_view text)
{
    // Without a NUL, `find` gives `npos` and `substr` keeps the whole text.
    nf::Name name(text.substr(0, text.find('\0')));
    name.ComputeHash();
    return name;
}

nf::Name GetName(const CSettingsGroup& element, std::string_view attribute)
{
    return MakeName(element.GetAttribute(attribute));
}

/// Up to `count` whitespace-separated integers in the forms of "%i"; those left out are 0, large ones are clamped.
template <size_t count>
std::array<int32_t, count> ParseIntegers(const std::string& text)
{
    std::array<int32_t, count> values = {};
    const char* cursor = text.c_str();
    for (int32_t& value : values)
    {
        char* end = nullptr;
        // Base 0 takes the base from the prefix: "16", "0x10" and "020" all give 16.
        const long long number = std::strtoll(cursor, &end, 0);
        // Nothing could be read, so this value and those after it stay 0. A comma is no separator:
        // "640,480" gives 640 and 0.
        if (end == cursor)
            break;
        // `strtoll` itself stops at the 64-bit limits, and this brings the result into 32 bits:
        // 99999999999 becomes 2147483647.
        value = static_cast<int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
        cursor = end;
    }
    return values;
}

uint16_t GetKind(const CSettingsGroup& element)
{
    const std::string_view name = element.GetName().GetView();
    if (name == "group")
        return static_cast<uint16_t>(QuestObjectKind::Group);
    if (name == "area")
        return static_cast<uint16_t>(QuestObjectKind::Area);
    if (name == "image")
        return static_cast<uint16_t>(QuestObjectKind::Image);
    if (name == "clip")
        return static_cast<uint16_t>(QuestObjectKind::Clip);
    if (name == "video")
        return static_cast<uint16_t>(QuestObjectKind::Video);
    // An element with another tag still gets a record. The object and child counts include every
    // element, so dropping one would make them wrong.
    return static_cast<uint16_t>(QuestObjectKind::Unknown);
}

uint8_t GetFlag(const CSettingsGroup& element, std::string_view attribute)
{
    return element.GetBool(attribute) ? 1 : 0;
}

uint32_t GetTotal32(const CBindumpBuilder& builder)
{
    return static_cast<uint32_t>(builder.GetTotal());
}

class CQuestCompiler
{
public:
    // Only a reference to the root is kept, so the document must outlive the compiler.
    explicit CQuestCompiler(const CSettingsGroup& root) : m_Root(root), m_Contents(root) {}

    std::vector<uint8_t> Compile()
    {
        m_Builder.Write(kQuestMagic);
        m_Builder.FlushChunk();
        for (const auto& level : m_Root.GetChild("Structure").GetChildren())
            CompileLevel(*level);
        return m_Builder.Finish();
    }

private:
    void CompileLevel(const CSettingsGroup& element)
    {
        // Taken before the record is written, so the byte size patched in at the end covers the
        // record itself as well as its scenes.
        const uint32_t start = GetTotal32(m_Builder);
        QuestLevelRecord record;
        record.Id = GetName(element, "id");
        m_Builder.Write(record);
        // Flushed before the first scene is written, so that the unit stands for this record alone
        // and can still be patched when the scenes are done.
        const BindumpUnit unit = m_Builder.FlushChunk();

        uint32_t sceneCount = 0;
        for (const auto& child : element.GetChildren())
        {
            if (child->HasName("scene"))
            {
                CompileScene(*child);
                ++sceneCount;
            }
            else if (child->HasName("group"))
            {
                // A group only sorts scenes in the document and leaves no trace in the image. One
                // direct scene and a group of two give a scene count of 3.
                for (const auto& scene : child->GetChildren())
                {
                    CompileScene(*scene);
                    ++sceneCount;
                }
            }
        }
        unit.Patch(offsetof(QuestLevelRecord, SceneCount), sceneCount);
        unit.Patch(offsetof(QuestLevelRecord, ByteSize), GetTotal32(m_Builder) - start);
    }

    void CompileScene(const CSettingsGroup& element)
    {
        const std::string& guid = element.GetAttribute("guid");
        // A scene comes from two places: this element gives its name, flags and sizes, and the
        // content with the same guid gives its objects. A scene without content is still written,
        // with an object count of 0.
        const CSettingsGroup* content = m_Contents.Find(guid);
        const CSettingsGroup* objects = content ? content->FindChild("objects") : nullptr;

        const uint32_t start = GetTotal32(m_Builder);
        QuestSceneRecord record;
        record.Id = GetName(element, "id");
        record.Guid = ParseQuestGuid(guid);
        record.Flags = static_cast<uint32_t>(element.GetInt("flags"));
        const auto size = ParseIntegers<2>(element.GetAttribute("size"));
        record.Size = {size[0], size[1]};
        const auto workArea = ParseIntegers<4>(element.GetAttribute("work_area"));
        record.WorkArea = {workArea[0], workArea[1], workArea[2], workArea[3]};
        // Counts children of any tag, which holds because `CompileObject` writes exactly one
        // object record for each of them.
        record.ObjectCount = objects ? static_cast<uint32_t>(objects->GetChildren().size()) : 0;
        m_Builder.Write(record);
        const BindumpUnit unit = m_Builder.FlushChunk();

        if (objects)
        {
            for (const auto& object : objects->GetChildren())
                CompileObject(*object, 0);
        }
        unit.Patch(offsetof(QuestSceneRecord, ByteSize), GetTotal32(m_Builder) - start);
    }

    /// `depth` counts the groups around the element.
    void CompileObject(const CSettingsGroup& element, int depth)
    {
        QuestObjectRecord record;
        record.Id = GetName(element, "id");
        record.CType = GetName(element, "ctype");
        record.Flags = static_cast<uint32_t>(element.GetInt("object_flags"));
        record.Guid = ParseQuestGuid(element.GetAttribute("guid"));
        record.Kind = GetKind(element);
        if (record.Kind == static_cast<uint16_t>(QuestObjectKind::Group) && depth >= kMaxGroupDepth)
        {
            nf::core::LogWarning("game",
                                 "quest.xml: group '%s' lies deeper than %d groups and is left out with its "
                                 "children",
                                 record.Id.GetText(), kMaxGroupDepth);
            // Changed before the record is written. An unknown object has no data after its hint,
            // so the children are skipped while the parent's count stays right. A group with
            // `kMaxGroupDepth` groups around it is the first to be cut.
            record.Kind = static_cast<uint16_t>(QuestObjectKind::Unknown);
        }
        m_Builder.Write(record);
        // The hint follows the record in the same chunk. Its length is known only once it has been
        // appended, so the field is patched before the flush closes the chunk.
        const uint16_t hintLength = AppendPaddedText(m_Builder, nf::core::Utf8ToAnsi(element.GetAttribute("hint")));
        m_Builder.Patch(offsetof(QuestObjectRecord, HintLength), hintLength);
        m_Builder.FlushChunk();

        // The data that follows depends on the stored kind, not on the tag, so a group cut for its
        // depth takes the unknown branch.
        switch (static_cast<QuestObjectKind>(record.Kind))
        {
        case QuestObjectKind::Image:
            WriteImage(element);
            break;
        case QuestObjectKind::Clip:
            WriteClip(element);
            break;
        case QuestObjectKind::Video:
            WriteVideo(element);
            break;
        case QuestObjectKind::Area:
            WriteArea(element);
            break;
        case QuestObjectKind::Group:
            CompileGroup(element, depth);
            break;
        case QuestObjectKind::Unknown:
            break;
        }
    }

    void WriteImage(const CSettingsGroup& element)
    {
        ImageRecord image;
        image.ImageId = GetName(element, "image_id");
        image.Color = element.GetColor("color");
        image.Position = element.GetVector2Attribute("offset");
        image.Angle = element.GetFloat("angle");
        image.Size = element.GetVector2Attribute("size");
        image.FlipH = GetFlag(element, "flip_h");
        image.FlipV = GetFlag(element, "flip_v");
        m_Builder.Write(image);
        m_Builder.FlushChunk();
    }

    void WriteClip(const CSettingsGroup& element)
    {
        ClipRecord clip;
        clip.ClipId = GetName(element, "clip_id");
        clip.Color = element.GetColor("color");
        clip.UseAlpha = GetFlag(element, "use_alpha");
        clip.Position = element.GetVector2Attribute("offset");
        clip.Angle = element.GetFloat("angle");
        clip.Size = element.GetVector2Attribute("size");
        clip.FlipH = GetFlag(element, "flip_h");
        clip.FlipV = GetFlag(element, "flip_v");
        // The preset makes a clip play unless the attribute says otherwise. Only the lowest bit
        // counts: 3 plays, 2 does not.
        int32_t animation = 1;
        element.ReadInt("animation_flags", animation);
        clip.Play = animation & 1;
        m_Builder.Write(clip);
        m_Builder.FlushChunk();
    }

    void WriteVideo(const CSettingsGroup& element)
    {
        VideoRecord video;
        video.VideoId = GetName(element, "video_id");
        video.AlphaVideoId = GetName(element, "alpha_video_id");
        video.Color = element.GetColor("color");
        video.Position = element.GetVector2Attribute("offset");
        video.Angle = element.GetFloat("angle");
        video.Size = element.GetVector2Attribute("size");
        video.FlipH = GetFlag(element, "flip_h");
        video.FlipV = GetFlag(element, "flip_v");
        const int32_t animation = element.GetInt("animation_flags");
        // The lowest bit plays and the next one loops: 3 gives both, 2 gives a video that loops
        // but does not play at first.
        video.Play = animation & 1;
        video.Loop = (animation >> 1) & 1;
        m_Builder.Write(video);
        m_Builder.FlushChunk();
    }

    void WriteArea(const CSettingsGroup& element)
    {
        AreaRecord area;
        area.Offset = element.GetVector2Attribute("offset");
        area.Angle = element.GetFloat("angle");
        area.Size = element.GetVector2Attribute("size");
        // Counts with the same tag test as the loop below, so the number always matches the points
        // written; children with other tags appear in neither.
        area.PointCount = static_cast<uint32_t>(element.GetChildCount("point"));
        m_Builder.Write(area);
        for (const auto& child : element.GetChildren())
        {
            if (child->HasName("point"))
                m_Builder.Write(child->GetVector2Attribute("offset"));
        }
        // Flushed only after the points, which keeps the area and its points together in one
        // chunk.
        m_Builder.FlushChunk();
    }

    void CompileGroup(const CSettingsGroup& element, int depth)
    {
        // The object record and hint of the group are already written, so the group's byte size
        // starts at the `GroupRecord` and covers that and the children, but not the object record
        // before it.
        const uint32_t start = GetTotal32(m_Builder);
        GroupRecord group;
        group.ChildCount = static_cast<uint32_t>(element.GetChildren().size());
        m_Builder.Write(group);
        const BindumpUnit unit = m_Builder.FlushChunk();
        // Each nested group adds one to the depth, which is what ends the recursion between this
        // method and `CompileObject` for deeply nested documents.
        for (const auto& child : element.GetChildren())
            CompileObject(*child, depth + 1);
        unit.Patch(offsetof(GroupRecord, ByteSize), GetTotal32(m_Builder) - start);
    }

    const CSettingsGroup& m_Root;
    const CSceneContentIndex m_Contents;
    CBindumpBuilder m_Builder;
};

} // namespace

std::vector<uint8_t> CompileQuest(const CSettingsGroup& document)
{
    // The compiler is a temporary for this one call, so each compilation starts with an empty
    // builder and its own content index.
    return CQuestCompiler(document.GetFirstChild()).Compile();
}

std::vector<uint8_t> CompileQuestFile(std::string_view path, std::string* failure)
{
    nf::core::CSettings document;
    // A file that does not load still gives an image, compiled from an empty document, so a caller
    // has to look at `failure` to tell the two apart. The temporary document lives until the call
    // has returned, which keeps the compiler's reference to it valid.
    if (!document.LoadXml(path, failure))
        return CompileQuest(nf::core::CSettings());
    return CompileQuest(document);
}

} // namespace qe
