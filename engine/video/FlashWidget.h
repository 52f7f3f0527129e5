#pragma once

#include "engine/gui/Widget.h"
#include "engine/video/Flash.h"

#include <string_view>

namespace nf::gui
{

/// Shows one Flash movie, its current frame stretched over the widget, above its children.
///
/// Made without a movie; only `LoadMovie` opens one. Without a player no movie opens, and the widget draws nothing
/// but its children.
class CFlashWidget : public CWidget
{
public:
    explicit CFlashWidget(std::u16string_view moviePath = {}, int32_t width = 0, int32_t height = 0,
                          const Name& soundName = {}, const Name& id = {}, uint32_t layer = kAutomaticLayer,
                          InputEventMask eventMask = 0);

    /// Opens the movie and takes the given size, whether the movie opened or not.
    void LoadMovie(std::u16string_view moviePath, int32_t width, int32_t height, const Name& soundName);

    graphics::CFlash& GetFlash() { return m_Flash; }
    const graphics::CFlash& GetFlash() const { return m_Flash; }

    void Update() override;
    void Render(graphics::CRenderer& renderer) override;

private:
    graphics::CFlash m_Flash;
};

using FlashWidgetPtr = boost::intrusive_ptr<CFlashWidget>;

/// Registers "flash_widget" with the widget factory.
void RegisterFlashWidgetCreator();

} // namespace nf::gui
