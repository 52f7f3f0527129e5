#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace game
{

class CHog;

/// The banner over the scene once everything is found, with the button that takes the extra items.
class CHogResultBanner
{
public:
    void Init(CHog* owner);
    void Draw(nf::graphics::CRenderer& renderer, int alpha);
    /// Where the pointer would hover the button: its x shifted by a quarter of the button image's width.
    bool HitButton(const nf::Point& point) const;

    nf::Point GetPosition() const { return m_Position; }
    const nf::Rect& GetButtonRect() const { return m_ButtonRect; }
    int32_t GetHover() const { return m_Hover; }
    void SetHover(int32_t hover) { m_Hover = hover; }
    const nf::graphics::CTextureHandle* GetBackground() const { return m_Background; }

private:
    std::u16string m_Text;
    nf::graphics::CTextureHandle* m_Background = nullptr;
    nf::graphics::CTextureHandle* m_Button = nullptr;
    nf::Point m_Position;
    nf::Rect m_ButtonRect;
    int32_t m_Hover = 0;
    CHog* m_Owner = nullptr;
};

} // namespace game
