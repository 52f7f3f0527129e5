#pragma once

#include <cstdint>

struct SDL_Window;

// The engine's window messages. Their ids and the packing of their two parameters are those of Win32.
namespace nf::platform
{

/// The native window; opaque outside the platform layer.
using WindowHandle = SDL_Window*;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

enum WindowMessage : uint32_t
{
    WM_NULL = 0x0000,
    WM_MOVE = 0x0003, ///< lParam: the client area's screen position.
    WM_SIZE = 0x0005, ///< wParam: a `SizeKind`.
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_ENDSESSION = 0x0016,
    WM_SETTINGCHANGE = 0x001A,
    WM_ACTIVATEAPP = 0x001C, ///< wParam: 1 when the focus came, 0 when it went.
    WM_SETCURSOR = 0x0020,
    WM_GETMINMAXINFO = 0x0024,
    WM_DISPLAYCHANGE = 0x007E, ///< wParam: bits per pixel; lParam: width and height.

    // wParam: a `VirtualKey` or, for characters, a UTF-16 unit; lParam: see `PackKeyData`.
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_DEADCHAR = 0x0103,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,

    WM_SYSCOMMAND = 0x0112, ///< wParam: a `SystemCommand`.

    // wParam: `MouseKeyState` bits; lParam: the position in the client area.
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A, ///< wParam: `MouseKeyState` bits and the distance; lParam: the position on the screen.

    WM_WTSSESSION_CHANGE = 0x02B1, ///< wParam: a `SessionChange`.
    WM_DWMNCRENDERINGCHANGED = 0x031F,

    WM_WAKEUP = 0xC000, ///< A second instance of the program asks this one to show itself.
};

enum SizeKind : WParam
{
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

enum SystemCommand : WParam
{
    SC_KEYMENU = 0xF100,
    SC_RESTORE = 0xF120,
};

enum SessionChange : WParam
{
    WTS_SESSION_LOCK = 7,
    WTS_SESSION_UNLOCK = 8,
};

enum MouseKeyState : uint16_t
{
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

/// The digits and the capital letters are their own codes.
enum VirtualKey : uint8_t
{
    VK_NONE = 0x00,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12, ///< Alt.
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21, ///< Page Up.
    VK_NEXT = 0x22,  ///< Page Down.
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_F1 = 0x70,
    VK_F12 = 0x7B,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_2 = 0xBF, ///< The key of '/' and '?'.
};

/// The system's own pointer shapes.
enum SystemCursorId : uint32_t
{
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_HAND = 32649,
};

/// The distance of one notch of the mouse wheel.
constexpr int32_t kWheelDelta = 120;

/// A message waiting for the main window.
struct QueuedMessage
{
    uint32_t Message = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
    uint32_t Time = 0; ///< Milliseconds.
};

/// Two 16-bit values, signed or not, in one parameter.
constexpr uint32_t PackWords(int32_t low, int32_t high)
{
    return static_cast<uint16_t>(low) | static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16;
}

constexpr uint16_t LowWord(uint64_t parameter)
{
    return static_cast<uint16_t>(parameter);
}

constexpr uint16_t HighWord(uint64_t parameter)
{
    return static_cast<uint16_t>(parameter >> 16);
}

/// The lParam of a key or character message: repeat count 1, the scan code, the previous and the new state.
constexpr uint32_t PackKeyData(uint8_t scanCode, bool wasDown, bool released)
{
    return 1u | static_cast<uint32_t>(scanCode) << 16 | (wasDown ? 1u << 30 : 0u) | (released ? 1u << 31 : 0u);
}

} // namespace nf::platform
