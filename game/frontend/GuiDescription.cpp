/*
 * Loads the window descriptions and their templates into the application's settings, then fills
 * single windows from them by id. LoadGuiDescription must run before LoadWindow can find anything,
 * and both need an existing application object.
 */
#include "game/frontend/GuiDescription.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/gui/Window.h"

namespace game
{

using namespace nf::core;

namespace
{

constexpr std::string_view kTemplatesGroup = "GUITemplates";
constexpr std::string_view kWindowsGroup = "GUI";

} // namespace

void LoadGuiDescription()
{
    CSettings& settings = *CApplicationServices::Get()->GetSettings();
    for (const std::string_view name : {kWindowsGroup, kTemplatesGroup})
    {
        // Asks again after each removal, so repeated groups of the same name go too and a reload
        // starts without old entries.
        while (const CSettingsGroup* group = settings.FindChild(name))
            settings.RemoveChild(group);
    }
    settings.LoadXml("properties/guitemplates.xml");
    settings.LoadXml("properties/gui.xml");
}

void LoadWindow(nf::gui::CBaseWidget& window, std::string_view id, bool descend)
{
    const CSettings& settings = *CApplicationServices::Get()->GetSettings();
    const CSettingsGroup* element = settings.GetChild(kWindowsGroup).FindChildByAttribute("window", "id", id, descend);
    if (!element)
        LogWarning("game", "There is no window \"%s\".", std::string(id).c_str());
    // An unknown id still loads the window, from an empty element, after the warning.
    window.LoadFromSettings(element ? *element : CSettingsGroup::GetEmpty(), settings.GetChild(kTemplatesGroup));
}

} // namespace game
