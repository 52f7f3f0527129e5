#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/FixedString.h"
#include "game/play/GameParts.h"
#include "sound/SoundValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf::sound
{
class CAudioManager;
}

namespace game
{

/// A player of per-scene background sounds: for a level, sounds that are audible in some scenes at a given volume,
/// started after a delay and repeated at random intervals. Main thread only.
///
/// The game window holds one, but the game's ambient sounds come from the in-game screen: nothing loads this player.
class CBackgroundSounds final : public IBackgroundSounds
{
public:
    /// A sound's name in the state record, as a stored fixed string.
    using NameRecord = nf::FixedString<char, 88>;
    static constexpr size_t kEntryRecordSize = NameRecord::kRecordSize + sizeof(int32_t);
    /// The size of a record with room for every sound a level could have.
    static constexpr size_t kFixedRecordSize = 25504;

    struct SceneVolume
    {
        std::string Scene;
        float Volume = 0; ///< 0..1
    };

    struct Entry
    {
        std::string Id;
        int32_t StartDelay = 0; ///< Milliseconds, as all delays.
        int32_t MinDelay = 0;
        int32_t MaxDelay = 0;
        std::vector<SceneVolume> Scenes;
        bool Enabled = false;
        bool Started = false;
        int32_t Countdown = 0; ///< Of a started entry without a sound: the wait until it plays.
        nf::sound::SoundHandle Sound = nf::sound::kNoSound;
        float Volume = 0; ///< Percent, of the scene it plays for.
    };

    /// Null plays through the program's audio manager.
    explicit CBackgroundSounds(nf::sound::CAudioManager* audio = nullptr);
    CBackgroundSounds(const CBackgroundSounds&) = delete;
    CBackgroundSounds& operator=(const CBackgroundSounds&) = delete;
    ~CBackgroundSounds() override;

    /// Drops every entry, then reads the level's sounds from the document, applies the saved enabled flags and
    /// refreshes for the main scene. False, with a message, when the document has no such level.
    bool Load(std::string_view documentPath, std::string_view level, std::string_view mainScene);
    /// Starts, adjusts and stops the entries for the main scene and the miniscene.
    void Refresh();
    /// Every frame: counts the waits down by the frame's time step and plays the sounds whose wait is over.
    void Update();

    /// Refreshes; an unknown id changes nothing.
    void Enable(std::string_view id, bool enabled);
    /// Clears the miniscene too. Refreshes.
    void SetMainScene(std::string_view scene);
    void SetMiniscene(std::string_view scene);
    void OnMinisceneClosed() { SetMiniscene({}); }
    /// Stops every sound and drops the entries.
    void Clear();

    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    const Entry* FindEntry(std::string_view id) const;

    // The state record: the entry count as int32, then for each entry its id's name record and its enabled flag as
    // int32.

    size_t GetRecordSize() const { return m_Entries.size() * kEntryRecordSize + sizeof(int32_t); }
    std::vector<uint8_t> SaveRecord() const;
    /// Keeps the flags for the next `Load` and applies them to the entries there are. False, keeping nothing, for a
    /// damaged record: a negative count, one whose entries do not fit, or a damaged name.
    bool LoadRecord(nf::ByteSpan record);

private:
    struct SavedFlag
    {
        std::string Id;
        bool Enabled = false;
    };

    void ApplySavedFlags();
    /// The volume, 0..1, of the scene that the entry plays for; nothing when it is to be silent.
    std::optional<float> FindVolume(const Entry& entry) const;
    void Play(Entry& entry);
    void Stop(Entry& entry);
    /// The wait before a sound plays again.
    static int32_t PickWait(const Entry& entry);

    nf::sound::CAudioManager& m_Audio;
    std::vector<Entry> m_Entries;
    std::vector<SavedFlag> m_Saved;
    std::string m_MainScene;
    std::string m_Miniscene;
};

} // namespace game
