/*
 * Passes clipboard text to and from the application's system integration, which each call looks up
 * anew and may not find.
 */
#include "engine/gui/Clipboard.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/SystemIntegration.h"

namespace nf::gui
{

bool GetClipboardText(std::u16string& text)
{
    // Cleared first, so a missing service leaves no old text behind.
    text.clear();
    core::CSystemIntegration* system = core::CApplicationServices::FindSystemIntegration();
    return system && system->GetClipboardText(text);
}

bool SetClipboardText(std::u16string_view text)
{
    core::CSystemIntegration* system = core::CApplicationServices::FindSystemIntegration();
    return system && system->SetClipboardText(text);
}

} // namespace nf::gui
