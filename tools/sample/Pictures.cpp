/*
 * Paints a moonlit seascape with a lighthouse, an animated compass and four mouse cursors, and
 * returns them with their ids. The seascape is built from back to front, sky and sea before the
 * lighthouse, because later fills cover earlier ones. Its stars and glints share one number
 * sequence with a fixed seed, so a rerun scatters them alike. The cursors share one routine that
 * centres, outlines and colours a shape.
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

constexpr float kHorizon = 150;
constexpr Color kLampLight(0xFFFFE9A8);

/// Numbers from 0 to 1 that are the same with every standard library, which those of a distribution are not.
class CScatter
{
public:
    // The remainder is at most 999, so the result stops at 0.999 and never reaches 1.
    float Next() { return static_cast<float>(m_Generator() % 1000) / 1000; }

private:
    std::minstd_rand m_Generator{7};
};

void PaintSkyAndSea(CCanvas& canvas)
{
    const auto width = static_cast<float>(canvas.GetWidth());
    const auto height = static_cast<float>(canvas.GetHeight());
    constexpr Vector2 kMoon(66, 52);
    CScatter scatter;

    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF141E44), 95, Color(0xFF4A3F78)));
    // Starts fully transparent at 80 and is opaque at the horizon, so the warm band blends into
    // the night sky above it.
    canvas.Fill(canvas.GetArea(), VerticalGradient(80, Color(0x00E8906A), kHorizon, Color(0xFFE8906A)));
    // The stars use up 135 numbers, three each, before the sea takes its first; changing their
    // count also changes the glints.
    for (int star = 0; star < 45; ++star)
        canvas.Fill(Disc({width * scatter.Next(), 90 * scatter.Next()}, 0.3f + 0.7f * scatter.Next()), kIvory);
    canvas.Fill(Disc(kMoon, 50), Glow(kMoon, 50, Color(0x90F4EEDF))).Fill(Disc(kMoon, 15), kIvory);

    canvas.Fill(Box(RectF(0, kHorizon, width, height)), VerticalGradient(kHorizon, Color(0xFF3A4573), height, kInk));
    for (float y = kHorizon + 4; y < height; y += 6)
    {
        // A glint's middle stays within 8 of the moon's. Its reach can grow with the distance from
        // the horizon: from 5 to under 6.8 at y 154, but to under 33.8 at y 214.
        const float middle = kMoon.X + 16 * (scatter.Next() - 0.5f);
        const float reach = 5 + (y - kHorizon) * 0.45f * scatter.Next();
        canvas.Fill(Stroke({{middle - reach, y}, {middle + reach, y}}, 1.4f), Color(0x70F4EEDF));
    }
}

void PaintLighthouse(CCanvas& canvas)
{
    constexpr Vector2 kLamp(214, 62);
    constexpr Color kRed(0xFFB8473F);
    const Shape tower = Polygon({{205, 72}, {223, 72}, {230, 150}, {198, 150}});

    canvas.Fill(Polygon({kLamp, {0, 76}, {0, 128}}), Glow(kLamp, 260, Color(0xC0FFE9A8)));
    canvas.Fill(tower, Color(0xFFE4DCCB));
    // The bands are wider than the tower; the intersection trims them to its sloping sides.
    for (const float top : {86.0f, 116.0f})
        canvas.Fill(Intersection(tower, Box(RectF(190, top, 50, 15))), kRed);
    // Comes after the bands so that the shade darkens them as well.
    canvas.Fill(Intersection(tower, Box(RectF(217, 70, 20, 90))), Color(0x500E1522));
    canvas.Fill(Box(RectF(207, 54, 14, 16)), kLampLight).Fill(Box(RectF(201, 69, 26, 4), 1), kInk);
    canvas.Fill(Polygon({{203, 55}, {214, 42}, {225, 55}}), kRed);
    canvas.Fill(Disc(kLamp, 38), Glow(kLamp, 38, kLampLight));
    // The headland comes last, to hide the foot of the tower.
    canvas.Fill(
        Polygon({{122, 220}, {150, 180}, {170, 172}, {184, 148}, {226, 143}, {252, 152}, {300, 140}, {300, 220}}),
        kInk);
}

CCanvas Seascape()
{
    CCanvas canvas(276, 216);
    PaintSkyAndSea(canvas);
    PaintLighthouse(canvas);
    return canvas;
}

/// A compass whose needle swings to and fro.
SampleImage Compass()
{
    constexpr int kFrameCount = 16;
    constexpr Vector2 kCenter(28, 28);
    std::vector<CCanvas> frames;
    for (int frame = 0; frame < kFrameCount; ++frame)
    {
        // One full sine over the frames lets the last lead back into the first without a jump. The
        // angle starts at 0.6, peaks at 0.95 in frame 4 and is lowest, 0.25, in frame 12.
        const float angle = 0.6f + 0.35f * std::sin(2 * std::numbers::pi_v<float> * frame / kFrameCount);
        const Vector2 tip = Vector2(std::sin(angle), -std::cos(angle)) * 20;
        // The tip turned by a quarter and cut to a quarter of its length: 5 to either side, a base
        // that both halves of the needle share.
        const Vector2 side = Vector2(-tip.Y, tip.X) / 4;
        CCanvas canvas(56, 56);
        canvas.Fill(Disc(kCenter, 27), kBrass).Fill(Disc(kCenter, 24), kField).Fill(Rim(Disc(kCenter, 19), 1), kEdge);
        canvas.Fill(Polygon({kCenter + tip, kCenter + side, kCenter - side}), Color(0xFFD9604F));
        canvas.Fill(Polygon({kCenter - tip, kCenter + side, kCenter - side}), kIvory);
        frames.push_back(canvas.Fill(Disc(kCenter, 2.5f), kBrass));
    }
    return {"compass", CCanvas::Strip(frames), kFrameCount, 90};
}

/// The shape's origin is the hot spot, which the engine takes to be the image's centre.
CCanvas Cursor(const Shape& shape)
{
    constexpr uint32_t kSize = 56;
    // Moves the origin to the middle: the canvas point (28, 28) asks the shape about (0, 0).
    const Shape centered = [&](Vector2 point) { return shape(point - Vector2(kSize / 2, kSize / 2)); };
    // The grown shape must be filled first, so that 1.5 of ink shows around the brass.
    return CCanvas(kSize, kSize).Fill(Grow(centered, 1.5f), kInk).Fill(centered, kBrass);
}

} // namespace

std::vector<SampleImage> PaintPictures()
{
    return {
        {"seascape", Seascape()},
        Compass(),
        {"gui_cursors_pointer", Cursor(Polygon({{0, 0}, {15, 15}, {6.5f, 15}, {0, 21}}))},
        {"gui_cursors_hand", Cursor(Union({Stroke({{0, 2}, {0, 14}}, 4.5f), Stroke({{-6, 13}, {0, 19}}, 4),
                                           Box(RectF(-2, 9, 15, 14), 4)}))},
        {"gui_cursors_text",
         Cursor(Union({Box(RectF(-1, -9, 2, 18)), Box(RectF(-4, -10, 8, 2)), Box(RectF(-4, 8, 8, 2))}))},
        {"gui_cursors_hourglass", Cursor(Polygon({{-7, -11}, {7, -11}, {1, 0}, {7, 11}, {-7, 11}, {-1, 0}}))},
    };
}

} // namespace nf::tools
