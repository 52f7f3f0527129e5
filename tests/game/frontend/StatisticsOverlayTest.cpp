/*
 * Draws the statistics overlay into a recording renderer and checks the rectangles and vertices
 * that come out. Time moves through a manual clock, so frame rates are exact. The fillrate comes
 * from the shared CFillrateStatistics instance, which a case must fill before it draws. Taking the
 * recorded output between draws keeps one frame's shapes apart from the next.
 */
#include "game/frontend/StatisticsOverlay.h"

#include "engine/graphics/FillrateStatistics.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestFonts.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using namespace nf;
using graphics::CFillrateStatistics;
using testing::Contains;
using testing::IsEmpty;

/// The other corner lies on the screen's edge, where it is clipped.
MATCHER_P2(EndsAt, right, bottom, "")
{
    return Vector2(arg.X + arg.Width, arg.Y + arg.Height) == Vector2(right, bottom);
}

class StatisticsOverlay : public testing::Test
{
protected:
    StatisticsOverlay()
    {
        test::DeclareFixedFont();
        test::BuildTextures();
        test::BuildFonts();
    }

    static void SetAverageFillrate(float pixels)
    {
        CFillrateStatistics& statistics = CFillrateStatistics::Instance();
        // Every frame of the history gets the same value, so the average is that value and nothing
        // from an earlier case counts.
        for (size_t frame = 0; frame < CFillrateStatistics::kHistoryFrames; ++frame)
        {
            statistics.BeginFrame();
            statistics.AddFillrate("sparks", pixels, 1);
        }
    }

    test::CManualClock m_Clock;
    test::CRecordingRenderer m_Renderer;
    CStatisticsOverlay m_Overlay{test::kFixedFont};
};

TEST_F(StatisticsOverlay, DrawsNothingWhileHiddenOrWithoutItsFont)
{
    // Two separate reasons to stay empty: this overlay is shown but has no font, while m_Overlay
    // has its font but was never shown.
    CStatisticsOverlay fontless("missing");
    fontless.ShowBar();
    fontless.Draw(*m_Renderer);
    m_Overlay.Draw(*m_Renderer);
    EXPECT_THAT(m_Renderer.TakeRects(), IsEmpty());
}

TEST_F(StatisticsOverlay, TheTextsAppearAfterASecondOneBelowTheOther)
{
    m_Overlay.ShowText();
    // The check comes before each draw, so it covers the first three draws; the fourth completes 4
    // x 250 ms = 1 s, and its output is read below.
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_THAT(m_Renderer.TakeRects(), IsEmpty());
        m_Clock.AdvanceFrame(250);
        m_Overlay.Draw(*m_Renderer);
    }

    const auto width = [](std::string_view line) { return line.size() * test::kFixedCharWidth; };
    const std::vector<RectF> rects = m_Renderer.TakeRects();
    EXPECT_THAT(rects, Contains(EndsAt(width("particles source pixels:            0"), 40)));
    EXPECT_THAT(rects, Contains(EndsAt(width("FPS:   4, frame time: 250.00"), 60)));
}

TEST_F(StatisticsOverlay, TheBarGrowsAndChangesColourWithTheFillrate)
{
    const struct
    {
        float Pixels;
        float Width;
        // The bar gains one pixel per 70,000 pixels of fillrate: 3,500,000 gives 50 and 5,250,000
        // gives 75. The last case would give 300 and is held at 100.
        uint32_t Color;
    } kCases[] = {{3'500'000, 50, 0xFF00FF00}, {5'250'000, 75, 0xFFFFFF00}, {21'000'000, 100, 0xFFFF0000}};
    constexpr size_t kVerticesOfThePanel = 6;

    m_Overlay.ShowBar();
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.Pixels);
        SetAverageFillrate(c.Pixels);
        m_Overlay.Draw(*m_Renderer);
        const std::vector<RectF> rects = m_Renderer.TakeRects();
        EXPECT_THAT(rects.at(0), EndsAt(1024, 51));
        EXPECT_EQ(rects.at(1), RectF(912, 2, c.Width, 25));
        // The second draw supplies vertices for this check; the bar's first vertex follows the
        // panel's six.
        m_Overlay.Draw(*m_Renderer);
        EXPECT_EQ(m_Renderer.TakeVertices().at(kVerticesOfThePanel).Diffuse, c.Color);
    }
}

} // namespace
} // namespace game
