/*
 * Ties a clip to a widget, so that sizing, drawing, updating and attaching the widget drive the
 * clip.
 */
#include "engine/anim/ClipWidget.h"

#include "engine/graphics/Renderer.h"
#include "engine/gui/Templates.h"
#include "engine/gui/WidgetFactory.h"

namespace nf::gui
{

CClipWidget::CClipWidget(const Name& id, uint32_t layer, InputEventMask eventMask) : CWidget(id, layer, eventMask) {}

void CClipWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    // Reads the size back from the base, so the clip follows what the widget really holds.
    m_Clip.SetSize(GetSize());
}

Vector2 CClipWidget::GetPreferredSize() const
{
    return m_Clip.GetDeclaredSize();
}

void CClipWidget::LoadFromSettings(const core::CSettingsGroup& element, const core::CSettingsGroup& templatesRoot)
{
    const Name clip = ReadName(element, "clip");
    if (!clip.IsEmpty())
        m_Clip.Load(clip, true);
    // Set before the base attributes are read, so whatever those set takes precedence.
    const Vector2 size = GetPreferredSize();
    SetSize(size.X, size.Y);
    CWidget::LoadFromSettings(element, templatesRoot);
}

void CClipWidget::Render(graphics::CRenderer& renderer)
{
    // Moves the origin to the middle: a clip of 100 by 60 is drawn about (50, 30).
    const Vector2 half = m_Clip.GetSize() / 2;
    renderer.MultiplyTransform(Matrix3::MakeTranslation(half.X, half.Y));
    m_Clip.Render(renderer);
}

void CClipWidget::Update()
{
    m_Clip.Update();
}

void CClipWidget::SetParent(CBaseWidget* parent)
{
    // Stopping first makes a clip that is already running start over.
    m_Clip.Stop();
    m_Clip.Play();
    CWidget::SetParent(parent);
}

void RegisterClipWidgetCreator()
{
    CWidgetFactory::Instance().Register("clip_widget", [] { return MakeRef<CClipWidget>(); });
}

} // namespace nf::gui
