/*
 * Draws three differently declared emitters into one offscreen picture and keeps it for viewing.
 * The images are declared and built first, then the declarations that name them are loaded, and
 * each emitter is run forward before it is rendered. The checks are coarse, a minimum of particles
 * and of covered area, so a change in looks has to be judged from the kept picture.
 */
#include "engine/anim/ParticleEmitter.h"

#include "engine/graphics/Renderer.h"
#include "tests/engine/anim/ParticleKit.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nf::misc
{
namespace
{

/// A soft white dot whose alpha falls off towards its rim.
misc::imagelib::ImageBuffer SoftDot(uint32_t side)
{
    misc::imagelib::ImageBuffer dot(side, side);
    // For a side of 16 the centre is 7.5, between the two middle pixels, which keeps the dot
    // symmetrical. The side must be above 1, as the centre is also the divisor below.
    const float centre = (side - 1) / 2.0f;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            // The corners lie about 1.41 radii out and would give a negative alpha, which cannot
            // be converted to an unsigned number; the clamp makes them 0.
            const auto alpha = static_cast<uint32_t>(255 * std::clamp(1 - distance, 0.0f, 1.0f));
            dot.At(x, y) = alpha << 24 | 0xFFFFFF;
        }
    return dot;
}

/// For people to look at: a fountain, an additive ring on an ellipse's outline and a rectangle of spinning squares.
TEST(ParticlePicture, ThreeEmittersOnTheScreen)
{
    nf::test::DeclareImage("dot", SoftDot(16));
    nf::test::DeclareImage("square", 6, 6, 0xFFFFFFFF);
    nf::test::BuildTextures();
    test::DeclareParticles(
        test::ParticleXml("fountain", R"(flags="2048" emission="200" life_time_min="900" life_time_max="1400"
            max_life_particles="512" pos="160 300" emiter_type="2" spread="0.6" start_speed_min="150"
            start_speed_max="220" grav_min="200" grav_max="260" size="0.6 1 0.3 0.2 0.1" start_color="-16744193"
            mid_color="-8355585" end_color="16777215" var_color="0" base_var_color="0" tex_id="dot")") +
        test::ParticleXml("ring", R"(flags="16779776" emission="300" life_time_min="600" life_time_max="900"
            max_life_particles="512" pos="420 180" emiter_type="1" emiter_size="200 120" start_speed_max="10"
            rad_acc_min="20" rad_acc_max="40" size="1 1.4 0.2 0 0" start_color="-32768" mid_color="-22016"
            end_color="16733440" var_color="0" base_var_color="0" tex_id="dot")") +
        test::ParticleXml("squares", R"(flags="2048" emission="40" life_time_min="1500" life_time_max="2500"
            max_life_particles="200" pos="420 330" emiter_type="0" emiter_size="240 40" spin="0 3 6 0.5 1"
            size="1 2 0.5 0.3 0" start_color="-1" mid_color="-16711936" end_color="1073807104" var_color="0"
            base_var_color="0" tex_id="square")"));

    nf::test::COffscreenRenderer renderer(560, 380);
    std::vector<CParticleEmitter> emitters;
    for (const char* id : {"fountain", "ring", "squares"})
    {
        emitters.push_back(test::LoadEmitter(id));
        // 1500 ms exceed the longest life of the fountain (1400) and of the ring (900), so both
        // have begun to replace their particles.
        emitters.back().AdvanceBy(1500, 16);
    }
    renderer->Clear(Color(255, 24, 24, 40));
    for (CParticleEmitter& emitter : emitters)
    {
        EXPECT_GT(emitter.GetParticleCount(), 20);
        emitter.Render(*renderer);
    }
    const nf::test::Frame frame = renderer.ReadFrame();
    frame.Keep("particles");
    // The corner pixel stands for the background, so no particle may reach it.
    const Rect drawn = frame.GetDrawnBounds(frame.At(0, 0));
    EXPECT_GT(drawn.Width, 300);
    EXPECT_GT(drawn.Height, 200);
}

} // namespace
} // namespace nf::misc
