#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureHandle.h"
#include "engine/gui/ImageWidget.h"

#include <array>
#include <list>
#include <string_view>

namespace game
{

/// The loose logo files, in their default order.
inline constexpr std::array<std::string_view, 5> kLogoFiles = {
    "branch/logo1.jpg", "branch/logo2.jpg", "branch/logo3.jpg", "branch/logo4.jpg", "branch/logo5.jpg"};

/// The number (1..5) of the first logo file whose MD5 digest is the recognised one, or -1 when none is.
int FindLogoByDigest();

/// The logo files in the order the splash shows them, given what `FindLogoByDigest` found. logo5 is always last.
std::array<std::string_view, 5> GetLogoOrder(int recognised);

/// One logo of the splash, with the texture it owns.
struct LogoEntry
{
    int32_t Duration = 4000; ///< Milliseconds on screen, fades included.
    int32_t Fade = 1000;     ///< Milliseconds of the fade in, and of the fade out.
    boost::intrusive_ptr<nf::graphics::CTexture> Texture;
    nf::graphics::CTextureHandle Handle;
    nf::graphics::CSprite Sprite;
};

/// The publisher-logo splash: the logos one after another on black, each fading in and out; a click skips one.
/// It covers its parent and swallows the pointer input while it is shown.
class CBranch : public nf::gui::CWidget
{
public:
    /// Queues the logos that can be read and shows the first.
    CBranch();
    ~CBranch() override;

    /// True once the last logo is over.
    bool IsFinished() const { return m_Finished; }

    bool OnMouseMove(const nf::Point& point, nf::gui::KeyModifiers modifiers, bool broadcast) override;
    bool OnMouseDown(const nf::Point& point, nf::gui::MouseButton button, nf::gui::KeyModifiers modifiers,
                     bool broadcast) override;
    bool OnMouseUp(const nf::Point& point, nf::gui::MouseButton button, nf::gui::KeyModifiers modifiers,
                   bool broadcast) override;
    bool OnMouseDoubleClick(const nf::Point& point, nf::gui::KeyModifiers modifiers, bool broadcast) override;
    void Render(nf::graphics::CRenderer& renderer) override;
    void Update() override;
    /// Moves to the parent's corner and takes its size.
    void SetParent(nf::gui::CBaseWidget* parent) override;

private:
    void AddLogo(std::string_view path);
    void ShowNextLogo();
    void DropFront();
    /// Drops the logo on screen and shows the next, or finishes.
    void SkipLogo();
    void Finish();

    std::list<LogoEntry> m_Queue; ///< The front is on screen. A list, since the sprites point at the handles.
    nf::gui::ImageWidgetPtr m_Image;
    float m_StartTime = 0;
    bool m_Finished = false;
    int32_t m_ClickToggle = -1; ///< Each press arrives twice, targeted and broadcast: only every second one acts.
};

} // namespace game
