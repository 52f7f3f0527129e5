#pragma once

#include "platform/window/WindowMessages.h"

#include <deque>
#include <optional>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseWheelEvent;
struct SDL_WindowEvent;

namespace nf::platform
{

/// Turns the window system's events into window messages and hands them out one at a time.
///
/// The engine takes one message per frame, so whatever can arrive faster than that is merged: pointer motion, the
/// wheel, moving, sizing and repainting of the window, and the repeats of a held key.
class CMessageQueue
{
public:
    /// Reads the events that have arrived and returns the oldest message. Never waits.
    std::optional<QueuedMessage> Take();
    /// Whether VK_SHIFT, VK_CONTROL or VK_MENU was held when the message last taken came about.
    bool IsModifierDown(VirtualKey key) const;

private:
    struct Entry
    {
        QueuedMessage Message;
        uint16_t Modifiers = 0;
        bool IsRepeat = false;
        bool IsMergeable = false;
    };

    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void TranslateText(const char* utf8);
    void TranslateButton(const SDL_MouseButtonEvent& event);
    void TranslateWheel(const SDL_MouseWheelEvent& event);
    void TranslateDisplayChange();

    uint16_t GetMouseKeyState() const;
    void Push(uint32_t message, WParam wParam = 0, LParam lParam = 0);
    /// Takes the place of the message that `FindMergeable` gives, when there is one.
    void PushMerged(uint32_t message, WParam wParam = 0, LParam lParam = 0);
    /// The waiting message of this kind, unless a click, a key or another message that must keep its order came since.
    Entry* FindMergeable(uint32_t message);
    /// A message of the key last pressed, unless that was a repeat too many.
    void PushKeystroke(uint32_t message, WParam wParam);

    std::deque<Entry> m_Entries;
    uint16_t m_TakenModifiers = 0;

    // The state as of the event being translated.
    uint32_t m_Time = 0;
    uint16_t m_Modifiers = 0;
    uint16_t m_Buttons = 0;
    int m_PointerX = 0;
    int m_PointerY = 0;
    uint32_t m_KeyData = PackKeyData(0, false, false);
    bool m_KeyRepeats = false;
    bool m_KeyDropped = false;
};

} // namespace nf::platform
