/*
 * Builds the text of a small quest from level and scene specs, along with the area and image
 * elements that fill a scene's objects, and declares the pictures of the miniframe. Strings are
 * put into the XML unescaped, so ids, attributes and scripts must already be valid there.
 */
#include "tests/support/play/GameTest.h"

#include "tests/support/graphics/TestImages.h"

namespace game::test
{

namespace
{

/// A guid of its own for each object, unless the attributes give one.
std::string GuidUnless(const std::string& attributes)
{
    // The counter runs on through the whole process: Z1, Z2 and so on. It moves only when a guid
    // is needed, so the numbers depend on the order of calls.
    static int next = 0;
    return attributes.find("guid=") == std::string::npos ? "guid=\"Z" + std::to_string(++next) + "\" " : "";
}

} // namespace

std::string MakeGameQuest(const std::vector<LevelSpec>& levels)
{
    std::string structure;
    std::string contents;
    for (const LevelSpec& level : levels)
    {
        structure += "<level id=\"" + level.Id + "\">";
        for (const SceneSpec& scene : level.Scenes)
        {
            structure += "<scene id=\"" + scene.Id + "\" guid=\"" + scene.Guid + "\" flags=\"" +
                         std::to_string(scene.Flags) + "\" size=\"" + std::to_string(scene.Size.X) + " " +
                         std::to_string(scene.Size.Y) + "\" work_area=\"0 0 " + std::to_string(scene.Size.X) + " " +
                         std::to_string(scene.Size.Y) + "\"/>";
            // The guid ties this content to its scene in the structure, so each scene needs its
            // own.
            contents += "<scene_content guid=\"" + scene.Guid + "\"><objects>" + scene.Objects + "</objects><scripts>" +
                        scene.Scripts + "</scripts></scene_content>\n";
        }
        structure += "</level>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure>" + structure + "</Structure>\n" + contents +
           "</quest>\n";
}

std::string Area(const std::string& id, nf::Rect rect, const std::string& attributes)
{
    const auto point = [](int x, int y) {
        return "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>";
    };
    // The corners go round the rectangle: 10 20 with size 30 by 40 gives 10 20, 40 20, 40 60 and
    // 10 60.
    return "<area id=\"" + id + "\" " + GuidUnless(attributes) + attributes + ">" + point(rect.X, rect.Y) +
           point(rect.X + rect.Width, rect.Y) + point(rect.X + rect.Width, rect.Y + rect.Height) +
           point(rect.X, rect.Y + rect.Height) + "</area>";
}

std::string Image(const std::string& id, const std::string& image, nf::Rect rect, const std::string& attributes)
{
    // The offset is the centre, halved in whole numbers: 10 20 with size 31 by 40 gives 25 40. The
    // attributes must not repeat any written here, as XML forbids duplicates.
    return "<image id=\"" + id + "\" " + GuidUnless(attributes) + "color=\"#255 255 255 255\" image_id=\"" + image +
           "\" offset=\"" + std::to_string(rect.X + rect.Width / 2) + " " + std::to_string(rect.Y + rect.Height / 2) +
           "\" size=\"" + std::to_string(rect.Width) + " " + std::to_string(rect.Height) + "\" " + attributes + "/>";
}

void DeclareMiniframeImages()
{
    // A band round an empty middle, as the scene shows through it.
    nf::test::ImageBuffer frame(150, 150, 0xFF8B5A2B);
    // Clearing 40 to 109 both ways leaves a band 40 pixels wide on every side of the 150.
    for (uint32_t y = 40; y < 110; ++y)
    {
        for (uint32_t x = 40; x < 110; ++x)
            frame.At(x, y) = 0;
    }
    nf::test::DeclareImage("windows_miniframe_miniframe", frame);
    nf::test::DeclareImage("windows_miniframe_button_closed_normal", 40, 40, 0xFFAA2222);
    nf::test::DeclareImage("windows_miniframe_button_closed_on", 40, 40, 0xFFFF4444);
    nf::test::DeclareImage("windows_miniframe_button_closed_press", 40, 40, 0xFF661111);
}

} // namespace game::test
