/*
 * Checks the particle emitter step by step against values worked out by hand or replayed from a
 * reference random sequence. A typical test declares particles as XML, loads an emitter by name,
 * advances it by a fixed number of milliseconds and inspects the pool: ages, lives, positions and
 * count. Advance ages the living particles and emits new ones, Simulate is used where only the
 * living should change, and Update and AdvanceBy tie the steps to a timer. The random generator is
 * state outside the emitter, so tests that predict draws need it at its start when they begin.
 */
#include "engine/anim/ParticleEmitter.h"

#include "engine/core/TimeManager.h"
#include "tests/engine/anim/ParticleKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace nf::misc
{
namespace
{

using test::CReferenceRandom;
using test::DeclareParticles;
using test::LoadEmitter;
using test::ParticleXml;

/// A colour attribute value: the signed decimal of 0xAARRGGBB.
std::string Argb(uint32_t argb)
{
    // A colour attribute saturates at the signed 32-bit limit, so 0xC8C8C8C8 has to be written as
    // a negative number to keep its bits.
    return std::to_string(static_cast<int32_t>(argb));
}

// Reads the pool in slot order, which for a burst is the order of birth until a particle dies and
// the last one takes its slot.
std::vector<int> Ages(const CParticleEmitter& emitter)
{
    std::vector<int> ages;
    for (int i = 0; i < emitter.GetParticleCount(); ++i)
        ages.push_back(emitter.GetParticles()[i].Age);
    return ages;
}

// Pins the start state and the stepping of the generator. Multiplying by 32767 and rounding
// recovers the whole number behind each draw, so float error does not enter the comparison.
TEST(ParticleEmitter, TheGeneratorStartsAtSeven)
{
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(static_cast<int>(std::lround(DrawParticleRandom() * 32767)));
    EXPECT_THAT(draws, testing::ElementsAre(1, 30171, 9477, 2930));
}

/// Every range shows which draw it took, so the order of the draws is pinned down.
TEST(ParticleEmitter, EachParticleDrawsItsFieldsInOrder)
{
    // With spread 1 around direction 0.5 the heading equals its draw. The base_var_color
    // 0x280A141E splits into alpha 40, red 10, green 20 and blue 30.
    DeclareParticles(ParticleXml("order", "emiter_type=\"0\" emiter_size=\"1000 100\" rad_acc_max=\"1\" grav_max=\"10\" "
                                       "wind_max=\"100\" tang_acc_max=\"1000\" spread=\"1\" direction=\"0.5\" "
                                       "start_speed_max=\"10000\" life_time_max=\"60000\" emission=\"2\" "
                                       "max_life_particles=\"10\" flags=\"1183744\" size=\"1 2 3 1 0.5\" "
                                       "spin=\"0.1 0.2 0.3 1 0.25\" start_color=\"0\" end_color=\"0\" "
                                       "mid_color=\"" + Argb(0xC8C8C8C8) + "\" var_color=\"-1\" "
                                       "base_var_color=\"" + Argb(0x280A141E) + "\""));
    CParticleEmitter emitter = LoadEmitter("order");
    emitter.Advance(16);
    ASSERT_EQ(emitter.GetParticleCount(), 2);

    // Replays the emitter's draws: 22 for each particle, the second starting where the first
    // ended.
    CReferenceRandom random;
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        const Particle& p = emitter.GetParticles()[k];
        float d[22];
        for (float& draw : d)
            draw = random.Next();

        // A burst of 2 over 16 ms places the births 8 ms apart, with the youngest in the first
        // slot.
        EXPECT_EQ(p.Age, k * 8);
        // Y takes its draw before X, and both are centred on the emitter: a draw of 0 gives -50
        // and -500, a draw of 1 gives 50 and 500.
        EXPECT_NEAR(p.Position.Y, d[0] * 100 - 50, 1e-3);
        EXPECT_NEAR(p.Position.X, d[1] * 1000 - 500, 1e-3);
        EXPECT_EQ(p.OriginX, Truncate(p.Position.X));
        EXPECT_EQ(p.OriginY, Truncate(p.Position.Y));
        EXPECT_FLOAT_EQ(p.Radial, d[2]);
        EXPECT_FLOAT_EQ(p.Gravity, d[3] * 10);
        EXPECT_FLOAT_EQ(p.Wind, d[4] * 100);
        EXPECT_FLOAT_EQ(p.Tangential, d[5] * 1000);
        const float heading = d[6];
        const float speed = d[7] * 10000;
        // Heading 0 points up, along -Y, and turns towards +X as it grows.
        EXPECT_FLOAT_EQ(p.Velocity.X, std::sin(heading) * speed);
        EXPECT_FLOAT_EQ(p.Velocity.Y, -std::cos(heading) * speed);
        EXPECT_EQ(p.Life, Truncate(d[8] * 60000));

        // One base offset per channel is drawn and added to the start, middle and end colour
        // alike, so the three shift together.
        const float base[4] = {d[9] * 40, d[10] * 10, d[11] * 20, d[12] * 30}; // A, R, G, B
        // The draws come in the order A, R, G, B while the particle stores R, G, B, A; slot
        // translates between the two.
        const int slot[4] = {3, 0, 1, 2};
        for (int c = 0; c < 4; ++c)
        {
            // Only the start colour has a variation of its own: with var_color at 255 per channel
            // it lies anywhere between start 0 and middle 200, before the base is added.
            EXPECT_EQ(p.StartColor[slot[c]], Truncate(d[13 + c] * 200 + base[c])) << c;
            EXPECT_EQ(p.MidColor[slot[c]], Truncate(200 + base[c])) << c;
            EXPECT_EQ(p.EndColor[slot[c]], Truncate(base[c])) << c;
        }

        // An integer division, so an odd life is rounded down before the rates are divided by its
        // half.
        const float half = static_cast<float>(p.Life / 2);
        const float sizeBase = d[17] * 0.5f;
        // The base is drawn before the variation. The size starts between the first and the second
        // list value, is due at the second after half a life and at the third at the end: 2 and 3,
        // each plus the same base.
        const float size = 1 + d[18] * 1 + sizeBase;
        EXPECT_FLOAT_EQ(p.Size, size);
        const float spinBase = d[19] * 0.25f;
        const float spin = 0.1f + d[20] * 0.1f + spinBase;
        EXPECT_FLOAT_EQ(p.Spin, spin);
        // The last draw decides only which way the particle spins; the amounts are settled by
        // then.
        const float sign = d[21] > 0.5f ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(p.SizeRate1, (sizeBase + 2 - size) / half);
        EXPECT_FLOAT_EQ(p.SizeRate2, 1 / half);
        EXPECT_FLOAT_EQ(p.SpinRate1, sign * (spinBase + 0.2f - spin) / half);
        EXPECT_FLOAT_EQ(p.SpinRate2, sign * (0.3f - 0.2f) / half);
    }
    // Nothing else drew: the next draw is the 45th.
    EXPECT_EQ(DrawParticleRandom(), random.Next());
}

TEST(ParticleEmitter, ABurstFiresOnceUntilRestart)
{
    DeclareParticles(ParticleXml("burst", R"(flags="4096" emission="10" life_time_min="100" life_time_max="100"
                                           max_life_particles="50")"));
    CParticleEmitter emitter = LoadEmitter("burst");
    // The capacity is the burst size 10 and not the allowed 50, since one burst makes no more than
    // that.
    EXPECT_EQ(emitter.GetMaxParticles(), 10);
    emitter.Advance(16);
    // The births are 16 / 10 = 1.6 ms apart and the ages are cut to whole milliseconds: 1.6 gives
    // 1, 3.2 gives 3 and 14.4 gives 14.
    EXPECT_THAT(Ages(emitter), testing::ElementsAre(0, 1, 3, 4, 6, 8, 9, 11, 12, 14));

    // Loading again does not arm the burst.
    ASSERT_TRUE(emitter.Load(Name("burst")));
    // The limit of 100 in the loop keeps a particle that fails to die from hanging the test. The
    // loop also relies on the second Load leaving the living particles alone.
    int steps = 0;
    while (emitter.GetParticleCount() > 0 && steps < 100)
    {
        EXPECT_FALSE(emitter.IsFinished());
        emitter.Advance(16);
        ++steps;
        EXPECT_LE(emitter.GetParticleCount(), 10);
    }
    EXPECT_EQ(steps, 7); // the one born at 0 dies when its age reaches 112
    EXPECT_TRUE(emitter.IsFinished());
    EXPECT_EQ(emitter.GetParticles(), nullptr); // the pool is given back

    // Restart arms the burst again, and the next step has to bring back the pool that was
    // released.
    emitter.Restart();
    emitter.Advance(16);
    EXPECT_EQ(emitter.GetParticleCount(), 10);
}

/// The births of a step whose age would pass the longest life are left out.
TEST(ParticleEmitter, ABurstSkipsBirthsOlderThanTheLongestLife)
{
    DeclareParticles(ParticleXml("short", R"(flags="4096" emission="10" life_time_min="10" life_time_max="10"
                                           max_life_particles="50")"));
    CParticleEmitter emitter = LoadEmitter("short");
    emitter.Advance(16);
    // An exact age of 9.6 is still within the longest life of 10, while 11.2 is not, which leaves
    // 7 of the 10 births.
    EXPECT_THAT(Ages(emitter), testing::ElementsAre(0, 1, 3, 4, 6, 8, 9));
}

/// A dead particle's slot takes the last living one, which is then simulated in the same pass.
TEST(ParticleEmitter, DeadParticlesAreReplacedByTheLast)
{
    DeclareParticles(ParticleXml("lives", R"(flags="4096" emission="10" life_time_max="100" max_life_particles="10"
                                           emiter_type="2")"));
    CParticleEmitter emitter = LoadEmitter("lives");
    // A step of 0 ms fires the whole burst with the ages at 0.
    emitter.Advance(0);

    struct Alive
    {
        int Life;
        int Age;
        bool operator==(const Alive&) const = default;
    };
    // A model of the pool that follows the same swap rule; comparing it slot by slot checks the
    // order as well as the survivors.
    std::vector<Alive> expected;
    CReferenceRandom random;
    for (int k = 0; k < 10; ++k)
    {
        // This declaration takes 18 draws per particle, not the 22 of the test above: two fewer
        // for the position, one for the wind and one for the spin direction. Colours, size and
        // spin still draw although their ranges are zero, so their draws must be skipped.
        random.Skip(5); // radial, gravity, tangential, heading, speed
        expected.push_back({Truncate(random.Next() * 100), 0});
        random.Skip(12); // colours, size and spin
    }

    // Lives reach 100 ms at most and eight steps of 16 ms make 128, so the pool must be empty at
    // the end.
    for (int step = 0; step < 8; ++step)
    {
        std::vector<Alive> actual;
        for (int i = 0; i < emitter.GetParticleCount(); ++i)
            actual.push_back({emitter.GetParticles()[i].Life, emitter.GetParticles()[i].Age});
        ASSERT_EQ(actual, expected) << "step " << step;

        emitter.Simulate(16);
        for (size_t i = 0; i < expected.size();)
        {
            expected[i].Age += 16;
            // A particle whose age equals its life still lives; it dies only once the age is
            // greater.
            if (expected[i].Life < expected[i].Age)
            {
                // The index stays put here, so the particle moved into the slot is aged in this
                // pass too. Moving on would leave it 16 ms younger than in the emitter.
                expected[i] = expected.back();
                expected.pop_back();
            }
            else
                ++i;
        }
    }
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

TEST(ParticleEmitter, ContinuousEmissionKeepsTheRemainder)
{
    DeclareParticles(ParticleXml("flow", R"(flags="2048" emission="30" life_time_min="60000" life_time_max="60000"
                                          max_life_particles="512")"));
    CParticleEmitter emitter = LoadEmitter("flow");
    std::vector<int> births;
    for (int step = 0; step < 60; ++step)
    {
        const int before = emitter.GetParticleCount();
        emitter.Advance(16);
        births.push_back(emitter.GetParticleCount() - before);
    }
    // A rate of 30 per second means one birth each 33.3 ms. Steps of 16 reach 48 at the third and
    // leave 14.7; two more make 46.7 and the next birth.
    EXPECT_THAT(std::vector<int>(births.begin(), births.begin() + 7), testing::ElementsAre(0, 0, 1, 0, 1, 0, 1));
    EXPECT_EQ(emitter.GetParticleCount(), 28); // 960 ms of 33.3 ms

    // Held emission drops the remainder instead of saving it up.
    CParticleEmitter held = LoadEmitter("flow");
    // 80 ms pass while emission is held, enough for two births. After the release the sum starts
    // from 0: 32 ms are too little, 48 ms give one.
    held.SetFlags(held.GetFlags() | ParticleEmissionHeld);
    for (int step = 0; step < 5; ++step)
        held.Advance(16);
    EXPECT_EQ(held.GetParticleCount(), 0);
    held.SetFlags(held.GetFlags() & ~ParticleEmissionHeld);
    held.Advance(16);
    held.Advance(16);
    EXPECT_EQ(held.GetParticleCount(), 0);
    held.Advance(16);
    EXPECT_EQ(held.GetParticleCount(), 1);
}

TEST(ParticleEmitter, EmissionEndsWithTheSystemLife)
{
    // At 62.5 per second a birth falls due each 16 ms, a period that float holds exactly, so each
    // step yields one particle and the count equals the number of steps.
    DeclareParticles(ParticleXml("timed", R"(emission="62.5" system_life_time="1000" life_time_min="60000"
                                           life_time_max="60000" max_life_particles="512")"));
    CParticleEmitter emitter = LoadEmitter("timed");
    for (int step = 1; step <= 62; ++step)
        emitter.Advance(16);
    EXPECT_EQ(emitter.GetElapsed(), 992u);
    EXPECT_EQ(emitter.GetParticleCount(), 62);
    // This step brings the elapsed time to 1008 ms, past the system life of 1000, and emits
    // nothing.
    emitter.Advance(16);
    EXPECT_EQ(emitter.GetParticleCount(), 62);
    EXPECT_FALSE(emitter.IsFinished()); // particles still live
}

TEST(ParticleEmitter, TheCapacityFollowsEmissionAndLife)
{
    struct Row
    {
        const char* Attributes;
        int Capacity;
        float LaterEmission;
        int LaterCapacity;
    };
    // For a timed emitter the capacity is the emission times the shorter of particle and system
    // life in seconds, times 1.5: 100 * 2 * 1.5 = 300, or 150 when the system lives 1 s. The
    // endless row counts the particle life alone, and a burst needs just its emission. The result
    // is capped by max_life_particles and by 512. A smaller emission set later does not shrink it,
    // hence 300 for a rate of 50 that alone would need 150. The limit of -5 ends at 512.
    const Row rows[] = {
        {R"(emission="100" life_time_max="2000" system_life_time="5000" max_life_particles="1000")", 300, 200, 512},
        {R"(emission="100" life_time_max="2000" system_life_time="5000" max_life_particles="1000")", 300, 120, 360},
        {R"(emission="100" life_time_max="2000" system_life_time="5000" max_life_particles="200")", 200, 1000, 200},
        {R"(emission="100" life_time_max="2000" system_life_time="1000" max_life_particles="1000")", 150, 200, 300},
        {R"(emission="100" life_time_max="2000" flags="2048" max_life_particles="1000")", 300, 50, 300},
        {R"(emission="10" life_time_max="2000" flags="4096" max_life_particles="1000")", 10, 20, 20},
        {R"(emission="100" life_time_max="2000" system_life_time="5000" max_life_particles="-5")", 512, 10, 512},
        {R"(emission="1000" life_time_max="2000" system_life_time="5000" max_life_particles="5000")", 512, 0, 512},
    };
    std::string particles;
    for (size_t i = 0; i < std::size(rows); ++i)
        particles += ParticleXml("row" + std::to_string(i), rows[i].Attributes);
    DeclareParticles(particles);

    for (size_t i = 0; i < std::size(rows); ++i)
    {
        SCOPED_TRACE(rows[i].Attributes);
        CParticleEmitter emitter = LoadEmitter(("row" + std::to_string(i)).c_str());
        EXPECT_EQ(emitter.GetMaxParticles(), rows[i].Capacity);
        emitter.SetEmission(rows[i].LaterEmission);
        EXPECT_EQ(emitter.GetMaxParticles(), rows[i].LaterCapacity);
        EXPECT_EQ(emitter.GetEmission(), rows[i].LaterEmission);
    }

    CParticleEmitter emitter = LoadEmitter("row0");
    // Negative and NaN rates end up as 0. A negative limit set through the method gives 0 too,
    // unlike the negative attribute in the table, which opens the full pool.
    emitter.SetEmission(-3);
    EXPECT_EQ(emitter.GetEmission(), 0);
    emitter.SetEmission(std::nanf(""));
    EXPECT_EQ(emitter.GetEmission(), 0);
    emitter.SetMaxParticles(-1);
    EXPECT_EQ(emitter.GetMaxParticles(), 0);
    emitter.SetMaxParticles(100000); // the pool and its 16-bit count hold no more
    EXPECT_EQ(emitter.GetMaxParticles(), 512);
}

TEST(ParticleEmitter, ParticlesBeyondTheCapacityAreLost)
{
    DeclareParticles(ParticleXml("full", R"(flags="2048" emission="1000" life_time_min="60000" life_time_max="60000"
                                          max_life_particles="5")"));
    CParticleEmitter emitter = LoadEmitter("full");
    // A rate of 1000 per second asks for 16 births in 16 ms, of which 5 fit.
    emitter.Advance(16);
    EXPECT_EQ(emitter.GetParticleCount(), 5);
    emitter.SetMaxParticles(10);
    // One more millisecond brings one birth, 5 + 1 = 6. Had the 11 lost ones been saved up, the
    // count would jump to 10.
    emitter.Advance(1); // the remainder was spent on the lost ones
    EXPECT_EQ(emitter.GetParticleCount(), 6);
}

TEST(ParticleEmitter, LivesAgesAndChannelsStayInRange)
{
    DeclareParticles(ParticleXml("long", R"(flags="4096" emission="1" life_time_min="70000" life_time_max="70000"
                                          max_life_particles="1")") +
                     ParticleXml("negative", R"(flags="4096" emission="1" life_time_min="-100" life_time_max="0"
                                              max_life_particles="1")") +
                     ParticleXml("bright", "flags=\"4096\" emission=\"4\" max_life_particles=\"4\" life_time_max=\"9\" "
                                        "start_color=\"-1\" mid_color=\"-1\" end_color=\"-1\" "
                                        "base_var_color=\"" + Argb(0x32323232) + "\""));

    CParticleEmitter longLived = LoadEmitter("long");
    longLived.Advance(0);
    ASSERT_EQ(longLived.GetParticleCount(), 1);
    // The life of 70000 is cut to 65500, so an age that ends at 65535 can still exceed it.
    EXPECT_EQ(longLived.GetParticles()[0].Life, 65500);
    longLived.Simulate(65500);
    EXPECT_EQ(longLived.GetParticleCount(), 1);
    // Wrapped to 16 bits, 65500 + 70000 would be 4428, an age at which the particle would go on
    // living.
    longLived.Simulate(70000); // the age stops at 65535 instead of wrapping back to youth
    EXPECT_EQ(longLived.GetParticleCount(), 0);

    // A life drawn between -100 and 0 becomes 0, so the particle exists at age 0 and is gone after
    // 1 ms.
    CParticleEmitter negative = LoadEmitter("negative");
    negative.Advance(0);
    ASSERT_EQ(negative.GetParticleCount(), 1);
    EXPECT_EQ(negative.GetParticles()[0].Life, 0);
    negative.Simulate(1);
    EXPECT_EQ(negative.GetParticleCount(), 0);

    CParticleEmitter bright = LoadEmitter("bright");
    // The births are 2 ms apart with ages from 0 to 6, within the longest life of 9, so none is
    // left out. The base offset of up to 50 would lift the channels from 255 to as much as 305.
    bright.Advance(8);
    ASSERT_EQ(bright.GetParticleCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const Particle& p = bright.GetParticles()[i];
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(p.StartColor[c], 255);
            EXPECT_EQ(p.MidColor[c], 255);
            EXPECT_EQ(p.EndColor[c], 255);
        }
    }
}

// The record goes in through the binary dump, because a colour from XML is split into bytes and
// cannot hold -50 or 300, while the dump stores signed 16-bit channels.
TEST(ParticleEmitter, NegativeStoredChannelsBecomeZero)
{
    ParticleDeclaration record;
    record.Id.Assign("dark");
    record.Flags = ParticleOneBurst;
    record.Emission = 1;
    record.MaxLifeParticles = 1;
    record.LifeTimeMax = 100;
    record.StartColor = Color(-50, -50, -50, -50);
    record.MidColor = Color(-1, 300, -300, 0);
    // With variation and base at zero the random draws add nothing, so the results depend on the
    // limits alone.
    record.VarColor = Color(0, 0, 0, 0);
    record.BaseVarColor = Color(0, 0, 0, 0);
    nf::test::WriteFile(kParticleBindumpPath, BuildParticleImage({record}));
    // Has to come after the file is written and before the emitter looks the name up.
    CParticleDeclarations::Instance().Load();

    CParticleEmitter emitter = LoadEmitter("dark");
    emitter.Advance(0);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    const Particle& p = emitter.GetParticles()[0];
    EXPECT_THAT(p.StartColor, testing::ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(p.MidColor, testing::ElementsAre(255, 0, 0, 0)); // R, G, B, A
}

/// A life of 0 or 1 has no half to spread the changes over: the size and the spin stay where they start.
TEST(ParticleEmitter, ShortLivesChangeNothing)
{
    // Lives are drawn between 0 and 1 and cut to whole numbers, so Life / 2 is 0 and a rate found
    // by dividing by it would not be finite.
    DeclareParticles(ParticleXml("brief", R"(flags="4096" emission="2" max_life_particles="2" life_time_max="1"
                                           size="1 5 9 0 0" spin="1 5 9 0 0")"));
    CParticleEmitter emitter = LoadEmitter("brief");
    emitter.Advance(1);
    ASSERT_EQ(emitter.GetParticleCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const Particle& p = emitter.GetParticles()[i];
        EXPECT_LE(p.Life, 1);
        EXPECT_EQ(p.SizeRate1, 0);
        EXPECT_EQ(p.SizeRate2, 0);
        EXPECT_EQ(p.SpinRate1, 0);
        EXPECT_EQ(p.SpinRate2, 0);
    }
    // An infinite rate times 0 ms would turn the size into NaN, so even this empty step would
    // expose one. The particles survive it, as their age of 0 is not above their life.
    emitter.Simulate(0);
    EXPECT_EQ(emitter.GetParticles()[0].Size, 1);
}

TEST(ParticleEmitter, MovesKeepOriginsInWholePixels)
{
    DeclareParticles(ParticleXml("still", R"(flags="2048" emission="1000" life_time_min="60000" life_time_max="60000"
                                           max_life_particles="4" emiter_type="2" pos="10 20")"));
    CParticleEmitter emitter = LoadEmitter("still");
    // Four births at 1000 per second; emiter_type 2 puts each particle exactly on the emitter,
    // here at (10, 20).
    emitter.Advance(4);
    ASSERT_EQ(emitter.GetParticleCount(), 4);
    // Each move of 0.6 is cut to 0 whole pixels for the origins, so twenty of them shift the
    // emitter by 12 and the origins not at all. The fractions are not gathered up.
    for (int i = 0; i < 20; ++i)
        emitter.MoveTo(emitter.GetPosition() + Vector2(0.6f, 0.6f));
    EXPECT_NEAR(emitter.GetPosition().X, 22, 1e-4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(emitter.GetParticles()[i].OriginX, 10);
        EXPECT_EQ(emitter.GetParticles()[i].OriginY, 20);
        EXPECT_EQ(emitter.GetParticles()[i].Position, Vector2(10, 20));
    }

    // Without this flag a move touches the origins only; with it the positions shift as well.
    emitter.SetFlags(emitter.GetFlags() | ParticleFollowEmitter);
    emitter.MoveTo({32.5f, 20.5f}); // by (10.5, -11.5)
    for (int i = 0; i < 4; ++i)
    {
        // The shift is cut towards zero before it is added: 10 + 10 = 20 and 20 - 11 = 9. Cutting
        // the sum instead would give 8 for Y. The positions take the full 10.5 and -11.5.
        EXPECT_EQ(emitter.GetParticles()[i].OriginX, 20);
        EXPECT_EQ(emitter.GetParticles()[i].OriginY, 9);
        EXPECT_NEAR(emitter.GetParticles()[i].Position.X, 20.5, 1e-4);
        EXPECT_NEAR(emitter.GetParticles()[i].Position.Y, 8.5, 1e-4);
    }
}

/// One step by hand: a still particle one pixel right of its origin, with the wind blowing along +X. Radial 10 pushes
/// right, tangential 20 turns down (+Y), wind 40 pushes right and gravity 30 pulls down: a = (50, 50) over 0.1 s.
TEST(ParticleEmitter, OneStepAddsEveryAcceleration)
{
    // Equal minimum and maximum make each acceleration independent of its draw, and without a
    // start speed the particle begins at rest.
    DeclareParticles(ParticleXml("pushed", R"(flags="1052672" emission="1" max_life_particles="1" emiter_type="2"
        life_time_min="60000" life_time_max="60000" rad_acc_min="10" rad_acc_max="10" tang_acc_min="20"
        tang_acc_max="20" grav_min="30" grav_max="30" wind_min="40" wind_max="40" wind_direction="0")"));
    CParticleEmitter emitter = LoadEmitter("pushed");
    emitter.Advance(0);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    emitter.MoveTo({-1, 0}); // the origin goes along, the particle stays at (0, 0)
    // The reference holds for the whole step, as the only particle neither dies nor changes its
    // slot.
    const Particle& particle = emitter.GetParticles()[0];
    ASSERT_EQ(particle.OriginX, -1);
    ASSERT_EQ(particle.Position, Vector2(0, 0));

    emitter.Simulate(100);
    EXPECT_FLOAT_EQ(particle.Velocity.X, 5);
    EXPECT_FLOAT_EQ(particle.Velocity.Y, 5);
    // The position uses the velocity just updated, 5 * 0.1 = 0.5. With the velocity from before
    // the step the particle would not have moved.
    EXPECT_FLOAT_EQ(particle.Position.X, 0.5f);
    EXPECT_FLOAT_EQ(particle.Position.Y, 0.5f);
}

TEST(ParticleEmitter, MovingTurnsTheEmissionWhenAsked)
{
    DeclareParticles(ParticleXml("turning", R"(flags="8192" emiter_type="2")"));
    CParticleEmitter emitter = LoadEmitter("turning");
    const float pi = std::numbers::pi_v<float>;
    // Read as a heading, where 0 is up, the angle points against the move: going down (+Y) gives
    // 0, and going left gives pi / 2, which is to the right. The last move is too short to count
    // as a direction, so the angle is 0 and not -pi / 2.
    const std::pair<Vector2, float> moves[] = {
        {{0, 10}, 0}, {{-10, 0}, pi / 2}, {{10, 0}, -pi / 2}, {{0, -10}, pi}, {{0.00001f, 0}, 0}};
    for (const auto& [move, angle] : moves)
    {
        emitter.MoveTo(emitter.GetPosition() + move);
        EXPECT_NEAR(emitter.GetMovementAngle(), angle, 1e-5) << move.X << ", " << move.Y;
    }
    // Sets an angle other than 0 first, so that the reset made by Advance can be seen.
    emitter.MoveTo(emitter.GetPosition() + Vector2(-10, 0));
    emitter.SetFlags(0);
    emitter.Advance(16);
    EXPECT_EQ(emitter.GetMovementAngle(), 0); // each step without the flag forgets it
}

TEST(ParticleEmitter, TheParticlesOfAStepAreSpreadAlongTheMove)
{
    DeclareParticles(ParticleXml("trail", R"(flags="4096" emission="4" max_life_particles="4" life_time_max="100"
                                           emiter_type="2")"));
    CParticleEmitter emitter = LoadEmitter("trail");
    emitter.MoveTo({0, 0}); // the first move starts the track
    emitter.MoveTo({100, 0});
    // With 0 ms the ages are equal, so the spacing comes from the move alone: each birth lies a
    // quarter of the 100 pixels further back, at 100, 75, 50 and 25.
    emitter.Advance(0);
    ASSERT_EQ(emitter.GetParticleCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(emitter.GetParticles()[i].Position.X, 100 - 25.0f * i);

    // Forgetting the track keeps the jump to 200 from being filled with particles. Restart arms
    // the burst again and clears the four old particles, which would otherwise still hold slots 0
    // to 3.
    emitter.ResetMovement();
    emitter.Restart();
    emitter.MoveTo({200, 0});
    emitter.Advance(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(emitter.GetParticles()[i].Position.X, 200);
}

TEST(ParticleEmitter, AdvanceByStepsAheadAndKeepsTheTimerInLine)
{
    DeclareParticles(ParticleXml("steps", R"(flags="2048" emission="50" life_time_min="60000" life_time_max="60000"
                                           max_life_particles="10" emiter_type="2")"));
    // One birth falls due each 20 ms. A total of 50 runs as 20, 20 and 10, so the first particle
    // ages 30 ms after its birth and the second 10. A total of 40 ends right at the second birth,
    // which leaves that one at age 0.
    for (const auto& [total, ages] : {std::pair(50u, std::vector<int>{30, 10}), std::pair(40u, std::vector<int>{20, 0})})
    {
        CParticleEmitter emitter = LoadEmitter("steps", core::CTimeManager::Instance().CreateTimer());
        emitter.GetTimer()->SetTime(1000);
        emitter.AdvanceBy(total, 20);
        EXPECT_EQ(Ages(emitter), ages) << total;
        EXPECT_EQ(emitter.GetTimer()->GetTime(), static_cast<int32_t>(1000 + total));
        EXPECT_EQ(emitter.GetElapsed(), total);
        // A total of 0 must change nothing; the sum checked below would reveal an extra step.
        emitter.AdvanceBy(0, 20);
        emitter.AdvanceBy(30, 0); // a step of 0 takes the whole way at once
        EXPECT_EQ(emitter.GetElapsed(), total + 30);
    }
}

TEST(ParticleEmitter, UpdateFollowsTheTimer)
{
    // The emitter's timer follows this clock, so its time moves only when the test calls
    // AdvanceFrame.
    nf::test::CManualClock clock;
    DeclareParticles(ParticleXml("timed", R"(system_life_time="100")"));
    CParticleEmitter emitter = LoadEmitter("timed", core::CTimeManager::Instance().CreateTimer());
    clock.AdvanceFrame(16);
    emitter.Update();
    EXPECT_EQ(emitter.GetElapsed(), 16u);
    // The paused timer stands still while the clock runs on, so Update finds no time to spend.
    emitter.Pause(true);
    EXPECT_TRUE(emitter.IsPaused());
    clock.AdvanceFrame(16);
    emitter.Update();
    EXPECT_EQ(emitter.GetElapsed(), 16u);
    emitter.Pause(false);
    EXPECT_FALSE(emitter.IsPaused());

    CParticleEmitter copy = emitter; // with a timer of its own
    EXPECT_NE(copy.GetTimer(), emitter.GetTimer());
    // The copy's timer takes over the current reading, so the copy goes on from the same moment as
    // its source.
    EXPECT_EQ(copy.GetTimer()->GetTime(), emitter.GetTimer()->GetTime());

    // Without a timer there is nothing to pause and no source of time, so Pause and Update leave
    // the emitter as it is.
    CParticleEmitter timeless;
    timeless.Pause(true);
    EXPECT_FALSE(timeless.IsPaused());
    timeless.Update();
    EXPECT_EQ(timeless.GetElapsed(), 0u);
}

TEST(ParticleEmitter, FinishedDependsOnTheKind)
{
    DeclareParticles(ParticleXml("once", R"(flags="4096" emission="1" life_time_max="10" max_life_particles="1")") +
                     ParticleXml("endless", R"(flags="2048")") + ParticleXml("timed", R"(system_life_time="100")"));
    // A loaded burst already counts as finished before its first step, so code that polls
    // IsFinished has to advance the emitter once before the answer means anything.
    CParticleEmitter once = LoadEmitter("once");
    EXPECT_TRUE(once.IsFinished()); // no particle lives yet
    once.Advance(0);
    EXPECT_FALSE(once.IsFinished());
    // 11 ms exceed the longest life this declaration allows, which is 10, so the result does not
    // depend on the draw.
    once.Advance(11);
    EXPECT_TRUE(once.IsFinished());

    CParticleEmitter endless = LoadEmitter("endless");
    // 100 s pass without a single particle, as the emission is left at 0; an empty pool alone does
    // not end an emitter of this kind.
    endless.AdvanceBy(100000, 1000);
    EXPECT_FALSE(endless.IsFinished());

    CParticleEmitter timed = LoadEmitter("timed");
    // The end lies strictly after the system life: at 100 of 100 ms the emitter still runs, at 101
    // it is finished.
    timed.Advance(100);
    EXPECT_FALSE(timed.IsFinished());
    timed.Advance(1);
    EXPECT_TRUE(timed.IsFinished());
}

TEST(ParticleEmitter, UnknownDeclarationsKeepTheEmitterAsItWas)
{
    DeclareParticles(ParticleXml("known", R"(emission="7" tex_id="missing")"));
    nf::test::CLogCapture log;
    CParticleEmitter emitter;
    // An empty name is refused without a log line. The check has to come before the other loads,
    // which do write to the log.
    EXPECT_FALSE(emitter.Load(Name("")));
    EXPECT_EQ(log.GetText(), "");
    ASSERT_TRUE(emitter.Load(Name("known")));
    // A missing texture is reported, but the load still succeeds and the declaration is used.
    EXPECT_TRUE(log.Contains("[particle][2]: texture not found: missing"));
    EXPECT_FALSE(emitter.Load(Name("unknown")));
    EXPECT_TRUE(log.Contains("[particle][3]: cannot load particle: unknown"));
    // The failed load must not have cleared what the successful one before it set.
    EXPECT_EQ(emitter.GetEmission(), 7);
    EXPECT_EQ(emitter.GetDeclaration().Id, "known");
}

TEST(ParticleEmitter, HugeCountsEndQuickly)
{
    // A burst of two billion particles that would all be too old, and a rate that no period can hold.
    DeclareParticles(ParticleXml("many", R"(flags="4096" emission="1e30" life_time_max="-1" max_life_particles="512")") +
                     ParticleXml("fast", R"(flags="2048" emission="1e38" life_time_max="100" max_life_particles="512")"));
    CParticleEmitter many = LoadEmitter("many");
    // Even an age of 0 is above the longest life of -1. The emitter has to leave the births out
    // without trying them one by one.
    many.Advance(16);
    EXPECT_EQ(many.GetParticleCount(), 0);
    CParticleEmitter fast = LoadEmitter("fast");
    // The period is 1000 / 1e38 = 1e-35 ms, and taking that from 16 leaves 16 in float, so a loop
    // that spends the time birth by birth would not end by itself. The full pool of 512 has to end
    // it.
    fast.Advance(16);
    EXPECT_EQ(fast.GetParticleCount(), 512);
}

} // namespace
} // namespace nf::misc
