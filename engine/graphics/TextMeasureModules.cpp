/*
 * Answers questions from the glyphs and lines of a walk, where a glyph step returns false once the
 * answer is final.
 */
#include "engine/graphics/TextMeasureModules.h"

#include <algorithm>
#include <cstdlib>

namespace nf::graphics
{

bool WalkModuleCharPosCalculator::Glyph(const TextLayout& layout, const GlyphStep& step)
{
    m_Cell = Rect(layout.Box.X + step.X, layout.Box.Y + step.Y, step.Glyph.Advance, layout.Font.GetPixHeight());
    return step.Index < m_Index;
}

bool WalkModuleHitTester::Glyph(const TextLayout& layout, const GlyphStep& step)
{
    const TextUnit x = m_Point.X - step.X;
    const TextUnit y = m_Point.Y - step.Y;
    const TextUnit width = step.Glyph.Advance;
    const TextUnit height = layout.GetLineHeight();
    if (y < 0 || y > height)
        return true;

    const bool isInside = x >= 0 && x <= width;
    // Taken to the middle of the cell; a tie keeps the earlier glyph. For a point at 75, cells at
    // 50 and 60 that are 10 wide score 20 and 10, so the second is nearer.
    const TextUnit distance = std::abs(x - width / 2);
    if (isInside || (!m_ExactOnly && distance < m_BestDistance))
    {
        m_Hit = Hit{.Index = step.Index, .BeforeCenter = x < width / 2, .UpperHalf = 2 * y < height};
        m_BestDistance = distance;
    }
    return !isInside;
}

bool WalkModuleTextSizeCalculator::LineLaidOut(const TextLayout& layout, const LineStep& line)
{
    m_Size.X = std::max(m_Size.X, Truncate(line.Width));
    // The line's position is relative to the box, so the box's own corner is not part of the size.
    m_Size.Y = std::max(m_Size.Y, Truncate(line.Y + layout.GetLineHeight()));
    return true;
}

} // namespace nf::graphics
