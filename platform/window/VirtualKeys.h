#pragma once

#include "platform/window/WindowMessages.h"

struct SDL_Keysym;

namespace nf::platform
{

/// VK_NONE for a key the engine has no use for. On a layout without Latin letters or unshifted digits, those keys are
/// known by their place on the keyboard, so that shortcuts work everywhere.
VirtualKey ToVirtualKey(const SDL_Keysym& key);

} // namespace nf::platform
