/*
 * Checks what widgets send to the renderer: drawing order, positions, transforms, colours,
 * clipping, effects and the debug outline. AddBlock hangs blocks that fill their rectangles into
 * the tree, and Draw renders the window and takes the recorded rectangles in the order of drawing.
 * Where colours or corners matter, a test takes the vertices instead, six to a rectangle. The
 * debug outline is checked in a process of its own.
 */
#include "engine/core/Settings.h"
#include "engine/gui/BaseWindow.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestRenderer.h"

namespace nf::gui
{
namespace
{

using testing::ElementsAre;

/// Fills its rectangle, under its children.
class CBlock : public CWidget
{
public:
    using CWidget::CWidget;

    void Render(graphics::CRenderer& renderer) override
    {
        renderer.DrawFrame(&m_Image, {0, 0, GetSize().X, GetSize().Y}, 0, Color());
        CWidget::Render(renderer);
    }

private:
    graphics::CTextureHandle m_Image = test::MakeTexture(1, 1);
};

// The parent keeps the block alive, so the reference outlasts the local pointer.
CWidget& AddBlock(CBaseWidget& parent, const RectF& rect, uint32_t layer = kAutomaticLayer)
{
    const auto block = MakeRef<CBlock>("", layer);
    block->SetPosition(rect.X, rect.Y);
    block->SetSize(rect.Width, rect.Height);
    parent.AddChild(block);
    return *block;
}

class WidgetRenderTest : public testing::Test
{
protected:
    std::vector<RectF> Draw()
    {
        m_Window->RenderChild(*m_Renderer);
        return m_Renderer.TakeRects();
    }

    test::CRecordingRenderer m_Renderer;
    WindowPtr m_Window = MakeRef<CBaseWindow>();
};

TEST_F(WidgetRenderTest, ChildrenAreDrawnBackToFrontUnlessHiddenAndTheModalWindowLast)
{
    // The x positions give the expected order of drawing. The modal window and the topmost block
    // are set up before the lower blocks, so layers must decide; the order of adding counts within
    // layer 2.
    m_Window->ShowModal(MakeRef<CBaseWindow>());
    m_Window->GetModalWindow()->SetPosition(5, 0);
    AddBlock(*m_Window->GetModalWindow(), {0, 0, 1, 1});
    AddBlock(*m_Window, {4, 0, 1, 1}, kTopmostLayer);
    AddBlock(*m_Window, {2, 0, 1, 1}, 2).AddFlags(kWidgetDisabled);
    AddBlock(*m_Window, {3, 0, 1, 1}, 2);
    AddBlock(*m_Window, {1, 0, 1, 1}, 1);
    CWidget& hidden = AddBlock(*m_Window, {9, 0, 1, 1});
    AddBlock(hidden, {0, 0, 1, 1});
    hidden.AddFlags(kWidgetHidden);

    EXPECT_THAT(Draw(), ElementsAre(RectF(1, 0, 1, 1), RectF(2, 0, 1, 1), RectF(3, 0, 1, 1), RectF(4, 0, 1, 1),
                                    RectF(5, 0, 1, 1)));

    m_Window->AddFlags(kWidgetHidden);
    // Hiding the window does not hide its modal window.
    EXPECT_THAT(Draw(), ElementsAre(RectF(5, 0, 1, 1)));
}

TEST_F(WidgetRenderTest, PositionsAreTruncatedUnlessTheWidgetAsksOtherwise)
{
    AddBlock(*m_Window, {10.75f, 20.25f, 4, 4});
    AddBlock(*m_Window, {10.75f, 20.25f, 4, 4}).AddFlags(kWidgetFractionalPosition);
    // Truncation goes towards zero: -0.6 becomes 0, where rounding down would give -1.
    AddBlock(*m_Window, {-0.6f, 0, 4, 4});

    EXPECT_THAT(Draw(), ElementsAre(RectF(10, 20, 4, 4), RectF(10.75f, 20.25f, 4, 4), RectF(0, 0, 4, 4)));
}

TEST_F(WidgetRenderTest, TransformAndColourReachTheSubtreeAndNoSibling)
{
    CWidget& parent = AddBlock(*m_Window, {100, 50, 10, 10});
    parent.SetTransform(Matrix3::MakeScale(2, 3));
    parent.SetColor(Color(128, 255, 128, 0));
    AddBlock(parent, {5, 5, 1, 1}).SetColor(Color(255, 128, 128, 255));
    AddBlock(*m_Window, {0, 0, 1, 1});

    // The scale leaves the parent's corner in place. The child lands at 100 + 5 x 2 = 110 and 50 +
    // 5 x 3 = 65.
    EXPECT_THAT(Draw(), ElementsAre(RectF(100, 50, 20, 30), RectF(110, 65, 2, 3), RectF(0, 0, 1, 1)));

    m_Window->RenderChild(*m_Renderer);
    const graphics::VertexList vertices = m_Renderer.TakeVertices();
    ASSERT_EQ(vertices.size(), 18u);
    // Vertex 6 is the child's first. Its colour is multiplied by the parent's, part by part: 128 x
    // 128 / 255 gives 64. Vertex 12 belongs to the sibling.
    EXPECT_EQ(Color(vertices[6].Diffuse), Color(128, 128, 64, 0));
    EXPECT_EQ(Color(vertices[12].Diffuse), Color());
}

TEST_F(WidgetRenderTest, AClippingWidgetCutsItsSubtreeAndNoSibling)
{
    CWidget& clipping = AddBlock(*m_Window, {100, 100, 50, 50});
    clipping.AddFlags(kWidgetClip);
    AddBlock(clipping, {-30, 40, 200, 200});
    AddBlock(*m_Window, {0, 0, 1, 1});

    m_Window->RenderChild(*m_Renderer);
    const graphics::VertexList vertices = m_Renderer.TakeVertices();
    const auto isOutside = [](const auto& vertex) {
        return !RectF(99.9f, 99.9f, 50.2f, 50.2f).Contains(vertex.X, vertex.Y);
    };
    // Clipping may add triangles, but fewer than 18 vertices would mean that one of the three
    // blocks was lost.
    EXPECT_GE(vertices.size(), 18u);
    EXPECT_EQ(std::count_if(vertices.begin(), vertices.end(), isOutside), 6) << "only the sibling";
}

/// Draws a dot before and after its widget, and finishes at its first update.
class CBriefEffect : public CWidgetEffect
{
public:
    void Attach(CBaseWidget& widget) override { widget.SetPosition(100, 100); }
    void Update(CBaseWidget&) override { Finish(); }
    void BeforeRender(CBaseWidget&, graphics::CRenderer& renderer) override { renderer.DrawQuad({1, 0, 1, 1}, {}); }
    void AfterRender(CBaseWidget&, graphics::CRenderer& renderer) override { renderer.DrawQuad({2, 0, 1, 1}, {}); }
};

TEST_F(WidgetRenderTest, AnEffectSurroundsItsWidgetUntilTheUpdateAfterItFinished)
{
    AddBlock(*m_Window, {0, 0, 9, 9}).AddEffect(MakeRef<CBriefEffect>());

    // The first update finishes the effect, which is still drawn afterwards; the next one removes
    // it, but the block stays where Attach moved it. The dots use the widget's coordinates, so 1
    // becomes 101.
    m_Window->UpdateTree();
    EXPECT_THAT(Draw(), ElementsAre(RectF(101, 100, 1, 1), RectF(100, 100, 9, 9), RectF(102, 100, 1, 1)));
    m_Window->UpdateTree();
    EXPECT_THAT(Draw(), ElementsAre(RectF(100, 100, 9, 9)));
}

/// Whether the window is outlined at its unscaled size.
bool DrawsDebugOutline()
{
    // Declared before the renderer, which is given a pointer to it, so that it is destroyed later.
    core::CSettings settings;
    settings.ParseXml("<?xml version='1.0'?><settings debug_render='true'/>");
    test::CRecordingRenderer renderer;
    renderer.GetApplication().Settings = &settings;

    const auto window = MakeRef<CBaseWindow>();
    window->SetSize(40, 20);
    window->SetTransform(Matrix3::MakeScale(2, 4));
    window->RenderChild(*renderer);

    const graphics::VertexList lines = renderer.TakeVertices();
    Vector2 farCorner;
    for (const auto& vertex : lines)
        farCorner = Max(farCorner, {vertex.X, vertex.Y});
    // Four lines have eight ends. A scaled outline would reach (80, 80).
    return lines.size() == 8 && farCorner == Vector2(40, 20);
}

TEST(WidgetDebugRenderTest, TheSettingOutlinesWidgets)
{
    // The setting is read once in a process, so this needs a new one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program anew for this statement. _Exit hands the result
    // over as the exit code without running destructors.
    EXPECT_EXIT(std::_Exit(DrawsDebugOutline() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nf::gui
