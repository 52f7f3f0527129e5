/*
 * Draws a window described by XML and checks single pixels of the result. The templates and the
 * window are written to files, loaded into one settings tree and built into a window, which the
 * manager then shows with the pointer resting on a label. The images are plain shapes in clearly
 * different colours, so the colour at a point tells which image, and which part of it, was drawn
 * there.
 */
#include "tests/support/TestFiles.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

// The desk colour fills the frame before drawing and appears in none of the images, so what
// differs from it was drawn by the window.
constexpr uint32_t kDesk = 0xFF203040;
constexpr uint32_t kRim = 0xFF8A5A2B;
constexpr uint32_t kRivet = 0xFFFFD040;
constexpr uint32_t kPaper = 0xFFF0E4C8;
constexpr uint32_t kIcon = 0xFF2E8B57;
constexpr uint32_t kBubble = 0xFFFFFFB0;

constexpr char kTemplates[] = R"(<?xml version="1.0"?>
<GUITemplates>
  <label_template id="text" font="readable"/>
  <label_template id="title" font="readable" label_font_scale="1.5" label_underline="true"/>
  <window_template id="dialog" background="frame" tile_step_x="16" tile_step_y="16" label_template="text"
                   tool_tip_background="bubble" tool_tip_color="#255 0 0 0">
    <named_object name="insets"><insets left="20" top="16" right="20" bottom="16"/></named_object>
    <named_object name="tool_tip_background_insets"><insets left="-6" top="-3" right="-6" bottom="-3"/></named_object>
  </window_template>
</GUITemplates>)";

constexpr char kGui[] = R"(<?xml version="1.0"?>
<GUI>
  <window id="notice" window_template="dialog" x="40" y="30" width="330" height="190" orient="vertical">
    <label_widget id="title" label_template="title" text="A locked door" justification="center" color="#255 120 30 20"/>
    <spacer height="10"/>
    <hbox flex="1" align="start">
      <image_widget id="icon" image="icon"/>
      <spacer width="12"/>
      <label_widget id="text" label_template="text" flex="1" width="220" multi_string_flag="true" color="#255 30 30 30"
                    text="The key must be somewhere in this room. Look behind the clock and under the carpet."/>
    </hbox>
    <hbox pack="end">
      <label_widget id="more" label_template="text" text="More..." color="#255 20 60 160" tool_tip_text="Ask for a hint"/>
    </hbox>
  </window>
</GUI>)";

/// A square with a rim, and a rivet in each corner of the rim.
test::ImageBuffer MakeFrame(uint32_t side, uint32_t rim, uint32_t fill)
{
    // Starts as plain fill, so that the loop has to paint just the rim and its corners.
    test::ImageBuffer image(side, side, fill);
    for (uint32_t y = 0; y < side; ++y)
    {
        for (uint32_t x = 0; x < side; ++x)
        {
            // With a side of 48 and a rim of 6, the rim covers 0 to 5 and 42 to 47. Pixel (3, 3)
            // lies in both bands and becomes a rivet, (20, 3) in one and becomes rim, and (20, 20)
            // stays fill.
            const bool onSide = x < rim || x >= side - rim;
            const bool onEnd = y < rim || y >= side - rim;
            if (onSide || onEnd)
                image.At(x, y) = onSide && onEnd ? kRivet : kRim;
        }
    }
    return image;
}

using WindowPictureTest = test::CGuiPictureTest;

TEST_F(WindowPictureTest, AWindowFromTheGuiFilesIsDrawnWithItsFrameControlsAndToolTip)
{
    test::DeclareImage("frame", MakeFrame(48, 6, kPaper));
    test::DeclareImage("bubble", MakeFrame(12, 1, kBubble));
    test::DeclareImage("icon", MakeFrame(48, 2, kIcon));
    test::DeclareReadableFont();
    BuildContent();
    test::WriteFile("properties/guitemplates.xml", kTemplates);
    test::WriteFile("properties/gui.xml", kGui);
    ASSERT_TRUE(m_Settings.LoadXml("properties/guitemplates.xml") && m_Settings.LoadXml("properties/gui.xml"));

    m_Window = MakeRef<test::CEventWindow>();
    m_Window->LoadFromSettings(m_Settings.GetChild("GUI").GetChildByAttribute("window", "id", "notice", true),
                               m_Settings.GetChild("GUITemplates"));
    m_Window->UpdateLayout();
    m_WindowManager.SetWindow(m_Window);
    Advance();
    // Five pixels in from the label's corner, so that the pointer is over the label that has the
    // tool tip.
    MoveTo(Point(Find("more").GetAbsolutePosition(true)) + Point(5, 0));
    // The tool tip appears only after the pointer has rested, so just over half a second passes
    // before the drawing.
    Advance(501);

    const test::Frame frame = Draw(Color(kDesk));
    frame.Keep("template_window");

    const auto pixelAt = [&](Vector2 point) { return frame.At(Truncate(point.X), Truncate(point.Y)); };
    // The tool tip's background is placed relative to the window, so the window's position is
    // added to get a point in the frame.
    const Vector2 bubble = m_Window->GetPosition() + m_Window->GetToolTip().GetBackground()->GetPosition();
    // The size grows from 330 x 190 to whole tiles of 16 between borders of 16, a third of the
    // image: 32 + 19 * 16 = 336 and 32 + 10 * 16 = 192. The tool tip must lie within these bounds
    // too.
    EXPECT_EQ(frame.GetDrawnBounds(kDesk), Rect(40, 30, 336, 192));
    EXPECT_PRED3(test::IsNearColor, frame.At(40, 30), kRivet, 1);
    EXPECT_PRED3(test::IsNearColor, frame.At(375, 30), kRivet, 1);
    // The window starts at x = 40 and its rim is 6 wide, so 45 is the last rim pixel and 46 the
    // first of the paper.
    EXPECT_PRED3(test::IsNearColor, frame.At(45, 130), kRim, 1);
    EXPECT_PRED3(test::IsNearColor, frame.At(46, 130), kPaper, 1);
    EXPECT_PRED3(test::IsNearColor, pixelAt(Find("icon").GetAbsolutePosition(true) + Vector2(24, 24)), kIcon, 1);
    EXPECT_PRED3(test::IsNearColor, pixelAt(bubble + Vector2(3, 3)), kBubble, 1);
}

} // namespace
} // namespace nf::gui
