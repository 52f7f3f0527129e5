/*
 * Checks how a window hands out focus, keys, mouse presses and updates, and how a modal window on
 * top of it takes over. Spies record what reaches them in one journal, and a spy's Action runs
 * from inside such a call, which lets tests change the window in the middle of its own work.
 * Entries left over from the setup are taken out of the journal before the part under test.
 */
#include "engine/gui/BaseWindow.h"

#include "tests/engine/gui/SpyWidget.h"
#include "tests/support/Printers.h"

namespace nf::gui
{
namespace
{

using test::AddSpy;
using test::CSpyWindow;
using testing::ElementsAre;
using testing::IsEmpty;

class BaseWindowTest : public testing::Test
{
protected:
    /// Shows a modal window that only its owner keeps alive.
    CSpyWindow& ShowModal(const Name& id)
    {
        // The local pointer ends with this call, so the returned reference is good only while the
        // window holds the modal.
        const auto modal = MakeRef<CSpyWindow>(m_Journal, id);
        m_Window->ShowModal(modal);
        return *modal;
    }

    bool Press(Point point) { return m_Window->OnMouseDown(point, MouseButton::Left, 0, false); }
    bool Key() { return m_Window->OnKeyDown(KeyCode::Enter, 0, 0, false); }

    test::CJournal m_Journal;
    WindowPtr m_Window = MakeRef<CBaseWindow>();
};

TEST_F(BaseWindowTest, AFocusRequestClimbsToTheWindowWhichTellsOnlyLiveWidgets)
{
    auto& a = AddSpy(m_Journal, AddSpy(m_Journal, *m_Window, "panel"), "a");
    auto& b = AddSpy(m_Journal, *m_Window, "b");
    auto& disabled = AddSpy(m_Journal, *m_Window, "disabled");
    disabled.AddFlags(kWidgetDisabled);
    m_Journal.Take();

    a.SetFocus(&a);
    // Asking again for the focus a widget already has sends no second notice.
    a.SetFocus(&a);
    b.SetFocus(&b);
    EXPECT_THAT(m_Journal.Take(), ElementsAre("a focused", "a unfocused", "b focused"));

    // A disabled widget can hold the focus, but it hears neither of gaining nor of losing it, and
    // it gets no keys. The journal therefore shows only "b" losing it.
    m_Window->SetFocus(&disabled);
    EXPECT_EQ(m_Window->GetFocusedWidget(), &disabled);
    EXPECT_FALSE(Key());
    m_Window->SetFocus(nullptr);
    EXPECT_THAT(m_Journal.Take(), ElementsAre("b unfocused"));
}

TEST_F(BaseWindowTest, AWidgetThatLosesTheFocusMayHandItOn)
{
    auto& a = AddSpy(m_Journal, *m_Window, "a");
    auto& b = AddSpy(m_Journal, *m_Window, "b");
    auto& c = AddSpy(m_Journal, *m_Window, "c");
    m_Window->SetFocus(&a);
    // The action is set after "a" got the focus, so it first runs when "a" is told of the loss.
    // The request nested in the outer SetFocus wins, and "b" must not end up focused as well.
    a.Action = [&] { m_Window->SetFocus(&c); };

    m_Window->SetFocus(&b);
    EXPECT_EQ(m_Window->GetFocusedWidget(), &c);
    EXPECT_TRUE(!a.IsFocused() && !b.IsFocused() && c.IsFocused());
}

TEST_F(BaseWindowTest, KeysGoToTheFocusedWidgetFirstAndItsAnswerCounts)
{
    auto& focused = AddSpy(m_Journal, *m_Window, "edit", {}, kInputKeyDown);
    // This listener accepts the key, yet the window answers false while the focused widget refuses
    // it.
    AddSpy(m_Journal, *m_Window, "listener", {}, kInputKeyDown).Handles = true;
    m_Window->SetFocus(&focused);
    EXPECT_FALSE(Key());
    m_Journal.Take();

    focused.Handles = true;
    EXPECT_TRUE(Key());
    EXPECT_THAT(m_Journal.Take(), ElementsAre("edit key", "listener key*", "edit key*"));
}

TEST_F(BaseWindowTest, TheFocusIsClearedWhenItsSubtreeIsDropped)
{
    auto& outer = AddSpy(m_Journal, *m_Window, "outer");
    auto& other = AddSpy(m_Journal, outer, "other");
    auto& panel = AddSpy(m_Journal, outer, "panel");
    // The pointer keeps the widget alive after its panel is dropped, so it can still be asked for
    // its focus at the end.
    const WidgetPtr edit = &AddSpy(m_Journal, panel, "edit");
    edit->SetFocus(edit.get());

    // Dropping a sibling branch must leave the focus alone; only the loss of an ancestor of the
    // focused widget clears it.
    outer.RemoveChild(&other);
    m_Window->UpdateTree();
    EXPECT_EQ(m_Window->GetFocusedWidget(), edit);

    outer.RemoveChild(&panel);
    m_Window->UpdateTree();
    EXPECT_EQ(m_Window->GetFocusedWidget(), nullptr);
    EXPECT_FALSE(edit->IsFocused());
}

TEST_F(BaseWindowTest, AModalWindowIsReplacedEvenWhenItRefuses)
{
    ShowModal("first").AllowsClosing = false;
    // Null closes nothing: the first window is asked to close only when the second one is shown.
    m_Window->ShowModal(nullptr);
    CSpyWindow& second = ShowModal("second");

    EXPECT_THAT(m_Journal.Take(), ElementsAre("first show", "first close", "second show"));
    EXPECT_EQ(second.GetParent(), m_Window.get());

    // The modal gets a modal of its own, and the topmost window is found by following that chain
    // to its end.
    second.ShowModal(MakeRef<CBaseWindow>("third"));
    EXPECT_EQ(m_Window->GetTopmostWindow()->GetName(), "third");
}

TEST_F(BaseWindowTest, AClosedModalWindowIsAskedAtEveryUpdateUntilItAgrees)
{
    AddSpy(m_Journal, *m_Window, "child");
    CSpyWindow& modal = ShowModal("modal");
    modal.AllowsClosing = false;
    modal.AddFlags(kWidgetClosed);
    m_Journal.Take();

    // The children update before the modal is asked. A refusal keeps it open and it updates as
    // usual; once it agrees, it is gone without another update.
    m_Window->UpdateTree();
    EXPECT_THAT(m_Journal.Take(), ElementsAre("child update", "modal close", "modal update"));

    modal.AllowsClosing = true;
    m_Window->UpdateTree();
    EXPECT_THAT(m_Journal.Take(), ElementsAre("child update", "modal close"));
    EXPECT_EQ(m_Window->GetModalWindow(), nullptr);
}

TEST_F(BaseWindowTest, AModalWindowTakesAllInputEvenWhileItIsDisabled)
{
    m_Window->SetFocus(&AddSpy(m_Journal, *m_Window, "covered", {0, 0, 100, 100}, kInputKeyDown));
    CSpyWindow& modal = ShowModal("modal");
    modal.SetPosition(40, 30);
    m_Journal.Take();

    // The press misses the modal at (40, 30) but still goes to it, in its own coordinates: 10 - 40
    // = -30 and 10 - 30 = -20.
    EXPECT_TRUE(Press({10, 10}));
    EXPECT_TRUE(Key());
    EXPECT_THAT(m_Journal.Take(), ElementsAre("modal down -30,-20", "modal key"));

    modal.AddFlags(kWidgetDisabled);
    // The input counts as taken though nobody receives it, so nothing leaks to the focused widget
    // underneath.
    EXPECT_TRUE(Press({10, 10}));
    EXPECT_TRUE(Key());
    EXPECT_THAT(m_Journal.Take(), IsEmpty());
}

TEST_F(BaseWindowTest, AModalWindowSurvivesClosingItselfInTheMiddleOfACall)
{
    const std::function<void()> calls[] = {[this] { Press({}); }, [this] { Key(); },
                                           [this] { m_Window->UpdateTree(); }};
    for (const auto& call : calls)
    {
        // Closing lets go of the window's reference while the modal's own method is still running,
        // so the caller has to keep it alive until that method returns.
        ShowModal("modal").Action = [this] { m_Window->CloseModal(); };
        call();
        EXPECT_EQ(m_Window->GetModalWindow(), nullptr);
    }
}

TEST_F(BaseWindowTest, AClosingWindowMayShowItsSuccessorAndIsAskedOnlyOnce)
{
    // Showing "next" happens inside the closing of "first". It must not ask "first" again, and the
    // outer CloseModal must not throw away the window that has just been put in its place.
    ShowModal("first").Action = [this] { ShowModal("next"); };
    m_Window->CloseModal();

    EXPECT_THAT(m_Journal.Take(), ElementsAre("first show", "first close", "next show"));
    ASSERT_NE(m_Window->GetModalWindow(), nullptr);
    EXPECT_EQ(m_Window->GetModalWindow()->GetName(), "next");
}

TEST_F(BaseWindowTest, AbsolutePositionsIncludeTheWindowsOnRequestWhileTheyLive)
{
    m_Window->SetPosition(1000, 2000);
    const WindowPtr modal = &ShowModal("modal");
    modal->SetPosition(100, 200);
    const CWidget& control = AddSpy(m_Journal, AddSpy(m_Journal, *modal, "panel", {10, 20, 0, 0}), "c", {1, 2, 0, 0});

    // Without windows only the panel and the control add up, 10 + 1 and 20 + 2. With them the
    // modal adds 100 and 200 and its owner 1000 and 2000. Once the owner is gone, only its share
    // drops out.
    EXPECT_EQ(control.GetAbsolutePosition(false), Vector2(11, 22));
    EXPECT_EQ(control.GetAbsolutePosition(true), Vector2(1111, 2222));

    m_Window->CloseModal();
    m_Window.reset();
    EXPECT_EQ(control.GetAbsolutePosition(true), Vector2(111, 222));
}

TEST_F(BaseWindowTest, TheLossOfTheCaptureReachesDisabledWidgetsAndModalWindows)
{
    AddSpy(m_Journal, *m_Window, "slider").AddFlags(kWidgetDisabled);
    AddSpy(m_Journal, ShowModal("modal"), "thumb");
    m_Journal.Take();

    m_Window->OnCaptureLost();
    EXPECT_THAT(m_Journal.Take(), ElementsAre("slider capture lost", "modal capture lost", "thumb capture lost"));
}

} // namespace
} // namespace nf::gui
