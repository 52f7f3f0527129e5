/*
 * Feeds Win32 messages to a window manager that runs on a fake application, then compares what
 * reached the window with short text entries. The fixture has already put a logging window on
 * show, and Take() hands over its entries and empties the log, so an expectation covers just the
 * steps since the last Take(). The system side, such as mouse capture, cursor and client origin,
 * is set and read through m_App.
 */
#include "engine/gui/WindowManager.h"

#include "engine/gui/CursorManager.h"
#include "tests/support/FakeApplication.h"
#include "tests/support/Printers.h"
#include "tests/support/gui/InputLogWindow.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using namespace platform;
using test::CInputLogWindow;
using testing::ElementsAre;
using testing::IsEmpty;

class WindowManager : public testing::Test
{
protected:
    // A window that is set comes on show only in Update(), so the fixture runs one and throws away
    // the entries from that showing. With the scale at 1 and the origin at 0, a pixel is also a
    // window coordinate until a test changes the mapping.
    WindowManager()
    {
        m_Manager.SetScreenMapping({0, 0, 1024, 768}, {1, 1});
        m_Manager.SetWindow(m_Window);
        m_Manager.Update();
        m_Window->Take();
    }

    // The cursor manager is a singleton, so a block left on by one test would reach the next.
    ~WindowManager() override { CCursorManager::Instance().SetInputBlocked(false); }

    // The point travels in lParam, for key messages too; a test that checks a key's lParam passes
    // an empty point to get 0.
    void Send(uint32_t message, Point pixel = {10, 20}, WParam wParam = 0)
    {
        m_Manager.HandleMessage(nullptr, message, wParam, PackWords(pixel.X, pixel.Y));
    }

    // Declared ahead of the manager so that it is built before it and destroyed after it.
    test::CFakeApplication m_App;
    CWindowManager m_Manager;
    boost::intrusive_ptr<CInputLogWindow> m_Window = MakeRef<CInputLogWindow>();
};

TEST_F(WindowManager, ShowsOnlyTheLastWindowSetAndOnlyAtTheNextUpdate)
{
    const auto skipped = MakeRef<CInputLogWindow>();
    const auto next = MakeRef<CInputLogWindow>();
    m_Manager.SetWindow(skipped);
    m_Manager.SetWindow(next);
    EXPECT_EQ(m_Manager.GetWindow(), m_Window);

    m_Manager.Update();
    EXPECT_THAT(m_Window->Take(), ElementsAre("close")); // Its refusal counts for nothing.
    EXPECT_THAT(skipped->Take(), IsEmpty());
    EXPECT_THAT(next->Take(), ElementsAre("show", "update"));

    // The last call wins even when it passes null: the pending window is forgotten and the current
    // one stays.
    m_Manager.SetWindow(skipped);
    m_Manager.SetWindow(nullptr);
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetWindow(), next);
}

// The log is read once at the end, so it shows that neither the key, the press nor Update()
// reached the disabled window, and that the closed one was let go without a "close" entry.
TEST_F(WindowManager, DisabledWindowIsLeftAloneAndClosedOneDroppedWithoutItsHook)
{
    m_Window->SetFlags(kWidgetDisabled);
    m_Manager.Update();
    Send(WM_KEYDOWN);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(m_Manager.GetWindow(), m_Window);

    m_Window->SetFlags(kWidgetClosed);
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.GetWindow());
    Send(WM_MOUSEMOVE);
    EXPECT_THAT(m_Window->Take(), IsEmpty());
}

TEST_F(WindowManager, TranslatesMessages)
{
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so 110, 220 less
    // this origin gives 10, 20.
    m_App.System.ClientOrigin = {100, 200};
    // The held Alt key adds 4 to the modifiers. Shift adds 1 and Control 2, so MK_SHIFT gives 5
    // and MK_CONTROL gives 6, while MK_LBUTTON adds nothing.
    m_App.System.HeldModifiers = {VK_MENU};
    // Characters are cut to 16 bits: 0x10416 becomes 0x0416, which is 1046. The wheel counts whole
    // notches of 120 towards zero, so -240 gives -2 and -60 gives 0, yet the window still hears of
    // it. A right double click arrives as a second press, a middle one not at all.
    const struct
    {
        uint32_t Message;
        WParam wParam;
        LParam lParam;
        std::vector<std::string> Log;
        int Broadcasts;
    } cases[] = {
        {WM_KEYDOWN, VK_F1 + 4, 77, {"key down 10019 4 77"}, 0},
        {WM_SYSKEYUP, VK_SHIFT, 0xC0000001, {"key up 0 4 -1073741823"}, 0},
        {WM_CHAR, 0x10416, 1, {"char 1046 4 1"}, 0},
        {WM_DEADCHAR, 'a', 1, {}, 0},
        {WM_LBUTTONDOWN, MK_SHIFT | MK_LBUTTON, PackWords(-5, 7), {"down -5 7 0 5"}, 1},
        {WM_RBUTTONUP, MK_CONTROL, PackWords(1, 2), {"up 1 2 1 6"}, 1},
        {WM_MBUTTONDOWN, 0, PackWords(1, 2), {"down 1 2 2 4"}, 1},
        {WM_LBUTTONDBLCLK, 0, PackWords(1, 2), {"double 1 2 4"}, 1},
        {WM_RBUTTONDBLCLK, 0, PackWords(1, 2), {"down 1 2 1 4"}, 1},
        {WM_MBUTTONDBLCLK, 0, PackWords(1, 2), {}, 0},
        {WM_MOUSEWHEEL, PackWords(MK_SHIFT, 120), PackWords(110, 220), {"wheel 10 20 1 5"}, 1},
        {WM_MOUSEWHEEL, PackWords(0, -240), PackWords(110, 220), {"wheel 10 20 -2 4"}, 1},
        {WM_MOUSEWHEEL, PackWords(0, -60), PackWords(110, 220), {"wheel 10 20 0 4"}, 1},
    };
    for (const auto& c : cases)
    {
        m_Manager.HandleMessage(nullptr, c.Message, c.wParam, c.lParam);
        EXPECT_EQ(m_Window->Take(), c.Log) << "message " << c.Message;
        // The exchange also sets the counter back to zero, so that each case counts its own
        // broadcasts.
        EXPECT_EQ(std::exchange(m_Window->BroadcastCount, 0), c.Broadcasts) << "message " << c.Message;
    }
}

TEST(VirtualKeyToKeyCode, Table)
{
    // Digits and letters keep their value, and keys without a code give 0. The function keys run
    // on from 0x70, so 0x7B is 10015 + 11 = 10026 and 0x7C falls just outside.
    const std::pair<int, int> cases[] = {
        {'0', '0'},    {'Z', 'Z'},    {0x3A, 0},     {0x25, 10000}, {0x27, 10001}, {0x26, 10002}, {0x28, 10003},
        {0x24, 10004}, {0x23, 10005}, {0x21, 10006}, {0x22, 10007}, {0x2D, 10008}, {0x2E, 10009}, {0x20, 10010},
        {0x08, 10011}, {0x0D, 10012}, {0x09, 10013}, {0x1B, 10014}, {0x70, 10015}, {0x7B, 10026}, {0x7C, 0},
        {0xBF, 10027}, {0xBD, 10029}, {0xBB, 10030}, {0x6B, 0},     {0x61, 0},
    };
    for (const auto& [virtualKey, code] : cases)
        EXPECT_EQ(static_cast<int>(VirtualKeyToKeyCode(virtualKey)), code) << "virtual key " << virtualKey;
}

// One digit is noted after each message. Capture lasts until the last button is up, hence "1110"
// for two buttons, and a double click message counts as a press. A release with no press before it
// must not upset the count, or the press after it would fail to capture. Each case ends with no
// button down, so the cases can share a manager.
TEST_F(WindowManager, CapturesTheMouseWhileAnyButtonIsDown)
{
    const struct
    {
        const char* Name;
        std::vector<uint32_t> Messages;
        const char* CapturedAfterEach;
    } cases[] = {
        {"double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, "1010"},
        {"two buttons", {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP}, "1110"},
        {"middle double click", {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP}, "1010"},
        {"release without a press", {WM_LBUTTONUP, WM_LBUTTONDOWN, WM_MOUSEWHEEL, WM_LBUTTONUP}, "0110"},
    };
    for (const auto& c : cases)
    {
        std::string captured;
        for (const uint32_t message : c.Messages)
        {
            Send(message);
            captured += m_App.System.MouseCaptured ? '1' : '0';
        }
        EXPECT_EQ(captured, c.CapturedAfterEach) << c.Name;
    }
}

// The pixel first loses the bar and the scale: (500 - 128) / 0.75 = 496 and 300 / 0.75 = 400,
// which is what the cursor manager keeps. Taking off the window's position leaves 490, 300.
// WindowToScreen() goes the same way back.
TEST_F(WindowManager, MapsPointsThroughTheLetterboxAndIntoTheWindow)
{
    m_Manager.SetScreenMapping({128, 0, 768, 576}, {0.75f, 0.75f});
    m_Window->SetPosition(6, 100);

    Send(WM_MOUSEMOVE, {500, 300});
    EXPECT_THAT(m_Window->Take(), ElementsAre("move 490 300 0"));
    EXPECT_EQ(CCursorManager::Instance().GetMousePosition(), Point(496, 400));
    EXPECT_EQ(m_Manager.WindowToScreen({490, 300}), Point(500, 300));
}

TEST_F(WindowManager, MoveOverABarActsOnTheEdgeInAWindowAndIsPushedBackInFullScreen)
{
    // The picture starts at 32.5, so a pointer at y = 3 is over the bar. In a window it acts at y
    // = 0, with x = 500 / 1.25 = 400.
    m_Manager.SetScreenMapping({0, 32.5f, 1280, 959}, {1.25f, 1.25f});
    Send(WM_MOUSEMOVE, {500, 3});
    EXPECT_THAT(m_Window->Take(), ElementsAre("move 400 0 0"));

    m_App.Mode.Fullscreen = true;
    m_App.System.ClientOrigin = {1920, 0};
    Send(WM_MOUSEMOVE, {500, 3});
    EXPECT_THAT(m_Window->Take(), IsEmpty());
    // In full screen the window hears nothing and the cursor is put on the edge in screen
    // coordinates: 1920 + 500, and 32.5 cut to 32.
    EXPECT_EQ(m_App.System.CursorPosition, Point(2420, 32));

    // The move that this causes must count as inside although the edge lies between two pixels.
    Send(WM_MOUSEMOVE, {500, 32});
    EXPECT_THAT(m_Window->Take(), ElementsAre("move 400 0 0"));
}

TEST_F(WindowManager, CursorKindAskedForDuringAMoveLastsUntilTheNextMove)
{
    // The request is made from inside the window's handler, so it has to outlast the handling of
    // that move.
    m_Window->AfterEach = [] { CCursorManager::Instance().SetCursor(kCursorHand); };
    Send(WM_MOUSEMOVE);
    EXPECT_EQ(m_App.System.GetSystemCursor().Id, IDC_HAND);

    m_Window->AfterEach = nullptr;
    Send(WM_MOUSEMOVE);
    EXPECT_EQ(m_App.System.GetSystemCursor().Id, IDC_ARROW);
}

TEST_F(WindowManager, BlockedInputDropsThePointerAndAReplayEverything)
{
    CCursorManager::Instance().SetInputBlocked(true);
    for (const uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEWHEEL})
        Send(message);
    // The block also holds for a direct call, not just for messages. Keys still pass.
    m_Manager.OnMouseDoubleClick({}, 0);
    Send(WM_KEYDOWN, {}, 'A');
    EXPECT_THAT(m_Window->Take(), ElementsAre("key down 65 0 0"));
    EXPECT_FALSE(m_App.System.MouseCaptured);

    CCursorManager::Instance().SetInputBlocked(false);
    // During a replay HandleMessage() drops keys and mouse alike, while a direct OnMouseMove()
    // still arrives.
    m_App.ReplayPlaying = true;
    Send(WM_KEYDOWN, {}, 'A');
    Send(WM_LBUTTONDOWN);
    m_Manager.OnMouseMove({1, 2}, 0);
    EXPECT_THAT(m_Window->Take(), ElementsAre("move 1 2 0"));
}

// A button press normally brings one broadcast. Here the flag is set while the press is being
// handled, so it must be looked at again before the broadcast.
TEST_F(WindowManager, WindowThatClosesItselfGetsNoBroadcast)
{
    m_Window->AfterEach = [this] { m_Window->AddFlags(kWidgetClosed); };
    Send(WM_LBUTTONDOWN);
    EXPECT_THAT(m_Window->Take(), ElementsAre("down 10 20 0 0"));
    EXPECT_EQ(m_Window->BroadcastCount, 0);
}

TEST_F(WindowManager, WindowOutlivesAShutdownInItsOwnHandler)
{
    m_Window->AfterEach = [this] { m_Manager.Shutdown(); };
    // The manager now holds the window without the test's help, and Shutdown() makes it let go in
    // the middle of the window's own handler. The dispatch needs a reference of its own until the
    // handler returns.
    m_Window.reset();
    Send(WM_LBUTTONDOWN);
    EXPECT_FALSE(m_Manager.GetWindow());
}

/// Finishes with the release of the button.
class CTapListener : public InputListener
{
public:
    std::vector<std::string> Log;

    CTapListener() : InputListener("tap", 5) {}

    void OnPress(Points points, uint32_t time) override
    {
        Log.push_back("press " + std::to_string(points[0].X) + " at " + std::to_string(time));
    }
    void OnMove(Points, uint32_t) override { Log.push_back("move"); }
    void OnRelease(Points, uint32_t) override { SetState(kFirstFinishedState); }
    void Update() override { Log.push_back("update"); }
    // Leaves the finished state, so that the listener can hear the next press.
    void Reset() override { SetState(0); }
};

TEST_F(WindowManager, ListenerGetsWindowPixelsAndRestsFromFinishingToTheNextPress)
{
    const auto listener = std::make_shared<CTapListener>();
    m_Manager.GetInputListeners().Add(listener);
    // Adding the same listener twice must register it once, as the single platform option shows.
    m_Manager.GetInputListeners().Add(listener);
    EXPECT_THAT(m_App.PlatformOptions, ElementsAre(std::pair(5, false)));
    // At a scale of 2 the default pixel 10 would be 5 in window coordinates; the expected "press
    // 10" shows that listeners get it unscaled.
    m_Manager.SetScreenMapping({0, 0, 2048, 1536}, {2, 2});
    m_App.System.Incoming.push_back({WM_NULL, 0, 0, 1234});
    m_App.System.RunPass();

    // The release finishes the listener, so neither the second move nor the Update() after it is
    // logged. The middle button wakes it again, and the last Update() comes after its removal. The
    // first press carries the time 1234 of the message passed in above, the second carries 0.
    for (const uint32_t message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE})
        Send(message);
    m_Manager.Update();
    Send(WM_MBUTTONDOWN);
    m_Manager.Update();
    m_Manager.GetInputListeners().RemoveByName("tap");
    m_Manager.Update();
    EXPECT_THAT(listener->Log, ElementsAre("press 10 at 1234", "move", "press 10 at 0", "update"));
}

} // namespace
} // namespace nf::gui
