/*
 * Renders composite widgets into a frame and checks single pixels whose colour tells which part
 * was drawn there. The constructor declares plain coloured images for the parts, Show puts widgets
 * into a fixed window, and ExpectPicture draws, keeps the frame under a name and compares the
 * probes. Probe offsets count from a widget's own top left corner, so they depend on the sizes in
 * the templates and markup but not on where the window lays the widget out. Changing an image
 * size, an inset or a line thickness therefore means working out the affected offsets again.
 */
#include "engine/gui/ComboBoxWidget.h"
#include "engine/gui/ProgressBarWidget.h"
#include "engine/gui/TableWidget.h"
#include "tests/support/gui/GuiTest.h"

namespace nf::gui
{
namespace
{

constexpr uint32_t kPaper = 0xFFF0E4C8;
constexpr uint32_t kInk = 0xFF403020;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlue = 0xFF8CB4E6;
constexpr uint32_t kSand = 0xFFC8B890;
constexpr uint32_t kGreen = 0xFF2E8B57;
constexpr uint32_t kYellow = 0xFFFFE070;

// The image names here must match those declared in the fixture's constructor. The probes rely on
// the sizes too: for example, the tab offset of 8 leaves a strip of bare paper before the first
// tab.
constexpr char kTemplates[] = R"(
  <label_template id="text" font="readable"/>
  <button_template id="drop" image="square"/>
  <button_template id="tab" image="tab" label_template="text" justification="center"/>
  <scroll_template id="bar" back_image="track" thumb_image="square" top_image="square" bottom_image="square"/>
  <list_template id="list" background="box" font="readable" scroll_template="bar" justification="left"
                 color_text_normal="#255 255 255 255" color_text_selected="#255 255 255 255"
                 color_selection="#255 255 224 112">
    <insets left="1" top="1" right="1" bottom="1"/>
    <label_insets left="5" top="2" bottom="2"/>
  </list_template>
  <combobox_template id="combo" back_image="box" button_template="drop" label_template="text" list_template="list"
                     justification="left center">
    <label_insets left="6"/>
  </combobox_template>
  <tab_template id="top" button_template="tab" back_image="box" tab_offset_left="8" tab_offset_right="8"
                tab_offset_bottom="1" tab_space="6">
    <tab_insets left="10" top="10" right="10" bottom="10"/>
  </tab_template>
  <tab_template id="left" button_template="tab" back_image="box" tab_offset_left="8" tab_offset_right="8"
                tab_offset_bottom="1" tab_space="1" alignment_left="true">
    <tab_insets left="10" top="10" right="10" bottom="10"/>
  </tab_template>
  <table_template id="table" default_back_image="white" default_selection_back="yellow" lines_image="lines"
                  scroll_template="bar"/>)";

// Only the middle tab has content; the tabs test selects it with selected='1'.
constexpr char kTabs[] = R"(
  <tabs>
    <tab caption="Video"/>
    <tab caption="Sound" align="start"><label_widget label_template="text" text="Music and effects"/></tab>
    <tab caption="Hints"/>
  </tabs>)";

constexpr char kLines[] = R"(
  <strings>
    <string text="Attic"/> <string text="Cellar"/> <string text="Garden"/> <string text="Hall"/> <string text="Pier"/>
  </strings>)";

/// Fifteen pieces of 4 x 4 between gutters: lines of 2 pixels, and a green mark where lines meet.
test::ImageBuffer MakeLineStrip()
{
    // Each piece is 4 pixels wide with a one-pixel gutter on either side.
    constexpr uint32_t kPitch = 6;
    // Pieces 0 to 8 stay solid green as the marks where lines meet; pieces 9 to 14 are the lines
    // themselves.
    constexpr uint32_t kFirstLine = 9;
    // For the edges and the inner lines: the first row, or the first column, that is inked.
    constexpr struct
    {
        bool Horizontal;
        uint32_t Start;
    } kStrokes[] = {{true, 0}, {true, 2}, {false, 0}, {false, 2}, {true, 1}, {false, 1}};

    // The whole strip starts green, so the loop only has to overwrite the line pieces from x = 54
    // onwards.
    test::ImageBuffer strip(15 * kPitch, 4, kGreen);
    for (uint32_t y = 0; y < strip.Height; ++y)
    {
        for (uint32_t x = kFirstLine * kPitch; x < strip.Width; ++x)
        {
            const auto [horizontal, start] = kStrokes[x / kPitch - kFirstLine];
            // Turns x into a column within the piece: columns 1 to 4 become 0 to 3. The left
            // gutter wraps to the largest uint32_t and the right one becomes 4, so neither matches
            // a vertical stroke and both stay transparent.
            const uint32_t across = horizontal ? y : x % kPitch - 1;
            // A stroke is two pixels thick. Piece 13, for example, has start 1, so rows 1 and 2
            // are inked and rows 0 and 3 are transparent.
            strip.At(x, y) = across == start || across == start + 1 ? kInk : 0;
        }
    }
    return strip;
}

// Fixes the cells at 100 by 30, which makes table probes simple sums: row 3 covers y 90 to 120 and
// column 2 covers x 200 to 300. A short list of texts gives a row with fewer cells.
std::string MakeRow(std::initializer_list<std::string> texts, const std::string& cellAttributes = {})
{
    std::string row = "<row>";
    for (const std::string& text : texts)
    {
        row += "<cell width='100' height='30' align='center' pack='center' " + cellAttributes +
               "><label_widget label_template='text' text='" + text + "'/></cell>";
    }
    return row + "</row>";
}

class CompositesPictureTest : public test::CGuiPictureTest
{
protected:
    // One expected pixel: the widget to look up, the offset from its top left corner, and the
    // colour as ARGB.
    struct Probe
    {
        const char* Id;
        Point Offset;
        uint32_t Color;
    };

    CompositesPictureTest()
    {
        test::DeclareFrames("square", 24, 24, {kBlue, kBlue, kBlue, kBlue});
        // A tab that is not selected shows the first colour and the selected one the last, which
        // is how the probes tell them apart.
        test::DeclareFrames("tab", 75, 30, {kSand, kBlue, kBlue, kWhite});
        test::DeclareFrames("track", 24, 24, {kSand});
        test::DeclareFrames("box", 24, 24, {kWhite});
        test::DeclareFrames("fill", 24, 24, {kGreen});
        // The middle is transparent, so only the rim of this frame shows over what lies behind it.
        test::DeclareFrames("border", 24, 24, {0});
        test::DeclareImage("white", 12, 12, kWhite);
        test::DeclareImage("yellow", 12, 12, kYellow);
        test::DeclareImage("blue", 12, 12, kBlue);
        test::DeclareImage("lines", MakeLineStrip());
        test::DeclareReadableFont(test::kReadableFont, 16, Color(kInk));
    }

    void Show(const std::string& widgets)
    {
        ShowWindow("<window x='20' y='20' align='start' moveable='false'>" + widgets + "</window>", kTemplates);
    }

    // Advances time before drawing, and keeps the frame before probing so that a picture exists
    // even when a probe fails.
    void ExpectPicture(const std::string& name, std::initializer_list<Probe> probes)
    {
        Advance(16);
        const test::Frame frame = Draw(Color(kPaper));
        frame.Keep(name);
        for (const auto& [id, offset, color] : probes)
        {
            const Point at = Point(Find(id).GetAbsolutePosition(true)) + offset;
            // Allows a difference of 1 in the colour, and names the widget and offset on failure.
            EXPECT_PRED3(test::IsNearColor, frame.At(at.X, at.Y), color, 1) << id << testing::PrintToString(offset);
        }
    }
};

TEST_F(CompositesPictureTest, ComboBoxesClosedAndOpen)
{
    // Shared tail of both boxes, so that the open and the closed one differ only in their id and
    // in the ShowList call.
    const std::string rest = std::string(" combobox_template='combo' width='180' list_height='4' selected='1'>") +
                             kLines + "</combobox_widget><spacer width='20'/>";
    Show("<combobox_widget id='closed'" + rest + "<combobox_widget id='open'" + rest);
    Find<CComboBoxWidget>("open").ShowList(true);

    // The face takes 180 - 24 = 156 pixels, so x 140 is on the face and 168 on the button. At y
    // 36, below the face, the closed box shows paper and the open one its list; yellow at y 60 is
    // the selected second line. Five lines in a list of four bring up the scroll bar, whose top
    // button is the blue at (168, 36).
    ExpectPicture("combo_box", {{"closed", {140, 12}, kWhite},
                                {"closed", {168, 12}, kBlue},
                                {"closed", {140, 36}, kPaper},
                                {"open", {140, 36}, kWhite},
                                {"open", {140, 60}, kYellow},
                                {"open", {168, 36}, kBlue}});
}

TEST_F(CompositesPictureTest, TabsAlongTheTopAndDownTheLeft)
{
    const std::string rest = std::string(" selected='1' height='120'>") + kTabs + "</tab_widget><spacer width='20'/>";
    Show("<tab_widget id='across' tab_template='top'" + rest + "<tab_widget id='down' tab_template='left'" + rest);

    // Down the left, tabs of 30 start at y 8 with a space of 1: the first covers 8 to 38 and the
    // second, selected one 39 to 69, so y 12 is sand and y 50 white.
    ExpectPicture("tabs", {{"across", {4, 4}, kPaper},
                           {"across", {12, 3}, kSand},
                           {"across", {80, 3}, kWhite},
                           {"across", {100, 100}, kWhite},
                           {"down", {3, 12}, kSand},
                           {"down", {3, 50}, kWhite},
                           {"down", {150, 100}, kWhite}});
}

TEST_F(CompositesPictureTest, ATableScrolledUnderItsTitle)
{
    // The fourth row has only two cells, so its third column must show the paper behind the table.
    const std::string rows = "<rows>" + MakeRow({"Player", "Time", "Hints"}, "back_image='blue'") +
                             MakeRow({"Ann", "4:10", "0"}) + MakeRow({"Ben", "5:32", "2"}) + MakeRow({"Cleo", "7:05"}) +
                             MakeRow({"Dan", "8:44", "1"}) + MakeRow({"Eve", "9:18", "5"}) + "</rows></table_widget>";
    Show("<table_widget id='whole' table_template='table' has_title='true'>" + rows +
         "<table_widget id='scrolled' table_template='table' has_title='true' table_height='4'>" + rows);
    auto& scrolled = Find<CTableWidget>("scrolled");
    scrolled.SelectRow(1);
    scrolled.OnMouseWheel({10, 50}, -1, 0, false);

    // Inner lines straddle the cell borders, hence the green mark at (100, 60) where four cells
    // meet. The scrolled table is 4 rows of 30 high, so its bottom edge inks y 119 and y 125 is
    // outside. Its title stays in place while the rows move: yellow at 36 and ink at 42 show that
    // 12 pixels of the selected row are left under the title. The scroll bar starts below the
    // title, so (312, 15) is paper.
    ExpectPicture("table", {{"whole", {10, 170}, kWhite},
                            {"whole", {100, 60}, kGreen},
                            {"whole", {250, 105}, kPaper},
                            {"scrolled", {10, 20}, kBlue},
                            {"scrolled", {10, 36}, kYellow},
                            {"scrolled", {10, 42}, kInk},
                            {"scrolled", {10, 119}, kInk},
                            {"scrolled", {10, 125}, kPaper},
                            {"scrolled", {312, 15}, kPaper},
                            {"scrolled", {312, 42}, kBlue}});
}

TEST_F(CompositesPictureTest, AnImageBoxAndAProgressBar)
{
    // The inner image is 12 by 12 and has to stretch through flex to reach the probe in the middle
    // of the box.
    Show("<image_box_widget id='box' frame_image='border' width='120' height='80'>"
         "  <image_widget image='blue' flex='1'/>"
         "</image_box_widget>"
         "<spacer width='20'/>"
         "<progress_bar_widget id='bar' frame='box' progress='fill' width='200'/>");
    Find<CProgressBarWidget>("bar").SetProgress(0.6f);

    // A progress of 0.6 over 200 pixels ends at 120: x 119 is the last filled column and 120 the
    // first empty one. The frame's rim is still inked at x 199.
    ExpectPicture("image_box_and_progress_bar", {{"box", {0, 40}, kInk},
                                                 {"box", {60, 40}, kBlue},
                                                 {"bar", {119, 12}, kGreen},
                                                 {"bar", {120, 12}, kWhite},
                                                 {"bar", {199, 12}, kInk}});
}

} // namespace
} // namespace nf::gui
