/*
 * Drives the application's message pump with prepared messages and checks what reaches the
 * application and when frames run. Messages are either queued in Incoming and fetched by the loop,
 * or sent directly, which handles them before Send returns. The tracing application turns the
 * order of calls into a string, while the fake's counters and lists show restores, raises and
 * requests for a new display mode.
 */
#include "engine/core/StandaloneApplication.h"

#include "tests/support/FakeApplication.h"

#include <gmock/gmock.h>

#include <functional>

namespace nf::core
{
namespace
{

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down the order of frames and messages: 'U' for an update, 'R' for a render, a message's wParam.
class CTracingApplication : public test::CFakeApplication
{
public:
    std::string Trace;
    // Takes the record by reference, so a test can set its Result, which Send then returns.
    std::function<void(WindowMessageRecord&)> Handler = [](WindowMessageRecord&) {};

    void UpdateFrame() override { Trace += 'U'; }
    void RenderFrame() override { Trace += 'R'; }
    void OnWindowMessage() override
    {
        Trace += static_cast<char>(System.GetCurrentMessage()->wParam);
        Handler(*System.GetCurrentMessage());
    }
};

// The first trace reads as a UR, R, UR, b UR. The paint message causes a render of its own and is
// not passed on to the application, and the frame in which the loop is broken still completes.
TEST(MessagePump, HandlesOneMessagePerFrameUntilBrokenOrQuit)
{
    CTracingApplication app;
    app.System.Incoming = {{WM_CHAR, 'a'}, {WM_PAINT}, {WM_CHAR, 'b'}, {WM_CHAR, 'q'}, {WM_CHAR, 'z'}};
    app.Handler = [&](WindowMessageRecord& message) {
        if (message.wParam == 'b')
            app.System.BreakLoop();
        if (message.wParam == 'q')
            app.System.Quit();
    };

    app.System.RunLoop();
    EXPECT_EQ(std::exchange(app.Trace, {}), "aURRURbUR");
    // Quit ends the loop before a frame runs, and a second Run does nothing, so z is left
    // unhandled.
    app.System.Run();
    app.System.Run();
    EXPECT_EQ(app.Trace, "q");
}

TEST(MessagePump, NestedMessageLeavesTheOuterRecordIntact)
{
    CTracingApplication app;
    app.Handler = [&](WindowMessageRecord& message) {
        message.Result = message.lParam;
        // Only the outer message goes on to send another; the inner one returns here, which ends
        // the recursion.
        if (message.wParam != 'o')
            return;
        EXPECT_EQ(app.System.Send(WM_MOVE, 'i', 2), 2);
        // The reference still names the outer message, so the inner one must not have overwritten
        // its type or its handling flag.
        EXPECT_EQ(message.Message, WM_CHAR);
        EXPECT_TRUE(message.Handling);
    };

    EXPECT_EQ(app.System.Send(WM_CHAR, 'o', 1), 1);
    EXPECT_EQ(app.Trace, "oi");
    EXPECT_FALSE(app.System.GetCurrentMessage()->Handling);
}

// A display change matters only if it differs from the current mode: 32 bits at the same size asks
// for nothing, 16 bits does. A settings change matters only in a window, so the same message is
// sent again after Fullscreen is cleared.
TEST(MessagePump, DesktopChangesAskForANewModeOnlyWhenTheyMatter)
{
    test::CFakeApplication app;
    app.Mode = {true, true, 1920, 1080};
    app.System.Send(WM_DISPLAYCHANGE, 32, PackWords(1920, 1080));
    app.System.Send(WM_SETTINGCHANGE);
    EXPECT_THAT(app.ModeChangeRequests, IsEmpty());
    EXPECT_EQ(app.Messages.size(), 1u);

    app.System.Send(WM_DISPLAYCHANGE, 16, PackWords(1920, 1080));
    app.Mode.Fullscreen = false;
    app.System.Send(WM_SETTINGCHANGE);
    EXPECT_THAT(app.ModeChangeRequests, ElementsAre(false, true));
    EXPECT_EQ(app.System.SaveDisplayModeCount, 1);
    // Still 1: the two messages that led to requests were not passed on to the application.
    EXPECT_EQ(app.Messages.size(), 1u);
}

TEST(MessagePump, WakeRequestRestoresAndRaisesTheMainWindowOnly)
{
    test::CFakeApplication app;
    // A message without the main window's handle must do nothing; a restore or raise here would
    // make the counts below 2.
    app.System.HandleMessage(nullptr, WM_WAKEUP, 0, 0);
    EXPECT_THAT(app.Messages, IsEmpty());

    app.System.Send(WM_WAKEUP);
    EXPECT_EQ(app.System.RestoreCount, 1);
    EXPECT_EQ(app.System.RaiseCount, 1);
}

} // namespace
} // namespace nf::core
