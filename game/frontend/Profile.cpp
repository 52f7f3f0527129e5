/*
 * Turns a profile into an XML document and back. Loading goes from the file to LoadFromDocument,
 * which demands a valid uid before it changes the object, and then through ReadSettings, where a
 * missing or damaged number leaves the default of a new profile. ReadSettings and WriteSettings
 * must use the same attribute names, or a setting would be lost between two runs. IsFree is not
 * stored: it describes the manager's slot and is left to the manager.
 */
#include "game/frontend/Profile.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Settings.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlWriter.h"

#include <algorithm>
#include <cstdlib>

namespace game
{

using namespace nf::core;

namespace
{

constexpr std::string_view kUidAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr const char* kLogChannel = "game";

/// A whole decimal number with nothing but white space around it, clamped to 32 bits.
std::optional<int32_t> ParseWholeNumber(std::string_view text)
{
    const std::optional<int32_t> number = nf::ScanInt(text);
    // ScanInt moves the text past the number, so only white space may be left: "70 " gives 70,
    // while "70%" leaves "%" and gives nothing.
    if (!number || text.find_first_not_of(" \t\n\v\f\r") != text.npos)
        return std::nullopt;
    return number;
}

/// Keeps `value`, the default of a new profile, when the attribute is missing or is not a number, and clamps a number
/// to 0 .. `max`: a stray value must neither mute the player nor reach the game.
void ReadNumber(const CSettingsGroup& element, std::string_view key, uint16_t max, uint16_t& value,
                const ProfileName& name)
{
    if (!element.HasAttribute(key))
        return;
    const std::string& text = element.GetAttribute(key);
    const std::optional<int32_t> number = ParseWholeNumber(text);
    // With a maximum of 100, "250" gives 100, "-5" gives 0 and "loud" keeps the default. The clamp
    // comes before the cast, which would turn -5 into 65531.
    const uint16_t taken = number ? static_cast<uint16_t>(std::clamp<int32_t>(*number, 0, max)) : value;
    // True when the text is no number or the clamp changed it; a number within the range passes
    // without a log entry.
    if (!number || *number != taken)
        LogWarning(kLogChannel, "Profile \"%s\": %s=\"%s\" is not a number from 0 to %u, %u is taken instead.",
                   WideToUtf8(name.GetView()).c_str(), std::string(key).c_str(), text.c_str(), unsigned{max},
                   unsigned{taken});
    value = taken;
}

ProfileSettings ReadSettings(const CSettingsGroup& element, const ProfileName& name)
{
    // Starts from the defaults of a new profile, which the readers below overwrite; the name
    // serves only the log.
    ProfileSettings settings;
    ReadNumber(element, "sound_vol", ProfileSettings::kMaxVolume, settings.SoundVolume, name);
    ReadNumber(element, "music_vol", ProfileSettings::kMaxVolume, settings.MusicVolume, name);
    element.ReadBool("custom_cursors", settings.CustomCursors);
    ReadNumber(element, "difficulty", ProfileSettings::kMaxDifficulty, settings.Difficulty, name);
    element.ReadBool("tutorial", settings.Tutorial);
    element.ReadBool("full_screen_mode", settings.FullScreenMode);
    element.ReadBool("endGame", settings.EndGame);
    element.ReadBool("Map", settings.Map);
    element.ReadBool("start", settings.Start);
    return settings;
}

void WriteSettings(CXmlElement& element, const ProfileSettings& settings)
{
    element.WriteUShort("sound_vol", settings.SoundVolume);
    element.WriteUShort("music_vol", settings.MusicVolume);
    element.WriteBool("custom_cursors", settings.CustomCursors);
    element.WriteUShort("difficulty", settings.Difficulty);
    element.WriteBool("tutorial", settings.Tutorial);
    element.WriteBool("full_screen_mode", settings.FullScreenMode);
    element.WriteBool("endGame", settings.EndGame);
    element.WriteBool("Map", settings.Map);
    element.WriteBool("start", settings.Start);
}

} // namespace

std::optional<ProfileUid> ProfileUid::Parse(std::string_view text)
{
    // The uid becomes part of a file path, so separators, dots and capitals are refused:
    // "0a1b2c3d" is taken, "0A1B2C3D" is not.
    if (text.size() != kLength || text.find_first_not_of(kUidAlphabet) != text.npos)
        return std::nullopt;
    ProfileUid uid;
    // Copies eight characters without a terminator; the ninth byte is still zero from the member's
    // initialiser, which GetText relies on.
    text.copy(uid.m_Text, kLength);
    return uid;
}

ProfileUid GenerateProfileUid()
{
    ProfileUid uid;
    std::generate_n(uid.m_Text, ProfileUid::kLength, [] { return kUidAlphabet[std::rand() % kUidAlphabet.size()]; });
    return uid;
}

void Profile::SetName(std::u16string_view name)
{
    Name.Assign(CutText(name, ProfileName::kMaxLength));
}

bool Profile::LoadFromFile(std::u16string_view path)
{
    CSettings document;
    if (!document.LoadXml(path))
        return false;
    if (LoadFromDocument(document))
        return true;
    // Logged here and not in LoadFromDocument, which does not know the path.
    LogWarning(kLogChannel, "Can't load profile: \"%s\" has no valid uid.", WideToUtf8(path).c_str());
    return false;
}

bool Profile::LoadFromDocument(const CSettings& document)
{
    // The element's name is not checked; the uid alone decides whether this is a profile.
    const CSettingsGroup& element = document.GetFirstChild();
    const std::optional<ProfileUid> uid = ProfileUid::Parse(element.GetAttribute("uid"));
    if (!uid)
        return false;
    // Set ahead of the settings, because ReadSettings names the profile in its warnings.
    SetName(element.GetWideString("name"));
    Uid = *uid;
    Settings = ReadSettings(element, Name);
    return true;
}

bool Profile::SaveToFile(std::u16string_view path) const
{
    CXmlWriter writer(true);
    CXmlElement element(writer, "Profile");
    // The name is free text and needs escaping; the uid has only digits and small letters and does
    // not.
    element.WriteEscapedAttribute("name", Name);
    element.WriteAttribute("uid", Uid.GetText());
    WriteSettings(element, Settings);
    // Closed by hand, because the element's scope ends only after Save has written the document.
    element.Close();
    return writer.Save(path);
}

} // namespace game
