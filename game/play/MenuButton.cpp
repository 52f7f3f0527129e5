/*
 * Draws the menu button and turns a click on it into a "pressed" event for the owner. Clicks and
 * mouse moves share one hit test, and the hover value left by the last mouse move picks the frame
 * that is drawn.
 */
#include "game/play/MenuButton.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "game/play/FourFrameImage.h"

namespace game
{

using namespace nf;

namespace
{
constexpr int kFrames = 4;
} // namespace

CMenuButton::CMenuButton(IMenuButtonOwner& owner)
    : m_Image(graphics::CTextureManager::Instance().FindTexture(kImageName)), m_Owner(owner)
{
    if (!m_Clip.Load(kClipName, true))
        core::LogError("game", "Can't load clip '%s'.", std::string(kClipName).c_str());
    m_Clip.SetPosition({71, 749});
    m_Clip.Play();
}

bool CMenuButton::HitTest(Point point) const
{
    if (!m_Image)
        return false;
    // The frames share the image's width, so the area is a quarter as wide: a 400-pixel image
    // gives 100 pixels from m_Position.X.
    const RectF area(m_Position.X, m_Position.Y, static_cast<float>(m_Image->GetWidth() / kFrames),
                     static_cast<float>(m_Image->GetHeight()));
    return area.Contains(static_cast<float>(point.X), static_cast<float>(point.Y));
}

bool CMenuButton::OnClick(Point point)
{
    if (!HitTest(point))
        return false;
    m_Owner.OnMenuButton("pressed");
    return true;
}

bool CMenuButton::OnMouseMove(Point point)
{
    // Draw uses this value as the frame number.
    m_Hover = HitTest(point) ? 1 : 0;
    return m_Hover != 0;
}

void CMenuButton::Draw(graphics::CRenderer& renderer)
{
    // The frame `hover` of the four.
    DrawFourFrameImage(renderer, m_Image, m_Hover, m_Position);
    // Never updated: the clip stays on its first frame.
    m_Clip.Render(renderer);
}

} // namespace game
