/*
 * Checks what an emitter sends to the renderer: corner positions, texture coordinates, colours,
 * blend factors and fill-rate counts. The declarations are variations of one motionless particle
 * at a known place, so the expected vertices can be worked out by hand. Fired loads an emitter and
 * makes it emit its burst, Simulate ages the particles where a test needs it, and Draw renders
 * them and returns the draws recorded since the last call.
 */
#include "engine/anim/ParticleEmitter.h"

#include "engine/graphics/FillrateStatistics.h"
#include "engine/graphics/Renderer.h"
#include "tests/engine/anim/ParticleKit.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::misc
{
namespace
{

using platform::BlendFactor;
using platform::RecordedDraw;
using test::DeclareParticles;
using test::LoadEmitter;
using test::ParticleXml;

/// One still particle at (100, 50) with the image "spark" of 8 x 4 and the given further attributes.
std::string Dot(const std::string& id, const std::string& attributes)
{
    // The further attributes come last and may repeat a default. The variations count on the later
    // value winning: "three" repeats the emission and its test expects 3 particles, not 1.
    return ParticleXml(id, R"(flags="4096" emission="1" max_life_particles="4" emiter_type="2" pos="100 50"
        life_time_min="1000" life_time_max="1000" size="1 1 1 0 0" tex_id="spark" base_var_color="0" var_color="0" )" +
                               attributes);
}

class ParticleRender : public testing::Test
{
protected:
    ParticleRender()
    {
        nf::test::DeclareImage("spark", 8, 4);
        nf::test::DeclareAnimation("flash", 8, 8, {0xFF000000, 0xFF111111, 0xFF222222}, 100);
        nf::test::BuildTextures();
        // Colours are signed decimals of 32-bit values with alpha on top: -8372192 is 0xFF804020,
        // the value the first test looks for. The fading ones run from 0xFFFF0000 through
        // 0xFF00FF00 to 0xFF0000FF.
        DeclareParticles(Dot("dot", R"(start_color="-8372192" mid_color="-8372192" end_color="-8372192")") +
                         Dot("additive", R"(flags="4608")") + Dot("spun", R"(spin="0.5 0.5 0.5 0 0")") +
                         Dot("three", R"(emission="3")") + Dot("tiny", R"(size="0.05 0.05 0.05 0 0")") +
                         Dot("fading", "life_time_min=\"5\" life_time_max=\"5\" start_color=\"-65536\" "
                                       "mid_color=\"-16711936\" end_color=\"-16776961\"") +
                         Dot("instant", "life_time_min=\"0\" life_time_max=\"0\" start_color=\"-65536\" "
                                        "mid_color=\"-16711936\" end_color=\"-16776961\"") +
                         Dot("animated", R"(tex_id="flash")") + Dot("blind", R"(tex_id="")"));
    }

    /// An emitter that has fired its burst.
    CParticleEmitter Fired(const char* id)
    {
        CParticleEmitter emitter = LoadEmitter(id);
        // A step of 0 ms is enough to fire the burst and leaves the particles at age 0.
        emitter.Advance(0);
        return emitter;
    }

    std::vector<RecordedDraw> Draw(CParticleEmitter& emitter)
    {
        emitter.Render(*m_Renderer);
        // Taking the draws also empties the recorder, so a second call in the same test sees
        // nothing of the first.
        return m_Renderer.TakeDraws();
    }

    nf::test::CManualClock m_Clock;
    nf::test::CRecordingRenderer m_Renderer;
};

std::vector<Vector2> Positions(const RecordedDraw& draw)
{
    std::vector<Vector2> positions;
    for (const auto& vertex : draw.Vertices)
        positions.emplace_back(vertex.X, vertex.Y);
    return positions;
}

// The image of 8 x 4 around (100, 50) reaches from 96 to 104 and from 48 to 52; a half-pixel shift
// would show as 95.5. The triangles share the edge from the lower left to the upper right corner.
TEST_F(ParticleRender, AParticleIsTwoTrianglesWithoutTheHalfPixelShift)
{
    CParticleEmitter emitter = Fired("dot");
    const auto draws = Draw(emitter);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_THAT(Positions(draws[0]), testing::ElementsAre(Vector2(96, 48), Vector2(104, 48), Vector2(96, 52),
                                                          Vector2(96, 52), Vector2(104, 48), Vector2(104, 52)));
    const UVBox uv = nf::test::GetImage("spark")->GetDefaultUV();
    const auto& v = draws[0].Vertices;
    EXPECT_EQ(Vector2(v[0].U, v[0].V), Vector2(uv.Left, uv.Top));
    EXPECT_EQ(Vector2(v[1].U, v[1].V), Vector2(uv.Right, uv.Top));
    EXPECT_EQ(Vector2(v[2].U, v[2].V), Vector2(uv.Left, uv.Bottom));
    EXPECT_EQ(Vector2(v[5].U, v[5].V), Vector2(uv.Right, uv.Bottom));
    for (const auto& vertex : v)
        EXPECT_EQ(vertex.Diffuse, 0xFF804020u);
    EXPECT_NE(draws[0].Texture, nullptr);
    EXPECT_EQ(draws[0].SourceBlend, BlendFactor::SourceAlpha);
    EXPECT_EQ(draws[0].DestinationBlend, BlendFactor::InverseSourceAlpha);

    // Through the renderer's transform and tint; the scale widens the image.
    m_Renderer->MultiplyTransform(Matrix3::MakeTranslation(10, 0));
    m_Renderer->SetColor(Color(128, 255, 0, 255));
    // The scale acts on the image and not on the particle's position. The centre moves to 110, the
    // half width becomes 4 * 2 = 8 and the half height 2 * 0.5 = 1, which gives 102 to 118 and 49
    // to 51.
    emitter.SetScale({2, 0.5f});
    const auto moved = Draw(emitter);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(Positions(moved[0])[0], Vector2(102, 49));
    EXPECT_EQ(Positions(moved[0])[5], Vector2(118, 51));
    // The tint is divided by 255 before multiplying and the product is truncated, not rounded.
    // Another order of these steps could miss a channel by one.
    const auto channel = [](int value, int tint) { return static_cast<uint32_t>(Truncate(value * (tint / 255.0f))); };
    EXPECT_EQ(moved[0].Vertices[0].Diffuse,
              channel(255, 128) << 24 | channel(0x80, 255) << 16 | channel(0x40, 0) << 8 | channel(0x20, 255));
}

TEST_F(ParticleRender, TheAdditiveFlagChoosesTheBlendMode)
{
    CParticleEmitter emitter = Fired("additive");
    const auto draws = Draw(emitter);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].SourceBlend, BlendFactor::SourceAlpha);
    EXPECT_EQ(draws[0].DestinationBlend, BlendFactor::One);
}

// Each corner turns by 0.5 radians about the particle's position, not about the origin. The corner
// (96, 48) has the offset (-4, -2), which turns into about (-2.55, -3.67) and lands near (97.45,
// 46.33).
TEST_F(ParticleRender, ASpinTurnsTheQuadAboutTheParticle)
{
    CParticleEmitter emitter = Fired("spun");
    ASSERT_FLOAT_EQ(emitter.GetParticles()[0].Spin, 0.5f);
    const auto draws = Draw(emitter);
    ASSERT_EQ(draws.size(), 1u);
    const Vector2 corners[] = {{96, 48}, {104, 48}, {96, 52}, {96, 52}, {104, 48}, {104, 52}};
    const auto positions = Positions(draws[0]);
    for (size_t i = 0; i < 6; ++i)
    {
        const Vector2 offset = corners[i] - Vector2(100, 50);
        const Vector2 turned(offset.X * std::cos(0.5f) - offset.Y * std::sin(0.5f),
                             offset.X * std::sin(0.5f) + offset.Y * std::cos(0.5f));
        EXPECT_NEAR(positions[i].X, 100 + turned.X, 1e-4) << i;
        EXPECT_NEAR(positions[i].Y, 50 + turned.Y, 1e-4) << i;
    }
}

TEST_F(ParticleRender, EveryParticleHasItsOwnSixVerticesAndIsClipped)
{
    CParticleEmitter emitter = Fired("three");
    ASSERT_EQ(emitter.GetParticleCount(), 3);
    const auto draws = Draw(emitter);
    // The vertices are summed over all draws, so the test does not depend on how the renderer
    // groups the particles.
    size_t vertices = 0;
    for (const auto& draw : draws)
        vertices += draw.Vertices.size();
    EXPECT_EQ(vertices, 18u);

    // The edge at x = 100 runs through the middle of the images, which span 96 to 104, so they
    // have to be cut and not just kept or dropped.
    m_Renderer->ClipToRect(RectF(0, 0, 100, 768));
    const auto clipped = Draw(emitter);
    // Without this the loops below would pass on an empty list.
    ASSERT_FALSE(clipped.empty());
    for (const auto& draw : clipped)
        for (const auto& vertex : draw.Vertices)
            EXPECT_LE(vertex.X, 100.0f);
}

TEST_F(ParticleRender, SmallOrTransparentParticlesAreNotDrawn)
{
    // At a size of 0.05 the image shrinks to 0.4 x 0.2 pixels. The count of 1 shows that the
    // particle exists and is merely left out of the drawing.
    CParticleEmitter tiny = Fired("tiny");
    EXPECT_EQ(tiny.GetParticleCount(), 1);
    EXPECT_THAT(Draw(tiny), testing::IsEmpty());

    CParticleEmitter blind = Fired("blind");
    EXPECT_EQ(blind.GetParticleCount(), 1);
    EXPECT_THAT(Draw(blind), testing::IsEmpty());

    CParticleEmitter dot = Fired("dot");
    // The particle itself is opaque here; the renderer's tint with alpha 0 is what makes it
    // invisible.
    m_Renderer->SetColor(Color(0, 255, 255, 255));
    EXPECT_THAT(Draw(dot), testing::IsEmpty());
}

/// The colour runs from start to middle to end, and stays at the end colour once the age reaches an odd life.
TEST_F(ParticleRender, TheColourFollowsTheAge)
{
    CParticleEmitter fading = Fired("fading");
    ASSERT_EQ(fading.GetParticles()[0].Life, 5);
    // The steps add up, giving the ages 0, 1, 2, 3 and 5. Half of the life of 5 is taken as the
    // whole number 2, so age 1 is half way to the middle colour and age 3 half way from there to
    // the end. At age 5 the second half would be at 3 / 2, hence the need to stop at the end
    // colour. The 0 returned when nothing is drawn matches no expected colour.
    const auto colourAt = [&](uint32_t step) {
        fading.Simulate(step);
        const auto draws = Draw(fading);
        return draws.empty() ? 0u : draws[0].Vertices[0].Diffuse;
    };
    EXPECT_EQ(colourAt(0), 0xFFFF0000u);
    EXPECT_EQ(colourAt(1), 0xFF7F7F00u); // half way to the middle
    EXPECT_EQ(colourAt(1), 0xFF00FF00u);
    EXPECT_EQ(colourAt(1), 0xFF007F7Fu);
    EXPECT_EQ(colourAt(2), 0xFF0000FFu); // age 5 of life 5

    // A life without a half shows the middle colour.
    CParticleEmitter instant = Fired("instant");
    // Half of a life of 0 is 0 as well, so there is no span to divide the age by.
    ASSERT_EQ(instant.GetParticles()[0].Life, 0);
    const auto draws = Draw(instant);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Vertices[0].Diffuse, 0xFF00FF00u);
}

TEST_F(ParticleRender, AnAnimatedImageShowsTheFrameOfTheAge)
{
    CParticleEmitter emitter = Fired("animated");
    // The frames last 100 ms each, so the age of 150 falls into the second one.
    emitter.Simulate(150);
    const auto draws = Draw(emitter);
    ASSERT_EQ(draws.size(), 1u);
    const graphics::CTextureHandle& image = *nf::test::GetImage("flash");
    const UVBox uv = image.GetFrameUV(image.GetFrameAtTime(150));
    // If the second frame had the default coordinates, the checks below would also pass for an
    // emitter that ignores its age.
    EXPECT_NE(uv, image.GetDefaultUV());
    EXPECT_EQ(draws[0].Vertices[0].U, uv.Left);
    EXPECT_EQ(draws[0].Vertices[5].V, uv.Bottom);
}

// Level 1 must leave the statistics at zero. At level 2 the three particles count 3 * 8 * 4 = 96
// pixels, although they lie on top of each other. The average divides by the whole history length,
// even with a single render counted. The statistics are shared by the process, so the zero also
// relies on nothing having been counted before.
TEST_F(ParticleRender, TheFillrateIsCountedFromDebugLevelTwo)
{
    auto& statistics = graphics::CFillrateStatistics::Instance();
    CParticleEmitter emitter = Fired("three");
    m_Renderer.GetApplication().DebugLevel = 1;
    emitter.Render(*m_Renderer);
    EXPECT_EQ(statistics.GetAverageFillrate(), 0);

    m_Renderer.GetApplication().DebugLevel = 2;
    emitter.Render(*m_Renderer);
    const float frames = graphics::CFillrateStatistics::kHistoryFrames;
    EXPECT_FLOAT_EQ(statistics.GetAverageFillrate(), 3 * 8 * 4 / frames);
    EXPECT_FLOAT_EQ(statistics.GetAverageSourcePixels(), 3 * 8 * 4 / frames);
}

} // namespace
} // namespace nf::misc
