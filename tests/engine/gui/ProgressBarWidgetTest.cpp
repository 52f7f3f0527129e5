/*
 * Renders a progress bar into a picture and reads the pixels back to see how much of the progress
 * image is revealed over the frame. The three colours tell the frame from the two zones of that
 * image.
 */
#include "engine/gui/ProgressBarWidget.h"
#include "tests/support/gui/GuiTest.h"

#include <cmath>

namespace nf::gui
{
namespace
{

constexpr uint32_t kFrame = 0xFF404040;
constexpr uint32_t kLeftThird = 0xFFFF0000;
constexpr uint32_t kRest = 0xFF00FF00;

class ProgressBarWidgetTest : public test::CGuiPictureTest
{
protected:
    ProgressBarWidgetTest()
    {
        // The colour changes at column 120 / 3 = 40, an edge that reveals whether the image was
        // scaled.
        test::ImageBuffer fill(120, 12, kRest);
        for (uint32_t y = 0; y < fill.Height; ++y)
            std::fill_n(&fill.At(0, y), fill.Width / 3, kLeftThird);
        test::DeclareImage("fill", fill);
        test::DeclareImage("frame", 30, 9, kFrame);
    }

    CProgressBarWidget& ShowBar(const std::string& attributes)
    {
        ShowWidgets("<progress_bar_widget id='bar' frame='frame' progress='fill' " + attributes + "/>");
        return Find<CProgressBarWidget>("bar");
    }
};

TEST_F(ProgressBarWidgetTest, TakesWhatItsElementLeavesOpenFromTheProgressImage)
{
    EXPECT_EQ(ShowBar("").GetSize(), Vector2(120, 12));
    EXPECT_EQ(ShowBar("width='50'").GetSize(), Vector2(50, 12));
}

TEST_F(ProgressBarWidgetTest, LimitsTheProgress)
{
    CProgressBarWidget& bar = ShowBar("");
    // NaN fails comparisons, yet it has to end up as 0 and not be stored.
    for (const auto& [given, kept] : {std::pair(1.7f, 1.0f), {-0.2f, 0.0f}, {0.5f, 0.5f}, {std::nanf(""), 0.0f}})
    {
        bar.SetProgress(given);
        EXPECT_EQ(bar.GetProgress(), kept) << given;
    }
}

TEST_F(ProgressBarWidgetTest, RevealsTheImageFromTheLeftWithoutSqueezingIt)
{
    CProgressBarWidget& bar = ShowBar("width='200'");
    // Drawn on a background of the frame's own colour, the frame vanishes and the bounds cover the
    // progress image alone.
    EXPECT_EQ(Draw(Color(kFrame)).GetDrawnBounds(kFrame), Rect());

    bar.SetProgress(0.25f);
    EXPECT_EQ(Draw(Color(kFrame)).GetDrawnBounds(kFrame), Rect(0, 0, 50, 12));
    const test::Frame frame = Draw();
    // The edge is still at 40 although the bar is 200 wide and shows 50; squeezed into 50 it would
    // lie near 17.
    EXPECT_EQ(frame.At(39, 6), kLeftThird);
    EXPECT_EQ(frame.At(40, 6), kRest);
    EXPECT_EQ(frame.GetDrawnBounds(), Rect(0, 0, 200, 12));

    bar.SetSize(400, 12);
    // The progress is kept as a fraction, 0.25 * 400 = 100.
    EXPECT_EQ(Draw(Color(kFrame)).GetDrawnBounds(kFrame), Rect(0, 0, 100, 12));
}

} // namespace
} // namespace nf::gui
