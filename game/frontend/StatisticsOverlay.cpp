/*
 * Draws the frame rate and the averaged particle fill rate over the picture, as text, as a bar or
 * as both. Draw is the way in: CountFrame counts the call and, once a second has passed, writes
 * both texts anew; then DrawTextBlock and DrawBar paint. The text so holds still between
 * refreshes, while a shown bar reads CFillrateStatistics on each call. With both parts hidden Draw
 * returns at once, and such frames go uncounted.
 */
#include "game/frontend/StatisticsOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/FillrateStatistics.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"

#include <utility>

namespace game
{

using namespace nf;
using namespace nf::graphics;
using core::FormatText;
using core::Utf8ToWide;

namespace
{

constexpr int32_t kSecondMs = 1000;
/// The pixels that the particles may cover in one frame.
constexpr float kFillrateBudget = 7'000'000;
constexpr float kWarningShare = 0.7f;

constexpr float kPanelWidth = 114;
constexpr float kBarWidth = 100;
constexpr float kBarHeight = 25;
constexpr float kGap = 2;

constexpr Color kBlack(0, 0, 0);
constexpr Color kWhite(255, 255, 255);
constexpr Color kGreen(0, 255, 0);
constexpr Color kYellow(255, 255, 0);
constexpr Color kRed(255, 0, 0);

Color GetBarColor(float share)
{
    // DrawBar passes the share unclamped, so it can exceed 1. Of the budget of 7 million, 5.6
    // million is 0.8 and yellow; the full 7 million is already red.
    if (share >= 1)
        return kRed;
    return share > kWarningShare ? kYellow : kGreen;
}

void DrawWhiteText(CRenderer& renderer, const CFont* font, const std::u16string& text, float x, float y)
{
    constexpr int kFromTopLeft = -1;
    renderer.DrawTextAlignedStr(font, text, x, y, kFromTopLeft, kFromTopLeft, 1, kWhite, Color(0));
}

} // namespace

void CStatisticsOverlay::Draw(CRenderer& renderer)
{
    if (!m_TextShown && !m_BarShown)
        return;
    CountFrame();

    // Looked up at first use and then kept; while the font is not found, each drawn frame tries
    // again.
    if (!m_Font)
        m_Font = core::CFontManager::Instance().FindFont(m_FontName);
    if (!m_Font)
        return;
    // The inner call runs first, as an argument: the particle text goes to the top, and its height
    // becomes the top of the frame rate text. A block that draws nothing returns 0 and leaves no
    // gap.
    if (m_TextShown)
        DrawTextBlock(renderer, m_FrameRateText, DrawTextBlock(renderer, m_ParticlesText, 0));
    if (m_BarShown)
        DrawBar(renderer);
}

void CStatisticsOverlay::CountFrame()
{
    ++m_FrameCount;
    const int32_t now = core::CTimeManager::Instance().GetTime();
    // Widened before the subtraction, so that the difference cannot overflow 32 bits.
    if (int64_t{now} - m_RefreshedAt < kSecondMs)
        return;
    m_RefreshedAt = now;

    const CFillrateStatistics& particles = CFillrateStatistics::Instance();
    m_ParticlesText = Utf8ToWide(FormatText("particles fillrate: %12.0f\nparticles source pixels: %12.0f",
                                            particles.GetAverageFillrate(), particles.GetAverageSourcePixels()));
    // At least 1, since this call has already been counted, so the division below never meets 0.
    // 50 frames give 20.00 ms.
    const int32_t framesPerSecond = std::exchange(m_FrameCount, 0);
    m_FrameRateText =
        Utf8ToWide(FormatText("FPS: %3i, frame time: %3.2f", framesPerSecond, double{kSecondMs} / framesPerSecond));
}

int32_t CStatisticsOverlay::DrawTextBlock(CRenderer& renderer, const std::u16string& text, int32_t top) const
{
    Point size;
    if (text.empty() || !CTextRender::CalculateTextSize(m_Font, text.c_str(), Rect(), TextMeasure, 0, size))
        return 0;
    renderer.DrawQuad(Quad(0, top, size.X, size.Y), kBlack);
    DrawWhiteText(renderer, m_Font, text, 0, top);
    return size.Y;
}

void CStatisticsOverlay::DrawBar(CRenderer& renderer) const
{
    const float share = CFillrateStatistics::Instance().GetAverageFillrate() / kFillrateBudget;
    const float left = renderer.GetSourceSize().X - kPanelWidth;
    const float textTop = kGap + kBarHeight + kGap;

    renderer.DrawQuad(Quad(left, 0, kPanelWidth, textTop + m_Font->GetPixHeight() + kGap), kBlack);
    // Only the width is clamped: at 8.4 million the share is 1.2, the bar stays 100 wide and turns
    // red, and the label says 120%.
    renderer.DrawQuad(Quad(left + kGap, kGap, std::min(share, 1.0f) * kBarWidth, kBarHeight), GetBarColor(share));
    renderer.DrawRectOutline(RectF(left + kGap, kGap, kBarWidth, kBarHeight), kWhite);
    DrawWhiteText(renderer, m_Font, Utf8ToWide(FormatText("%5.0f%%", share * 100)), left + kGap, textTop);
}

} // namespace game
