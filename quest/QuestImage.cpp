/*
 * Checks a stored quest image record by record, and walks the levels of one that passed. The check
 * goes down from level to scene to object, and groups recurse into objects; each sized record gets
 * a cursor of its own, and the first fault ends the loops on the way back up. The level walk tests
 * nothing but the image's end, so it must be given an image in which FindQuestImageFault found no
 * fault.
 */
#include "quest/QuestImage.h"

#include "quest/ImageCursor.h"

#include <cstring>

namespace qe
{
namespace
{

constexpr uint16_t kNameCapacity = nf::Name::kMaxLength + 1;

bool CheckName(CImageCursor& cursor, const uint8_t* record, size_t offset, const char* what)
{
    const nf::ByteSpan name(record + offset, sizeof(nf::Name));
    return cursor.ExpectName(name, kNameCapacity, what);
}

void CheckObject(CImageCursor& parent, int depth);

void CheckGroup(CImageCursor& parent, int depth)
{
    // `depth` counts the groups around this one, 0 for a top-level group, so 64 nested groups pass
    // and the 65th is refused before it is read. This also bounds the recursion.
    if (!parent.Expect(depth < kMaxGroupDepth, "group", "nested too deep"))
        return;
    CImageCursor group = parent.TakeSized(sizeof(GroupRecord), offsetof(GroupRecord, ByteSize), "group");
    const auto header = group.Read<GroupRecord>("group");
    // The count comes from the file and may be as large as 4294967295; stopping at the first
    // failure keeps such a count from spinning on past the data.
    for (uint32_t child = 0; child < header.ChildCount && !group.HasFailed(); ++child)
        CheckObject(group, depth + 1);
    group.ExpectEnd("group");
}

void CheckObject(CImageCursor& parent, int depth)
{
    const nf::ByteSpan bytes = parent.Take(sizeof(QuestObjectRecord), "object");
    if (bytes.empty())
        return;
    const auto header = LoadRecord<QuestObjectRecord>(bytes.data());
    CheckName(parent, bytes.data(), offsetof(QuestObjectRecord, Id), "object id");
    CheckName(parent, bytes.data(), offsetof(QuestObjectRecord, CType), "object ctype");
    // Kept from before the hint is taken, so that a missing NUL is reported at the hint's start.
    const size_t hintOffset = parent.GetOffset();
    // A hint of five bytes with its NUL has to be stored as 8; a length of 6 is refused.
    parent.Expect(header.HintLength % 4 == 0, "hint", "length not a multiple of 4");
    const nf::ByteSpan hint = parent.Take(header.HintLength, "hint");
    parent.Expect(hint.empty() || std::memchr(hint.data(), 0, hint.size()), "hint", "no NUL inside", hintOffset);
    parent.Expect(header.Kind <= kLastQuestObjectKind, "object", "unknown kind code");

    switch (static_cast<QuestObjectKind>(header.Kind))
    {
    // One case serves both kinds because ImageRecord and ClipRecord are both 128 bytes long and
    // begin with their name.
    case QuestObjectKind::Image:
    case QuestObjectKind::Clip:
        if (const nf::ByteSpan payload = parent.Take(sizeof(ImageRecord), "payload"); !payload.empty())
            CheckName(parent, payload.data(), 0, "payload name");
        break;
    case QuestObjectKind::Video:
        if (const nf::ByteSpan payload = parent.Take(sizeof(VideoRecord), "video"); !payload.empty())
        {
            CheckName(parent, payload.data(), offsetof(VideoRecord, VideoId), "video id");
            CheckName(parent, payload.data(), offsetof(VideoRecord, AlphaVideoId), "alpha video id");
        }
        break;
    case QuestObjectKind::Area:
        // The product is made in 64 bits: in 32 bits, 0x20000000 points of 8 bytes would wrap to 0
        // and pass as an area without points.
        parent.Take(uint64_t{parent.Read<AreaRecord>("area").PointCount} * sizeof(nf::Vector2), "area points");
        break;
    case QuestObjectKind::Group:
        CheckGroup(parent, depth);
        break;
    case QuestObjectKind::Unknown:
        break;
    }
}

void CheckScene(CImageCursor& scene)
{
    const nf::ByteSpan bytes = scene.Take(sizeof(QuestSceneRecord), "scene");
    if (bytes.empty())
        return;
    CheckName(scene, bytes.data(), offsetof(QuestSceneRecord, Id), "scene id");
    const uint32_t count = QuestSceneView(bytes.data()).GetObjectCount();
    for (uint32_t object = 0; object < count && !scene.HasFailed(); ++object)
        CheckObject(scene, 0);
    scene.ExpectEnd("scene");
}

void CheckLevel(CImageCursor& level)
{
    const nf::ByteSpan bytes = level.Take(sizeof(QuestLevelRecord), "level");
    if (bytes.empty())
        return;
    CheckName(level, bytes.data(), offsetof(QuestLevelRecord, Id), "level id");
    const uint32_t count = QuestLevelView(bytes.data()).GetSceneCount();
    for (uint32_t number = 0; number < count && !level.HasFailed(); ++number)
    {
        CImageCursor scene = level.TakeSized(sizeof(QuestSceneRecord), offsetof(QuestSceneRecord, ByteSize), "scene");
        CheckScene(scene);
    }
    level.ExpectEnd("level");
}

} // namespace

uint32_t GetQuestImageMagic(nf::ByteSpan image)
{
    uint32_t magic = 0;
    if (!image.empty())
        std::memcpy(&magic, image.data(), std::min(image.size(), sizeof(magic)));
    return magic;
}

std::optional<std::string> FindQuestImageFault(nf::ByteSpan image)
{
    CImageCheck check(image);
    CImageCursor cursor(check);
    if (cursor.Read<uint32_t>("magic") != kQuestMagic)
        check.Fail("magic", 0, "not a quest image of version " + std::to_string(kQuestVersion));
    // The image holds no level count: levels simply follow each other to its end, and the magic
    // alone is sound.
    while (!cursor.IsAtEnd() && !check.HasFailed())
    {
        CImageCursor level = cursor.TakeSized(sizeof(QuestLevelRecord), offsetof(QuestLevelRecord, ByteSize), "level");
        CheckLevel(level);
    }
    if (check.HasFailed())
        return check.GetFault();
    return std::nullopt;
}

template <typename Visitor>
std::optional<QuestLevelView> QuestLevels::FindIf(Visitor visitor) const
{
    // Covers an empty image as well, whose data pointer may be null.
    if (m_Image.size() <= sizeof(kQuestMagic))
        return std::nullopt;
    const uint8_t* end = m_Image.data() + m_Image.size();
    for (QuestLevelView level(m_Image.data() + sizeof(kQuestMagic)); level.GetData() < end; level = level.GetNext())
    {
        if (visitor(level))
            return level;
    }
    return std::nullopt;
}

size_t QuestLevels::GetCount() const
{
    size_t count = 0;
    // The comma gives false after counting, so the walk goes on to the last level.
    FindIf([&count](QuestLevelView) { return ++count, false; });
    return count;
}

std::optional<QuestLevelView> QuestLevels::Get(size_t index) const
{
    size_t position = 0;
    return FindIf([&](QuestLevelView) { return position++ == index; });
}

std::optional<QuestLevelView> QuestLevels::Find(std::string_view name) const
{
    return FindIf([name](QuestLevelView level) { return level.GetName() == name; });
}

} // namespace qe
