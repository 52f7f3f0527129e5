/*
 * Turns the steps of a text walk into draw calls. Backgrounds, underlines and strikethroughs are
 * drawn as soon as a line is laid out and a selection rectangle as soon as its run ends, while
 * glyphs are collected as vertices and drawn in End. Positions arrive relative to the layout's box
 * and are moved by its corner first. The glyph and selection modules refer to the caller's style,
 * so it must outlive the walk.
 */
#include "engine/graphics/TextDrawModules.h"

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureHandle.h"

namespace nf::graphics
{
namespace
{

constexpr size_t kVerticesPerGlyph = 6;

/// A position in the box as a position in the space that the box lies in.
Vector2 FromBox(const TextLayout& layout, TextUnit x, TextUnit y)
{
    return {layout.Box.X + x, layout.Box.Y + y};
}

} // namespace

WalkModuleNormalRender::WalkModuleNormalRender(CRenderer& renderer, CRenderStateStack& states, const TextStyle& style,
                                               VertexList& textVertices, VertexList& glyphVertices)
    : m_Renderer(renderer), m_States(states), m_Style(style), m_TextVertices(textVertices),
      m_GlyphVertices(glyphVertices)
{
}

bool WalkModuleNormalRender::Begin(const TextLayout& layout)
{
    m_TextVertices.clear();
    m_TextVertices.reserve(layout.Text.size() * kVerticesPerGlyph);
    // Both colours are worked out once per text, so that Glyph only has to pick one.
    m_NormalColor = (m_Style.Text * m_States.GetColor() * layout.Font.GetColor()).ToArgb();
    m_SelectedColor = (m_Style.SelectedText * m_States.GetColor() * layout.Font.GetColor()).ToArgb();

    const CTextureHandle* handle = layout.Font.GetTexture();
    CTexture* texture = handle ? handle->GetTexture() : nullptr;
    m_Texture = texture ? texture->GetDeviceTexture() : nullptr;
    return true;
}

bool WalkModuleNormalRender::LineLaidOut(const TextLayout& layout, const LineStep& line)
{
    if (m_Style.Background.ToArgb() != 0)
    {
        const Vector2 corner = FromBox(layout, line.X, line.Y);
        m_Renderer.DrawQuad(Quad(RectF(corner.X, corner.Y, line.Width, layout.GetLineHeight())), m_Style.Background);
    }
    return true;
}

bool WalkModuleNormalRender::Glyph(const TextLayout& layout, const GlyphStep& step)
{
    // Without a texture no vertices are collected, so End has nothing to loop over; the
    // backgrounds are drawn all the same.
    if (!m_Texture)
        return true;

    const GlyphInfo& glyph = step.Glyph;
    const uint32_t color = m_Style.IsSelected(step.Index) ? m_SelectedColor : m_NormalColor;
    // The quad starts left of the pen by the font's padding: with step.X 100, PaddingLeft 3 and a
    // box at 20 it starts at 117.
    const Vector2 from = FromBox(layout, step.X - layout.Font.GetMetrics().PaddingLeft, step.Y + glyph.TopOffset);
    const Vector2 to = from + Vector2(glyph.Width, glyph.Height);

    const RenderVertex topLeft{.X = from.X, .Y = from.Y, .Diffuse = color, .U = glyph.U0, .V = glyph.V0};
    const RenderVertex topRight{.X = to.X, .Y = from.Y, .Diffuse = color, .U = glyph.U1, .V = glyph.V0};
    const RenderVertex bottomLeft{.X = from.X, .Y = to.Y, .Diffuse = color, .U = glyph.U0, .V = glyph.V1};
    const RenderVertex bottomRight{.X = to.X, .Y = to.Y, .Diffuse = color, .U = glyph.U1, .V = glyph.V1};
    // Two triangles of the same winding share the edge from bottom left to top right. Adding six
    // vertices at a time keeps the list a multiple of kVerticesPerGlyph; otherwise the loop in End
    // would step past the end.
    m_TextVertices.insert(m_TextVertices.end(), {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
    return true;
}

// Glyphs are clipped one by one, as most of them then lie wholly inside or outside; the device joins them again.
void WalkModuleNormalRender::End(const TextLayout&)
{
    CRenderDevice& device = m_Renderer.GetDevice();
    device.SetBlendMode(m_States.GetBlendMode());
    for (auto first = m_TextVertices.begin(); first != m_TextVertices.end(); first += kVerticesPerGlyph)
    {
        // A copy, as the transform changes the list it is given and can leave it empty.
        m_GlyphVertices.assign(first, first + kVerticesPerGlyph);
        m_States.TransformVertices(m_GlyphVertices, m_Renderer.GetNoClip());
        if (m_GlyphVertices.empty())
            continue;
        device.SetTexture(0, m_Texture);
        device.DrawPrimitives(PrimitiveType::TriangleList, m_GlyphVertices);
    }
}

bool WalkModuleSelectionRender::LineLaidOut(const TextLayout&, const LineStep&)
{
    // A run never continues into another line, which needs a rectangle with its own corner.
    CloseRun();
    return true;
}

bool WalkModuleSelectionRender::Glyph(const TextLayout& layout, const GlyphStep& step)
{
    if (!m_Style.IsSelected(step.Index))
    {
        CloseRun();
        return true;
    }

    const Vector2 corner = FromBox(layout, step.X, step.Y);
    if (!m_Run)
        m_Run = RectF(corner.X, corner.Y, 0, layout.GetLineHeight());
    // Measured from the start of the run rather than summed, so gaps between glyphs are covered
    // too: a run from 100 whose latest glyph is at 130 with an advance of 12 is 42 wide.
    m_Run->Width = corner.X + step.Glyph.Advance - m_Run->X;
    return true;
}

void WalkModuleSelectionRender::End(const TextLayout&)
{
    CloseRun();
}

void WalkModuleSelectionRender::CloseRun()
{
    if (m_Run)
        m_Renderer.DrawQuad(Quad(*m_Run), m_Style.Selection);
    m_Run.reset();
}

bool WalkModuleUnderlineRender::LineLaidOut(const TextLayout& layout, const LineStep& line)
{
    const TextUnit y = line.Y + layout.Font.GetMetrics().Baseline + kDrop;
    m_Renderer.DrawLine(FromBox(layout, line.X, y), FromBox(layout, line.X + line.Width, y), m_Color);
    return true;
}

bool WalkModuleStrikethroughRender::LineLaidOut(const TextLayout& layout, const LineStep& line)
{
    const int32_t baseline = layout.Font.GetMetrics().Baseline;
    // Whole-number division: a Baseline of 20 gives 20 + 6, so the stroke lies 26 below the top of
    // the line.
    const TextUnit y = line.Y + baseline + baseline / 3;
    m_Renderer.DrawLine(FromBox(layout, line.X, y), FromBox(layout, line.X + line.Width + kOvershoot, y), m_Color);
    return true;
}

} // namespace nf::graphics
