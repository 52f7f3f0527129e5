/*
 * Renders one clip with two text layers and two particle layers into an offscreen picture, which
 * is kept for viewing. Image, font, string and particle declarations come first, then the clip
 * that names them, and the clip is loaded last. After a series of small time steps a single frame
 * is drawn, and only rough bounds are checked, because particle values are given as ranges.
 */
#include "engine/anim/Clip.h"
#include "engine/anim/ParticleObject.h"
#include "engine/anim/TextObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "tests/engine/anim/ParticleKit.h"
#include "tests/support/ManualClock.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf::misc
{
namespace
{

using nf::test::XmlNode;

// White everywhere, with alpha falling in a straight line from the centre to nothing at the edge.
// The side must be at least 2, since a side of 1 makes the centre 0 and the distance is divided by
// it.
misc::imagelib::ImageBuffer SoftDot(uint32_t side)
{
    misc::imagelib::ImageBuffer dot(side, side);
    const float centre = (side - 1) / 2.0f;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            // With side 16 the centre is 7.5. Pixel (7, 7) lies 0.094 out and gets alpha 230,
            // while a corner lies 1.41 out and would go negative without the clamp.
            dot.At(x, y) = static_cast<uint32_t>(255 * std::clamp(1 - distance, 0.0f, 1.0f)) << 24 | 0xFFFFFF;
        }
    return dot;
}

/// For people to look at: a clip with a framed title, a turned wrapped text and two particle layers.
TEST(LayersPicture, AClipWithTextAndParticleLayers)
{
    nf::test::CManualClock clock;
    nf::test::DeclareReadableFont();
    nf::test::DeclareImage("dot", SoftDot(16));
    nf::test::DeclareFrames("panel", 30, 30, {0xFF283C64}, 0xFFD0D0E0);
    nf::test::BuildTextures();
    nf::test::BuildFonts();
    // Gives string 12 a text, because the title ends in $12.
    graphics::CStringTable::Instance().LoadXml(R"(<?xml version="1.0"?><strings><s id="12">twelve</s></strings>)");
    test::DeclareParticles(
        test::ParticleXml("ring", R"(flags="16779776" emission="250" life_time_min="500" life_time_max="800"
            max_life_particles="512" emiter_type="1" emiter_size="100 60" rad_acc_min="20" rad_acc_max="40"
            size="0.8 1.2 0.2 0 0" start_color="-32768" mid_color="-22016" end_color="16733440" var_color="0"
            base_var_color="0" tex_id="dot")") +
        test::ParticleXml("fountain", R"(flags="2048" emission="150" life_time_min="900" life_time_max="1300"
            max_life_particles="512" emiter_type="2" spread="0.5" start_speed_min="120" start_speed_max="170"
            grav_min="150" grav_max="200" size="0.6 1 0.3 0.2 0.1" start_color="-16744193" mid_color="-8355585"
            end_color="16777215" var_color="0" base_var_color="0" tex_id="dot")"));

    // Adds what both texts share in front of their own attributes. The list is taken by value, so
    // it can be changed here.
    const auto text = [](std::vector<std::pair<std::string, std::string>> attributes) {
        attributes.insert(attributes.begin(), {{"vis", "true"}, {"ft", "readable"}, {"c", "-1"}, {"bk_c", "-1"}});
        return XmlNode("text", attributes);
    };
    nf::test::DeclareClips(XmlNode(
        "Clip", {{"id", "scene"}, {"w", "480"}, {"h", "320"}},
        {text({{"id", "title"}, {"p", "240 50"}, {"py", "-100 -15 100 -15 100 15 -100 15"}, {"bnd", "0 0 200 30"},
               {"tx_fl", "1170"}, {"ins", "12 6 12 6"}, {"bk", "panel"}, {"tx", "Particles and text, $12"}}),
         text({{"id", "note"}, {"p", "110 190"}, {"a", "0.2"}, {"py", "-80 -10 80 -10 80 10 -80 10"},
               {"bnd", "0 0 160 20"}, {"tx_fl", "4746"}, {"tx", "A wrapped text that grows down to fit its lines"}}),
         XmlNode("particle", {{"id", "sparks"}, {"vis", "true"}, {"p", "350 200"}, {"c", "-1"}, {"p_id", "ring"},
                              {"fix_emit", "true"}, {"py", "-60 -40 60 -40 60 40 -60 40"}}),
         XmlNode("particle", {{"id", "water"}, {"vis", "true"}, {"p", "240 300"}, {"c", "-1"}, {"p_id", "fountain"},
                              {"adv_time", "1000"}, {"py", "-25 -25 25 -25 25 25 -25 25"}})}));

    nf::test::COffscreenRenderer renderer(480, 320);
    CClip clip;
    ASSERT_TRUE(clip.Load("scene", true));
    // Half of 480 by 320, so layer positions are also pixel positions.
    clip.SetPosition({240, 160});
    ASSERT_EQ(clip.GetLayers().size(), 4u);
    // Layers keep the order of the clip's nodes, so index 1 is the note. Its declared height is
    // 20.
    const auto& note = dynamic_cast<const CTextObject&>(*clip.GetLayers()[1]);
    EXPECT_GT(note.GetBounds().Height, 20); // grew to its lines
    // 60 steps of 16 ms make 960 ms, in which the particle layers fill up step by step as in a
    // running program.
    for (int frame = 0; frame < 60; ++frame)
    {
        clock.AdvanceFrame(16);
        clip.Update();
    }
    renderer->Clear(Color(255, 20, 20, 30));
    clip.Render(*renderer);
    const nf::test::Frame picture = renderer.ReadFrame();
    picture.Keep("clip_layers");
    // The corner pixel serves as the background colour, so no layer may cover it. The note starts
    // at x 30 and the sparks' quad ends at 410, and the title starts at y 35 with the water placed
    // at 300, which leaves room above both limits.
    const Rect drawn = picture.GetDrawnBounds(picture.At(0, 0));
    EXPECT_GT(drawn.Width, 300);
    EXPECT_GT(drawn.Height, 250);
}

} // namespace
} // namespace nf::misc
