#pragma once

#include <cstdint>

namespace nf::gui
{

/// A key of the keyboard. The digit and letter keys have the codes '0' to '9' and 'A' to 'Z': see `KeyCodeOf`.
enum class KeyCode : int32_t
{
    None = 0, ///< Every key without a code of its own.
    Left = 10000,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Space,
    Backspace,
    Enter,
    Tab,
    Escape,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Slash,
    Minus = 10029,
    Plus,
};

/// The key of a digit or of an upper-case letter.
constexpr KeyCode KeyCodeOf(char character)
{
    return static_cast<KeyCode>(character);
}

/// The modifier keys held during an input event.
using KeyModifiers = int32_t;
inline constexpr KeyModifiers kModifierShift = 1;
inline constexpr KeyModifiers kModifierCtrl = 2;
inline constexpr KeyModifiers kModifierAlt = 4;

enum class MouseButton : int32_t
{
    Left,
    Right,
    Middle,
};

/// A set of input events, one bit each.
using InputEventMask = uint32_t;
inline constexpr InputEventMask kInputChar = 0x1;
inline constexpr InputEventMask kInputKeyDown = 0x2;
inline constexpr InputEventMask kInputKeyUp = 0x4;
inline constexpr InputEventMask kInputMouseMove = 0x8;
inline constexpr InputEventMask kInputMouseDown = 0x20;
inline constexpr InputEventMask kInputMouseUp = 0x40;
inline constexpr InputEventMask kInputDoubleClick = 0x80;
inline constexpr InputEventMask kInputMouseWheel = 0x100;
inline constexpr InputEventMask kInputPointEvent9 = 0x200;
inline constexpr InputEventMask kInputPointEvent10 = 0x400;
inline constexpr InputEventMask kInputPointEvent11 = 0x800;
inline constexpr InputEventMask kInputPointEvent12 = 0x1000;
inline constexpr InputEventMask kInputPointEvent13 = 0x2000;
inline constexpr InputEventMask kInputPointEvent14 = 0x4000;
inline constexpr InputEventMask kInputPointEvent15 = 0x8000;

} // namespace nf::gui
