#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/RenderTypes.h"
#include "engine/graphics/TextWalker.h"

// The walk modules that draw laid-out text.
namespace nf::graphics
{

class CRenderer;
class CRenderStateStack;

/// The colours and the selection of one text that is being drawn.
struct TextStyle
{
    Color Text;
    Color Background;
    Color SelectedText;
    Color Selection;
    int32_t SelectionStart = -1;
    int32_t SelectionEnd = -1; ///< Inclusive.

    bool IsSelected(int32_t index) const { return index >= SelectionStart && index <= SelectionEnd; }
};

/// Draws the background of each line at once and the glyphs at the end, so that they lie above all decoration.
class WalkModuleNormalRender final : public WalkModule
{
public:
    /// The two lists are working space.
    WalkModuleNormalRender(CRenderer& renderer, CRenderStateStack& states, const TextStyle& style,
                           VertexList& textVertices, VertexList& glyphVertices);

    bool Begin(const TextLayout& layout) override;
    bool LineLaidOut(const TextLayout& layout, const LineStep& line) override;
    bool Glyph(const TextLayout& layout, const GlyphStep& step) override;
    void End(const TextLayout& layout) override;

private:
    CRenderer& m_Renderer;
    CRenderStateStack& m_States;
    const TextStyle& m_Style;
    VertexList& m_TextVertices;
    VertexList& m_GlyphVertices;
    CDeviceTexture* m_Texture = nullptr;
    uint32_t m_NormalColor = 0;
    uint32_t m_SelectedColor = 0;
};

/// Fills one rectangle behind each line's run of selected characters.
class WalkModuleSelectionRender final : public WalkModule
{
public:
    WalkModuleSelectionRender(CRenderer& renderer, const TextStyle& style) : m_Renderer(renderer), m_Style(style) {}

    bool LineLaidOut(const TextLayout& layout, const LineStep& line) override;
    bool Glyph(const TextLayout& layout, const GlyphStep& step) override;
    void End(const TextLayout& layout) override;

private:
    void CloseRun();

    CRenderer& m_Renderer;
    const TextStyle& m_Style;
    std::optional<RectF> m_Run;
};

/// Draws a line under each line of text.
class WalkModuleUnderlineRender final : public WalkModule
{
public:
    /// How far below the font's `Baseline` the line is drawn.
    static constexpr int32_t kDrop = 8;

    WalkModuleUnderlineRender(CRenderer& renderer, const Color& color) : m_Renderer(renderer), m_Color(color) {}

    bool LineLaidOut(const TextLayout& layout, const LineStep& line) override;

private:
    CRenderer& m_Renderer;
    Color m_Color;
};

/// Draws a line through each line of text and a little beyond its end.
class WalkModuleStrikethroughRender final : public WalkModule
{
public:
    static constexpr int32_t kOvershoot = 30;

    WalkModuleStrikethroughRender(CRenderer& renderer, const Color& color) : m_Renderer(renderer), m_Color(color) {}

    bool LineLaidOut(const TextLayout& layout, const LineStep& line) override;

private:
    CRenderer& m_Renderer;
    Color m_Color;
};

} // namespace nf::graphics
