/*
 * Puts a Flash host into the widget tree: loading, updating and drawing are passed on to the host
 * after the base widget has done its own part. The factory creator makes a widget of size 0 x 0,
 * which `LoadMovie` later sizes.
 */
#include "engine/video/FlashWidget.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/ShortRect.h"
#include "engine/gui/WidgetFactory.h"

namespace nf::gui
{

namespace
{
constexpr uint32_t kMovieColor = 0xFFFFFFFF;
} // namespace

CFlashWidget::CFlashWidget(std::u16string_view moviePath, int32_t width, int32_t height, const Name& soundName,
                           const Name& id, uint32_t layer, InputEventMask eventMask)
    : CWidget(id, layer, eventMask)
{
    LoadMovie(moviePath, width, height, soundName);
}

void CFlashWidget::LoadMovie(std::u16string_view moviePath, int32_t width, int32_t height, const Name& soundName)
{
    m_Flash.Load(moviePath, width, height, soundName); // A movie that does not open leaves the host without texture.
    SetSize(static_cast<float>(width), static_cast<float>(height));
}

void CFlashWidget::Update()
{
    CWidget::Update();
    m_Flash.Update();
}

void CFlashWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    const graphics::CTextureHandle* movie = m_Flash.RenderToTexture(true);
    if (!movie)
        return;
    // The source is the movie's whole frame in its own pixels, the target is the widget's present
    // size. A later `SetSize` therefore scales the picture and does not crop it.
    const graphics::CFlash::Size size = m_Flash.GetSize();
    renderer.DrawTexturePixels(movie, {0, 0, GetSize().X, GetSize().Y},
                               graphics::ShortRect::FromRect(Rect(0, 0, size.Width, size.Height)), Color(kMovieColor));
}

void RegisterFlashWidgetCreator()
{
    CWidgetFactory::Instance().Register("flash_widget", [] { return MakeRef<CFlashWidget>(); });
}

} // namespace nf::gui
