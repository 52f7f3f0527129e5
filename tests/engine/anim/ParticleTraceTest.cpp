/*
 * Moves one emitter along a fixed curve under several flag sets and compares the text it yields
 * with a stored golden file, so that a change in particle motion shows up as a changed line. Each
 * flag set gets a newly loaded emitter, which is moved, advanced and summed up at every tenth
 * step. The lines gather in one string, which is compared as a whole, or becomes the new golden
 * file when the environment asks for it.
 */
#include "engine/anim/ParticleEmitter.h"

#include "engine/core/Log.h"
#include "tests/engine/anim/ParticleKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nf::misc
{
namespace
{

/// Kept in "golden" beside this file; NF_UPDATE_GOLDEN=1 rewrites it from the current behaviour.
const std::filesystem::path kGoldenPath = std::filesystem::path(NF_GOLDEN_FOLDER) / "particle_trace.txt";

// Adds up the values of the particles, so that one line stands for the whole cloud; changes that
// cancel each other out in a sum do not show.
std::string Summary(uint32_t flags, int step, const CParticleEmitter& emitter)
{
    double x = 0, y = 0, vx = 0, vy = 0, size = 0, spin = 0, ox = 0, oy = 0;
    for (int i = 0; i < emitter.GetParticleCount(); ++i)
    {
        const Particle& p = emitter.GetParticles()[i];
        x += p.Position.X;
        y += p.Position.Y;
        vx += p.Velocity.X;
        vy += p.Velocity.Y;
        size += p.Size;
        spin += p.Spin;
        ox += p.OriginX;
        oy += p.OriginY;
    }
    return core::FormatText("0x%07x %3d: n=%3d pos=(%.2f, %.2f) vel=(%.2f, %.2f) origin=(%.0f, %.0f) size=%.3f "
                            "spin=%.3f\n",
                            flags, step, emitter.GetParticleCount(), x, y, vx, vy, ox, oy, size, spin);
}

/// A moving emitter with every acceleration, traced for 100 steps of 16 ms under each flag that changes motion.
TEST(ParticleTrace, EveryMovingFlagKeepsItsPath)
{
    test::DeclareParticles(test::ParticleXml("trace", R"(flags="2048" emission="60" max_life_particles="512"
        life_time_min="200" life_time_max="900" start_speed_min="20" start_speed_max="80" spread="1" direction="0.3"
        rad_acc_min="-20" rad_acc_max="40" tang_acc_min="-30" tang_acc_max="30" grav_min="10" grav_max="50"
        wind_min="5" wind_max="40" wind_direction="0.7" emiter_type="1" emiter_size="40 20" emiter_angle="0.2"
        size="0.5 1.5 0.2 0.3 0.1" spin="0 2 4 0.5 0.2")"));

    const uint32_t flagSets[] = {
        0,
        ParticleOrientToMove,
        ParticleRandomSpin,
        ParticleSizedGravity,
        ParticleSizedGravity | ParticleDivideGravity,
        ParticleWind,
        ParticleWind | ParticleSizedWind,
        ParticleWind | ParticleSizedWind | ParticleDivideWind,
        ParticleFollowEmitter,
        ParticleOutline,
        ParticleEmitterCentre,
    };
    std::string trace;
    for (const uint32_t flags : flagSets)
    {
        CParticleEmitter emitter = test::LoadEmitter("trace");
        // The declared 2048 stays set in every round, so the entry 0 traces the declaration alone.
        emitter.SetFlags(emitter.GetFlags() | static_cast<int>(flags));
        for (int step = 1; step <= 100; ++step)
        {
            // Moving first lets the step run at the new place, which at step 10 is about (603.8,
            // 455.3).
            emitter.MoveTo({512 + 120 * std::cos(0.07f * step), 384 + 80 * std::sin(0.11f * step)});
            emitter.Advance(16);
            if (step % 10 == 0)
                trace += Summary(flags, step, emitter);
        }
    }

    // Only the presence of the variable counts, so a value of 0 rewrites the file too.
    if (std::getenv("NF_UPDATE_GOLDEN"))
    {
        std::ofstream(kGoldenPath, std::ios::binary) << trace;
        GTEST_SKIP() << "rewrote " << kGoldenPath;
    }
    // Read in binary as it was written, so line ends compare unchanged on every platform.
    std::ifstream file(kGoldenPath, std::ios::binary);
    ASSERT_TRUE(file) << kGoldenPath;
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(trace, golden.str());
}

} // namespace
} // namespace nf::misc
