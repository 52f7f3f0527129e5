/*
 * Walks an image from levels through scenes to nested objects, moving on with each view's GetNext
 * and comparing addresses with the end of the enclosing record. The values read are discarded; the
 * reads matter only because they touch the records. A failed check is recorded as a test failure,
 * and one on a level, a scene or an object header also ends the loop it occurs in.
 */
#include "tests/support/quest/QuestVisit.h"

#include "quest/QuestImage.h"

#include <gtest/gtest.h>

namespace nf::test
{
namespace
{

using namespace qe;

class CVisitor
{
public:
    explicit CVisitor(ByteSpan image) : m_Image(image) {}

    /// The objects of one parent, which ends at `end`.
    size_t VisitObjects(QuestObjectView object, uint32_t count, const uint8_t* end)
    {
        size_t visited = 0;
        // The step after the last object yields the address compared below the loop. With a count
        // of zero, the first address must already be the parent's end.
        for (uint32_t number = 0; number < count; ++number, object = object.GetNext())
        {
            // Returning from a group's children ends only that group; the caller goes on with its
            // next object.
            if (!ExpectInside(object.GetData(), sizeof(QuestObjectRecord), end))
                return visited;
            ++visited;
            static_cast<void>(object.GetRecord());
            static_cast<void>(object.GetName());
            static_cast<void>(object.GetHint());
            const uint8_t* payload = object.GetPayload();
            switch (object.GetKind())
            {
            case QuestObjectKind::Image:
                ExpectInside(payload, sizeof(ImageRecord), end);
                static_cast<void>(object.GetImage());
                break;
            case QuestObjectKind::Clip:
                ExpectInside(payload, sizeof(ClipRecord), end);
                static_cast<void>(object.GetClip());
                break;
            case QuestObjectKind::Video:
                ExpectInside(payload, sizeof(VideoRecord), end);
                static_cast<void>(object.GetVideo());
                break;
            case QuestObjectKind::Area:
                // The points follow the record: an area with three points needs room for the
                // AreaRecord and three Vector2.
                ExpectInside(payload, sizeof(AreaRecord) + sizeof(Vector2) * object.GetArea().PointCount, end);
                for (uint32_t point = 0; point < object.GetArea().PointCount; ++point)
                    static_cast<void>(object.GetAreaPoint(point));
                break;
            case QuestObjectKind::Group:
                ExpectInside(payload, object.GetGroup().ByteSize, end);
                // Children are held to the group's own end, so one that runs into the group's next
                // sibling fails even though it lies inside the scene.
                visited += VisitObjects(object.GetFirstChild(), object.GetGroup().ChildCount, object.GetEnd());
                break;
            case QuestObjectKind::Unknown:
                break;
            }
            EXPECT_LE(object.GetEnd(), end);
        }
        EXPECT_EQ(object.GetData(), end) << "the objects do not fill their parent";
        return visited;
    }

    size_t Visit()
    {
        size_t visited = 0;
        const uint8_t* end = m_Image.data() + m_Image.size();
        const QuestLevels levels(m_Image);
        for (size_t index = 0; index < levels.GetCount(); ++index)
        {
            const QuestLevelView level = *levels.Get(index);
            if (!ExpectInside(level.GetData(), level.GetByteSize(), end))
                return visited;
            static_cast<void>(level.GetRecord());
            QuestSceneView scene = level.GetFirstScene();
            for (uint32_t number = 0; number < level.GetSceneCount(); ++number, scene = scene.GetNext())
            {
                if (!ExpectInside(scene.GetData(), scene.GetByteSize(), level.GetNext().GetData()))
                    return visited;
                static_cast<void>(scene.GetRecord());
                visited += VisitObjects(scene.GetFirstObject(), scene.GetObjectCount(), scene.GetNext().GetData());
            }
            // A level without scenes must end where its first scene would begin.
            EXPECT_EQ(scene.GetData(), level.GetNext().GetData());
            if (index + 1 == levels.GetCount())
            {
                EXPECT_EQ(level.GetNext().GetData(), end);
            }
        }
        return visited;
    }

private:
    bool ExpectInside(const uint8_t* record, size_t size, const uint8_t* end)
    {
        // The order matters: the subtraction runs only once record <= end holds, so it cannot wrap
        // around as size_t. A record that ends exactly at the end passes: with 16 bytes left, a
        // size of 16 is inside and 17 is not.
        const bool inside = record >= m_Image.data() && record <= end && size <= static_cast<size_t>(end - record);
        EXPECT_TRUE(inside) << "a record at " << record - m_Image.data() << " of " << size << " bytes";
        return inside;
    }

    ByteSpan m_Image;
};

} // namespace

size_t VisitQuestImage(ByteSpan image)
{
    return CVisitor(image).Visit();
}

} // namespace nf::test
