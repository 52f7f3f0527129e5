/*
 * Paints the layers of a night scene by the sea, with a lighthouse, a flying gull and a turning
 * light, and two small particle images. Each painter starts with a transparent canvas and fills it
 * from back to front, so moving a fill changes what hides what. PaintClipImages pairs the results
 * with their ids; Gull alone brings its own id, because it also sets a frame count and delay.
 */
#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>
#include <numbers>
#include <random>

namespace nf::tools
{

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
// Beam() repeats this RGB with a lower alpha for its cones, so a change here needs one there too.
constexpr Color kLamp(0xFFFFE9A8);

/// The night behind the showcase clip: sky, stars, a low moon and the sea, in a frame with round corners.
CCanvas Backdrop()
{
    constexpr float kWidth = 560;
    constexpr float kHeight = 180;
    constexpr float kHorizon = 128;
    constexpr Vector2 kMoon(96, 60);
    // The fixed seed makes one build paint the same stars and ripples on every run; an extra call
    // of `next` shifts all that follow it.
    std::minstd_rand scatter(11);
    const auto next = [&] { return static_cast<float>(scatter() % 1000) / 1000; };

    CCanvas canvas(static_cast<uint32_t>(kWidth), static_cast<uint32_t>(kHeight));
    const Shape area = canvas.GetArea(8);
    canvas.Fill(area, VerticalGradient(0, Color(0xFF101A3A), kHorizon, Color(0xFF3E3A6E)));
    // The haze begins with alpha 0 at y 70, so its upper edge does not show, and is strongest at
    // the horizon.
    canvas.Fill(Intersection(area, Box(RectF(0, 70, kWidth, kHorizon - 70))),
                VerticalGradient(70, Color(0x00D98A6C), kHorizon, Color(0xC0D98A6C)));
    // Radii run from 0.3 to just under 1; a star below 0.5 never covers a pixel fully and so looks
    // fainter.
    for (int star = 0; star < 60; ++star)
        canvas.Fill(Disc({8 + (kWidth - 16) * next(), 6 + 80 * next()}, 0.3f + 0.7f * next()), kIvory);
    // Painted after the stars, so that the disc hides those behind it while the halo lets them
    // shine through.
    canvas.Fill(Disc(kMoon, 34), Glow(kMoon, 34, Color(0x80F4EEDF))).Fill(Disc(kMoon, 11), kIvory);

    // The sea reaches the bottom corners, and the intersection keeps them round.
    canvas.Fill(Intersection(area, Box(RectF(0, kHorizon, kWidth, kHeight - kHorizon))),
                VerticalGradient(kHorizon, Color(0xFF33406C), kHeight, kInk));
    for (float y = kHorizon + 4; y < kHeight - 4; y += 5)
    {
        // The moon's reflection: each streak strays up to 7 px from below the moon, and its
        // possible reach grows towards the viewer, from 4 to 6 px at y 132 up to 4 to 26 px at y
        // 172.
        const float middle = kMoon.X + 14 * (next() - 0.5f);
        const float reach = 4 + (y - kHorizon) * 0.5f * next();
        canvas.Fill(Stroke({{middle - reach, y}, {middle + reach, y}}, 1.2f), Color(0x60F4EEDF));
    }
    // The rock that the lighthouse stands on.
    canvas.Fill(Polygon({{400, 150}, {430, 136}, {470, 132}, {505, 138}, {540, 152}, {548, 180}, {392, 180}}), kInk);
    // The rim comes last, since the sea and the foot of the rock run into the border.
    return canvas.Fill(Rim(area, 2), kEdge);
}

CCanvas Lighthouse()
{
    constexpr Color kRed(0xFFB8473F);
    CCanvas canvas(44, 110);
    const Shape tower = Polygon({{13, 22}, {31, 22}, {38, 110}, {6, 110}});
    canvas.Fill(tower, Color(0xFFE4DCCB));
    for (const float top : {40.0f, 72.0f})
        canvas.Fill(Intersection(tower, Box(RectF(0, top, 44, 14))), kRed);
    // The shadow on the right comes after the red bands, so it darkens them too, and the
    // intersection follows the tower's slant.
    canvas.Fill(Intersection(tower, Box(RectF(25, 20, 20, 90))), Color(0x500E1522));
    canvas.Fill(Box(RectF(15, 8, 14, 13)), kLamp).Fill(Box(RectF(9, 20, 26, 4), 1), kInk);
    return canvas.Fill(Polygon({{11, 9}, {22, 0}, {33, 9}}), kRed);
}

/// A gull seen from behind, its wings beating: four frames.
SampleImage Gull()
{
    constexpr int kFrameCount = 4;
    std::vector<CCanvas> frames;
    for (int frame = 0; frame < kFrameCount; ++frame)
    {
        // Gives about 7, 0, -7 and 0, so the wings pass the level position both ways and the loop
        // closes. As y grows downwards, a positive lift raises the tips: 12 - 7 = 5. The inner
        // joints move half as far and the body stays still.
        const float lift = 7 * std::cos(2 * kPi * frame / kFrameCount);
        CCanvas canvas(40, 24);
        canvas.Fill(Stroke({{3, 12 - lift}, {12, 10 - lift / 2}, {20, 14}, {28, 10 - lift / 2}, {37, 12 - lift}}, 2.2f),
                    kIvory);
        frames.push_back(canvas.Fill(Disc({20, 14}, 2.2f), kIvory));
    }
    // The strip is 4 * 40 = 160 px wide, and one beat lasts 4 * 110 = 440 ms.
    return {"clip_gull", CCanvas::Strip(frames), kFrameCount, 110};
}

/// Two cones of light from the middle, which the beam clip turns.
CCanvas Beam()
{
    // The middle of the 200 x 40 canvas, so that a turn about the image's centre keeps the lamp in
    // place.
    constexpr Vector2 kCenter(100, 20);
    CCanvas canvas(200, 40);
    for (const float side : {-1.0f, 1.0f})
    {
        // The glow's radius equals the cone's length, so the light has faded out before the canvas
        // ends.
        canvas.Fill(Polygon({kCenter, kCenter + Vector2(side * 100, -18), kCenter + Vector2(side * 100, 18)}),
                    Glow(kCenter, 100, Color(0xB0FFE9A8)));
    }
    return canvas.Fill(Disc(kCenter, 8), Glow(kCenter, 8, kLamp));
}

/// A four-pointed star of light.
CCanvas Sparkle()
{
    constexpr Vector2 kCenter(8, 8);
    CCanvas canvas(16, 16);
    canvas.Fill(Disc(kCenter, 8), Glow(kCenter, 8, Color(0xC0FFFFFF)));
    // The tips touch the middles of the canvas's sides, while the inner corners lie only 1.2 px
    // from each axis, which makes the rays thin.
    canvas.Fill(Polygon({{8, 0}, {9.2f, 6.8f}, {16, 8}, {9.2f, 9.2f}, {8, 16}, {6.8f, 9.2f}, {0, 8}, {6.8f, 6.8f}}),
                Color(0xFFFFFFFF));
    return canvas;
}

/// A soft mote, which the particles tint.
CCanvas Dust()
{
    constexpr Vector2 kCenter(4, 4);
    return CCanvas(8, 8).Fill(Disc(kCenter, 4), Glow(kCenter, 4, Color(0xFFFFFFFF)));
}

} // namespace

std::vector<SampleImage> PaintClipImages()
{
    return {
        {"clip_backdrop", Backdrop()}, {"clip_lighthouse", Lighthouse()}, Gull(),
        {"clip_beam", Beam()},         {"particle_sparkle", Sparkle()},   {"particle_dust", Dust()},
    };
}

} // namespace nf::tools
