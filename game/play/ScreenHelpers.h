#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>

namespace nf::graphics
{
class CRenderer;
class CTextureHandle;
} // namespace nf::graphics

namespace qe
{
class CSceneView;
}

// Small pieces of the in-game screen that need none of its parts.
namespace game
{

/// The screen's inert button: a rectangle and the image "gui_test", which take no part in play.
class CTestButton
{
public:
    static constexpr nf::Rect kArea{100, 100, 160, 160};

    /// Looks up its image; a missing one is reported once, with the "Error" box.
    CTestButton();

    void Update() {}
    void Draw(nf::graphics::CRenderer& /*renderer*/) {}
    bool OnClick(const nf::Point& /*point*/) { return false; }
    nf::graphics::CTextureHandle* GetImage() const { return m_Image; }

private:
    nf::graphics::CTextureHandle* m_Image = nullptr;
};

/// Makes every object of the view's scene whose name begins with "help_8", in any case, fully transparent.
void HideHelpObjects(const qe::CSceneView& view);

/// The system's millisecond clock at the last click.
class CIdleTime
{
public:
    void Reset();
    /// More than that many seconds since the last `Reset`.
    bool IsIdleFor(uint32_t seconds) const;

private:
    uint32_t m_Since = 0;
};

} // namespace game
