/*
 * Gives a window its template's look and handles its tooltip, effects and dragging, while the base
 * class does the general work. Loading reads the tile step before it sets the background, because
 * setting the background sizes the window, and that rounds up to whole tiles. The tooltip lies
 * outside the child list, so the window updates and draws it itself. A drag runs from an unclaimed
 * press to a release or the loss of the capture, and the held point links these handlers.
 */
#include "engine/gui/Window.h"

#include "engine/core/ApplicationServices.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GuiSound.h"
#include "engine/gui/Templates.h"
#include "engine/gui/WidgetFactory.h"

namespace nf::gui
{

namespace
{

/// The size of the logical screen; nothing while there is no renderer.
std::optional<Vector2> GetScreenSize()
{
    const core::CApplicationServices* application = core::CApplicationServices::Get();
    if (!application || !application->GetRenderer())
        return std::nullopt;
    return Vector2(application->GetRenderer()->GetSourceSize());
}

} // namespace

CWindow::CWindow(const graphics::CSprite& background, const Name& id) : CBaseWindow(id)
{
    SetBackground(MakeRef<CImageWidget>(background));
}

void CWindow::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const core::CSettingsGroup& look = GetTemplate(element, templatesRoot, "window_template");
    m_OpenSound = ReadName(look, "open_sound");
    m_CloseSound = ReadName(look, "close_sound");
    m_ShowEffect = look.GetAttribute("show_effect");
    m_HideEffect = look.GetAttribute("hide_effect");
    ReadTileStep(look, m_TileStep);
    SetInsets(ReadInsets(look));
    element.ReadBool("moveable", m_Moveable);

    m_ToolTip.Load(look, templatesRoot);
    // Before the controls, which then lie in front of it.
    SetBackground(MakeRef<CImageWidget>(ReadName(look, "background")));
    CBaseWindow::LoadFromSettings(element, templatesRoot);
}

void CWindow::SetBackground(ImageWidgetPtr background)
{
    // Stored first, because SetSize takes the image size from it.
    m_Background = std::move(background);
    SetSize(m_Background->GetSize().X, m_Background->GetSize().Y);
    // The window may have been rounded up beyond the image, so the background takes the window's
    // size before its anchors make it follow later changes.
    m_Background->SetSize(GetSize().X, GetSize().Y);
    m_Background->SetAnchors(kAnchorAll);
    m_Background->UseNineSlice();
    AddChild(m_Background);
}

void CWindow::SetSize(float width, float height)
{
    CBaseWindow::SetSize(width, height);
    if (!m_Background)
        return;
    // The rounded size goes through here once more and then yields nothing, which ends the
    // recursion.
    if (const auto tiled = RoundUpToTiles({width, height}, m_Background->GetSprite().GetSize(), m_TileStep))
        SetSize(tiled->X, tiled->Y);
}

Vector2 CWindow::GetPreferredSize() const
{
    return m_Background ? Vector2(m_Background->GetSprite().GetSize()) : Vector2();
}

// Showing and closing.

void CWindow::ShowModal(WindowPtr window)
{
    if (window)
        HideToolTip();
    CBaseWindow::ShowModal(std::move(window));
}

void CWindow::CloseModal()
{
    if (GetModalWindow())
        HideToolTip();
    CBaseWindow::CloseModal();
}

// The name is taken out before the lookup, so an unknown effect is dropped too; OnClose clears its
// name only when the effect was attached.
void CWindow::OnShow()
{
    PlayGuiSound(m_OpenSound);
    // Only the first showing has the effect.
    AttachEffect(std::exchange(m_ShowEffect, {}));
}

bool CWindow::OnClose()
{
    PlayGuiSound(m_CloseSound);
    if (AttachEffect(m_HideEffect))
        m_HideEffect.clear();
    return true;
}

bool CWindow::AttachEffect(std::string_view name)
{
    const CWindowEffectFactory& factory = CWindowEffectFactory::Instance();
    // Create ends the program for an unknown name, so Has comes first.
    if (name.empty() || !factory.Has(name))
        return false;
    AddEffect(factory.Create(name));
    return true;
}

// The frame.

void CWindow::Update()
{
    m_ToolTip.Update();
    CBaseWindow::Update();
}

void CWindow::Render(graphics::CRenderer& renderer)
{
    CBaseWindow::Render(renderer);
    // Last, so that it covers the controls.
    m_ToolTip.Render(renderer);
}

// Dragging.

bool CWindow::OnMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    if (CBaseWindow::OnMouseDown(point, button, modifiers, broadcast))
        return true;
    if (broadcast)
        return false;

    const Vector2 pointer(point);
    m_DragAnchor.reset();
    if (m_Moveable && RectF(0, 0, GetSize().X, GetSize().Y).Contains(pointer.X, pointer.Y))
        m_DragAnchor = pointer;
    return m_DragAnchor.has_value();
}

// The anchor stays the same for the whole drag, since points are in the window's space: held at
// 10, a pointer at 14 moves the window by 4 and is at 10 again.
bool CWindow::OnMouseMove(const Point& point, KeyModifiers modifiers, bool broadcast)
{
    if (!m_DragAnchor)
        return CBaseWindow::OnMouseMove(point, modifiers, broadcast);
    // The broadcast may repeat the point as it was before the window moved.
    if (!broadcast)
        DragBy(Vector2(point) - *m_DragAnchor);
    return true;
}

bool CWindow::OnMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers, bool broadcast)
{
    m_DragAnchor.reset();
    return CBaseWindow::OnMouseUp(point, button, modifiers, broadcast);
}

void CWindow::OnCaptureLost()
{
    m_DragAnchor.reset();
    CBaseWindow::OnCaptureLost();
}

void CWindow::DragBy(Vector2 offset)
{
    if (const std::optional<Vector2> screen = GetScreenSize())
    {
        // On a screen 800 wide a window of 300 may start at 500 at most: from 480, an offset of 50
        // is cut to 20.
        const Vector2 from = GetAbsolutePosition(true);
        const Vector2 wanted = from + offset;
        const Vector2 limit = *screen - GetSize();
        offset = Vector2(Clamp(wanted.X, 0.0f, limit.X), Clamp(wanted.Y, 0.0f, limit.Y)) - from;
    }
    // Only the offset is applied, as the limits were worked out in absolute coordinates and the
    // window's own position may differ from these.
    SetPosition(GetPosition().X + offset.X, GetPosition().Y + offset.Y);
}

} // namespace nf::gui
