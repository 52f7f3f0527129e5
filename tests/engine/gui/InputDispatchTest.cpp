/*
 * Pins down how input travels through a widget tree. A targeted event goes to the children under
 * the point, front to back, until one handles it; a broadcast goes to the widgets whose mask asks
 * for the event, wherever they lie. Spies write each call to a shared journal, with the point in
 * their own coordinates and a star for the broadcast phase. The final test uses a listener of its
 * own to check every mask bit through a modal window.
 */
#include "engine/gui/BaseWindow.h"

#include "tests/engine/gui/SpyWidget.h"
#include "tests/support/Printers.h"

namespace nf::gui
{
namespace
{

using test::AddSpy;
using testing::ElementsAre;
using testing::IsEmpty;

class InputDispatchTest : public testing::Test
{
protected:
    // The last argument picks the phase: false for targeted, true for broadcast.
    bool Targeted(Point point) { return m_Root->OnMouseDown(point, MouseButton::Left, 0, false); }
    bool Broadcast(Point point) { return m_Root->OnMouseDown(point, MouseButton::Left, 0, true); }
    // Asks for the targeted phase, yet the spies record keys with the broadcast star: keys have no
    // point to aim with.
    bool Key() { return m_Root->OnKeyDown(KeyCode::Enter, 0, 0, false); }

    test::CJournal m_Journal;
    WidgetPtr m_Root = MakeRef<CWidget>();
};

TEST_F(InputDispatchTest, TheTargetedPhaseAsksTheHitChildrenFrontFirstUntilOneHandlesIt)
{
    AddSpy(m_Journal, *m_Root, "back", {0, 0, 100, 100});
    auto& middle = AddSpy(m_Journal, *m_Root, "middle", {10, 10, 50, 50});
    // The right edge is exclusive: x = 30 lies just outside a width of 30.
    AddSpy(m_Journal, *m_Root, "missed", {0, 0, 30, 100}, kInputMouseDown);
    AddSpy(m_Journal, *m_Root, "front", {20, 25, 50, 50});

    EXPECT_FALSE(Targeted({30, 30}));
    // Later children are in front. Each sees the point less its own corner, for example 30 - 20 =
    // 10 and 30 - 25 = 5 for "front".
    EXPECT_THAT(m_Journal.Take(), ElementsAre("front down 10,5", "middle down 20,20", "back down 30,30"));

    middle.Handles = true;
    EXPECT_TRUE(Targeted({30, 30}));
    EXPECT_THAT(m_Journal.Take(), ElementsAre("front down 10,5", "middle down 20,20"));
}

TEST_F(InputDispatchTest, TheBroadcastReachesEveryListenerAndPassesOverTheirHolders)
{
    AddSpy(m_Journal, *m_Root, "far", {500, 500, 10, 10}, kInputMouseDown);
    AddSpy(m_Journal, *m_Root, "deaf", {0, 0, 100, 100}, kInputMouseUp);
    auto& holder = AddSpy(m_Journal, *m_Root, "holder", {10, 10, 50, 50});
    auto& nested = AddSpy(m_Journal, holder, "nested", {5, 7, 10, 10}, kInputMouseDown);

    EXPECT_FALSE(Broadcast({30, 30}));
    // Discards the entries of the first pass, so that the check below sees only the second.
    m_Journal.Take();

    nested.Handles = true;
    EXPECT_TRUE(Broadcast({30, 30}));
    // Nesting subtracts both corners: 30 - 10 - 5 = 15 and 30 - 10 - 7 = 13. "far" is still
    // called, at 30 - 500 = -470, although "nested" has handled the event; handling only changes
    // the result. "holder" has no mask of its own and is passed over.
    EXPECT_THAT(m_Journal.Take(), ElementsAre("nested down 15,13*", "far down -470,-470*"));
}

TEST_F(InputDispatchTest, KeysGoThroughTheHoldersOfListenersAndAreNeverReportedAsHandled)
{
    AddSpy(m_Journal, *m_Root, "deaf", {}, kInputKeyUp | kInputChar);
    auto& holder = AddSpy(m_Journal, *m_Root, "holder");
    AddSpy(m_Journal, holder, "nested", {}, kInputKeyDown).Handles = true;

    EXPECT_FALSE(Key());
    // Unlike the mouse broadcast, a key also calls the holder, before its child. "nested" handles
    // the key, yet the result stays false.
    EXPECT_THAT(m_Journal.Take(), ElementsAre("holder key*", "nested key*"));
}

TEST_F(InputDispatchTest, DisabledAndClosedSubtreesGetNothingButHiddenOnesDo)
{
    const InputEventMask mask = kInputMouseDown | kInputKeyDown;
    auto& child = AddSpy(m_Journal, *m_Root, "child", {0, 0, 10, 10}, mask);
    AddSpy(m_Journal, child, "nested", {0, 0, 10, 10}, mask);

    // Six calls are two widgets times three events: targeted, broadcast and key. Disabling or
    // closing the parent silences the nested widget as well.
    const std::pair<WidgetFlags, size_t> cases[] = {{kWidgetHidden, 6}, {kWidgetDisabled, 0}, {kWidgetClosed, 0}};
    for (const auto& [flags, calls] : cases)
    {
        child.SetFlags(flags);
        m_Journal.Take();
        Targeted({1, 1});
        Broadcast({1, 1});
        Key();
        EXPECT_THAT(m_Journal.Take(), testing::SizeIs(calls)) << "flags " << flags;
    }
}

TEST_F(InputDispatchTest, AHandlerMayDropItselfAndItsSiblings)
{
    auto& back = AddSpy(m_Journal, *m_Root, "back", {0, 0, 10, 10});
    auto& front = AddSpy(m_Journal, *m_Root, "front", {0, 0, 10, 10});
    front.Action = [&] {
        m_Root->RemoveChild(&front);
        m_Root->RemoveChild(&back);
        // Purges the list at once, while the dispatch that called this handler is still walking
        // it. The walk has to survive that and must not go on to "back", even though "front" did
        // not handle the event.
        m_Root->RemoveClosedChildren();
    };

    Targeted({1, 1});
    EXPECT_THAT(m_Journal.Take(), ElementsAre("front down 1,1"));
    EXPECT_THAT(m_Root->GetChildren(), IsEmpty());
}

/// Notes each event it gets, with the arguments that lie between the point and the phase.
class CEventListener : public CWidget
{
public:
    std::string Heard;

    explicit CEventListener(InputEventMask mask) : CWidget({}, kAutomaticLayer, mask) {}

    bool OnChar(char16_t c, KeyModifiers m, int32_t extra, bool) override { return Hear("char", c, m, extra); }
    bool OnKeyDown(KeyCode key, KeyModifiers m, int32_t extra, bool) override { return Hear("key", key, m, extra); }
    bool OnKeyUp(KeyCode key, KeyModifiers m, int32_t extra, bool) override { return Hear("keyup", key, m, extra); }
    bool OnMouseMove(const Point&, KeyModifiers m, bool) override { return Hear("move", m); }
    bool OnMouseDown(const Point&, MouseButton b, KeyModifiers m, bool) override { return Hear("down", b, m); }
    bool OnMouseUp(const Point&, MouseButton b, KeyModifiers m, bool) override { return Hear("up", b, m); }
    bool OnMouseDoubleClick(const Point&, KeyModifiers m, bool) override { return Hear("double", m); }
    bool OnMouseWheel(const Point&, int n, KeyModifiers m, bool) override { return Hear("wheel", n, m); }
    bool OnPointEvent9(const Point&, bool) override { return Hear("p9"); }
    bool OnPointEvent10(const Point&, bool) override { return Hear("p10"); }
    bool OnPointEvent11(const Point&, int n, bool) override { return Hear("p11", n); }
    bool OnPointEvent12(const Point&, int n, bool) override { return Hear("p12", n); }
    bool OnPointEvent13(const Point&, float a, float b, int n, bool) override { return Hear("p13", a, b, n); }
    bool OnPointEvent14(const Point&, float a, float b, int n, bool) override { return Hear("p14", a, b, n); }
    bool OnPointEvent15(const Point&, float a, int n, bool) override { return Hear("p15", a, n); }

private:
    // Appends the name and then each argument as an integer, so characters and enumerators appear
    // as their numbers: u'a' becomes 97. Nothing separates two events, so one event too many
    // spoils the comparison with the expected text.
    bool Hear(const char* event, auto... arguments)
    {
        Heard += event;
        ((Heard += " " + std::to_string(static_cast<int>(arguments))), ...);
        return true;
    }
};

// Sends each of the fifteen events once. Arguments of the same kind mostly differ, so that a
// swapped pair shows in the text.
void BroadcastEveryEvent(CBaseWidget& widget)
{
    widget.OnChar(u'a', 2, 3, true);
    widget.OnKeyDown(KeyCode::F5, 2, 3, true);
    widget.OnKeyUp(KeyCodeOf('A'), 2, 3, true);
    widget.OnMouseMove({}, 4, true);
    widget.OnMouseDown({}, MouseButton::Right, 4, true);
    widget.OnMouseUp({}, MouseButton::Middle, 4, true);
    widget.OnMouseDoubleClick({}, 4, true);
    widget.OnMouseWheel({}, -2, 4, true);
    widget.OnPointEvent9({}, true);
    widget.OnPointEvent10({}, true);
    widget.OnPointEvent11({}, 1, true);
    widget.OnPointEvent12({}, 1, true);
    widget.OnPointEvent13({}, 1, 2, 3, true);
    widget.OnPointEvent14({}, 1, 2, 3, true);
    widget.OnPointEvent15({}, 1, 2, true);
}

// The listener sits in the modal window while the events go to the outer one, so each must be
// passed on. Every case sets one bit and expects exactly one event, except 16, which selects none
// of those sent.
TEST_F(InputDispatchTest, EachMaskBitSelectsItsEventThroughAModalWindow)
{
    const std::pair<InputEventMask, const char*> cases[] = {
        {1, "char 97 2 3"},  {2, "key 10019 2 3"}, {4, "keyup 65 2 3"}, {8, "move 4"},       {16, ""},
        {32, "down 1 4"},    {64, "up 2 4"},       {128, "double 4"},   {256, "wheel -2 4"}, {512, "p9"},
        {1024, "p10"},       {2048, "p11 1"},      {4096, "p12 1"},     {8192, "p13 1 2 3"}, {0x4000, "p14 1 2 3"},
        {0x8000, "p15 1 2"},
    };
    for (const auto& [mask, expected] : cases)
    {
        const auto listener = MakeRef<CEventListener>(mask);
        const auto window = MakeRef<CBaseWindow>();
        // Has to come first, as GetModalWindow() supplies the parent for the listener.
        window->ShowModal(MakeRef<CBaseWindow>());
        window->GetModalWindow()->AddChild(listener);

        BroadcastEveryEvent(*window);
        EXPECT_EQ(listener->Heard, expected) << "mask " << mask;
    }
}

} // namespace
} // namespace nf::gui
