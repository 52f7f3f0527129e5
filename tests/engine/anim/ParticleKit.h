#pragma once

#include "engine/anim/ParticleEmitter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

// Particle declarations for the tests of this folder, and a copy of the process-wide generator.
namespace nf::misc::test
{

/// Declares the particles, given as "particle" elements, as the loose "properties/particle.xml" and loads them.
inline void DeclareParticles(const std::string& particles)
{
    nf::test::WriteFile("properties/particle.xml", "<?xml version=\"1.0\"?><particles>" + particles + "</particles>");
    CParticleDeclarations::Instance().Load();
}

/// One particle element with an id and attributes.
inline std::string ParticleXml(const std::string& id, const std::string& attributes)
{
    return "<particle id=\"" + id + "\" " + attributes + "/>";
}

inline CParticleEmitter LoadEmitter(const char* id, core::CTimer* timer = nullptr)
{
    CParticleEmitter emitter(timer);
    EXPECT_TRUE(emitter.Load(Name(id))) << id;
    return emitter;
}

/// The generator as the emitters use it; each test runs in a process of its own, so both start at 7.
class CReferenceRandom
{
public:
    float Next()
    {
        m_State *= 16807u;
        return static_cast<float>(((m_State >> 16) & 0x7FFF) * 3.0518509447574615e-05);
    }

    /// Skips draws.
    void Skip(int count)
    {
        for (int i = 0; i < count; ++i)
            Next();
    }

private:
    uint32_t m_State = 7;
};

} // namespace nf::misc::test
