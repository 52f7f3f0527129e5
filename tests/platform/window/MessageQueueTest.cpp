/*
 * Pushes SDL events and checks the Windows-style messages that CMessageQueue::Take makes of them.
 * The fixture opens a real window, whose own start-up events are drained before each test begins,
 * and its helpers build one kind of event each. The tests pin down how wParam and lParam are
 * packed, which events merge while they wait, and which state a message carries with it.
 */
#include "platform/window/MessageQueue.h"

#include "platform/window/MainWindow.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <tuple>

namespace nf::platform
{
namespace
{

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

using Message = std::tuple<uint32_t, WParam, LParam>;

class MessageQueue : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Window = CMainWindow::Create("test", false, false, {320, 200});
        ASSERT_TRUE(m_Window) << CDesktop::GetLastError();
        // Creating the window may queue events of its own, which would otherwise mix with those of
        // the test.
        TakeAll();
    }

    std::vector<Message> TakeAll()
    {
        std::vector<Message> messages;
        // Take returns an empty value once nothing is left, which ends the loop.
        while (const auto message = m_Queue.Take())
            messages.emplace_back(message->Message, message->wParam, message->lParam);
        return messages;
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    static void Move(int x, int y)
    {
        SDL_Event event{SDL_MOUSEMOTION};
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
    }

    // Sends a press and its release at (10, 20), both with the given click count.
    static void Click(Uint8 button, Uint8 clicks)
    {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            SDL_Event event{type};
            event.button.button = button;
            event.button.clicks = clicks;
            event.button.x = 10;
            event.button.y = 20;
            Push(event);
        }
    }

    void TurnWheel(int notches)
    {
        SDL_Event event{SDL_MOUSEWHEEL};
        // The wheel message carries a screen position, which depends on where the window is, so
        // this event names its window.
        event.wheel.windowID = SDL_GetWindowID(m_Window->GetHandle());
        event.wheel.y = notches;
        Push(event);
    }

    static void WindowEvent(SDL_WindowEventID id, int x = 0)
    {
        SDL_Event event{SDL_WINDOWEVENT};
        event.window.event = id;
        event.window.data1 = x;
        Push(event);
    }

    static void Key(Uint32 type, SDL_Keycode symbol, SDL_Scancode scanCode, Uint16 modifiers = 0, bool repeat = false)
    {
        SDL_Event event{type};
        // SDL's order is scan code, symbol, modifiers and an unused field.
        event.key.keysym = {scanCode, symbol, modifiers, 0};
        event.key.repeat = repeat;
        Push(event);
    }

    static void Text(const char* utf8)
    {
        SDL_Event event{SDL_TEXTINPUT};
        // The event holds a small fixed buffer, and a longer text would be cut.
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        Push(event);
    }

    // Declared first, so that it is destroyed after the window and the queue.
    CDesktop m_Desktop;
    std::unique_ptr<CMainWindow> m_Window;
    CMessageQueue m_Queue;
};

TEST_F(MessageQueue, EverySecondPressIsADoubleClick)
{
    // SDL keeps counting quick clicks, so an even count is a double click: 2 for the left button
    // and 4 for the right one. The third left click is a plain press again, and the X1 button
    // gives no message at all.
    for (const Uint8 clicks : {1, 2, 3})
        Click(SDL_BUTTON_LEFT, clicks);
    Click(SDL_BUTTON_RIGHT, 4);
    Click(SDL_BUTTON_X1, 1);

    // The position is packed with y in the high word and x in the low one: 0x14 is 20 and 0x0A is
    // 10.
    const LParam at = 0x0014000A;
    EXPECT_THAT(TakeAll(), ElementsAre(Message(WM_LBUTTONDOWN, MK_LBUTTON, at), Message(WM_LBUTTONUP, 0, at),
                                       Message(WM_LBUTTONDBLCLK, MK_LBUTTON, at), Message(WM_LBUTTONUP, 0, at),
                                       Message(WM_LBUTTONDOWN, MK_LBUTTON, at), Message(WM_LBUTTONUP, 0, at),
                                       Message(WM_RBUTTONDBLCLK, MK_RBUTTON, at), Message(WM_RBUTTONUP, 0, at)));
}

TEST_F(MessageQueue, MotionCollapsesToTheLatestButNotAcrossAClick)
{
    // The 501 moves leave one message at x = 500 (0x01F4), y = 7. The click ends that run, since
    // moving a position across it would change where the pointer was at the press. The last move,
    // (-2, -3), is packed as 16-bit values, 0xFFFE and 0xFFFD.
    for (int x = 0; x <= 500; ++x)
        Move(x, 7);
    Click(SDL_BUTTON_MIDDLE, 1);
    Move(1, 1);
    Move(-2, -3);

    EXPECT_THAT(TakeAll(), ElementsAre(Message(WM_MOUSEMOVE, 0, 0x000701F4), FieldsAre(WM_MBUTTONDOWN, _, _),
                                       FieldsAre(WM_MBUTTONUP, _, _), Message(WM_MOUSEMOVE, 0, 0xFFFDFFFE)));
}

TEST_F(MessageQueue, InterleavedStreamsDoNotPileUp)
{
    // No two neighbouring events are of one kind, so merging with the last message alone would
    // leave 400 of them. Moves and paints keep the latest state, while the wheel distance adds up.
    // The merged messages stay in the order in which each kind first came.
    for (int x = 1; x <= 100; ++x)
    {
        Move(x, 0);
        TurnWheel(-1);
        WindowEvent(SDL_WINDOWEVENT_MOVED, x);
        WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    }
    EXPECT_THAT(TakeAll(), ElementsAre(Message(WM_MOUSEMOVE, 0, 100),
                                       FieldsAre(WM_MOUSEWHEEL, PackWords(0, -100 * kWheelDelta), _),
                                       Message(WM_MOVE, 0, 100), Message(WM_PAINT, 0, 0)));
}

TEST_F(MessageQueue, WheelCarriesDistanceModifiersAndScreenPosition)
{
    // The wheel event has no modifiers or pointer position set, so both have to come from these
    // earlier events. Two notches of 120 towards the user make -240.
    Key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    Move(30, 40);
    TakeAll();
    TurnWheel(-2);

    const PixelPair origin = m_Window->GetClientOrigin();
    // With the window at (0, 0), screen and client positions would be equal and the test would
    // prove nothing.
    ASSERT_NE(origin, PixelPair());
    EXPECT_THAT(TakeAll(), ElementsAre(Message(WM_MOUSEWHEEL, PackWords(MK_SHIFT, -240),
                                               PackWords(origin.X + 30, origin.Y + 40))));
}

TEST_F(MessageQueue, KeysBecomeVirtualKeysAndControlCharacters)
{
    // A Latin letter follows the symbol, so SDLK_q on the physical A key is 'Q'. A Cyrillic symbol
    // and the shifted digit row fall back to the scan code. Ctrl+C makes the control character 3,
    // but Ctrl+Alt makes none. Character is 0 where a key press alone must not give a WM_CHAR;
    // typed letters arrive through text events.
    const struct
    {
        const char* Name;
        SDL_Keycode Symbol;
        SDL_Scancode ScanCode;
        Uint16 Modifiers;
        WParam Key, Character;
    } cases[] = {
        {"letter", SDLK_q, SDL_SCANCODE_A, 0, 'Q', 0},
        {"Ctrl+letter", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, 'C', 3},
        {"Ctrl+Alt+letter", SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL | KMOD_LALT, 'P', 0},
        {"Cyrillic letter", 0x0437, SDL_SCANCODE_P, 0, 'P', 0},
        {"shifted digit row", SDLK_MINUS, SDL_SCANCODE_6, 0, '6', 0},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, VK_RETURN, '\r'},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, VK_BACK, '\b'},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, VK_F12, 0},
        {"main plus", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, VK_OEM_PLUS, 0},
        {"unused", SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, VK_NONE, 0},
    };
    for (const auto& c : cases)
    {
        Key(SDL_KEYDOWN, c.Symbol, c.ScanCode, c.Modifiers);
        Key(SDL_KEYUP, c.Symbol, c.ScanCode, c.Modifiers);

        // The scan code starts at bit 16 and the low word holds a repeat count of 1. The release
        // below also sets bits 30 and 31: the key was down before, and it is going up.
        const LParam pressed = c.ScanCode << 16 | 1;
        std::vector<Message> expected{{WM_KEYDOWN, c.Key, pressed}};
        if (c.Character)
            expected.emplace_back(WM_CHAR, c.Character, pressed);
        expected.emplace_back(WM_KEYUP, c.Key, pressed | 0xC0000000);
        EXPECT_EQ(TakeAll(), expected) << c.Name;
    }
}

TEST_F(MessageQueue, TextBecomesOneCharacterMessagePerUtf16Unit)
{
    // "a" and "Ж" take one UTF-16 unit each. The emoji lies above 0xFFFF and takes the surrogate
    // pair 0xD83D, 0xDE00, so four messages come out.
    Text("aЖ😀");
    EXPECT_THAT(TakeAll(), ElementsAre(FieldsAre(WM_CHAR, 'a', _), FieldsAre(WM_CHAR, 0x0416, _),
                                       FieldsAre(WM_CHAR, 0xD83D, _), FieldsAre(WM_CHAR, 0xDE00, _)));
}

TEST_F(MessageQueue, RepeatsOfAHeldKeyDoNotPileUp)
{
    // The first press and its character stay on their own, and the 49 repeats shrink to one
    // further pair. Bit 30 tells the two apart: 0x00040001 for the press, 0x40040001 for the
    // repeat.
    for (int i = 0; i < 50; ++i)
    {
        Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, i > 0);
        Text("a");
    }
    EXPECT_THAT(TakeAll(), ElementsAre(Message(WM_KEYDOWN, 'A', 0x00040001), Message(WM_CHAR, 'a', 0x00040001),
                                       Message(WM_KEYDOWN, 'A', 0x40040001), Message(WM_CHAR, 'a', 0x40040001)));

    // Once the waiting repeat has been taken, the next one must be reported again.
    Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, true);
    EXPECT_THAT(TakeAll(), ElementsAre(FieldsAre(WM_KEYDOWN, 'A', _)));
}

TEST_F(MessageQueue, ModifiersAreThoseOfTheMessageEvenWhenSinceReleased)
{
    Key(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL | KMOD_LALT);
    Key(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0);

    // Both events are already queued, but the modifiers are those of the message taken last: Ctrl
    // and Alt with the key press, no Ctrl after the release.
    m_Queue.Take();
    EXPECT_TRUE(m_Queue.IsModifierDown(VK_CONTROL) && m_Queue.IsModifierDown(VK_MENU));
    EXPECT_FALSE(m_Queue.IsModifierDown(VK_SHIFT));
    m_Queue.Take();
    EXPECT_FALSE(m_Queue.IsModifierDown(VK_CONTROL));
}

TEST_F(MessageQueue, WindowEvents)
{
    // A change of size is reported as SIZE_RESTORED, as a restored window is.
    const std::pair<SDL_WindowEventID, Message> cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, {WM_ACTIVATEAPP, 0, 0}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {WM_ACTIVATEAPP, 1, 0}},
        {SDL_WINDOWEVENT_MINIMIZED, {WM_SIZE, SIZE_MINIMIZED, 0}},
        {SDL_WINDOWEVENT_RESTORED, {WM_SIZE, SIZE_RESTORED, 0}},
        {SDL_WINDOWEVENT_MAXIMIZED, {WM_SIZE, SIZE_MAXIMIZED, 0}},
        {SDL_WINDOWEVENT_SIZE_CHANGED, {WM_SIZE, SIZE_RESTORED, 0}},
        {SDL_WINDOWEVENT_EXPOSED, {WM_PAINT, 0, 0}},
        {SDL_WINDOWEVENT_CLOSE, {WM_CLOSE, 0, 0}},
    };
    for (const auto& [id, message] : cases)
    {
        // Each event is drained before the next is pushed, so the four WM_SIZE cases cannot merge.
        WindowEvent(id);
        EXPECT_THAT(TakeAll(), ElementsAre(message)) << "event " << id;
    }
    EXPECT_THAT(TakeAll(), IsEmpty());
}

} // namespace
} // namespace nf::platform
