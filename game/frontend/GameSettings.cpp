/*
 * Converts the settings to and from a single XML element. Loading starts from the defaults and
 * overwrites them with what the element holds, and saving writes the same three attribute names,
 * which must stay in step on both sides.
 */
#include "game/frontend/GameSettings.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Settings.h"
#include "engine/core/XmlWriter.h"

namespace game
{

using namespace nf::core;

GameSettings GameSettings::FromDocument(const CSettings& document)
{
    const CSettingsGroup& element = document.GetFirstChild();
    GameSettings settings;
    element.ReadInt("screen_mode", settings.ScreenMode);
    element.ReadBool("preserve_aspect_ratio", settings.PreserveAspectRatio);
    settings.CurrentProfile = ProfileUid::Parse(element.GetAttribute("current_profile_uid"));
    return settings;
}

std::optional<GameSettings> GameSettings::LoadFromFile(std::u16string_view path)
{
    CSettings document;
    // A missing file is caught before the XML is parsed, so a first start takes the quiet way out.
    if (!PathExists(path) || !document.LoadXml(path))
        return std::nullopt;
    return FromDocument(document);
}

bool GameSettings::SaveToFile(std::u16string_view path) const
{
    CXmlWriter writer(true);
    CXmlElement element(writer, "GameSettings");
    element.WriteInt("screen_mode", ScreenMode);
    element.WriteBool("preserve_aspect_ratio", PreserveAspectRatio);
    // Without a current profile the attribute is left out altogether.
    if (CurrentProfile)
        element.WriteAttribute("current_profile_uid", CurrentProfile->GetText());
    element.Close();
    return writer.Save(path);
}

} // namespace game
