/*
 * Paints two 480 by 320 emblems, each a star in a ring above a bar, and pairs them with their path
 * and a flag that lets a file already there stay.
 */
#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>

namespace nf::tools
{

namespace
{

/// An emblem on an opaque ground: JPEG keeps no alpha.
CCanvas PaintEmblem(Color ground, Color ring, Color mark, int points)
{
    CCanvas canvas(480, 320);
    canvas.Fill(canvas.GetArea(), ground);
    const Vector2 center(240, 160);
    canvas.Fill(Rim(Disc(center, 120), 14), ring);
    std::vector<Vector2> star;
    for (int corner = 0; corner < points * 2; ++corner)
    {
        // Taking off a quarter turn puts corner 0 at the top; five points give ten corners 36
        // degrees apart, the even ones at radius 92.
        const float angle = static_cast<float>(corner) * 3.14159265f / static_cast<float>(points) - 1.5707963f;
        const float radius = corner % 2 == 0 ? 92.0f : 38.0f;
        star.emplace_back(center.X + radius * std::cos(angle), center.Y + radius * std::sin(angle));
    }
    canvas.Fill(Polygon(star), mark);
    canvas.Fill(Box(RectF(60, 286, 360, 10), 5), ring);
    return canvas;
}

} // namespace

std::vector<SampleLogo> PaintLogos()
{
    return {{"branch/logo1.jpg", PaintEmblem(kInk, kSteel, kIvory, 5), false},
            {"branch/logo2.jpg", PaintEmblem(kWindow, kBrass, kBrass, 8), true}};
}

} // namespace nf::tools
