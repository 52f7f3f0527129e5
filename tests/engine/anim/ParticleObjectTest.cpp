/*
 * Plays particle emitters as layers of a clip and checks what the layer makes of its quad, angle,
 * flips, control flags and advance time. The tests describe a one-layer clip as XML, and Load
 * declares it, loads it into the fixture's clip and hands back the layer, whose emitter is then
 * inspected directly. Time passes only when a test moves it, mostly through Frames, which advances
 * the manual clock and then updates the clip. Where the drawing matters, a recording renderer
 * collects the vertices and ParticleRects turns them into one box per particle.
 */
#include "engine/anim/ParticleObject.h"

#include "engine/anim/Clip.h"
#include "tests/engine/anim/ParticleKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::misc
{
namespace
{

using nf::test::XmlNode;
using anim::CClipObject;
using Attributes = std::vector<std::pair<std::string, std::string>>;

/// A clip "c" of 400 x 300 with one particle layer at (200, 150).
XmlNode ParticleClip(Attributes particle, std::vector<XmlNode> keys = {})
{
    // The defaults go in front, so a caller's attribute of the same name follows them. The
    // transparent-layer test counts on its own "c" taking effect instead of the -1 given here,
    // which is opaque white. The "py" corners span 100 x 100 around the layer's position.
    particle.insert(particle.begin(), {{"id", "p"}, {"vis", "true"}, {"p", "200 150"}, {"c", "-1"},
                                       {"py", "-50 -50 50 -50 50 50 -50 50"}});
    return XmlNode("Clip", {{"id", "c"}, {"w", "400"}, {"h", "300"}}, {XmlNode("particle", particle, std::move(keys))});
}

// A key that repeats the layer's own position, colour and corners, so that reaching it changes
// nothing but the control flags.
XmlNode Key(int time, int controlFlags)
{
    return XmlNode("kp", {{"t", std::to_string(time)}, {"p", "200 150"}, {"c", "-1"},
                          {"py", "-50 -50 50 -50 50 50 -50 50"}, {"cf", std::to_string(controlFlags)}});
}

/// The box around each six vertices, which particles send without the renderer's half-pixel shift.
std::vector<RectF> ParticleRects(const std::vector<platform::RecordedDraw>& draws)
{
    // Two triangles make one particle, hence the steps of six. A mirrored or turned quad lists its
    // corners in another order, so the box comes from the minimum and maximum and not from
    // particular vertices.
    std::vector<RectF> rects;
    for (const auto& draw : draws)
    {
        for (size_t i = 0; i + 6 <= draw.Vertices.size(); i += 6)
        {
            // Both corners start at the first vertex. Starting from zero would stretch the box of
            // a particle near (200, 150) to the origin.
            Vector2 low(draw.Vertices[i].X, draw.Vertices[i].Y);
            Vector2 high = low;
            for (size_t k = i; k < i + 6; ++k)
            {
                low = Min(low, Vector2(draw.Vertices[k].X, draw.Vertices[k].Y));
                high = Max(high, Vector2(draw.Vertices[k].X, draw.Vertices[k].Y));
            }
            rects.emplace_back(low, high);
        }
    }
    return rects;
}

// Gives each test its images, its declarations and an empty clip. The clip is declared last and
// therefore destroyed first, while the clock and the renderer still exist.
class ParticleObject : public testing::Test
{
protected:
    ParticleObject()
    {
        nf::test::DeclareImage("spark", 4, 4);
        nf::test::DeclareImage("bar", 8, 2);
        nf::test::BuildTextures();
        // Flows of 100 a second that live 10 s, from a square of 100 or of 20, and a dart: one bar shot from a
        // point at 1000 pixels a second, 45 degrees clockwise from up.
        test::DeclareParticles(
            test::ParticleXml("flow", R"(flags="2048" emission="100" life_time_min="10000" life_time_max="10000"
                max_life_particles="512" emiter_size="100 100" size="1 1 1 0 0" tex_id="spark")") +
            test::ParticleXml("small", R"(flags="2048" emission="10" life_time_max="1000" max_life_particles="100"
                emiter_size="20 20" tex_id="spark")") +
            test::ParticleXml("dart", R"(flags="4096" emission="1" life_time_min="60000" life_time_max="60000"
                max_life_particles="1" emiter_type="2" size="1 1 1 0 0" tex_id="bar" pos="0 0"
                direction="0.78539819" start_speed_min="1000" start_speed_max="1000")"));
    }

    // The layer still belongs to m_Clip. A test that loads again, as the row loops do, takes a
    // fresh reference and leaves the former one alone.
    CParticleObject& Load(const XmlNode& clip)
    {
        nf::test::DeclareClips(clip);
        EXPECT_TRUE(m_Clip.Load("c", true));
        auto* layer = dynamic_cast<CParticleObject*>(m_Clip.GetLayers().at(0));
        EXPECT_NE(layer, nullptr);
        return *layer;
    }

    // The clock has to move before the update, which would otherwise see no time pass. With the
    // default step the "flow" declaration gains 10 particles a frame: 100 a second for 0.1 s.
    void Frames(int count, int milliseconds = 100)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Clock.AdvanceFrame(milliseconds);
            m_Clip.Update();
        }
    }

    nf::test::CManualClock m_Clock;
    nf::test::CRecordingRenderer m_Renderer;
    CClip m_Clip;
};

// The blend switch sets and clears a bit in the emitter's own flags. The last comparison is with
// the whole value, so it also shows that the declared 2048 survives and that nothing else is left
// behind.
TEST_F(ParticleObject, TheLayerNamesItsDeclaration)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}}));
    EXPECT_STREQ(layer.GetTypeName(), "particle");
    EXPECT_EQ(layer.GetResourceName(), Name("flow"));
    EXPECT_TRUE(layer.IsFixedEmitter() == false && layer.IsScaleMode() == false);
    layer.SetAdditiveBlend(true);
    EXPECT_TRUE(layer.IsAdditiveBlend());
    EXPECT_TRUE(layer.GetEmitter().GetFlags() & ParticleAdditive);
    layer.SetAdditiveBlend(false);
    EXPECT_EQ(layer.GetEmitter().GetFlags(), static_cast<int>(ParticleEndless));
}

/// A quad twice the declared emitter size emits four times as many particles over an area twice as wide and high.
TEST_F(ParticleObject, TheQuadScalesTheEmission)
{
    // Corners and emitter are both 100 x 100, which makes the scale start at 1. The new quad is
    // 200 wide and high, so the scale is 200 / 100 = 2 on both axes and the emission 100 * 2 * 2 =
    // 400.
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}, {"fix_emit", "true"}}));
    EXPECT_EQ(layer.GetScale(), Vector2(1, 1));
    layer.SetQuad(Quad(RectF(-100, -100, 200, 200)));
    EXPECT_EQ(layer.GetScale(), Vector2(2, 2));
    EXPECT_EQ(layer.GetEmitter().GetEmission(), 400);
    EXPECT_EQ(layer.GetEmitter().GetEmitterSize(), Vector2(200, 200));
    EXPECT_EQ(layer.GetQuad(), Quad(RectF(-100, -100, 200, 200)));

    // The reset has to bring back the emission as well as the scale, or later quads would multiply
    // an already enlarged value.
    layer.ResetQuad();
    EXPECT_EQ(layer.GetScale(), Vector2(1, 1));
    EXPECT_EQ(layer.GetEmitter().GetEmission(), 100);
}

// The quad is measured against at least 50 pixels, though the emitter is only 20 wide. A quad of
// 100 gives 100 / 50 = 2 and an emitter of 20 * 2 = 40; measured against 20 it would give a scale
// of 5.
TEST_F(ParticleObject, ASmallEmitterScalesAsIfItWereFiftyWide)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "small"}}));
    EXPECT_EQ(layer.GetScalingSize(), Vector2(50, 50));
    layer.SetQuad(Quad(RectF(-50, -50, 100, 100)));
    EXPECT_EQ(layer.GetScale(), Vector2(2, 2));
    EXPECT_EQ(layer.GetEmitter().GetEmitterSize(), Vector2(40, 40));
}

// The mirrored quad of -300 x 200 has the scale (3, 2), as the sign is dropped. Without the scale
// switch the emitter itself grows: 100 * 3 * 2 = 600 particles a second from 300 x 200. With it
// the emission stays at 100, and the emitter takes over scale and size only if it is fixed;
// otherwise both stay as declared and the scaling is left to the layer's drawing.
TEST_F(ParticleObject, TheSwitchesDecideWhatTheQuadChanges)
{
    struct Row
    {
        bool Scale;
        bool Fixed;
        float Emission;
        Vector2 DrawingScale;
        Vector2 EmitterSize;
    };
    const Row rows[] = {
        {false, false, 600, {1, 1}, {300, 200}},
        {false, true, 600, {1, 1}, {300, 200}},
        {true, false, 100, {1, 1}, {100, 100}},
        {true, true, 100, {3, 2}, {300, 200}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.Scale) + " " + std::to_string(row.Fixed));
        CParticleObject& layer = Load(ParticleClip(
            {{"p_id", "flow"}, {"scale", row.Scale ? "true" : "false"}, {"fix_emit", row.Fixed ? "true" : "false"}}));
        layer.SetQuad(Quad(RectF(0, 0, -300, 200)));
        EXPECT_EQ(layer.GetScale(), Vector2(3, 2));
        EXPECT_EQ(layer.GetEmitter().GetEmission(), row.Emission);
        EXPECT_EQ(layer.GetEmitter().GetScale(), row.DrawingScale);
        EXPECT_EQ(layer.GetEmitter().GetEmitterSize(), row.EmitterSize);
    }
}

/// Where the dart's bar is drawn 100 ms after it was shot, for each switch and flip. The layer is at (200, 150),
/// turned by 90 degrees, with a quad twice the scaling size. With the fixed emitter the emitter sits at the layer and
/// shoots turned (down-right), the bar spins by the angle, and the flips mirror about the layer's position; without it
/// the emitter stays at (0, 0) unturned (up-right) and the whole drawing is turned, scaled and flipped, the flips only
/// with the scale switch.
TEST_F(ParticleObject, TheSwitchesAndFlipsPlaceTheDrawing)
{
    struct Row
    {
        bool Scale;
        bool Fixed;
        int Flip;
        Vector2 Centre;
        Vector2 Size;
    };
    // The dart covers 1000 pixels a second * 0.1 s = 100 pixels, and 100 * sqrt(0.5) on each axis.
    const float d = 70.710678f; // 100 pixels along a diagonal
    // The bar of 8 x 2 turned by 90 degrees measures 2 x 8, and 4 x 16 at scale 2. A fixed emitter
    // enlarges the bar but not its flight, so the offset stays d; without it the whole drawing is
    // scaled and the offset becomes 2 * d. The row with both switches off and flip 1 equals the
    // one without a flip, because the flip is ignored there.
    const Row rows[] = {
        {false, true, 0, {200 + d, 150 + d}, {2, 8}},          {false, true, 1, {200 - d, 150 + d}, {2, 8}},
        {false, true, 2, {200 + d, 150 - d}, {2, 8}},          {true, true, 0, {200 + d, 150 + d}, {4, 16}},
        {true, true, 3, {200 - d, 150 - d}, {4, 16}},          {false, false, 0, {200 + d, 150 + d}, {2, 8}},
        {false, false, 1, {200 + d, 150 + d}, {2, 8}},         {true, false, 0, {200 + 2 * d, 150 + 2 * d}, {4, 16}},
        {true, false, 1, {200 - 2 * d, 150 + 2 * d}, {4, 16}}, {true, false, 2, {200 + 2 * d, 150 - 2 * d}, {4, 16}},
    };
    const float angle = 1.5707964f;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.Scale) + " " + std::to_string(row.Fixed) + " " + std::to_string(row.Flip));
        CParticleObject& layer = Load(ParticleClip({{"p_id", "dart"},
                                                    {"scale", row.Scale ? "true" : "false"},
                                                    {"fix_emit", row.Fixed ? "true" : "false"},
                                                    {"flip", std::to_string(row.Flip)},
                                                    {"py", "-50 -50 50 -50 50 50 -50 50"}}));
        layer.SetQuad(Quad(RectF(-50, -50, 100, 100)));
        layer.SetAngle(angle);
        EXPECT_EQ(layer.GetEmitter().GetRotation(), row.Fixed ? angle : 0);
        // This frame only fires the burst. The centres are expected 100 pixels away to within
        // 0.01, so its 16 ms must not count as flight, which would make 116.
        Frames(1, 16);
        // Without the scale switch the burst grows with the quad, but all its particles fly together.
        const int count = layer.GetEmitter().GetParticleCount();
        // The emission of 1 becomes 1 * 2 * 2 = 4 when the quad enlarges the emitter. The declared
        // maximum of 1 particle must grow along with it, or the count would stay at 1.
        EXPECT_EQ(count, row.Scale ? 1 : 4);
        Frames(1, 100);
        layer.Render(*m_Renderer);
        const std::vector<RectF> rects = ParticleRects(m_Renderer.TakeDraws());
        // Stops the row here if a particle is missing, since the lines below read the first box.
        ASSERT_EQ(rects.size(), static_cast<size_t>(count));
        EXPECT_NEAR(rects[0].X + rects[0].Width / 2, row.Centre.X, 1e-2);
        EXPECT_NEAR(rects[0].Y + rects[0].Height / 2, row.Centre.Y, 1e-2);
        EXPECT_NEAR(rects[0].Width, row.Size.X, 1e-3);
        EXPECT_NEAR(rects[0].Height, row.Size.Y, 1e-3);
    }
}

TEST_F(ParticleObject, ControlFlagsStartRestartAndStopThePlayingEmitter)
{
    struct Row
    {
        CClipObject::State State;
        bool PausedBefore;
        int Flags;
        bool PausedAfter;
        bool Restarted;
    };
    // While the layer plays, 1 releases a paused emitter, 2 restarts a running one, and 4 restarts
    // a running one and pauses it; 2 and 4 leave a paused emitter as it is. With 1 | 4 the start
    // comes first, so the paused emitter is running when the 4 reaches it. The last two rows have
    // a layer that is not playing: their flags restart nothing, yet the emitter's pause is lifted.
    const Row rows[] = {
        {CClipObject::Playing, true, 1, false, false},  {CClipObject::Playing, false, 1, false, false},
        {CClipObject::Playing, false, 2, false, true},  {CClipObject::Playing, true, 2, true, false},
        {CClipObject::Playing, false, 4, true, true},   {CClipObject::Playing, true, 4, true, false},
        {CClipObject::Playing, true, 1 | 4, true, true}, {CClipObject::Playing, false, 0, false, false},
        {CClipObject::Paused, true, 4, false, false},   {CClipObject::Stopped, true, 2, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.State) + " " + std::to_string(row.PausedBefore) + " " +
                     std::to_string(row.Flags));
        // Neither key carries a flag, so the emitter runs from the start and the flags under test
        // come from the call below alone.
        CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}, {"adv_time", "300"}}, {Key(0, 0), Key(5000, 0)}));
        ASSERT_EQ(layer.GetState(), CClipObject::Playing);
        if (row.State == CClipObject::Paused)
            layer.Pause();
        else if (row.State == CClipObject::Stopped)
            layer.Stop();
        CParticleEmitter& emitter = layer.GetEmitter();
        emitter.Pause(row.PausedBefore);
        emitter.Advance(1000); // so that a restart shows
        const uint32_t elapsed = emitter.GetElapsed();

        // The flags are stored in every row, also where the layer is not playing. A restart is
        // recognised by elapsed time falling below the value noted before the call.
        layer.SetControlFlags(row.Flags);
        EXPECT_EQ(layer.GetControlFlags(), row.Flags);
        EXPECT_EQ(emitter.IsPaused(), row.PausedAfter);
        EXPECT_EQ(emitter.GetElapsed() < elapsed, row.Restarted);
    }
}

// A later key with the flag 1 makes the layer hold its emitter from the beginning. After 19 frames
// the clip is at 1900 ms and still empty; the 20th reaches the key at 2000 ms and releases the
// emitter, which then needs some time to emit.
TEST_F(ParticleObject, AKeyWithTheStartFlagHoldsTheParticlesBack)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}}, {Key(0, 0), Key(2000, 1)}));
    EXPECT_TRUE(layer.GetEmitter().IsPaused());
    Frames(19);
    EXPECT_EQ(layer.GetEmitter().GetParticleCount(), 0);
    Frames(1);
    EXPECT_FALSE(layer.GetEmitter().IsPaused());
    Frames(2);
    EXPECT_GT(layer.GetEmitter().GetParticleCount(), 0);
}

// Each round of Stop and Play holds the emitter back again. If those holds added up, the single
// start at 500 ms, reached after five frames, would lift just one of them.
TEST_F(ParticleObject, AReplayedLayerStillStartsAtItsKey)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}}, {Key(0, 0), Key(500, 1)}));
    for (int replay = 0; replay < 3; ++replay)
    {
        m_Clip.Stop();
        m_Clip.Play();
    }
    EXPECT_TRUE(layer.GetEmitter().IsPaused());
    Frames(5);
    EXPECT_FALSE(layer.GetEmitter().IsPaused()) << "one start undoes the hold of every replay";
    Frames(2);
    EXPECT_GT(layer.GetEmitter().GetParticleCount(), 0);
}

// Running ahead by 500 ms at 100 a second gives 50 particles, none of which has died, as they live
// 10 s. Running ahead once more after the pause, on top of that, would show 1000 ms.
TEST_F(ParticleObject, PlayFromStoppedRunsAheadByTheAdvanceTime)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}, {"adv_time", "500"}}));
    EXPECT_FALSE(layer.GetEmitter().IsPaused());
    EXPECT_EQ(layer.GetEmitter().GetElapsed(), 500u);
    EXPECT_EQ(layer.GetEmitter().GetParticleCount(), 50);
    layer.Pause();
    layer.Play(); // from paused: nothing restarts
    EXPECT_EQ(layer.GetEmitter().GetElapsed(), 500u);
}

TEST_F(ParticleObject, TheAdvanceTimeIsLimited)
{
    // Has to exist before the clip is loaded, because the message is written during the load.
    nf::test::CLogCapture log;
    CParticleObject& negative = Load(ParticleClip({{"p_id", "flow"}, {"adv_time", "-5"}}));
    EXPECT_EQ(negative.GetAdvanceTime(), 0);
    EXPECT_EQ(negative.GetEmitter().GetElapsed(), 0u);
    EXPECT_TRUE(log.Contains("[particle][2]: advance time -5 ms of layer 'p' taken as 0 ms"));

    // The emitter is run through the advance time at the start, so the limit also bounds that
    // work: 2000000000 ms are cut to 600000, ten minutes.
    CParticleObject& huge = Load(ParticleClip({{"p_id", "flow"}, {"adv_time", "2000000000"}}));
    EXPECT_EQ(huge.GetAdvanceTime(), CParticleObject::kMaxAdvanceTime);
    EXPECT_EQ(huge.GetEmitter().GetElapsed(), 600000u);
}

// The colour 16777215 is 0x00FFFFFF, white with an alpha of 0. Three frames of 100 ms still
// produce 30 particles, so a layer that becomes visible again shows a running effect and not a
// fresh one.
TEST_F(ParticleObject, ATransparentLayerDrawsNothingAndKeepsRunning)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}, {"c", "16777215"}}));
    Frames(3);
    EXPECT_EQ(layer.GetEmitter().GetParticleCount(), 30);
    m_Clip.Render(*m_Renderer);
    EXPECT_TRUE(m_Renderer.TakeDraws().empty());

    layer.SetColor(Color(0x80FFFFFF));
    m_Clip.Render(*m_Renderer);
    EXPECT_FALSE(m_Renderer.TakeDraws().empty());
}

// Neither case makes the clip fail to load, as Load expects success both times. An unknown name
// shows up in the log alone.
TEST_F(ParticleObject, AnEmptyDeclarationEmitsNothingAndAnUnknownOneIsReported)
{
    nf::test::CLogCapture log;
    CParticleObject& empty = Load(ParticleClip({}));
    Frames(3);
    EXPECT_EQ(empty.GetEmitter().GetParticleCount(), 0);
    Load(ParticleClip({{"p_id", "nothing"}}));
    EXPECT_TRUE(log.Contains("[particle][3]: cannot load particle: nothing"));
}

// The clone takes over the living particles and the switches, but its emitter runs on a timer
// other than the original's. The caller owns the copy, and the reference to it lasts as long as
// that pointer.
TEST_F(ParticleObject, AClipCopiesItsParticles)
{
    CParticleObject& layer = Load(ParticleClip({{"p_id", "flow"}, {"fix_emit", "true"}}));
    Frames(2);
    const std::unique_ptr<anim::CClipObject> copy = layer.Clone();
    auto& clone = dynamic_cast<CParticleObject&>(*copy);
    EXPECT_EQ(clone.GetEmitter().GetParticleCount(), layer.GetEmitter().GetParticleCount());
    EXPECT_NE(clone.GetEmitter().GetTimer(), layer.GetEmitter().GetTimer());
    EXPECT_TRUE(clone.IsFixedEmitter());
}

} // namespace
} // namespace nf::misc
