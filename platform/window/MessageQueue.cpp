/*
 * Take drains SDL's events, translating each into zero or more entries, and then hands out the
 * oldest entry. The translators keep the pointer position, buttons and modifiers current as they
 * go. Each entry stores the time and the modifiers known when it was queued, so a message taken
 * much later still tells what was held back then. Mergeable entries overwrite a waiting one of
 * their kind, while entries from Push are barriers that merging does not cross.
 */
#include "platform/window/MessageQueue.h"

#include "platform/window/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nf::platform
{

namespace
{

constexpr WParam kBitsPerPixel = 32;
// The most notches whose distance still fits the signed high word of wParam.
constexpr int64_t kMaxWheelNotches = INT16_MAX / kWheelDelta;

struct ButtonMessages
{
    Uint8 Button;
    MouseKeyState StateBit;
    WindowMessage Down, Up, DoubleClick;
};

constexpr ButtonMessages kButtons[] = {
    {SDL_BUTTON_LEFT, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {SDL_BUTTON_RIGHT, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {SDL_BUTTON_MIDDLE, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

/// The control character that a key types, which text events leave out; 0 when there is none.
char16_t GetControlCharacter(VirtualKey key, uint16_t modifiers)
{
    if (modifiers & KMOD_ALT)
        return 0;
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
        return key;
    // Ctrl+C gives 'C' - 'A' + 1 = 3.
    if ((modifiers & KMOD_CTRL) && key >= 'A' && key <= 'Z')
        return static_cast<char16_t>(key - 'A' + 1);
    return 0;
}

bool IsMinimized(Uint32 windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}

} // namespace

std::optional<QueuedMessage> CMessageQueue::Take()
{
    // All events are read before a message is handed out, because merging and the dropping of
    // repeats need to see what is still waiting.
    for (SDL_Event event; SDL_PollEvent(&event);)
        Translate(event);
    if (m_Entries.empty())
        return std::nullopt;

    const Entry entry = m_Entries.front();
    m_Entries.pop_front();
    // Kept apart from m_Modifiers, which is already ahead by as many events as are still queued.
    m_TakenModifiers = entry.Modifiers;
    return entry.Message;
}

bool CMessageQueue::IsModifierDown(VirtualKey key) const
{
    return (key == VK_SHIFT && (m_TakenModifiers & KMOD_SHIFT)) ||
           (key == VK_CONTROL && (m_TakenModifiers & KMOD_CTRL)) || (key == VK_MENU && (m_TakenModifiers & KMOD_ALT));
}

void CMessageQueue::Translate(const SDL_Event& event)
{
    // Set before the switch, since Push and PushMerged stamp their entries with it.
    m_Time = event.common.timestamp;
    switch (event.type)
    {
    case SDL_QUIT:
        return Push(WM_CLOSE);
    case SDL_DISPLAYEVENT:
        return TranslateDisplayChange();
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key);
    case SDL_TEXTINPUT:
        return TranslateText(event.text.text);
    case SDL_MOUSEMOTION:
        m_PointerX = event.motion.x;
        m_PointerY = event.motion.y;
        return PushMerged(WM_MOUSEMOVE, GetMouseKeyState(), PackWords(m_PointerX, m_PointerY));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button);
    case SDL_MOUSEWHEEL:
        return TranslateWheel(event.wheel);
    }
}

void CMessageQueue::TranslateWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_Modifiers = SDL_GetModState(); // Keys went up and down unseen in the meantime.
        return Push(WM_ACTIVATEAPP, 1);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return Push(WM_ACTIVATEAPP, 0);
    case SDL_WINDOWEVENT_MINIMIZED:
        return Push(WM_SIZE, SIZE_MINIMIZED);
    case SDL_WINDOWEVENT_MAXIMIZED:
        return Push(WM_SIZE, SIZE_MAXIMIZED);
    case SDL_WINDOWEVENT_RESTORED:
        return Push(WM_SIZE, SIZE_RESTORED);
    case SDL_WINDOWEVENT_SIZE_CHANGED: // Also when the window system takes the window in and out of full screen.
        // Without the check a change of size while minimised would be announced as SIZE_RESTORED.
        if (!IsMinimized(event.windowID))
            PushMerged(WM_SIZE, SIZE_RESTORED, PackWords(event.data1, event.data2));
        return;
    case SDL_WINDOWEVENT_MOVED:
        return PushMerged(WM_MOVE, 0, PackWords(event.data1, event.data2));
    case SDL_WINDOWEVENT_EXPOSED:
        return PushMerged(WM_PAINT);
    case SDL_WINDOWEVENT_ENTER:
        return Push(WM_SETCURSOR);
    case SDL_WINDOWEVENT_CLOSE:
        return Push(WM_CLOSE);
    }
}

void CMessageQueue::TranslateKey(const SDL_KeyboardEvent& event)
{
    const VirtualKey key = ToVirtualKey(event.keysym);
    const auto scanCode = static_cast<uint8_t>(event.keysym.scancode);
    m_Modifiers = event.keysym.mod;
    if (event.type == SDL_KEYUP)
    {
        // Cleared so that text arriving after the release is not taken for a repeat and dropped.
        m_KeyRepeats = m_KeyDropped = false;
        return Push(WM_KEYUP, key, PackKeyData(scanCode, true, true));
    }

    m_KeyRepeats = event.repeat != 0;
    // At most one repeat waits at a time: while it is queued, further repeats are dropped along
    // with their characters. This is decided once per key event, before WM_KEYDOWN is queued; a
    // later test would find that entry and drop the WM_CHAR belonging to it.
    m_KeyDropped = m_KeyRepeats &&
                   std::any_of(m_Entries.begin(), m_Entries.end(), [](const Entry& entry) { return entry.IsRepeat; });
    m_KeyData = PackKeyData(scanCode, m_KeyRepeats, false);
    PushKeystroke(WM_KEYDOWN, key);
    if (const char16_t character = GetControlCharacter(key, m_Modifiers))
        PushKeystroke(WM_CHAR, character);
}

void CMessageQueue::TranslateText(const char* utf8)
{
    if (m_Modifiers & KMOD_LALT)
        return; // A shortcut. The right Alt key does type on many layouts.
    // The terminating NUL is converted too, because the loop below stops at it. A failed
    // conversion gives null and queues nothing. A character outside the basic plane arrives as two
    // WM_CHAR messages, one for each surrogate.
    const std::unique_ptr<void, decltype(&SDL_free)> text(
        SDL_iconv_string("UTF-16LE", "UTF-8", utf8, std::strlen(utf8) + 1), SDL_free);
    for (auto* unit = static_cast<const char16_t*>(text.get()); unit && *unit != 0; ++unit)
        PushKeystroke(WM_CHAR, *unit);
}

void CMessageQueue::TranslateButton(const SDL_MouseButtonEvent& event)
{
    const auto* button = std::find_if(std::begin(kButtons), std::end(kButtons),
                                      [&](const ButtonMessages& row) { return row.Button == event.button; });
    if (button == std::end(kButtons))
        return;

    const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    // SDL keeps counting quick clicks, so 1, 2, 3, 4 become down, double, down, double.
    const bool isSecondClick = event.clicks != 0 && event.clicks % 2 == 0;
    // Updated before GetMouseKeyState is called: a press reports its own button as down, a release
    // no longer does.
    m_Buttons = pressed ? m_Buttons | button->StateBit : m_Buttons & ~button->StateBit;
    m_PointerX = event.x;
    m_PointerY = event.y;
    const WindowMessage press = isSecondClick ? button->DoubleClick : button->Down;
    Push(pressed ? press : button->Up, GetMouseKeyState(), PackWords(m_PointerX, m_PointerY));
}

void CMessageQueue::TranslateWheel(const SDL_MouseWheelEvent& event)
{
    if (event.y == 0)
        return;
    // The wheel message gives the pointer in desktop coordinates, unlike motion and button
    // messages, so the window's origin is added.
    int originX = 0, originY = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(event.windowID))
        SDL_GetWindowPosition(window, &originX, &originY);
    int64_t notches = event.y;
    // The message queued below replaces the waiting one, so its distance has to be carried over.
    // The cast restores the sign: 2 notches waiting and an event of -3 leave -1.
    if (const Entry* waiting = FindMergeable(WM_MOUSEWHEEL))
        notches += static_cast<int16_t>(HighWord(waiting->Message.wParam)) / kWheelDelta;
    const auto distance = static_cast<int32_t>(std::clamp(notches, -kMaxWheelNotches, kMaxWheelNotches) * kWheelDelta);
    PushMerged(WM_MOUSEWHEEL, PackWords(GetMouseKeyState(), distance),
               PackWords(originX + m_PointerX, originY + m_PointerY));
}

void CMessageQueue::TranslateDisplayChange()
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        PushMerged(WM_DISPLAYCHANGE, kBitsPerPixel, PackWords(mode.w, mode.h));
}

uint16_t CMessageQueue::GetMouseKeyState() const
{
    return m_Buttons | ((m_Modifiers & KMOD_SHIFT) ? MK_SHIFT : 0) | ((m_Modifiers & KMOD_CTRL) ? MK_CONTROL : 0);
}

void CMessageQueue::Push(uint32_t message, WParam wParam, LParam lParam)
{
    m_Entries.push_back({{message, wParam, lParam, m_Time}, m_Modifiers});
}

void CMessageQueue::PushMerged(uint32_t message, WParam wParam, LParam lParam)
{
    const Entry entry{.Message = {message, wParam, lParam, m_Time}, .Modifiers = m_Modifiers, .IsMergeable = true};
    if (Entry* waiting = FindMergeable(message))
        *waiting = entry;
    else
        m_Entries.push_back(entry);
}

CMessageQueue::Entry* CMessageQueue::FindMergeable(uint32_t message)
{
    // Searches from the newest entry back and stops at the first that is not mergeable. With a
    // move and a size waiting, a new move finds the old one; with a move and then a click waiting,
    // it finds nothing and goes behind the click.
    for (auto entry = m_Entries.rbegin(); entry != m_Entries.rend() && entry->IsMergeable; ++entry)
    {
        if (entry->Message.Message == message)
            return &*entry;
    }
    return nullptr;
}

void CMessageQueue::PushKeystroke(uint32_t message, WParam wParam)
{
    if (m_KeyDropped)
        return;
    Push(message, wParam, m_KeyData);
    // Marks the entry for the test in TranslateKey, which lets the next repeat in once this one
    // has been taken.
    m_Entries.back().IsRepeat = m_KeyRepeats;
}

} // namespace nf::platform
