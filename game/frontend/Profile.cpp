#include "game/frontend/Profile.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlWriter.h"

#include <cstdlib>

namespace game
{

using namespace nf::core;

namespace
{

constexpr std::string_view kUidAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

ProfileSettings ReadSettings(const CSettingsGroup& element)
{
    ProfileSettings settings;
    element.ReadUShort("sound_vol", settings.SoundVolume);
    element.ReadUShort("music_vol", settings.MusicVolume);
    element.ReadBool("custom_cursors", settings.CustomCursors);
    element.ReadUShort("difficulty", settings.Difficulty);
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
    if (text.size() != kLength || text.find_first_not_of(kUidAlphabet) != text.npos)
        return std::nullopt;
    ProfileUid uid;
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
    LogWarning("game", "Can't load profile: \"%s\" has no valid uid.", WideToUtf8(path).c_str());
    return false;
}

bool Profile::LoadFromDocument(const CSettings& document)
{
    const CSettingsGroup& element = document.GetFirstChild();
    const std::optional<ProfileUid> uid = ProfileUid::Parse(element.GetAttribute("uid"));
    if (!uid)
        return false;
    SetName(element.GetWideString("name"));
    Uid = *uid;
    Settings = ReadSettings(element);
    return true;
}

bool Profile::SaveToFile(std::u16string_view path) const
{
    CXmlWriter writer(true);
    CXmlElement element(writer, "Profile");
    element.WriteEscapedAttribute("name", Name);
    element.WriteAttribute("uid", Uid.GetText());
    WriteSettings(element, Settings);
    element.Close();
    return writer.Save(path);
}

} // namespace game
