/*
 * Lays out and draws a banner with a text and a button over a darkened 1024 by 768 screen. Init
 * finds the images and derives the position and the button rectangle that both HitButton and Draw
 * use, so it has to come first. A missing image counts as size 0 and is not drawn.
 */
#include "game/play/HogResultBanner.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/ShortRect.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureHandle.h"
#include "game/play/Hog.h"
#include "game/play/HogHelpers.h"

namespace game
{

using namespace hog;

void CHogResultBanner::Init(CHog* owner)
{
    m_Owner = owner;
    const char16_t* text = nf::graphics::CStringTable::Instance().GetString(2002);
    m_Text = text ? text : u"";
    m_Background = FindTexture("screens_hog_backgound");
    m_Button = FindTexture("screens_hog_button_hog");
    const int width = m_Background ? m_Background->GetWidth() : 0;
    const int height = m_Background ? m_Background->GetHeight() : 0;
    // Centred across, with a third of the spare height above: a 424 by 468 image lands at (300,
    // 100).
    m_Position = nf::Point((1024 - width) / 2, (768 - height) / 3);
    const int buttonWidth = m_Button ? m_Button->GetWidth() / 4 : 0;
    const int buttonHeight = m_Button ? m_Button->GetHeight() : 0;
    m_ButtonRect = nf::Rect(m_Position.X + 280, m_Position.Y + 27, buttonWidth, buttonHeight);
    m_Hover = 0;
}

bool CHogResultBanner::HitButton(const nf::Point& point) const
{
    const int quarter = m_Button ? m_Button->GetWidth() / 4 : 0;
    // Matches Draw, which puts the button a quarter to the left of m_ButtonRect: with a quarter of
    // 100 and X at 580 it is drawn from 480, and a pointer at 500 is tested as 600.
    return m_ButtonRect.Contains(point.X + quarter, point.Y);
}

void CHogResultBanner::Draw(nf::graphics::CRenderer& renderer, int alpha)
{
    // Multiplied before the division, since alpha / 255 would be 0 below full alpha: 128 gives 90
    // and 255 gives 180.
    renderer.DrawQuad(nf::Quad(0, 0, 1024, 768), nf::Color(alpha * 180 / 255, 0, 0, 0));
    const nf::Color tint(alpha, 255, 255, 255);
    if (m_Background)
    {
        renderer.DrawFrameAt(m_Background, static_cast<float>(m_Position.X), static_cast<float>(m_Position.Y), 0, tint);
    }
    nf::graphics::CFont* font = m_Owner ? m_Owner->GetBannerFont() : nullptr;
    if (font)
    {
        renderer.DrawTextStr(font, m_Text, nf::Rect(m_Position.X + 45, m_Position.Y + 140, 300, 100), kCentredText, -1,
                             tint, nf::Color(0, 0, 0, 0), tint, nf::Color(0, 0, 0, 0), 0, 0);
    }
    if (m_Button)
    {
        const int quarter = m_Button->GetWidth() / 4;
        const nf::graphics::ShortRect frame{static_cast<int16_t>(quarter * (m_Hover == 1 ? 1 : 0)), 0,
                                            static_cast<int16_t>(quarter), static_cast<int16_t>(m_Button->GetHeight())};
        renderer.DrawTexturePixelsAt(m_Button, static_cast<float>(m_ButtonRect.X - quarter),
                                     static_cast<float>(m_ButtonRect.Y), frame, tint);
    }
}

} // namespace game
