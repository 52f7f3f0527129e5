/*
 * Reads the sample quest in its compiled form, without creating a level, scenes or textures. Both
 * tests copy quest.xml to where the quest description loads it from, then step through the
 * resulting image with light views that lead from level to scene to object. The first compares
 * chosen records with what the sample is meant to contain; the second gathers all image objects
 * and looks their ids up among the declared resources.
 */
#include "engine/core/Settings.h"
#include "quest/QuestDescription.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/quest/QuestVisit.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace qe
{
namespace
{

namespace fs = std::filesystem;

// Follows the siblings from `first`. The views do not tell where a list ends, so `count` must come
// from the record that owns it. After the last object the loop steps once more, but that view is
// never used; with a count of 0 the result is empty.
std::vector<QuestObjectView> GetObjects(QuestObjectView first, uint32_t count)
{
    std::vector<QuestObjectView> objects;
    for (uint32_t number = 0; number < count; ++number, first = first.GetNext())
        objects.push_back(first);
    return objects;
}

/// The ids of the images that the sample declares.
std::set<std::string> GetDeclaredImages()
{
    nf::core::CSettings resources;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(resources.ParseXml(nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/resources.xml")));
    std::set<std::string> images;
    // The declarations lie two levels below the root, as images within groups. Children of other
    // kinds are skipped, and the set merges repeated ids.
    for (const auto& group : resources.GetFirstChild().GetChildren())
    {
        for (const auto& image : group->GetChildren())
        {
            if (image->HasName("image"))
                images.insert(image->GetAttribute("id"));
        }
    }
    return images;
}

TEST(SampleQuest, CompilesToTheLevelOfTwoScenes)
{
    fs::create_directory("properties");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/quest.xml", "properties/quest.xml");
    // Created before Load, so it catches whatever the compilation writes.
    nf::test::CLogCapture log;
    CQuestDescription quest;
    quest.Load();
    EXPECT_THAT(log.GetText(), testing::Not(testing::HasSubstr("[3]"))) << "nothing goes wrong";
    // Must hold before the level record is dereferenced below.
    ASSERT_EQ(quest.GetLevelCount(), 1);
    EXPECT_GT(nf::test::VisitQuestImage(quest.GetImage()), nf::test::CountSampleScenes()) << "the image reads whole";

    const QuestLevelView level = *quest.GetLevelRecord(0);
    EXPECT_EQ(level.GetName(), "sample");
    // The scene count is asserted because the steps below go to the third scene without testing
    // for an end.
    ASSERT_EQ(level.GetSceneCount(), nf::test::CountSampleScenes());
    const QuestSceneRecord pier = level.GetFirstScene().GetRecord();
    const QuestSceneRecord boathouse = level.GetFirstScene().GetNext().GetRecord();
    EXPECT_EQ(pier.Id, "Pier");
    EXPECT_EQ(pier.Flags, 0u) << "the game starts in the house";
    EXPECT_EQ(level.GetFirstScene().GetNext().GetNext().GetRecord().Id, "Bedroom");
    EXPECT_EQ(level.GetFirstScene().GetNext().GetNext().GetRecord().Flags, SceneStart);
    EXPECT_EQ(pier.Size, nf::Point(1024, 768)) << "the size of the screen, which shows it stretched";
    EXPECT_EQ(pier.WorkArea, nf::Rect(0, 0, 1024, 768));
    EXPECT_NE(pier.Guid, boathouse.Guid);
    EXPECT_EQ(boathouse.Id, "Boathouse");
    EXPECT_EQ(boathouse.Flags, 0u);

    const std::vector<QuestObjectView> objects = GetObjects(level.GetFirstScene().GetFirstObject(), pier.ObjectCount);
    // The checks below index objects 0 to 5, so they depend on the order in the sample's
    // quest.xml; moving an object there means changing the numbers here.
    ASSERT_GE(objects.size(), 6u);
    EXPECT_EQ(objects[0].GetName(), "lantern");
    EXPECT_EQ(objects[0].GetHint(), "2261") << "a string-table number, as the tooltip reads it";
    EXPECT_NE(objects[1].GetImage().Angle, 0) << "the rope is rotated";
    EXPECT_EQ(objects[2].GetImage().FlipH, 1) << "the boat is flipped";
    ASSERT_EQ(objects[3].GetKind(), QuestObjectKind::Group);
    // The children have a list of their own, which starts at the group's first child and is as
    // long as the group's record says.
    const std::vector<QuestObjectView> buoys = GetObjects(objects[3].GetFirstChild(), objects[3].GetGroup().ChildCount);
    ASSERT_EQ(buoys.size(), 3u);
    EXPECT_EQ(buoys[1].GetFlags(), ObjectHidden);
    EXPECT_EQ(buoys[2].GetFlags(), ObjectInactive);
    ASSERT_EQ(objects[4].GetKind(), QuestObjectKind::Video);
    EXPECT_EQ(objects[4].GetVideo().VideoId, "videos/waves.ogv");
    EXPECT_EQ(objects[4].GetVideo().Loop, 1) << "the waves play when the pier is entered, and loop";
    EXPECT_EQ(objects[4].GetVideo().Play, 1);
    EXPECT_EQ(objects[5].GetKind(), QuestObjectKind::Area);
    EXPECT_EQ(objects[5].GetArea().PointCount, 4u);

    const QuestObjectView bell = level.GetFirstScene().GetNext().GetFirstObject();
    EXPECT_EQ(bell.GetImage().Color, nf::Color(255, 224, 178, 92)) << "the bell is tinted";
    // The fourth object of the boathouse, three steps after the bell. The kind is asserted first,
    // since the clip record is meaningful only for a clip.
    const QuestObjectView gull = bell.GetNext().GetNext().GetNext();
    ASSERT_EQ(gull.GetKind(), QuestObjectKind::Clip);
    EXPECT_EQ(gull.GetClip().ClipId, "quest_gull");
    EXPECT_EQ(gull.GetClip().Play, 0) << "at rest until the bell rings";
    EXPECT_EQ(gull.GetClip().UseAlpha, 1) << "clicks go through the sky";
}

TEST(SampleQuest, DeclaresEveryImageThatItShows)
{
    fs::create_directory("properties");
    fs::copy_file(NF_SAMPLE_FOLDER "/properties/quest.xml", "properties/quest.xml");
    CQuestDescription quest;
    quest.Load();
    const std::set<std::string> declared = GetDeclaredImages();
    size_t images = 0;
    const QuestLevelView level = *quest.GetLevelRecord(0);
    QuestSceneView scene = level.GetFirstScene();
    for (uint32_t number = 0; number < level.GetSceneCount(); ++number, scene = scene.GetNext())
    {
        std::vector<QuestObjectView> objects = GetObjects(scene.GetFirstObject(), scene.GetObjectCount());
        // Groups append their children to the vector being walked, so the size is read anew in
        // each round, and groups inside groups are opened as well, without recursion.
        for (size_t index = 0; index < objects.size(); ++index)
        {
            // A copy, not a reference: the push_back below may move the vector's elements.
            const QuestObjectView object = objects[index];
            if (object.GetKind() == QuestObjectKind::Group)
            {
                for (QuestObjectView child : GetObjects(object.GetFirstChild(), object.GetGroup().ChildCount))
                    objects.push_back(child);
            }
            if (object.GetKind() != QuestObjectKind::Image)
                continue;
            // Counts objects, not distinct ids, because the total is compared with the number of
            // image tags in the XML.
            ++images;
            const std::string id(object.GetImage().ImageId.GetView());
            EXPECT_TRUE(declared.contains(id)) << id;
        }
    }
    const std::string text = nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/quest.xml");
    // Guards against a walk that misses objects and so passes without having looked at them. The
    // search text expects id to be the first attribute of each image tag.
    EXPECT_EQ(images, nf::test::CountOccurrences(text, "<image id=")) << "every image object was looked at";
    const std::string resources = nf::test::ReadFile(NF_SAMPLE_FOLDER "/properties/resources.xml");
    // Compared as plain text, so the order and spacing of the attributes in resources.xml matter
    // here.
    EXPECT_THAT(resources, testing::HasSubstr(R"(<image id="quest_lantern" path="images/quest_lantern.png" )"
                                              R"(anim_type="loop" cols="4")"));
}

} // namespace
} // namespace qe
