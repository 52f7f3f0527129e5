/*
 * Drives the replica window and the help bubble with a manual clock, a fixed-width font and images
 * of declared sizes, so that fades and rectangles can be worked out by hand and compared exactly.
 * The fixture supplies the numbered strings and portraits; a test then starts a text, moves time
 * on with Frames or clicks, and reads the state back or lets a recording renderer collect what was
 * drawn. The window and the bubble are laid out against a screen of 1024 x 768, and the expected
 * numbers below come from that size.
 */
#include "game/play/ReplicaWindow.h"

#include "engine/graphics/StringTable.h"
#include "game/play/BubbleHelp.h"
#include "quest/SceneView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/play/HudFakes.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using nf::Rect;
using nf::test::kFixedCharWidth;
using nf::test::kFixedLineHeight;

// These sizes go into the declared images and again into the expected rectangles, so a changed
// value moves both sides together.
constexpr int kFrameHeight = 60;
constexpr int kBubbleHeight = 40;
constexpr int kArrowWidth = 30;
constexpr int kArrowHeight = 20;

/// The fixed font as "font_24", the three frames, two portraits and a few strings.
class TextDisplays : public testing::Test
{
protected:
    // The members are constructed before this body runs, so the window already exists when its
    // font and images are declared. String 20 is one unbroken run of 31 letters, long enough to
    // force a wrap in a box of 300.
    TextDisplays()
    {
        nf::test::DeclareFixedFont(std::string(CReplicaWindow::kFontName));
        nf::test::DeclareImage(std::string(CReplicaWindow::kFrameImage), 90, kFrameHeight);
        nf::test::DeclareImage(std::string(CBubbleHelp::kBubbleImage), 60, kBubbleHeight);
        nf::test::DeclareImage(std::string(CBubbleHelp::kArrowImage), kArrowWidth, kArrowHeight);
        nf::test::DeclareImage("anna", 200, 300);
        nf::test::DeclareImage("boris", 160, 240);
        nf::test::BuildTextures();
        nf::test::BuildFonts();
        nf::graphics::CStringTable::Instance().LoadXml(
            "<?xml version='1.0'?><strings><string id='12'>Who is there?</string>"
            "<string id='13'>Only the wind.</string><string id='14'>Go on.</string>"
            "<string id='20'>" +
            std::string(31, 'w') + "</string></strings>");
    }

    // The clock moves before the update, so that each Update sees the time of its own frame.
    // Frames(2, 400) passes 800 ms in two steps.
    void Frames(int count, int milliseconds)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_Clock.AdvanceFrame(milliseconds);
            m_Replica.Update();
        }
    }

    nf::test::CRecordingRenderer m_Renderer;
    nf::test::CManualClock m_Clock;
    CReplicaWindow m_Replica;
};

TEST_F(TextDisplays, ShowEachNumberedLineThenFadeOut)
{
    // The leading space must not count as a line of its own: the first text shown is that of 12.
    m_Replica.Start(" 12 13", "");
    EXPECT_EQ(m_Replica.GetText().GetView(), u"Who is there?");
    EXPECT_FALSE(m_Replica.IsVisible()) << "fade starts at 0";
    // Half a second gives half the fade, so a full fade takes one second. The next two frames
    // would bring it to 1.3, which is held at 1.
    Frames(1, 500);
    EXPECT_FLOAT_EQ(m_Replica.GetFade(), 0.5f);
    Frames(2, 400);
    EXPECT_FLOAT_EQ(m_Replica.GetFade(), 1.0f) << "clamped";

    EXPECT_TRUE(m_Replica.OnClick());
    EXPECT_EQ(m_Replica.GetText().GetView(), u"Only the wind.");
    EXPECT_TRUE(m_Replica.OnClick()) << "the last click starts the fade-out and is still consumed";
    EXPECT_TRUE(m_Replica.GetText().IsEmpty());
    // The fade falls at the same rate: 300 ms leave about 0.7, still visible and still taking the
    // mouse, and 700 ms more bring it to 0, after which clicks and moves go through.
    Frames(1, 300);
    EXPECT_TRUE(m_Replica.OnClick()) << "consumed while it fades out";
    EXPECT_TRUE(m_Replica.OnMouseMove());
    Frames(1, 700);
    EXPECT_FALSE(m_Replica.IsVisible());
    EXPECT_FALSE(m_Replica.OnClick());
    EXPECT_FALSE(m_Replica.OnMouseMove());

    m_Replica.Start("no numbers", "");
    EXPECT_TRUE(m_Replica.GetText().IsEmpty()) << "no number closes at once";
}

TEST_F(TextDisplays, ChangeSidesForEachNewSpeaker)
{
    nf::graphics::CTextureHandle* anna = nf::test::GetImage("anna");
    nf::graphics::CTextureHandle* boris = nf::test::GetImage("boris");
    // The two spaces before the second "boris" are deliberate: if they made an empty entry, the
    // third line would lose its portrait and the fourth would get the wrong one.
    m_Replica.Start("12 13 14 12", "anna boris  boris anna");
    struct Expected
    {
        const nf::graphics::CTextureHandle* Left;
        const nf::graphics::CTextureHandle* Right;
    };
    // A change of name changes the side and a repeated name keeps it: anna left, boris right,
    // boris still right, anna left again. The side that is not speaking is empty.
    const Expected expected[] = {{anna, nullptr}, {nullptr, boris}, {nullptr, boris}, {anna, nullptr}};
    for (size_t line = 0; line < std::size(expected); ++line)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(m_Replica.GetLeftPortrait(), expected[line].Left);
        EXPECT_EQ(m_Replica.GetRightPortrait(), expected[line].Right);
        m_Replica.OnClick();
    }
    m_Replica.Start("12 13", "");
    EXPECT_EQ(m_Replica.GetLeftPortrait(), nullptr) << "an empty list clears both";
    EXPECT_EQ(m_Replica.GetRightPortrait(), nullptr);
}

TEST_F(TextDisplays, LayTheTopBoxOutUnderTheTextAndShareItWithTheCentredBubble)
{
    // "Who is there?" is one line of the fixed font in a box of 700.
    m_Replica.Start("12", "");
    const int h = kFixedLineHeight;
    // Both boxes are centred on 1024: (1024 - 700) / 2 = 162 and (1024 - 790) / 2 = 117. The frame
    // hangs from its lower edge at 39 + h, so a taller text pushes it down and its top follows
    // from the image's height.
    EXPECT_EQ(m_Replica.GetTextArea(), Rect(162, 2, 700, h));
    EXPECT_EQ(m_Replica.GetFrameArea(), Rect(117, 39 + h - kFrameHeight, 790, kFrameHeight));

    const nf::test::CFakeTopView noView;
    CBubbleHelp bubble(noView);
    bubble.ShowCentredById(12);
    EXPECT_TRUE(bubble.IsShown());
    EXPECT_FALSE(bubble.IsAnchored());
    EXPECT_EQ(bubble.GetFrameArea(), m_Replica.GetFrameArea()) << "the same frame for the same text";
    EXPECT_EQ(bubble.GetTextArea(), m_Replica.GetTextArea());

    // Unlike the replica window, which consumes its clicks, the bubble returns false, so the same
    // click can still act on what lies below.
    EXPECT_FALSE(bubble.OnClick({5, 5})) << "a click closes it and goes on";
    EXPECT_FALSE(bubble.IsShown());

    bubble.ShowCentredById(999);
    EXPECT_FALSE(bubble.GetText().IsEmpty()) << "a missing number shows the table's marker";
}

/// A view whose scene is drawn 100 px to the right and 50 px down.
class CShiftedView final : public qe::CSceneView
{
public:
    // The scene point 200, 300 is thus seen at 300, 350, the corner from which the expected
    // rectangles are counted.
    nf::Vector2 SceneToScreen(const nf::Vector2& point) const override { return {point.X + 100, point.Y + 50}; }
};

TEST_F(TextDisplays, PutTheAnchoredTextAboveItsArrowAtTheTopViewsPoint)
{
    CShiftedView view;
    const nf::test::CFakeTopView top(&view);
    CBubbleHelp bubble(top);

    struct Case
    {
        int TextId;
        int Width;
        int Height;
    };
    // 31 characters wrap once at 300; a text as high as 300 is laid out at 500 instead.
    std::u16string tall;
    for (int line = 0; line < 15; ++line)
        tall += u"wwwwwwwwwwwwwwwwwwwwwwwwwwwww ";
    // "Go on." needs less than the smallest text area, 40 - 14 = 26, which makes the frame as high
    // as its image. TextId 0 stands for the tall text; its height of 0 is not compared, as the
    // height is read from the bubble.
    for (const Case c : {Case{14, 300, kBubbleHeight - 14}, Case{20, 300, 2 * kFixedLineHeight}, Case{0, 500, 0}})
    {
        SCOPED_TRACE(c.TextId);
        if (c.TextId)
        {
            bubble.ShowAnchoredById(c.TextId, 200, 300);
        }
        else
        {
            bubble.ShowAnchored(tall, 200, 300);
        }
        const int height = c.TextId ? c.Height : bubble.GetTextArea().Height;
        EXPECT_TRUE(bubble.IsAnchored());
        // The arrow's lower left corner is the anchor, so its top is at 330. The frame ends there
        // and keeps 25 px beside the text and 7 above and below it. For a height of 26 the text
        // starts at 297 and the frame at 290.
        EXPECT_EQ(bubble.GetArrowArea(), Rect(300, 350 - kArrowHeight, kArrowWidth, kArrowHeight));
        EXPECT_EQ(bubble.GetTextArea(), Rect(325, 350 - kArrowHeight - height - 7, c.Width, height));
        EXPECT_EQ(bubble.GetFrameArea(), Rect(300, 350 - kArrowHeight - height - 14, c.Width + 50, height + 14));
    }
    EXPECT_GE(bubble.GetTextArea().Height, 8 * kFixedLineHeight) << "the tall text at 500 still takes lines";

    // The scene point 10, -40 is seen at 110, 10. The arrow then starts at -10 and the text higher
    // still: the bubble is not pushed back onto the screen.
    bubble.ShowAnchoredById(14, 10, -40);
    EXPECT_LT(bubble.GetTextArea().Y, 0) << "above the arrow even off the screen";
}

TEST_F(TextDisplays, DrawTheDimTheSlidingFrameAndTheMirroredRightPortrait)
{
    m_Replica.Start("12 13", "anna boris");
    m_Replica.Draw(*m_Renderer);
    EXPECT_TRUE(m_Renderer.TakeRects().empty()) << "nothing while the fade is 0";
    Frames(1, 500);
    m_Replica.Draw(*m_Renderer);
    const std::vector<nf::test::RecordedDraw> draws = m_Renderer.TakeDraws();
    ASSERT_FALSE(draws.empty());
    // The dim must be drawn first, below the rest. At a fade of 0.5 its alpha is 95.5, cut down to
    // 95.
    EXPECT_EQ(draws.front().Vertices.front().Diffuse, nf::Color(95, 0, 0, 0).ToArgb()) << "black at 191 x fade";

    const std::vector<nf::RectF> rects = [&] {
        m_Replica.Draw(*m_Renderer);
        return m_Renderer.TakeRects();
    }();
    // The dim, the frame, the text's glyphs, then the left portrait centred on a quarter of the screen.
    ASSERT_GE(rects.size(), 3u);
    EXPECT_NEAR(rects.front().Width, 1024, 1) << "the dim covers the screen";
    EXPECT_NEAR(rects.front().Height, 768, 1);
    // The portrait is drawn last, at its own size: its left edge is at 156 and its top at 234.
    EXPECT_EQ(rects.back(), (nf::RectF{(512 - 200) / 2, (768 - 300) / 2, 200, 300}));

    m_Replica.OnClick();
    m_Replica.Draw(*m_Renderer);
    const std::vector<nf::RectF> right = m_Renderer.TakeRects();
    // Boris, 160 wide, mirrored about three quarters of the screen: from 768 + 80 back to 688.
    EXPECT_EQ(right.back(), (nf::RectF{688, (768 - 240) / 2, 160, 240}));
}

} // namespace
} // namespace game
