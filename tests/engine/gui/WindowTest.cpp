/*
 * Builds windows from short pieces of XML and checks their size, background, dragging, sounds and
 * effects. Backgrounds come from one image of 90 x 60 that is drawn in thirds, so borders are 30
 * wide and 20 high, and the expected sizes and slice counts follow from that. The drag tests move
 * the pointer through the window manager on a screen of 1024 x 768, which sets the limits they
 * expect.
 */
#include "engine/gui/Window.h"

#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/SpyWidget.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

using test::GetRect;
using testing::ElementsAre;
using testing::IsEmpty;

class WindowTest : public test::CGuiTest
{
protected:
    WindowTest()
    {
        test::DeclareImage("frame", 90, 60);
        BuildContent();
    }

    // The window takes its attributes from the template, so a test can vary these alone.
    CWindow& ShowFramed(const std::string& templateAttributes)
    {
        return ShowWindow("<window window_template='t'/>", "<window_template id='t' " + templateAttributes + "/>");
    }

    // Has no moveable attribute, so the drag tests also rely on windows being moveable by default.
    // At this size the furthest position on the screen is 624, 468.
    CWindow& ShowMoveable() { return ShowWindow("<window x='100' y='100' width='400' height='300'/>"); }
};

TEST_F(WindowTest, TheBackgroundCoversTheWindowBehindItsControls)
{
    ShowWindow("<window window_template='t' x='10' y='20' align='start'>"
               "<label_widget id='text' label_template='fixed' text='0123456789A'/></window>",
               "<window_template id='t' background='frame'><insets left='4' top='5' right='6'/></window_template>");

    // As wide as the content, and no lower than the image.
    EXPECT_EQ(GetRect(*m_Window), RectF(10, 20, 120, 60));
    // The eleven glyphs are 10 wide, so the width is 4 + 110 + 6 = 120. The height would be 5 + 20
    // = 25 and is raised to the image's 60.
    EXPECT_EQ(Find("text").GetPosition(), Vector2(4, 5));

    // A width of 120 leaves 60 between the borders, which takes two tiles of 30: four columns, in
    // three rows.
    const std::vector<RectF> slices = DrawRects("frame");
    EXPECT_EQ(slices.size(), 12u) << "four columns of three";
    EXPECT_THAT(slices, testing::IsSupersetOf({RectF(10, 20, 30, 20), RectF(100, 60, 30, 20)}));
    EXPECT_EQ(DrawGlyphs().back(), RectF(114, 25, 10, 20));
    // What is drawn first lies behind the rest, so the first quad must use the image's texture.
    EXPECT_EQ(Draw().front().Texture, Draw("frame").front().Texture);
}

TEST_F(WindowTest, TheWindowsOwnInsetsReplaceTheTemplates)
{
    ShowWindow("<window window_template='t'><insets top='9'/></window>",
               "<window_template id='t'><insets left='4'/></window_template>");
    // The insets are replaced as a whole and not side by side: the template's left 4 is gone
    // although the window names only the top.
    EXPECT_EQ(m_Window->GetInsets(), MarginsF(0, 9, 0, 0));
}

TEST_F(WindowTest, AWindowMadeFromASpriteHasItsSize)
{
    m_WindowManager.SetWindow(MakeRef<CWindow>(graphics::CSprite::CreateByName("frame"), "dialog"));
    Advance();
    EXPECT_EQ(m_WindowManager.GetWindow()->GetSize(), Vector2(90, 60));

    // A height of 80 leaves 40 between the borders, two tiles of 20, so there are four rows of
    // three.
    m_WindowManager.GetWindow()->SetSize(90, 80);
    EXPECT_EQ(DrawRects("frame").size(), 12u);
}

TEST_F(WindowTest, TheSizeGrowsToWholeTilesBetweenTheBorders)
{
    // Only the part between the borders is rounded up: 205 - 60 = 145 grows to 160, giving 220,
    // and 100 - 40 = 60 grows to 75, giving 115. Without a background there are no borders, so 205
    // becomes 208. Growing also drops the fraction of the other side, 100.5 to 100, but a size
    // that needs no growth keeps its own, as 220.5 does.
    const struct
    {
        const char* Template;
        Vector2 Size;
        Vector2 Expected;
    } cases[] = {
        {"background='frame' tile_step_x='16'", {205, 100.5f}, {220, 100}},
        {"background='frame' tile_step_x='16'", {220.5f, 100}, {220.5f, 100}},
        {"background='frame' tile_step_y='25'", {205, 100}, {205, 115}},
        {"tile_step_x='16' tile_step_y='16'", {205, 100}, {208, 112}},
        {"background='frame'", {205.7f, 100}, {205.7f, 100}},
        // No float is a whole number of tiles up there: the size stays, and the rounding ends.
        {"background='frame' tile_step_x='2147483647'", {205, 100}, {205, 100}},
        {"background='frame' tile_step_x='7'", {1e30f, 100}, {1e30f, 100}},
    };
    for (const auto& [attributes, size, expected] : cases)
    {
        CWindow& window = ShowFramed(attributes);
        window.SetSize(size.X, size.Y);
        EXPECT_EQ(window.GetSize(), expected) << attributes;
        EXPECT_THAT(window.GetChildren().back()->GetSize(), test::IsNear(expected.X, expected.Y)) << attributes;
    }
}

// Rounding to tiles must work for a closed window as well, with the same step from 205 to 220.
TEST_F(WindowTest, AClosedWindowWithTileStepsCanStillBeResized)
{
    CWindow& window = ShowFramed("background='frame' tile_step_x='16'");
    window.AddFlags(kWidgetClosed);
    window.SetSize(205, 100);
    window.RemoveFlags(kWidgetClosed);
    EXPECT_EQ(window.GetSize(), Vector2(220, 100));
}

TEST_F(WindowTest, ADraggedWindowFollowsThePointerOnceAndStaysOnTheScreen)
{
    const CWindow& window = ShowMoveable();
    // The press takes hold 50, 50 inside the window, and the right button drags as well as the
    // left.
    Press({150, 150}, MouseButton::Right);

    // The position is the pointer less 50, held between 0 and the furthest corner: 1020 gives 970
    // and stops at 624, 5 gives -45 and stops at 0. Stopping at an edge does not shift the hold,
    // so the next move again counts from 50.
    const std::pair<Point, Vector2> moves[] = {
        {{160, 170}, {110, 120}}, {{1020, 760}, {624, 468}}, {{5, 400}, {0, 350}}, {{250, 10}, {200, 0}}};
    for (const auto& [pointer, position] : moves)
    {
        MoveTo(pointer);
        EXPECT_EQ(window.GetPosition(), position);
    }

    Release({250, 10});
    MoveTo({300, 300});
    EXPECT_EQ(window.GetPosition(), Vector2(200, 0));
}

TEST_F(WindowTest, ADialogIsHeldOnTheScreenAndNotInsideItsOwner)
{
    const WindowPtr dialog = LoadWindow("<window x='10' y='10' width='50' height='50'/>");
    ShowMoveable().ShowModal(dialog);

    // The dialog stands at 110, 110 on the screen and is held 10 inside. The drag asks for x = -10
    // and gets 0, which is -100 as seen from its owner at 100.
    Drag({120, 120}, {0, 130});
    EXPECT_EQ(dialog->GetPosition(), Vector2(-100, 20));
    EXPECT_EQ(m_Window->GetPosition(), Vector2(100, 100));
}

TEST_F(WindowTest, OnlyAnUnhandledPressOnAMoveableWindowStartsADrag)
{
    test::CJournal journal;
    CWindow& window = ShowMoveable();
    test::AddSpy(journal, window, "control", {0, 0, 20, 20}).Handles = true;

    // This press lands on the control, which handles it. The next one is at x = 500, the first
    // pixel to the right of the window.
    Drag({110, 110}, {300, 300});
    Drag({500, 110}, {300, 300});
    window.SetMoveable(false);
    Drag({150, 150}, {300, 300});
    EXPECT_EQ(window.GetPosition(), Vector2(100, 100));

    ShowWindow("<window width='400' height='300' moveable='false'/>");
    EXPECT_FALSE(m_Window->OnMouseDown({5, 5}, MouseButton::Left, 0, false));
}

TEST_F(WindowTest, ADragEndsWhenItsReleaseWillNotBeSeen)
{
    const CWindow& window = ShowMoveable();
    Press({150, 150});
    // Once the capture is lost no release will come, so this has to end the drag; otherwise the
    // window would follow the next move.
    m_WindowManager.OnCaptureLost();
    MoveTo({300, 300});
    EXPECT_EQ(window.GetPosition(), Vector2(100, 100));
}

TEST_F(WindowTest, EveryShowingAndClosingPlaysItsSound)
{
    ShowWidgets("");
    const WindowPtr dialog =
        LoadWindow("<window window_template='t'/>", "<window_template id='t' open_sound='creak' close_sound='slam'/>");
    EXPECT_THAT(TakeSounds(), IsEmpty());

    // The dialog is closed once through its owner and once by its flag, which takes effect in the
    // next update. Either way the sound must play a single time.
    m_Window->ShowModal(dialog);
    m_Window->CloseModal();
    m_Window->ShowModal(dialog);
    dialog->AddFlags(kWidgetClosed);
    Advance();
    EXPECT_THAT(TakeSounds(), ElementsAre("creak", "slam", "creak", "slam"));
}

// Does nothing in any hook, so that a test can count the effects a window holds without one of
// them changing it.
class CEndlessEffect : public CWidgetEffect
{
public:
    void Attach(CBaseWidget&) override {}
    void Update(CBaseWidget&) override {}
    void BeforeRender(CBaseWidget&, graphics::CRenderer&) override {}
    void AfterRender(CBaseWidget&, graphics::CRenderer&) override {}
};

TEST_F(WindowTest, KnownEffectsAreAttachedOnlyTheFirstTime)
{
    CWindowEffectFactory::Instance().Register("fade", [] { return MakeRef<CEndlessEffect>(); });
    const std::pair<const char*, size_t> cases[] = {{"show_effect='fade' hide_effect='fade'", 2},
                                                    {"show_effect='unknown' hide_effect='unknown'", 0}};
    for (const auto& [attributes, count] : cases)
    {
        // The window has been shown once here, and the calls below close and show it again. The
        // count stays at one effect for showing and one for hiding instead of growing with each
        // round, and unknown names add none.
        CWindow& window = ShowFramed(attributes);
        window.OnClose();
        window.OnShow();
        window.OnClose();
        EXPECT_EQ(window.GetEffects().size(), count) << attributes;
    }
}

} // namespace
} // namespace nf::gui
