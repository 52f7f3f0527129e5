#include "platform/system/MessageDialog.h"

#include <SDL_hints.h>
#include <SDL_messagebox.h>

#include <string_view>

namespace nf::platform
{

namespace
{

/// SDL would still put a box on any desktop it can reach, where nobody is waiting to close it.
bool IsHeadless()
{
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string_view driver = hint ? hint : "";
    return driver == "offscreen" || driver == "dummy";
}

} // namespace

void ShowMessageDialog(const std::string& caption, const std::string& text)
{
    if (!IsHeadless())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

} // namespace nf::platform
