/*
 * Keeps the players in a set of slots, with one of them current, and passes their settings on to
 * sound, cursor, screen and renderer. Create comes first, then Load, which reads the profiles
 * before the game settings because those name the current profile by its uid. The setters for
 * volumes and cursors apply a value and store it in the current profile, and do nothing without
 * one. Slots are handed out by pointer, so a deleted profile is only marked free and its slot used
 * again. Load and SaveAll reach the renderer, so the application services must be up by then.
 */
#include "game/frontend/ProfileManager.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/Path.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{

using namespace nf;
using namespace nf::core;

namespace
{

constexpr const char* kLogChannel = "game";
constexpr std::u16string_view kProfileExtension = u".prf";
constexpr std::u16string_view kSavedGameExtension = u".save";
/// The most that a file adds to the folder's path: a separator, a uid and the longest extension.
constexpr size_t kFileNameRoom = 1 + ProfileUid::kLength + kSavedGameExtension.size();

/// Never destroyed: profiles are held by pointer until the process ends.
CProfileManager* g_Instance = nullptr;

} // namespace

CProfileManager& CProfileManager::Create(std::u16string_view folder)
{
    // Only the first call uses its folder; later ones return the same manager.
    if (!g_Instance)
        g_Instance = new CProfileManager(folder);
    return *g_Instance;
}

CProfileManager* CProfileManager::Instance()
{
    return g_Instance;
}

CProfileManager::CProfileManager(std::u16string_view folder)
{
    // Cut short, the path would name some other folder.
    if (folder.size() < kPathCapacity)
        m_Folder.Assign(folder);
    if (!MakeSettingsPath())
        LogError(kLogChannel, "The path of the saves folder is too long, nothing will be saved: \"%s\"",
                 WideToUtf8(folder).c_str());
    if (!m_Folder.IsEmpty() && !PathExists(m_Folder))
        CreateDirectoryTree(m_Folder);
}

// Slots.

template <typename Predicate>
Profile* CProfileManager::FindProfile(Predicate matches)
{
    for (Profile& profile : m_Profiles)
    {
        // Free slots are passed over before the predicate runs, so the data that a deleted profile
        // leaves behind is not matched.
        if (!profile.IsFree && matches(profile))
            return &profile;
    }
    return nullptr;
}

Profile* CProfileManager::FindFreeSlot()
{
    const auto slot = std::find_if(m_Profiles.begin(), m_Profiles.end(), [](const Profile& p) { return p.IsFree; });
    return slot != m_Profiles.end() ? &*slot : nullptr;
}

bool CProfileManager::IsUsedSlot(const Profile* profile)
{
    // Compares addresses only, so null, a foreign pointer and a freed slot all give false without
    // being dereferenced.
    return FindProfile([profile](const Profile& slot) { return &slot == profile; }) != nullptr;
}

uint32_t CProfileManager::GetProfileCount() const
{
    return static_cast<uint32_t>(
        std::count_if(m_Profiles.begin(), m_Profiles.end(), [](const Profile& slot) { return !slot.IsFree; }));
}

Profile* CProfileManager::GetProfile(uint32_t index)
{
    // The index counts down once for each used slot. With slots used, free, used and index 1, the
    // first compares 1 and leaves 0, the free one is skipped, and the third compares 0 and is
    // returned. An index past the last profile gives null.
    return FindProfile([&index](const Profile&) { return index-- == 0; });
}

Profile* CProfileManager::FindProfileByName(std::u16string_view name)
{
    return FindProfile([name](const Profile& profile) { return profile.Name == name; });
}

// Null when all slots are taken. The new profile is neither made current nor written to disk here,
// and a name that already exists is not refused.
Profile* CProfileManager::CreateProfile(std::u16string_view name)
{
    Profile* slot = FindFreeSlot();
    if (!slot)
        return nullptr;
    slot->SetName(name);
    slot->Uid = GenerateProfileUid();
    // The slot may still hold the settings of a deleted player.
    slot->Settings = {};
    // A new player starts in the mode the game shows: a profile that claimed full screen in a window would show
    // the options' box ticked, and their Cancel would switch to full screen.
    slot->Settings.FullScreenMode = m_ScreenMode == kScreenModeFull;
    slot->IsFree = false;
    return slot;
}

void CProfileManager::DeleteProfile(Profile* profile)
{
    if (!IsUsedSlot(profile))
        return;
    for (const std::u16string_view extension : {kProfileExtension, kSavedGameExtension})
    {
        if (const auto path = MakePath(profile->Uid.GetText(), extension))
            RemoveFile(*path);
    }
    // Marked free before a successor is chosen, so that GetProfile(0) cannot return the deleted
    // profile. When it was the last one, null comes back and no profile is current.
    profile->IsFree = true;
    if (profile == m_Current)
        SetCurrentProfile(GetProfile(0));
}

void CProfileManager::SetCurrentProfile(Profile* profile)
{
    // Null clears the current profile and then fails the test below; a pointer to a free or
    // foreign slot changes nothing.
    if (!profile)
        m_Current = nullptr;
    if (!IsUsedSlot(profile))
        return;
    // Must come before the setters, which return at once without a current profile and store their
    // values in this one.
    m_Current = profile;
    SetSoundVolume(profile->Settings.SoundVolume);
    SetMusicVolume(profile->Settings.MusicVolume);
    SetCustomCursors(profile->Settings.CustomCursors);
}

// Files.

void CProfileManager::Load()
{
    LoadProfiles();
    LoadGameSettings();
}

void CProfileManager::LoadProfiles()
{
    std::vector<std::u16string> paths;
    if (!m_Folder.IsEmpty())
        ListFiles(paths, AppendPath(m_Folder, u"*") += kProfileExtension);

    for (const std::u16string& path : paths)
    {
        Profile* slot = FindFreeSlot();
        if (!slot)
            return LogWarning(kLogChannel, "Can't load profile: maximum number of profiles reached.");
        // A file that fails to load leaves the slot free, and the next file takes it.
        slot->IsFree = !slot->LoadFromFile(path);
    }
}

void CProfileManager::LoadGameSettings()
{
    const auto path = MakeSettingsPath();
    const std::optional<GameSettings> settings = path ? GameSettings::LoadFromFile(*path) : std::nullopt;
    // Whatever went wrong, a mode is set: there would be no window otherwise.
    SetScreenMode(settings ? settings->ScreenMode : m_ScreenMode);
    if (!settings)
        return;
    SetPreserveAspectRatio(settings->PreserveAspectRatio);
    // Assigned directly, so the profile's volumes and cursors are not applied yet; the main menu
    // does that through SetCurrentProfile when its splash ends. Null when no profile has the
    // stored uid or none was stored.
    m_Current = FindProfile([&](const Profile& profile) { return profile.Uid == settings->CurrentProfile; });
}

void CProfileManager::SaveAll() const
{
    // Without profiles the game settings are not written either, and a file from before stays as
    // it is.
    if (GetProfileCount() == 0)
        return;
    for (const Profile& profile : m_Profiles)
    {
        const auto path = MakePath(profile.Uid.GetText(), kProfileExtension);
        if (!profile.IsFree && path)
            profile.SaveToFile(*path);
    }

    GameSettings settings{m_ScreenMode, GetPreserveAspectRatio(), std::nullopt};
    if (m_Current)
        settings.CurrentProfile = m_Current->Uid;
    if (const auto path = MakeSettingsPath())
        settings.SaveToFile(*path);
}

bool CProfileManager::GetSaveFilePath(const Profile& profile, char16_t* buffer, size_t capacity) const
{
    // Takes the caller's capacity as the limit, so a path that comes back fits with its
    // terminator. On failure the buffer is left untouched.
    const auto path = MakePath(profile.Uid.GetText(), kSavedGameExtension, capacity);
    if (path)
        std::copy_n(path->c_str(), path->size() + 1, buffer);
    return path.has_value();
}

std::optional<std::u16string> CProfileManager::MakePath(std::string_view stem, std::u16string_view extension,
                                                        size_t capacity) const
{
    // The room is 1 + 8 + 5 = 14 characters, and >= leaves one more for the terminator: with a
    // capacity of 260 the longest folder has 245. The longest extension is counted for every file,
    // so a folder that can hold a profile can hold its saved game too.
    if (m_Folder.IsEmpty() || m_Folder.GetLength() + kFileNameRoom >= capacity)
        return std::nullopt;
    return AppendPath(m_Folder, Utf8ToWide(stem) += extension);
}

// Settings.

void CProfileManager::SetVolume(uint16_t ProfileSettings::*field, const Name& group, uint16_t volume)
{
    if (!m_Current)
        return;
    // Limited before use, so that sound and profile get the same value: 130 becomes 100 in both.
    volume = std::min(volume, ProfileSettings::kMaxVolume);
    sound::CAudioManager::Instance().SetGroupVolume(group, volume);
    m_Current->Settings.*field = volume;
}

void CProfileManager::SetCustomCursors(bool drawn)
{
    if (!m_Current)
        return;
    gui::CCursorManager::Instance().SetCustomCursors(drawn);
    m_Current->Settings.CustomCursors = drawn;
}

int32_t CProfileManager::GetScreenMode()
{
    // Takes the mode over from the current profile, so that the answer follows a change of player;
    // the screen itself is not switched here.
    if (m_Current)
        m_ScreenMode = m_Current->Settings.FullScreenMode ? kScreenModeFull : kScreenModeWindow;
    return m_ScreenMode;
}

void CProfileManager::SetScreenMode(int32_t mode)
{
    // Also kept outside the profiles, so that a mode is known while none is current; CreateProfile
    // gives it to a new player.
    m_ScreenMode = mode;
    Store(&ProfileSettings::FullScreenMode, mode != kScreenModeWindow);
    if (mode == kScreenModeFull)
        CApplicationServices::Get()->SetScreenMode(true, true, 0, 0);
    else
        CApplicationServices::Get()->SetScreenMode(false, true, kScreenWidth, kScreenHeight);
}

bool CProfileManager::GetPreserveAspectRatio() const
{
    // The renderer holds this setting and the profiles do not, so one value serves all players;
    // SaveAll reads it here for the game settings.
    return CApplicationServices::Get()->GetRenderer()->GetKeepAspect();
}

void CProfileManager::SetPreserveAspectRatio(bool preserve)
{
    CApplicationServices::Get()->GetRenderer()->SetKeepAspect(preserve);
}

} // namespace game
