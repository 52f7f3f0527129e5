#include "platform/system/MessageDialog.h"

#include <SDL_messagebox.h>

namespace nf::platform
{

void ShowMessageDialog(const std::string& caption, const std::string& text)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

} // namespace nf::platform
