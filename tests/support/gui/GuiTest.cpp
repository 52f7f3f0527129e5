/*
 * Drives the real window manager the way a test asks for and turns what it draws into values that
 * can be compared. The base fixture connects the fake application, builds the declared content
 * once, loads windows from XML strings and sends input in screen points. The recording fixture
 * groups the vertices of the device's triangle lists into quads and filters them by texture, while
 * the picture fixture reads back real pixels. Images have to be declared before the first window
 * is loaded, since content is built only then.
 */
#include "tests/support/gui/GuiTest.h"

#include "engine/anim/ClipWidget.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/video/FlashWidget.h"

namespace nf::test
{

namespace
{

constexpr size_t kVerticesPerQuad = 6;
/// The renderer moves every vertex up and left by this much, to the device's pixel centres.
constexpr Vector2 kPixelCenter(0.5f, 0.5f);

// Takes the bounding boxes of the positions and of the texture coordinates, so a mirrored image
// looks the same as a plain one. The tint is that of the first vertex alone. Only positions are
// shifted back: x from -0.5 to 49.5 becomes 0 to 50.
DrawnQuad ToQuad(std::span<const platform::RenderVertex> vertices, const platform::CDeviceTexture* texture)
{
    const auto boundsOf = [&](auto pointOf) {
        Vector2 low = pointOf(vertices.front());
        Vector2 high = low;
        for (const platform::RenderVertex& vertex : vertices)
        {
            low = Min(low, pointOf(vertex));
            high = Max(high, pointOf(vertex));
        }
        return RectF(low, high);
    };
    return {boundsOf([](const auto& vertex) { return Vector2(vertex.X, vertex.Y) + kPixelCenter; }),
            boundsOf([](const auto& vertex) { return Vector2(vertex.U, vertex.V); }), Color(vertices.front().Diffuse),
            texture};
}

// Compares device textures, so images that share one are not told apart.
std::vector<DrawnQuad> KeepQuadsOf(const graphics::CTextureHandle* image, std::vector<DrawnQuad> quads)
{
    const platform::CDeviceTexture* texture = image ? image->GetTexture()->GetDeviceTexture() : nullptr;
    // Without a texture to look for nothing is kept; otherwise every quad with a null texture
    // would match.
    std::erase_if(quads, [&](const DrawnQuad& quad) { return !texture || quad.Texture != texture; });
    return quads;
}

} // namespace

// Only notes the event; CWindow::OnEvent is not called.
void CEventWindow::OnEvent(const char* name, gui::CBaseWidget* sender)
{
    std::string event = name;
    if (sender && !sender->GetName().IsEmpty())
        event.append(" ").append(sender->GetName().GetView());
    m_Events.push_back(event);
}

// The content cannot be built here: the renderer is a member of the derived fixture and does not
// exist yet, and the test has had no chance to declare its images.
CGuiTestBase::CGuiTestBase()
{
    m_Application.Settings = &m_Settings;
    m_Application.WindowManager = &m_WindowManager;
    gui::RegisterWidgetCreators();
    gui::RegisterClipWidgetCreator();
    gui::RegisterFlashWidgetCreator();
}

void CGuiTestBase::BuildContent()
{
    // The flag is set before building, so images declared after this point are not built by a
    // later call.
    if (std::exchange(m_ContentBuilt, true))
        return;
    DeclareFixedFont();
    BuildTextures();
    BuildFonts();
}

boost::intrusive_ptr<CEventWindow> CGuiTestBase::LoadWindow(const std::string& window, const std::string& templates)
{
    BuildContent();
    // Each document has its own allocation, so its address stays the same when the list grows with
    // further windows.
    core::CSettings& document = *m_Documents.emplace_back(std::make_unique<core::CSettings>());
    // The window and its templates become two neighbouring top-level elements of one document. A
    // parse error fails the test and prints both strings, but does not stop it.
    EXPECT_TRUE(document.ParseXml("<?xml version='1.0' encoding='utf-8'?>" + window + "<GUITemplates>" + templates +
                                  "<label_template id='fixed' font='fixed'/></GUITemplates>"))
        << window << templates;

    const auto loaded = MakeRef<CEventWindow>();
    loaded->LoadFromSettings(document.GetChild("window"), document.GetChild("GUITemplates"));
    // Gives the widgets their places at once, so a test can check rectangles without showing the
    // window.
    loaded->UpdateLayout();
    return loaded;
}

// The fixture lets go of the previous window here, so references from an earlier ShowWindow or
// Find must not be used afterwards.
CEventWindow& CGuiTestBase::ShowWindow(const std::string& window, const std::string& templates)
{
    m_Window = LoadWindow(window, templates);
    m_WindowManager.SetWindow(m_Window);
    m_WindowManager.Update();
    return *m_Window;
}

CEventWindow& CGuiTestBase::ShowWidgets(const std::string& widgets, const std::string& templates)
{
    // The size is the default one of both test renderers.
    return ShowWindow("<window width='1024' height='768' align='start' moveable='false'>" + widgets + "</window>",
                      templates);
}

void CGuiTestBase::FailToFind(const Name& id)
{
    ADD_FAILURE() << "The window has no widget \"" << id.GetView() << "\" of that class";
    // A recorded failure alone would let the test go on, but Find has no widget to return a
    // reference to.
    std::abort();
}

void CGuiTestBase::Advance(int milliseconds)
{
    // The clock moves first so that the update sees the new time. Even 0 milliseconds run one
    // update.
    m_Clock.AdvanceFrame(milliseconds);
    m_WindowManager.Update();
}

void CGuiTestBase::MoveTo(Point point, gui::KeyModifiers modifiers)
{
    // The cursor manager takes the screen point and is set first, so that whatever handles the
    // move already finds the new position there. Press and Release leave it alone.
    gui::CCursorManager::Instance().SetMousePosition(point);
    m_WindowManager.OnMouseMove(m_WindowManager.ScreenToWindow(point), modifiers);
}

void CGuiTestBase::Press(Point point, gui::MouseButton button, gui::KeyModifiers modifiers)
{
    m_WindowManager.OnMouseDown(m_WindowManager.ScreenToWindow(point), button, modifiers);
}

void CGuiTestBase::Release(Point point, gui::MouseButton button, gui::KeyModifiers modifiers)
{
    m_WindowManager.OnMouseUp(m_WindowManager.ScreenToWindow(point), button, modifiers);
}

void CGuiTestBase::Click(Point point, gui::MouseButton button, gui::KeyModifiers modifiers)
{
    MoveTo(point, modifiers);
    Press(point, button, modifiers);
    Release(point, button, modifiers);
}

void CGuiTestBase::DoubleClick(Point point)
{
    // The double click takes the place of the second press, as in the messages that Windows sends:
    // down, up, double click, up.
    Click(point);
    m_WindowManager.OnMouseDoubleClick(m_WindowManager.ScreenToWindow(point), 0);
    Release(point);
}

// The pointer jumps from one end to the other in a single move, with no points between.
void CGuiTestBase::Drag(Point from, Point to)
{
    MoveTo(from);
    Press(from);
    MoveTo(to);
    Release(to);
}

void CGuiTestBase::TurnWheel(Point point, int notches)
{
    m_WindowManager.OnMouseWheel(m_WindowManager.ScreenToWindow(point), notches, 0);
}

void CGuiTestBase::PressKey(gui::KeyCode key, gui::KeyModifiers modifiers)
{
    m_WindowManager.OnKeyDown(key, modifiers, 0);
    m_WindowManager.OnKeyUp(key, modifiers, 0);
}

void CGuiTestBase::Type(std::u16string_view text, gui::KeyModifiers modifiers)
{
    // Sends UTF-16 units, so a character beyond 0xFFFF arrives as two calls.
    for (const char16_t character : text)
        m_WindowManager.OnChar(character, modifiers, 0);
}

std::vector<DrawnQuad> CGuiTest::Draw()
{
    // Throws away what was drawn before, so that only this rendering is returned.
    m_Renderer.TakeDraws();
    m_WindowManager.Render(*m_Renderer);

    std::vector<DrawnQuad> quads;
    for (const RecordedDraw& draw : m_Renderer.TakeDraws())
    {
        if (draw.Type != platform::PrimitiveType::TriangleList)
            continue;
        // One draw call may hold many quads: 18 vertices give three, starting at 0, 6 and 12. A
        // rest of fewer than six is left out.
        for (size_t first = 0; first + kVerticesPerQuad <= draw.Vertices.size(); first += kVerticesPerQuad)
            quads.push_back(ToQuad(std::span(draw.Vertices).subspan(first, kVerticesPerQuad), draw.Texture));
    }
    return quads;
}

std::vector<DrawnQuad> CGuiTest::Draw(std::string_view image)
{
    return KeepQuadsOf(GetImage(image), Draw());
}

std::vector<RectF> CGuiTest::DrawRects(std::string_view image)
{
    std::vector<RectF> rects;
    for (const DrawnQuad& quad : Draw(image))
        rects.push_back(quad.Bounds);
    return rects;
}

// Works back from the inked part of a glyph to its whole cell. The scale comes from the width
// alone: a glyph drawn twice as wide as kFixedGlyph gives a cell of twice the fixed width and line
// height, whose top lies 2 * kFixedGlyph.Y above the quad.
std::vector<RectF> CGuiTest::DrawGlyphs()
{
    std::vector<RectF> cells;
    for (const DrawnQuad& glyph : KeepQuadsOf(GetFont().GetTexture(), Draw()))
    {
        const float scale = glyph.Bounds.Width / kFixedGlyph.Width;
        cells.emplace_back(glyph.Bounds.X, glyph.Bounds.Y - kFixedGlyph.Y * scale, kFixedCharWidth * scale,
                           kFixedLineHeight * scale);
    }
    return cells;
}

Frame CGuiPictureTest::Draw(const Color& background)
{
    // The frame is not presented between calls, so clearing removes what an earlier Draw left in
    // it.
    m_Renderer->Clear(background);
    m_WindowManager.Render(*m_Renderer);
    return m_Renderer.ReadFrame();
}

RectF GetRect(const gui::CBaseWidget& widget)
{
    return {widget.GetPosition().X, widget.GetPosition().Y, widget.GetSize().X, widget.GetSize().Y};
}

} // namespace nf::test
