/*
 * Maps an SDL key to a virtual key by trying runs of consecutive codes first, then a table of
 * single keys, and finally the key's place on the keyboard. The first match wins, so the order
 * decides between layout and position.
 */
#include "platform/window/VirtualKeys.h"

#include <SDL_keyboard.h>

#include <utility>

namespace nf::platform
{

namespace
{

constexpr SDL_Keycode kLastAscii = 0x7F;

constexpr std::pair<SDL_Keycode, VirtualKey> kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},    {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},   {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},     {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},         {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},         {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},     {SDLK_KP_0, VK_NUMPAD0},      {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_PLUS, VK_OEM_PLUS},     {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_SLASH, VK_OEM_2},
};

/// The key that lies as far after `firstKey` as `code` does after `first`; VK_NONE outside [first, last].
VirtualKey FromRun(int code, int first, int last, int firstKey)
{
    // For SDLK_c in the run from SDLK_a to SDLK_z this gives 'A' + 2 = 'C'.
    return code >= first && code <= last ? static_cast<VirtualKey>(firstKey + code - first) : VK_NONE;
}

} // namespace

VirtualKey ToVirtualKey(const SDL_Keysym& key)
{
    // The digit row goes by position, so it gives digits even on layouts where it types other
    // characters unshifted. Letters go by symbol and follow the layout. In SDL's codes 0 comes
    // after 9, hence its own run here and the table entry for keypad 0.
    const VirtualKey candidates[] = {
        FromRun(key.scancode, SDL_SCANCODE_1, SDL_SCANCODE_9, '1'),
        FromRun(key.scancode, SDL_SCANCODE_0, SDL_SCANCODE_0, '0'),
        FromRun(key.sym, SDLK_a, SDLK_z, 'A'),
        FromRun(key.sym, SDLK_0, SDLK_9, '0'),
        FromRun(key.sym, SDLK_F1, SDLK_F12, VK_F1),
        FromRun(key.sym, SDLK_KP_1, SDLK_KP_9, VK_NUMPAD0 + 1),
    };
    for (const VirtualKey candidate : candidates)
    {
        if (candidate != VK_NONE)
            return candidate;
    }
    for (const auto& [symbol, virtualKey] : kNamedKeys)
    {
        if (symbol == key.sym)
            return virtualKey;
    }
    // On a Cyrillic layout the symbols lie beyond ASCII, so the key in the place of A gives 'A'.
    // An ASCII symbol that matched nothing above stays VK_NONE.
    return key.sym > kLastAscii ? FromRun(key.scancode, SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A') : VK_NONE;
}

} // namespace nf::platform
