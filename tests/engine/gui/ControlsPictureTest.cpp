/*
 * Lays out buttons, checkboxes, a slider, a scroll bar and lists in one window, puts them into
 * different states, and probes a single frame for the colours that mark those states. Each state
 * image has its own flat colour, so a wrong state shows up as a wrong pixel. States come partly
 * from the markup and partly from calls made after the window is shown, and the frame must be
 * drawn after both. The colours in the list template are decimal copies of constants used by the
 * probes, so the two have to change together.
 */
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/ListWidget.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

constexpr uint32_t kPaper = 0xFFF0E4C8;
constexpr uint32_t kRim = 0xFF403020;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kNormal = 0xFF3C6EB4;
constexpr uint32_t kOver = 0xFF6EB4F0;
constexpr uint32_t kPressed = 0xFFE08A20;
constexpr uint32_t kGray = 0xFFB4B4B4;
constexpr uint32_t kMark = 0xFF2E8B57;
constexpr uint32_t kTrack = 0xFFC8B890;
constexpr uint32_t kSelection = 0xFF204080;

// The selection colour 32 64 128 is kSelection (0xFF204080) in decimal; changing one without the
// other breaks the probe on the long list.
constexpr char kTemplates[] = R"(
  <label_template id="text" font="light"/>
  <button_template id="button" image="button" label_template="text" justification="center" color_over="#255 0 0 0"
                   color_disabled="#255 110 110 110"/>
  <checkbox_template id="check" box_image="box" check_image="mark" gray_box_image="gray_box"
                     gray_check_image="gray_mark" font="dark" indent="6"/>
  <slider_template id="slider" slider_image="rail" thumb_image="knob"/>
  <scroll_template id="upright" back_image="track" thumb_image="square" top_image="square" bottom_image="square"/>
  <scroll_template id="level" vertical="false" back_image="track" thumb_image="square" top_image="square"
                   bottom_image="square"/>
  <list_template id="list" background="box" font="light" scroll_template="upright" justification="left"
                 color_text_normal="#255 0 0 0" color_text_selected="#255 255 255 255" color_text_over="#255 220 60 0"
                 color_selection="#255 32 64 128">
    <insets left="3" top="3" right="3" bottom="3"/>
    <label_insets left="4" top="1" bottom="1"/>
  </list_template>)";

// Seven lines in the long list against two in the short one: the first can be scrolled, and the
// second needs no scroll bar.
constexpr char kWindow[] = R"(
  <window x="20" y="20" orient="vertical" align="start" moveable="false">
    <hbox>
      <button_widget id="idle" button_template="button" text="Idle" width="120"/> <spacer width="10"/>
      <button_widget id="hovered" button_template="button" text="Hovered" width="120"/> <spacer width="10"/>
      <button_widget id="pressed" button_template="button" text="Pressed" width="120"/> <spacer width="10"/>
      <button_widget id="disabled" button_template="button" text="Disabled" width="120" disabled="true"/>
    </hbox>
    <spacer height="16"/>
    <hbox>
      <checkbox_widget id="off" checkbox_template="check" text="Off" width="130"/>
      <checkbox_widget id="on" checkbox_template="check" text="On" width="130" checked="true"/>
      <checkbox_widget id="gray_off" checkbox_template="check" text="Locked off" width="130"/>
      <checkbox_widget id="gray_on" checkbox_template="check" text="Locked on" checked="true"/>
    </hbox>
    <spacer height="16"/>
    <hbox align="center">
      <slider_widget id="slider" slider_template="slider" width="250" value="0.5"/> <spacer width="10"/>
      <scroll_widget id="scroll" scroll_template="level" width="250" max_value="4" page_size="1" value="1"/>
    </hbox>
    <spacer height="16"/>
    <hbox>
      <list_widget id="long" list_template="list" width="250" selected="2">
        <strings>
          <string text="Attic"/> <string text="Cellar"/> <string text="Garden"/> <string text="Hall"/>
          <string text="Kitchen"/> <string text="Library"/> <string text="Pier"/>
        </strings>
      </list_widget>
      <spacer width="10"/>
      <list_widget id="short" list_template="list" width="120">
        <strings> <string text="Casual"/> <string text="Expert"/> </strings>
      </list_widget>
    </hbox>
  </window>)";

class ControlsPictureTest : public test::CGuiPictureTest
{
protected:
    ControlsPictureTest()
    {
        // The four colours are taken in the order normal, under the pointer, pressed, disabled.
        test::DeclareFrames("button", 48, 30, {kNormal, kOver, kPressed, kGray});
        test::DeclareFrames("square", 18, 18, {kNormal, kOver, kPressed, kGray});
        test::DeclareFrames("box", 24, 24, {kWhite});
        test::DeclareFrames("gray_box", 24, 24, {kGray});
        test::DeclareFrames("mark", 14, 14, {kMark});
        test::DeclareFrames("gray_mark", 14, 14, {kGray});
        test::DeclareFrames("rail", 24, 24, {kTrack});
        test::DeclareFrames("knob", 14, 18, {kNormal});
        test::DeclareFrames("track", 18, 18, {kTrack});
        test::DeclareReadableFont("light");
        test::DeclareReadableFont("dark", 16, Color(kRim));
    }

    // Turns an offset within a widget into a screen position, so the probes do not depend on the
    // layout of the window.
    Point On(const Name& id, Point offset) { return Point(Find(id).GetAbsolutePosition(true)) + offset; }
};

TEST_F(ControlsPictureTest, EveryControlIsDrawnInItsStates)
{
    ShowWindow(kWindow, kTemplates);
    // These two are disabled by flag after loading, whereas the disabled button gets its state
    // from the markup.
    Find("gray_off").AddFlags(kWidgetDisabled);
    Find("gray_on").AddFlags(kWidgetDisabled);
    Find<CListWidget>("long").SetScrollPosition(1);

    // There is only one pointer, so these controls are each told of it alone.
    constexpr Point kInside(6, 6);
    Find("hovered").OnMouseMove(kInside, 0, false);
    Find("pressed").OnMouseMove(kInside, 0, false);
    // The press follows a move to the same point, as it would with a real pointer.
    Find("pressed").OnMouseDown(kInside, MouseButton::Left, 0, false);
    Find("long").OnMouseMove({20, 75}, 0, false);
    Advance(16);

    const test::Frame frame = Draw(Color(kPaper));
    frame.Keep("controls");

    // Offsets are from each widget's corner. The checkbox image is 24 square, so (12, 12) is the
    // middle, where the 14-pixel mark covers the box. At 0.5 of 250 the slider's knob is centred
    // on x 125, and since it is 18 high on a 24-pixel rail, y 1 above it still shows the rail. On
    // the scroll bar, x 40 is past the 18-pixel end button but before the thumb, and x 100 is on
    // the thumb. In the short list, x 110 would be covered if a scroll bar were shown.
    const struct
    {
        const char* Id;
        Point Offset;
        uint32_t Color;
    } probes[] = {
        {"idle", kInside, kNormal},    {"hovered", kInside, kOver},     {"pressed", kInside, kPressed},
        {"disabled", kInside, kGray},  {"off", {12, 12}, kWhite},       {"on", {12, 12}, kMark},
        {"gray_off", {12, 12}, kGray}, {"gray_on", {12, 12}, kGray},    {"slider", {125, 12}, kNormal},
        {"slider", {30, 13}, kTrack},  {"slider", {125, 1}, kTrack},    {"scroll", {40, 9}, kTrack},
        {"scroll", {100, 9}, kNormal}, {"long", {200, 35}, kSelection}, {"short", {110, 60}, kWhite},
    };
    for (const auto& [id, offset, color] : probes)
    {
        const Point at = On(id, offset);
        // The streamed id and offset tell which entry failed, as the loop runs on after a
        // mismatch.
        EXPECT_PRED3(test::IsNearColor, frame.At(at.X, at.Y), color, 1) << id << testing::PrintToString(offset);
    }
}

} // namespace
} // namespace nf::gui
