#include "engine/anim/ParticleEmitter.h"
#include "engine/core/TimeManager.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <filesystem>

// One source for two targets: NF_PARTICLE_XML reads "properties/particle.xml", otherwise "particles.bindump".
namespace nf::fuzz
{
namespace
{

using namespace misc;

constexpr size_t kMaxUsedDeclarations = 8;

constexpr std::string_view kXml = R"(<?xml version="1.0"?>
<particles>
  <particle id="burst" flags="4096" emission="20" life_time_min="50" life_time_max="400" max_life_particles="30"
            emiter_type="1" emiter_size="30 10" size="0.5 2 0 0.5 0.1" spin="0 3 1 0.5 0.2" tex_id="spark"/>
  <particle id="flow" flags="45490176" emission="60" life_time_max="900" system_life_time="700" pos="10 20"
            start_speed_min="10" start_speed_max="90" spread="2" wind_min="1" wind_max="9" grav_min="5" grav_max="20"
            rad_acc_min="-4" rad_acc_max="4" tang_acc_max="3" start_color="-1" mid_color="-16777216" end_color="0"
            var_color="-1" base_var_color="8421504" tex_id="spark"/>
  <particle id="outline" flags="16779776" emiter_type="0" emiter_size="50 40" emission="100" life_time_max="1000"
            max_life_particles="600" size="1 1 1 0 0" tex_id="spark"/>
</particles>)";

/// Loads the declarations from one file, then loads, runs, moves and draws emitters of them.
class CParticlesTarget final : public CFuzzTarget
{
public:
    CParticlesTarget()
    {
        test::DeclareImage("spark", 8, 8);
        test::BuildTextures();
    }

    Seeds MakeSeeds() override
    {
        std::vector<ParticleDeclaration> records;
        ParseParticleXml(kXml, records);
#ifdef NF_PARTICLE_XML
        return {{"particle.xml", ToBytes(kXml)}};
#else
        return {{"built.bindump", BuildParticleImage(records)}, {"empty.bindump", BuildParticleImage({})}};
#endif
    }

    /// Makes the count agree with the size, so that a mutated file gets past that check.
    void Repair(std::span<uint8_t> file) override
    {
#ifndef NF_PARTICLE_XML
        if (file.size() >= kParticleImageHeaderSize)
            StoreLE(&file[4], static_cast<uint32_t>((file.size() - kParticleImageHeaderSize) / 384));
#else
        (void)file;
#endif
    }

    void Run(ByteSpan file) override
    {
        CParticleDeclarations& declarations = CParticleDeclarations::Instance();
        declarations.Release();
#ifdef NF_PARTICLE_XML
        test::WriteFile("properties/particle.xml", file);
        std::vector<ParticleDeclaration> parsed;
        ParseParticleXml(AsText(file), parsed);
        declarations.Load();
        ASSERT_EQ(declarations.GetCount(), parsed.size()) << "the built image does not pass the checks of a stored one";
#else
        test::WriteFile(std::string(kParticleBindumpPath), file);
        declarations.Load();
        NoteOutcome(declarations.GetCount() > 0 ? "loaded" : "refused");
#endif
        const ByteSpan image = declarations.GetImage();
        const size_t count = std::min(declarations.GetCount(), kMaxUsedDeclarations);
        for (size_t i = 0; i < count; ++i)
        {
            ParticleDeclaration record;
            std::memcpy(&record, image.data() + kParticleImageHeaderSize + i * sizeof(record), sizeof(record));
            const auto id = Name::FromRecord({reinterpret_cast<const uint8_t*>(&record.Id), sizeof(record.Id)});
            ASSERT_TRUE(id);
            Use(*id);
        }
        declarations.Release();
    }

private:
    void Use(const Name& id)
    {
        CParticleEmitter emitter(core::CTimeManager::Instance().CreateTimer());
        if (!emitter.Load(id))
            return;
        emitter.LoadTexture(Name("spark"));
        emitter.AdvanceBy(100, 20);
        for (int step = 0; step < 8; ++step)
        {
            emitter.MoveTo({static_cast<float>(step * 7), static_cast<float>(step * -3)});
            m_Clock.AdvanceFrame(16);
            emitter.Update();
            emitter.Render(*m_Renderer);
        }
        emitter.SetEmission(emitter.GetEmission() * 3);
        emitter.SetRotation(0.5f);
        emitter.SetScale({2, 0.5f});
        emitter.Advance(70000);
        emitter.Advance(16);
        {
            const graphics::RendererStateGuard state(*m_Renderer);
            m_Renderer->ClipToRect(RectF(0, 0, 50, 50));
            emitter.Render(*m_Renderer);
        }
        m_Renderer.TakeDraws();
        m_Renderer.GetRecording().Clear();
        NoteOutcome(emitter.IsFinished() ? "finished" : "running");
        m_Renderer.NextFrame();
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CParticlesTarget>();
}

} // namespace nf::fuzz
