#pragma once

#include "engine/core/FixedString.h"

#include <optional>
#include <string_view>

namespace nf::core
{
class CSettings;
}

namespace game
{

using ProfileName = nf::FixedString<char16_t, 11>;

/// The stem of a profile's file names: eight characters of [0-9a-z], so it is safe in a path and in XML.
class ProfileUid
{
public:
    static constexpr size_t kLength = 8;

    /// Nothing for any other text than a uid.
    static std::optional<ProfileUid> Parse(std::string_view text);

    /// Empty in a slot that was never used.
    std::string_view GetText() const { return m_Text; }
    bool operator==(const ProfileUid&) const = default;

private:
    friend ProfileUid GenerateProfileUid();

    char m_Text[kLength + 1] = {};
};

/// A new uid from the process's random generator.
ProfileUid GenerateProfileUid();

/// What a player has chosen, and how far they are.
struct ProfileSettings
{
    static constexpr uint16_t kMaxVolume = 100;
    static constexpr uint16_t kMaxDifficulty = 1;

    uint16_t SoundVolume = 70;
    uint16_t MusicVolume = 70;
    bool CustomCursors = true;
    uint16_t Difficulty = 0; ///< 0 comfort, 1 challenge.
    bool Tutorial = false;
    bool EndGame = false; ///< The game was completed.
    bool FullScreenMode = true;
    bool Start = false; ///< From pressing "play" until leaving the game.
    bool Map = false;   ///< While the notepad is open.

    bool operator==(const ProfileSettings&) const = default;
};

/// One player: a slot of the profile manager, and the content of a ".prf" file.
struct Profile
{
    /// Keeps as much of the name as fits.
    void SetName(std::u16string_view name);

    /// False, changing nothing, when the file is not XML or has no valid uid. The reason is logged. A volume or
    /// difficulty beyond its range is clamped to it, and one that is no number takes the default; each is logged.
    bool LoadFromFile(std::u16string_view path);
    /// The same for a document that is already parsed; logs nothing about the uid.
    bool LoadFromDocument(const nf::core::CSettings& document);
    /// All or nothing; a failure is logged.
    bool SaveToFile(std::u16string_view path) const;

    ProfileName Name;
    ProfileUid Uid;
    ProfileSettings Settings;
    bool IsFree = true;
};

} // namespace game
