// The text calls of CRenderer.

#include "engine/graphics/Renderer.h"

namespace nf::graphics
{
namespace
{

/// Text is anchored at a point by aligning it in a square of this size that has the point on its edge or centre line.
constexpr int32_t kAnchorBoxSize = 1000;
constexpr int kAnchorCenter = 0;
constexpr int kAnchorFarEdge = 1;

/// Moves a coordinate from the anchor to the start of the box and returns the flag that aligns the text on it.
uint32_t AlignOnAnchor(int anchor, float& coordinate, TextFlags centerFlag, TextFlags farEdgeFlag)
{
    switch (anchor)
    {
    case kAnchorCenter:
        coordinate -= kAnchorBoxSize / 2;
        return centerFlag;
    case kAnchorFarEdge:
        coordinate -= kAnchorBoxSize;
        return farEdgeFlag;
    default:
        return 0;
    }
}

} // namespace

bool CRenderer::DrawText(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags, int length,
                         const Color& textColor, const Color& backgroundColor, const Color& selectedTextColor,
                         const Color& selectionColor, int selectionStart, int selectionEnd)
{
    return m_TextRender.RenderText(*this, m_StateStack, font, text, box, flags, length, textColor, backgroundColor,
                                   selectedTextColor, selectionColor, selectionStart, selectionEnd);
}

bool CRenderer::DrawTextStr(const CFont* font, const std::u16string& text, const Rect& box, uint32_t flags, int length,
                            const Color& textColor, const Color& backgroundColor, const Color& selectedTextColor,
                            const Color& selectionColor, int selectionStart, int selectionEnd)
{
    return DrawText(font, text.c_str(), box, flags, length, textColor, backgroundColor, selectedTextColor,
                    selectionColor, selectionStart, selectionEnd);
}

void CRenderer::DrawTextAligned(const CFont* font, const char16_t* text, float x, float y, int horizontal, int vertical,
                                float /*factor*/, const Color& textColor, const Color& backgroundColor)
{
    if (!font || !text || *text == 0)
        return;

    const uint32_t flags = AlignOnAnchor(horizontal, x, TextAlignCenter, TextAlignRight) |
                           AlignOnAnchor(vertical, y, TextAlignVCenter, TextAlignBottom);
    DrawText(font, text, Rect(x, y, kAnchorBoxSize, kAnchorBoxSize), flags, 0, textColor, backgroundColor, Color(0),
             Color(0), -1, -1);
}

void CRenderer::DrawTextAlignedStr(const CFont* font, const std::u16string& text, float x, float y, int horizontal,
                                   int vertical, float factor, const Color& textColor, const Color& backgroundColor)
{
    DrawTextAligned(font, text.c_str(), x, y, horizontal, vertical, factor, textColor, backgroundColor);
}

} // namespace nf::graphics
