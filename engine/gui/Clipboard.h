#pragma once

#include <string>
#include <string_view>

// The system's clipboard. Both calls fail while there is no application.
namespace nf::gui
{

/// False, with an empty text, when the clipboard holds no text.
bool GetClipboardText(std::u16string& text);
bool SetClipboardText(std::u16string_view text);

} // namespace nf::gui
