/*
 * Reads each input as a stored sound image or, if it is refused as one, as XML from which an image
 * is built that must then be readable. Either way the image goes to an audio manager, which plays
 * the first few declared sounds for a few short frames while a manual clock and a loopback output
 * stand in for real time and a device. The manager is shared by many inputs, so every run ends by
 * stopping its sounds.
 */
#include "fuzz/support/FuzzTarget.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tools/vorbis/VorbisWriter.h"

namespace nf::fuzz
{
namespace
{

using namespace sound;

constexpr size_t kMaxPlayedSounds = 2;
constexpr size_t kInputsPerManager = 1000;
constexpr int kPlayedFrames = 2;
constexpr int kFrameMs = 10;

constexpr std::string_view kXml = R"(<?xml version="1.0" encoding="utf-8"?>
<sounds>
  <sound id="click" file="A.ogg" repeat="2" max_concurrent_sound_play="1" concurrent_sound_play_delay="5"/>
  <sound_group flags="load_on_demand">
    <sound id="music" file="a.ogg" group_template="music" balance="-0.5" volume="80"
           priority="3" repeat="-1" speed="2"/>
  </sound_group>
</sounds>)";

/// "sounds.xml" and "sounds.bindump", and playing the sounds that they declare.
class CSoundDeclarationsTarget final : public CFuzzTarget
{
public:
    CSoundDeclarationsTarget() { test::WriteFile("a.ogg", tools::EncodeVorbis(tools::MakeTone(0.01, 440, 1, 8000))); }

    Seeds MakeSeeds() override
    {
        return {{"sounds.xml", ToBytes(kXml)}, {"sounds.bindump", BuildSoundImage(ParseSoundXml(kXml))}};
    }

    void Run(ByteSpan file) override
    {
        if (const auto stored = ReadSoundImage(file))
            return Play(file, *stored);

        const Bytes image = BuildSoundImage(ParseSoundXml(AsText(file)));
        const auto built = ReadSoundImage(image);
        // ASSERT_TRUE returns from Run on failure, so the dereference below is reached only with a
        // value.
        ASSERT_TRUE(built) << "the built image does not pass the checks of a stored one";
        Play(image, *built);
    }

private:
    void Play(ByteSpan image, std::span<const SoundDeclaration> sounds)
    {
        if (sounds.empty())
            return;
        // Opening a device is too slow to do for each input, but a manager keeps every type that it was given.
        if (m_PlayCount++ % kInputsPerManager == 0)
            m_Manager.emplace();
        // The count is 0 on the first call that gets here, so the manager exists before this
        // dereference. Calls 1001, 2001 and so on replace it.
        CAudioManager& manager = *m_Manager;
        manager.LoadDeclarations(image);
        for (int frame = 0; frame < kPlayedFrames; ++frame)
        {
            m_Clock.AdvanceFrame(kFrameMs);
            // The minimum matters because first() requires a count no larger than the span: one
            // declared sound gives 1, five give 2.
            for (const SoundDeclaration& sound : sounds.first(std::min(sounds.size(), kMaxPlayedSounds)))
                manager.GetSoundPosition(manager.Play(sound.Id));
            m_Output.Render(kFrameMs);
            manager.Update();
        }
        manager.StopAll();
        manager.Update();
    }

    test::CManualClock m_Clock;
    test::CLoopbackOutput m_Output;
    // Declared after the clock and the output, and therefore destroyed before them.
    std::optional<CAudioManager> m_Manager;
    size_t m_PlayCount = 0;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CSoundDeclarationsTarget>();
}

} // namespace nf::fuzz
