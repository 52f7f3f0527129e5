/*
 * Cuts one frame out of a horizontal strip by narrowing the image's default texture box, then
 * draws it unscaled and untinted.
 */
#include "game/play/FourFrameImage.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"

namespace game
{

using namespace nf;

void DrawFourFrameImage(graphics::CRenderer& renderer, const graphics::CTextureHandle* image, int frame,
                        const Vector2& position)
{
    constexpr int kFrames = 4;
    if (!image)
        return;
    const UVBox whole = image->GetDefaultUV();
    // With a box from 0 to 1 the step is 0.25, so frame 2 spans 0.5 to 0.75.
    const float step = (whole.Right - whole.Left) / kFrames;
    const UVBox uv{whole.Left + step * frame, whole.Top, whole.Left + step * (frame + 1), whole.Bottom};
    renderer.DrawTexture(image,
                         RectF(position.X, position.Y, static_cast<float>(image->GetWidth() / kFrames),
                               static_cast<float>(image->GetHeight())),
                         uv, Color(255, 255, 255));
}

} // namespace game
