// The main menu's two backgrounds: the harbour at night and, for one player only, the same harbour at dawn.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <random>

namespace nf::tools
{

namespace
{

constexpr float kWidth = 1024;
constexpr float kHeight = 768;
constexpr float kHorizon = 520;

struct Sky
{
    Color Top;
    Color Low;
    Color Sea;
    Color Light; ///< The moon or the sun, and its reflection.
    Vector2 Disc;
    float Stars = 0; ///< How many.
};

CCanvas Harbour(const Sky& sky)
{
    std::minstd_rand scatter(7);
    const auto next = [&] { return static_cast<float>(scatter() % 1000) / 1000; };

    CCanvas canvas(static_cast<uint32_t>(kWidth), static_cast<uint32_t>(kHeight));
    canvas.Fill(Box(RectF(0, 0, kWidth, kHorizon)), VerticalGradient(0, sky.Top, kHorizon, sky.Low));
    for (int star = 0; star < static_cast<int>(sky.Stars); ++star)
        canvas.Fill(Disc({kWidth * next(), 300 * next()}, 0.4f + 0.9f * next()), kIvory);
    canvas.Fill(Disc(sky.Disc, 110), Glow(sky.Disc, 110, Color((sky.Light.ToArgb() & 0xFFFFFF) | 0x50000000)));
    canvas.Fill(Disc(sky.Disc, 30), sky.Light);

    canvas.Fill(Box(RectF(0, kHorizon, kWidth, kHeight - kHorizon)),
                VerticalGradient(kHorizon, sky.Sea, kHeight, kInk));
    for (float y = kHorizon + 6; y < kHeight - 6; y += 7)
    {
        const float middle = sky.Disc.X + 30 * (next() - 0.5f);
        const float reach = 6 + (y - kHorizon) * 0.4f * next();
        canvas.Fill(Stroke({{middle - reach, y}, {middle + reach, y}}, 1.6f),
                    Color((sky.Light.ToArgb() & 0xFFFFFF) | 0x70000000));
    }

    // The headland and the lighthouse on it, dark against the sky.
    canvas.Fill(Polygon({{0, 430}, {90, 400}, {190, 388}, {260, 396}, {330, 440}, {380, 530}, {0, 540}}), kInk);
    canvas.Fill(Polygon({{196, 312}, {232, 312}, {246, 398}, {182, 398}}), Color(0xFF1A2233));
    canvas.Fill(Box(RectF(200, 288, 28, 24), 2), Color(0xFF2A3348));
    canvas.Fill(Polygon({{194, 290}, {214, 270}, {234, 290}}), Color(0xFF1A2233));
    // The pier, where the quest begins.
    canvas.Fill(Box(RectF(560, 540, 464, 14)), Color(0xFF141B2A));
    for (float x = 580; x < kWidth; x += 60)
        canvas.Fill(Box(RectF(x, 554, 8, 60)), Color(0xFF141B2A));
    return canvas;
}

/// The lamp's light, which the clip makes pulse.
CCanvas LampGlow()
{
    constexpr Vector2 kCenter(120, 120);
    CCanvas canvas(240, 240);
    canvas.Fill(Disc(kCenter, 120), Glow(kCenter, 120, Color(0xC0FFE9A8)));
    return canvas.Fill(Disc(kCenter, 12), Glow(kCenter, 12, Color(0xFFFFF6D8)));
}

/// A long low cloud, which drifts over the sky.
CCanvas Cloud(Color color)
{
    CCanvas canvas(320, 90);
    return canvas.Fill(Union({Disc({70, 56}, 30), Disc({130, 40}, 38), Disc({200, 46}, 34), Disc({258, 58}, 26),
                              Box(RectF(40, 56, 240, 30), 15)}),
                       color);
}

} // namespace

std::vector<SampleImage> PaintMenuImages()
{
    const Sky night{Color(0xFF070C1C), Color(0xFF2D3566), Color(0xFF26305A), kIvory, {780, 150}, 140};
    const Sky dawn{Color(0xFF3B3F78), Color(0xFFF0A070), Color(0xFF7A5C7E), Color(0xFFFFD890), {560, 476}, 12};
    return {
        {"menu_backdrop", Harbour(night)},
        {"menu_backdrop_dawn", Harbour(dawn)},
        {"menu_glow", LampGlow()},
        {"menu_cloud", Cloud(Color(0x90414C7C))},
        {"menu_cloud_dawn", Cloud(Color(0xB0F6C8B0))},
    };
}

} // namespace nf::tools
