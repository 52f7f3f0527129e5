/*
 * Tries each input first as a saved state record and then as the XML document of background
 * sounds. A document that parses is written to disk and loaded for several level ids, and each
 * level that loads is played through a fixed series of scene changes. After each level the state
 * is saved, read into a second player and saved again, and the two records must match. The clock,
 * output and audio manager live as long as the target, while the players are made anew for each
 * input.
 */
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"
#include "game/play/BackgroundSounds.h"
#include "sound/AudioManager.h"
#include "sound/SoundDeclarations.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestFiles.h"
#include "tests/support/sound/LoopbackOutput.h"
#include "tests/support/sound/SoundFiles.h"

#include <set>

namespace nf::fuzz
{
namespace
{

constexpr int kFrameMs = 50;
constexpr int kFrames = 12;
constexpr size_t kMaxLevels = 4;
constexpr char kPath[] = "properties/background_sounds.xml";

// Besides ordinary values it has a minimum delay above the maximum, negative delays, a volume of 2
// and a level with no sounds.
constexpr std::string_view kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<background_sounds>
  <level id="harbour">
    <sound id="surf" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
      <scene id="pier" vol="0.5"/><scene id="chest" vol="0"/>
    </sound>
    <sound id="gull" start_delay="100" min_delay="200" max_delay="150" play_from_start="1">
      <scene id="pier" vol="1"/><scene id="map" vol="0.3"/>
    </sound>
    <sound id="bell" start_delay="-5" min_delay="-1" max_delay="-1" play_from_start="false">
      <scene id="map" vol="2"/>
    </sound>
  </level>
  <level id="cove"/>
</background_sounds>)";

/// "background_sounds.xml" loaded for each of its levels and played through scene changes, or a state record of the
/// player. A record that the player writes must read back the same.
class CBackgroundSoundsTarget final : public CFuzzTarget
{
public:
    CBackgroundSoundsTarget()
    {
        test::WriteTone("surf.ogg", 0.06);
        // Only "surf" is declared to the audio manager, so "gull" and "bell" are ids for which it
        // was given no declaration here.
        const sound::SoundDeclaration surf{.File = "surf.ogg", .Id = "surf", .Group = "sound"};
        m_Audio.LoadDeclarations(sound::BuildSoundImage({&surf, 1}));
    }

    Seeds MakeSeeds() override
    {
        test::WriteFile(kPath, kXml);
        // Saved after a load and an Enable call, so the record holds a player in use and not a
        // fresh one.
        game::CBackgroundSounds sounds(&m_Audio);
        sounds.Load(kPath, "harbour", "pier");
        sounds.Enable("bell", true);
        const std::vector<uint8_t> record = sounds.SaveRecord();
        return {{"background_sounds.xml", ToBytes(kXml)}, {"record.bin", record}};
    }

    void Run(ByteSpan file) override
    {
        game::CBackgroundSounds sounds(&m_Audio);
        // The same player goes on to load the levels below, so whatever the record left in it
        // meets the document's sounds.
        const bool record = sounds.LoadRecord(file);
        NoteOutcome(record ? "record" : "not a record");

        core::CSettings document;
        if (!document.ParseXml(AsText(file)))
            return;
        test::WriteFile(kPath, AsText(file));
        std::set<std::string> levels{"nowhere"};
        if (const core::CSettingsGroup* root = document.FindFirstChild())
        {
            // The set drops repeated ids and already holds "nowhere", so with a limit of 4 at most
            // three ids come from the document.
            for (const core::CSettingsGroup* child = root->FindFirstChild(); child && levels.size() < kMaxLevels;
                 child = child->FindNextSibling())
                levels.insert(child->GetAttribute("id"));
        }
        // The set is walked in sorted order, not in the order of the document.
        for (const std::string& level : levels)
        {
            if (!sounds.Load(kPath, level, "pier"))
                continue;
            NoteOutcome(sounds.GetEntries().empty() ? "no sounds" : "sounds");
            // The twelve frames cover 600 ms: "pier" for frames 0 to 2, "map" from 3, "chest" from
            // 6, and the miniscene closed at 8.
            for (int frame = 0; frame < kFrames; ++frame)
            {
                if (frame == 3)
                    sounds.SetMiniscene("map");
                if (frame == 6)
                    sounds.SetMiniscene("chest");
                if (frame == 8)
                    sounds.OnMinisceneClosed();
                // At frame 9 the remainder is 1, so this passes false. The check for entries keeps
                // front() from being called on an empty list.
                if (frame == 9 && !sounds.GetEntries().empty())
                    sounds.Enable(sounds.GetEntries().front().Id, frame % 2 == 0);
                // Output and clock move on by the same 50 ms before the manager and then the
                // player are updated, so both see the same moment.
                m_Output.Render(kFrameMs);
                m_Clock.AdvanceFrame(kFrameMs);
                m_Audio.Update();
                sounds.Update();
            }
            const std::vector<uint8_t> saved = sounds.SaveRecord();
            EXPECT_EQ(saved.size(), sounds.GetRecordSize());
            // The record goes in before the level is loaded, and the level opens in another scene,
            // "hall". Neither may change what is saved.
            game::CBackgroundSounds again(&m_Audio);
            ASSERT_TRUE(again.LoadRecord(saved));
            ASSERT_TRUE(again.Load(kPath, level, "hall"));
            EXPECT_EQ(again.SaveRecord(), saved);
        }
        // The audio manager outlives this player, so it gets one more update after the player has
        // been cleared.
        sounds.Clear();
        m_Audio.Update();
    }

private:
    // Members are destroyed in reverse order, so the audio manager goes before the output and the
    // clock.
    test::CManualClock m_Clock;
    test::CLoopbackOutput m_Output;
    sound::CAudioManager m_Audio;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CBackgroundSoundsTarget>();
}

} // namespace nf::fuzz
