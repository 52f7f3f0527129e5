#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace nf::graphics
{
class CFont;
class CRenderer;
} // namespace nf::graphics

namespace game
{

/// A diagnostic display: frame rate and particle fill rate as text at the top left, the fill rate as a bar at the top
/// right. Both start out hidden.
class CStatisticsOverlay
{
public:
    explicit CStatisticsOverlay(std::string fontName) : m_FontName(std::move(fontName)) {}

    void ShowText(bool show = true) { m_TextShown = show; }
    bool IsTextShown() const { return m_TextShown; }
    void ShowBar(bool show = true) { m_BarShown = show; }
    bool IsBarShown() const { return m_BarShown; }

    /// Once per frame, since it counts them. Draws nothing without its font.
    void Draw(nf::graphics::CRenderer& renderer);

private:
    void CountFrame();
    /// Returns the height it took.
    int32_t DrawTextBlock(nf::graphics::CRenderer& renderer, const std::u16string& text, int32_t top) const;
    void DrawBar(nf::graphics::CRenderer& renderer) const;

    bool m_BarShown = false;
    bool m_TextShown = false;
    int32_t m_FrameCount = 0;
    int32_t m_RefreshedAt = 0;
    std::string m_FontName;
    const nf::graphics::CFont* m_Font = nullptr;
    std::u16string m_ParticlesText;
    std::u16string m_FrameRateText;
};

} // namespace game
