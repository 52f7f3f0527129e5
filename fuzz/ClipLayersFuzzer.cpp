/*
 * Takes clip XML with text and particle layers through loading, playing, changing, copying and
 * drawing. The constructor sets up once the font, images, strings and particles that the seed
 * refers to, and they stay for later inputs. Each input is written to the clip file and loaded by
 * the shared declarations, whose compiled image then supplies the clip names to use. Manual clock
 * and recording renderer are shared by the runs, so each clip ends by emptying the renderer.
 */
#include "engine/anim/Clip.h"
#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ParticleDeclarations.h"
#include "engine/graphics/StringTable.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

namespace nf::fuzz
{
namespace
{

using namespace misc;

// Bounds the work for one input, however many clips it declares.
constexpr uint32_t kMaxUsedClips = 4;
constexpr int kFrames = 6;

// The ids are those that the seed's particle layers name in p_id, and the texture is the "spark"
// image declared in the constructor.
constexpr std::string_view kParticles = R"(<?xml version="1.0"?><particles>
  <particle id="burst" flags="4096" emission="20" life_time_max="400" max_life_particles="30" size="1 2 0 0 0"
            tex_id="spark"/>
  <particle id="flow" flags="2048" emission="60" life_time_max="900" emiter_size="30 20" size="1 1 1 0 0"
            tex_id="spark"/>
</particles>)";

// The last key lies at 300, within the 6 * 70 = 420 ms that a clip is played, so the seed's keys
// are passed.
constexpr std::string_view kClips = R"(<?xml version="1.0"?>
<clips>
  <Clip id="layers" w="200" h="100" absolute_transform="true">
    <text id="title" vis="true" ft="fixed" p="100 20" py="-50 -10 50 -10 50 10 -50 10" bnd="0 0 100 20"
          tx_fl="1170" ins="4 4 4 4" bk="panel" bk_c="-1" c="-1" tx="$12 and more text" add_b="true" flip="1">
      <kp t="0" p="100 20" c="-1" py="-50 -10 50 -10 50 10 -50 10" itpl="true"/>
      <kp t="300" p="80 30" c="-1" py="-40 -10 40 -10 40 10 -40 10"/>
    </text>
    <text id="wrapped" vis="true" ft="fixed" p="60 60" a="0.3" py="-30 -10 30 -10 30 10 -30 10" bnd="0 0 60 20"
          tx_fl="4746" tx="wrapped into lines" c="-1"/>
    <particle id="sparks" vis="true" p="150 60" c="-1" p_id="flow" adv_time="200" fix_emit="true" scale="true"
              py="-30 -30 30 -30 30 30 -30 30" at="1" flip="2">
      <kp t="0" p="150 60" c="-1" py="-30 -30 30 -30 30 30 -30 30" cf="4"/>
      <kp t="100" p="160 60" c="-1" py="-40 -30 40 -30 40 30 -40 30" cf="1" itpl="true"/>
      <kp t="250" p="150 70" c="-1" py="-30 -30 30 -30 30 30 -30 30" cf="2"/>
    </particle>
    <particle id="pop" vis="true" p="40 40" c="-2130706433" p_id="burst" scale="true"
              py="-10 -10 10 -10 10 10 -10 10"/>
  </Clip>
</clips>)";

/// Clip XML with text and particle layers: each clip is loaded, played with its keys, moved, copied and drawn.
class CClipLayersTarget final : public CFuzzTarget
{
public:
    // Order matters: font and images are declared before the build calls, and the particle file is
    // written before the declarations load it.
    CClipLayersTarget()
    {
        test::DeclareFixedFont();
        test::DeclareImage("spark", 4, 4);
        test::DeclareImage("panel", 12, 12, 0xFF204080);
        test::BuildTextures();
        test::BuildFonts();
        graphics::CStringTable::Instance().LoadXml(R"(<?xml version="1.0"?><strings><s id="12">twelve</s></strings>)");
        test::WriteFile("properties/particle.xml", kParticles);
        CParticleDeclarations::Instance().Load();
    }

    Seeds MakeSeeds() override { return {{"layers.xml", ToBytes(kClips)}}; }

    void Run(ByteSpan file) override
    {
        // Load takes no argument; the input reaches it through this file.
        test::WriteFile("properties/clips.xml", file);
        CClipDeclarations& declarations = CClipDeclarations::Instance();
        declarations.Load();
        const ByteSpan image = declarations.GetImage();
        // The count is read from bytes 4 to 7 and the index starts at byte 8, so a shorter image
        // has nothing to read.
        if (image.size() < 8)
            return;
        const uint32_t count = std::min(LoadLE<uint32_t>(image.data() + 4), kMaxUsedClips);
        for (uint32_t i = 0; i < count; ++i)
        {
            // Entry i starts at 8 + kClipIndexEntrySize * i with the clip's name. The compiler
            // wrote this image, so an unreadable name is a failure and not a refusal.
            const auto name = ViewStoredString(image.subspan(8 + kClipIndexEntrySize * i, Name::kRecordSize));
            ASSERT_TRUE(name);
            Use(*name);
        }
    }

private:
    void Use(std::string_view name)
    {
        // Local to the call, so no clip object carries over to the next name.
        CClip clip;
        if (!clip.Load(name, true))
            return;
        NoteOutcome(clip.GetLayers().empty() ? "no layers" : "layers");
        clip.SetPosition({300, 200});
        for (int frame = 0; frame < kFrames; ++frame)
        {
            m_Clock.AdvanceFrame(70);
            clip.Update();
            clip.Render(*m_Renderer);
            // By the third frame 210 ms have passed. The clip is changed in the middle of playing,
            // and the three remaining frames update and draw it in its new form.
            if (frame == 2)
            {
                clip.SetSize(clip.GetSize() * 1.5f);
                clip.SetAngle(0.4f);
                clip.AddFlipFlags(1);
                clip.Pause();
                clip.Play();
            }
        }
        // The layers are used directly here, after the last frame. The tested point is the
        // position given to the clip above.
        for (anim::CClipObject* layer : clip.GetLayers())
        {
            layer->ResetQuad();
            layer->SetControlFlags(7);
            layer->HitTest({300, 200});
        }
        // The copy is taken from a clip that has been resized, turned and flipped, and it is
        // played while the original still exists.
        CClip copy(clip);
        copy.Stop();
        copy.Play();
        copy.Update();
        copy.Render(*m_Renderer);
        // The renderer outlives the clip. Without these calls the recorded draws would pile up
        // from input to input.
        m_Renderer.TakeDraws();
        m_Renderer.GetRecording().Clear();
        m_Renderer.NextFrame();
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CClipLayersTarget>();
}

} // namespace nf::fuzz
