/*
 * Holds one small quest twice, as XML text and as the image expected from it, for tests to
 * compare. MakeSmallQuestImage fills the image by hand without reading the XML, so a change to one
 * must be repeated in the other. Objects are built first, nested ones before the groups that take
 * them, and are then placed in scenes listed in the order of the Structure element.
 */
#include "tests/support/quest/TestQuests.h"

namespace nf::test
{

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to this source. The fractions used, such as 100.5, 0.125 and
// 8.5, are exact in binary, so they survive parsing without rounding.
const std::string_view kSmallQuestXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest>
  <Structure>
    <level id="harbour">
      <scene id="Pier" guid="1" flags="1" size="1400 768" work_area="100 0 1024 768"/>
      <group id="closeups">
        <scene id="Pier_Closeup_Box" guid="A" flags="2" size="500 400" work_area="0 0 500 400"/>
      </group>
      <note text="not a scene"/>
      <scene id="Cellar" guid="10" size="1024 768" work_area="0 0 1024 768"/>
    </level>
    <chapter id="empty"/>
  </Structure>
  <scene_content guid="1">
    <objects>
      <image id="lantern" guid="2" object_flags="1" hint="Rope" image_id="lantern_img" color="#255 10 20 30"
             offset="100.5 200" angle="0.25" size="64 32" flip_h="true" flip_v="false"/>
      <clip id="gull" guid="3" hint="Gul" clip_id="gull_clip" offset="1 2" size="3 4" angle="-1" use_alpha="true"
            flip_v="true"/>
      <video id="waves" guid="4" video_id="videos/waves.webm" alpha_video_id="videos/waves_alpha.webm"
             color="2130706687" offset="5 6" size="7 8" angle="0.5" animation_flags="3" flip_h="true"/>
      <area id="door" guid="5" object_flags="2" offset="9 10" size="11 12" angle="0.125">
        <point offset="0 0"/>
        <point offset="10 0"/>
        <point offset="5 8.5"/>
      </area>
      <group id="buoys" guid="6" ctype="ring">
        <image id="buoy1" image_id="buoy" offset="20 30" size="8 8"/>
        <group id="inner" guid="7">
          <clip id="bell" clip_id="bell" animation_flags="2"/>
        </group>
        <sparkle id="mystery" guid="8" hint="x"/>
      </group>
      <lighthouse id="unknown" guid="9"/>
    </objects>
  </scene_content>
  <scene_content guid="10">
    <objects/>
  </scene_content>
</quest>
)";

namespace
{

using Object = QuestImage::Object;

Object MakeObject(uint16_t kind, const char* id, uint64_t guid, const char* hint = "", uint32_t flags = 0)
{
    Object object;
    object.Kind = kind;
    object.Id = id;
    object.Guid = guid;
    object.Hint = hint;
    object.Flags = flags;
    return object;
}

} // namespace

QuestImage MakeSmallQuestImage()
{
    // Guid texts turn into other numbers: "1" is 2, "2" is 3, "A" is 11 and "10" is 66. Objects
    // without a guid, buoy1 and bell, get 0.
    Object lantern = MakeObject(QuestImage::Image, "lantern", 3, "Rope", 1);
    lantern.Resource = "lantern_img";
    lantern.Tint = Color(255, 10, 20, 30);
    lantern.Position = {100.5f, 200};
    lantern.Angle = 0.25f;
    lantern.Size = {64, 32};
    lantern.FlipH = true;

    Object gull = MakeObject(QuestImage::Clip, "gull", 4, "Gul");
    gull.Resource = "gull_clip";
    gull.Position = {1, 2};
    gull.Size = {3, 4};
    gull.Angle = -1;
    gull.UseAlpha = true;
    // The gull has no animation_flags and is still expected to play; waves, with flags 3, plays
    // and loops.
    gull.Play = true;
    gull.FlipV = true;

    Object waves = MakeObject(QuestImage::Video, "waves", 5);
    waves.Resource = "videos/waves.webm";
    waves.AlphaVideo = "videos/waves_alpha.webm";
    // The decimal 2130706687 is 0x7F0000FF, split from the top byte down; the lantern's "#255 10
    // 20 30" spells out its four parts instead.
    waves.Tint = Color(0x7F, 0, 0, 0xFF);
    waves.Position = {5, 6};
    waves.Size = {7, 8};
    waves.Angle = 0.5f;
    waves.Play = true;
    waves.Loop = true;
    waves.FlipH = true;

    Object door = MakeObject(QuestImage::Area, "door", 6, "", 2);
    door.Position = {9, 10};
    door.Size = {11, 12};
    door.Angle = 0.125f;
    door.Points = {{0, 0}, {10, 0}, {5, 8.5f}};

    Object buoy = MakeObject(QuestImage::Image, "buoy1", 0);
    buoy.Resource = "buoy";
    buoy.Position = {20, 30};
    buoy.Size = {8, 8};
    Object bell = MakeObject(QuestImage::Clip, "bell", 0);
    bell.Resource = "bell";
    Object inner = MakeObject(QuestImage::Group, "inner", 8);
    inner.Children = {bell};
    Object mystery = MakeObject(QuestImage::Unknown, "mystery", 9, "x");
    Object buoys = MakeObject(QuestImage::Group, "buoys", 7);
    buoys.CType = "ring";
    buoys.Children = {buoy, inner, mystery};

    Object unknown = MakeObject(QuestImage::Unknown, "unknown", 10);

    QuestImage image;
    // The closeup's group is flattened, so its scene stands between its neighbours, and the note
    // leaves nothing. A scene without scene_content and one with an empty objects element both end
    // up without objects.
    image.Levels = {
        {"harbour",
         {
             {"Pier", 2, 1, {1400, 768}, {100, 0, 1024, 768}, {lantern, gull, waves, door, buoys, unknown}},
             {"Pier_Closeup_Box", 11, 2, {500, 400}, {0, 0, 500, 400}, {}},
             {"Cellar", 66, 0, {1024, 768}, {0, 0, 1024, 768}, {}},
         }},
        {"empty", {}},
    };
    return image;
}

} // namespace nf::test
