#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/RenderTypes.h"
#include "engine/graphics/TextFlags.h"

namespace nf::graphics
{

class CFont;
class CRenderer;
class CRenderStateStack;

/// Draws, measures and hit-tests text in a box. All run the same layout, so they always agree with each other.
///
/// `flags` are `TextFlags`. A `length` of 0 means the whole terminated text; a longer one ends at the terminator too.
/// Every operation returns false and writes nothing without a font or when `CheckArguments` fails. The measuring
/// operations need no renderer and no instance. Main thread only.
class CTextRender
{
public:
    /// The characters from `selectionStart` to `selectionEnd`, both included, take the selected-text colour and lie on
    /// the selection colour; pass -1 for both to select none. An all-zero background or selection colour is not drawn.
    bool RenderText(CRenderer& renderer, CRenderStateStack& states, const CFont* font, const char16_t* text,
                    const Rect& box, uint32_t flags, int32_t length, const Color& textColor,
                    const Color& backgroundColor, const Color& selectedTextColor, const Color& selectionColor,
                    int32_t selectionStart, int32_t selectionEnd);

    /// The cell of the character at `index` (or of the next one that has a glyph), in the space that the box lies in.
    /// An empty text gives the box's corner without a size; otherwise an index beyond the text gives false.
    static bool CalculateCharPos(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags,
                                 int32_t length, int32_t index, Rect& charRect);

    /// Finds the character under a point, which is relative to the box, or unless `exactOnly` the nearest one of the
    /// line under it. A miss gives true and the index -1; a hit also tells in which halves of the cell the point lies.
    static bool HitTest(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags, int32_t length,
                        Point point, bool exactOnly, int32_t& index, bool& beforeCenter, bool& upperHalf);

    /// The size of the text with lines broken at line feeds only.
    static bool CalculateTextSize(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags,
                                  int32_t length, Point& size);

    /// Logs and refuses a null text and contradictory flags; fills in the default flags and the true length.
    static bool CheckArguments(const char16_t* text, uint32_t& flags, int32_t& length);

private:
    // Kept between calls, so that drawing allocates nothing.
    VertexList m_TextVertices;
    VertexList m_GlyphVertices;
};

} // namespace nf::graphics
