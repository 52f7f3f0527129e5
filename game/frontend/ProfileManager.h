#pragma once

#include "game/frontend/GameSettings.h"
#include "game/frontend/Profile.h"

#include <array>
#include <string>

namespace game
{

/// Keeps the players' profiles and the game settings in the saves folder, and applies them to the engine.
///
/// Nothing is written but by `SaveAll`. The application and its renderer must exist. Main thread only.
class CProfileManager
{
public:
    static constexpr uint32_t kMaxProfiles = 10;
    /// Of the folder's path and of the paths in it, counting the NUL.
    static constexpr size_t kPathCapacity = 256;

    /// Makes the program's manager, which lives until the process ends. Later calls return it, whatever the folder.
    static CProfileManager& Create(std::u16string_view folder);
    /// Null before `Create`.
    static CProfileManager* Instance();

    /// Creates the folder when it is missing. A path that leaves no room for the file names is logged, and nothing is
    /// ever saved there.
    explicit CProfileManager(std::u16string_view folder);
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    /// Reads the profiles and "settings.xml" and sets the screen mode, which creates the main window. The stored
    /// current profile becomes current without its settings being applied.
    void Load();
    /// Writes every profile and "settings.xml"; without a profile, nothing.
    void SaveAll() const;

    // Profiles. A pointer is good until its profile is deleted.

    /// Null when every slot is used. The new profile does not become current.
    Profile* CreateProfile(std::u16string_view name);
    /// Removes its file and its saved game at once. The first remaining profile takes the place of the current one.
    void DeleteProfile(Profile* profile);
    /// Applies all its settings but the screen mode. Null leaves no profile current.
    void SetCurrentProfile(Profile* profile);

    Profile* GetCurrentProfile() const { return m_Current; }
    /// Empty when no profile is current.
    std::u16string_view GetCurrentProfileName() const { return m_Current ? m_Current->Name.GetView() : u""; }
    uint32_t GetProfileCount() const;
    /// Counts the used slots only; null beyond the last.
    Profile* GetProfile(uint32_t index);
    Profile* FindProfileByName(std::u16string_view name);
    /// False when the path and its NUL do not fit.
    bool GetSaveFilePath(const Profile& profile, char16_t* buffer, size_t capacity) const;

    // The current profile's settings. Without one, the setters do nothing.

    uint16_t GetSoundVolume() const { return m_Current ? m_Current->Settings.SoundVolume : 0; }
    void SetSoundVolume(uint16_t volume) { SetVolume(&ProfileSettings::SoundVolume, "sound", volume); }
    uint16_t GetMusicVolume() const { return m_Current ? m_Current->Settings.MusicVolume : 0; }
    void SetMusicVolume(uint16_t volume) { SetVolume(&ProfileSettings::MusicVolume, "music", volume); }
    uint16_t GetDifficulty() const { return m_Current ? m_Current->Settings.Difficulty : 0; }
    void SetDifficulty(uint16_t difficulty) { Store(&ProfileSettings::Difficulty, difficulty); }
    bool GetCustomCursors() const { return m_Current && m_Current->Settings.CustomCursors; }
    void SetCustomCursors(bool drawn);
    bool GetTutorialFlag() const { return !m_Current || m_Current->Settings.Tutorial; }
    void SetTutorialFlag(bool on) { Store(&ProfileSettings::Tutorial, on); }
    bool GetEndGameFlag() const { return !m_Current || m_Current->Settings.EndGame; }
    void SetEndGameFlag(bool on) { Store(&ProfileSettings::EndGame, on); }
    bool GetStartFlag() const { return m_Current && m_Current->Settings.Start; }
    void SetStartFlag(bool on) { Store(&ProfileSettings::Start, on); }
    bool GetMapFlag() const { return m_Current && m_Current->Settings.Map; }
    void SetMapFlag(bool on) { Store(&ProfileSettings::Map, on); }

    // The screen.

    /// Adopts the current profile's mode, without switching to it.
    int32_t GetScreenMode();
    void SetScreenMode(int32_t mode);
    bool GetPreserveAspectRatio() const;
    void SetPreserveAspectRatio(bool preserve);

private:
    void LoadProfiles();
    void LoadGameSettings();

    template <typename Predicate>
    Profile* FindProfile(Predicate matches);
    Profile* FindFreeSlot();
    bool IsUsedSlot(const Profile* profile);

    /// Nothing when a buffer of that capacity is too small for the folder's files.
    std::optional<std::u16string> MakePath(std::string_view stem, std::u16string_view extension,
                                           size_t capacity = kPathCapacity) const;
    std::optional<std::u16string> MakeSettingsPath() const { return MakePath("settings", u".xml"); }

    void SetVolume(uint16_t ProfileSettings::*field, const nf::Name& group, uint16_t volume);

    template <typename Value>
    void Store(Value ProfileSettings::*field, Value value)
    {
        if (m_Current)
            m_Current->Settings.*field = value;
    }

    nf::FixedString<char16_t, kPathCapacity> m_Folder; ///< Empty when the path did not fit.
    int32_t m_ScreenMode = kScreenModeFull;
    std::array<Profile, kMaxProfiles> m_Profiles;
    Profile* m_Current = nullptr;
};

} // namespace game
