#pragma once

#include "engine/anim/Clip.h"
#include "engine/core/Geometry.h"

namespace nf::graphics
{
class CRenderer;
}

namespace game
{

/// The difficulty "comfort" (the current profile's difficulty 0; also without a profile).
bool IsComfortMode();

/// The button that solves a minigame without play, shown only in comfort mode.
class CSkipButton
{
public:
    static constexpr nf::Rect kArea{903, 95, 110, 40};

    /// Loads and plays the clip "button_skip", centred on the button.
    CSkipButton();

    void Update() { m_Clip.Update(); }
    /// Only in comfort mode.
    void Draw(nf::graphics::CRenderer& renderer);
    /// In comfort mode, a point inside the button.
    bool HitTest(const nf::Point& point) const;

    const nf::Vector2& GetPosition() const { return m_Position; }
    const nf::misc::CClip& GetClip() const { return m_Clip; }

private:
    nf::Vector2 m_Position{static_cast<float>(kArea.X), static_cast<float>(kArea.Y)};
    nf::misc::CClip m_Clip;
};

} // namespace game
