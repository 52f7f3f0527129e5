/*
 * Frames one outside widget and takes the pointer input that reaches the box. The frame sprite
 * supplies a missing width or height, and SetSize then keeps the sprite's rectangle equal to the
 * box. The content is held by a weak link that Update and Render look up each time, so both pass
 * over it once it is gone. The pointer handlers here return true without calling the base class.
 */
#include "engine/gui/ImageBoxWidget.h"

#include "engine/graphics/Renderer.h"
#include "engine/gui/ControlParts.h"
#include "engine/gui/GuiEvents.h"
#include "engine/gui/Templates.h"

namespace nf::gui
{

CImageBoxWidget::CImageBoxWidget(const Name& frameName, const Name& id, uint32_t layer, InputEventMask eventMask)
    : CImageBoxWidget(graphics::CSprite::CreateByName(frameName), id, layer, eventMask)
{
}

CImageBoxWidget::CImageBoxWidget(const graphics::CSprite& frame, const Name& id, uint32_t layer,
                                 InputEventMask eventMask)
    : CWidget(id, layer, eventMask), m_Frame(frame)
{
    m_Frame.SetFlags(graphics::SpriteNineSlice);
    FillSizeFromFrame();
}

void CImageBoxWidget::SetStretchMode(StretchMode mode)
{
    // The enum is unsigned, so this one comparison also refuses a value cast from -1.
    if (mode <= StretchMode::Fill)
        m_StretchMode = mode;
}

void CImageBoxWidget::SetContent(CBaseWidget* content)
{
    m_Content = content;
    // Centred only at this moment: content of 80 by 40 in a box of 200 by 100 goes to (60, 30). A
    // later change of either size does not move it.
    if (content)
        MoveTo(*content, (GetSize() - content->GetSize()) / 2);
}

void CImageBoxWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    SetInsets(ReadInsets(GetTemplate(element, templatesRoot, "imagebox_template")));
    m_Frame.SetTextureByName(ReadName(element, "frame_image"), true);
    m_Frame.SetFlags(graphics::SpriteNineSlice);
    ReadKeyword(element, "stretch", m_StretchMode,
                {{"no", StretchMode::No},
                 {"fit", StretchMode::Fit},
                 {"width", StretchMode::Width},
                 {"height", StretchMode::Height},
                 {"fill", StretchMode::Fill}});

    // Done before the base class loads, which therefore starts with the frame's size wherever none
    // was set.
    FillSizeFromFrame();
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CImageBoxWidget::FillSizeFromFrame()
{
    const Vector2 size = GetSize();
    const RectF frame = m_Frame.GetRect();
    // Each axis is filled on its own: a box of 0 by 50 with a frame of 32 by 16 becomes 32 by 50.
    // SetSize also overwrites the frame's rectangle, so the frame's first size cannot be read from
    // it afterwards.
    SetSize(size.X != 0 ? size.X : frame.Width, size.Y != 0 ? size.Y : frame.Height);
}

void CImageBoxWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Frame.SetRect({0, 0, width, height});
}

void CImageBoxWidget::Update()
{
    CWidget::Update();
    if (CBaseWidget* content = m_Content.Get())
        content->UpdateTree();
}

void CImageBoxWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    m_Frame.Draw(renderer);

    // Set after the frame is drawn, so that only the content is cut at the insets.
    renderer.ClipToRect(GetInsets().ShrinkRect({0, 0, GetSize().X, GetSize().Y}));
    if (CBaseWidget* content = m_Content.Get())
        content->RenderChild(renderer);
}

bool CImageBoxWidget::OnMouseMove(const Point&, KeyModifiers, bool)
{
    return true;
}

bool CImageBoxWidget::OnMouseDown(const Point&, MouseButton, KeyModifiers, bool)
{
    SendEvent(kEventOnMouseDown);
    return true;
}

bool CImageBoxWidget::OnMouseWheel(const Point&, int, KeyModifiers, bool)
{
    return true;
}

} // namespace nf::gui
