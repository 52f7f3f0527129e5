#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>
#include <numbers>

namespace nf::tools
{
namespace
{

constexpr Color kWood(0xFF6B4A2F);
constexpr Color kDarkWood(0xFF3E2A1B);
constexpr Color kSeaTop(0xFF2E3F6A);
constexpr Color kRed(0xFFB8473F);
constexpr Color kFlame(0xFFFFE9A8);

/// A scene out of the house: a pier at night, with the boathouse at its right end. The size of the screen, which
/// shows every main scene stretched over it.
CCanvas Pier()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF10183A), 330, Color(0xFF4A3F78)));
    canvas.Fill(Disc({190, 120}, 90), Glow({190, 120}, 90, Color(0x80F4EEDF))).Fill(Disc({190, 120}, 34), kIvory);
    canvas.Fill(Box(RectF(0, 330, 1024, 438)), VerticalGradient(330, kSeaTop, 768, kInk));
    for (float y = 345; y < 768; y += 14)
    {
        const float reach = 12 + (y - 330) * 0.12f;
        canvas.Fill(Stroke({{190 - reach, y}, {190 + reach, y}}, 2), Color(0x50F4EEDF));
    }

    canvas.Fill(Box(RectF(40, 540, 820, 34)), kWood).Fill(Box(RectF(40, 568, 820, 8)), kDarkWood);
    for (float x = 70; x < 860; x += 90)
        canvas.Fill(Box(RectF(x, 570, 18, 150)), kDarkWood);

    const Shape house = Polygon({{820, 600}, {820, 330}, {915, 230}, {1010, 330}, {1010, 600}});
    canvas.Fill(house, Color(0xFF2A2430)).Fill(Rim(house, 6), kDarkWood);
    canvas.Fill(Box(RectF(860, 400, 110, 200), 6), kInk);
    return canvas;
}

CCanvas Boathouse()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF3B2A22), 600, Color(0xFF1E1612)));
    for (float x = 0; x < 1024; x += 64)
        canvas.Fill(Box(RectF(x, 0, 3, 600)), Color(0x80100A08));
    canvas.Fill(Box(RectF(0, 600, 1024, 168)), VerticalGradient(600, kWood, 768, kDarkWood));
    canvas.Fill(Box(RectF(420, 120, 180, 120), 8), Color(0xFF1B2538))
        .Fill(Rim(Box(RectF(420, 120, 180, 120), 8), 6), kWood);
    return canvas;
}

/// A lantern whose flame flickers.
SampleImage Lantern()
{
    constexpr int kFrameCount = 4;
    std::vector<CCanvas> frames;
    for (int frame = 0; frame < kFrameCount; ++frame)
    {
        const float flicker = 1 + 0.2f * std::sin(2 * std::numbers::pi_v<float> * frame / kFrameCount);
        CCanvas canvas(48, 64);
        canvas.Fill(Disc({24, 38}, 22 * flicker), Glow({24, 38}, 22 * flicker, Color(0xA0FFE9A8)));
        canvas.Fill(Rim(Box(RectF(12, 20, 24, 34), 3), 3), kBrass).Fill(Box(RectF(10, 52, 28, 6), 2), kBrass);
        canvas.Fill(Stroke({{16, 20}, {24, 6}, {32, 20}}, 3), kBrass);
        canvas.Fill(Disc({24, 40}, 5 * flicker), kFlame);
        frames.push_back(canvas);
    }
    return {"quest_lantern", CCanvas::Strip(frames), kFrameCount, 120};
}

/// Small enough for a cell of the item bar, which draws it at its own size.
CCanvas Rope()
{
    CCanvas canvas(88, 30);
    std::vector<Vector2> points;
    for (float x = 4; x <= 84; x += 3)
        points.push_back({x, 15 + 6 * std::sin(x / 6.6f)});
    return canvas.Fill(Stroke(points, 5.5f), Color(0xFFC8A46A)).Fill(Stroke(points, 1.6f), Color(0xFF8A6A3C));
}

/// The scene shows it flipped.
CCanvas Boat()
{
    CCanvas canvas(200, 90);
    const Shape hull = Polygon({{4, 30}, {196, 30}, {170, 84}, {40, 84}});
    canvas.Fill(hull, kWood).Fill(Rim(hull, 5), kDarkWood).Fill(Box(RectF(20, 30, 176, 8)), kIvory);
    return canvas.Fill(Stroke({{100, 30}, {100, 2}}, 4), kDarkWood);
}

CCanvas Buoy()
{
    CCanvas canvas(40, 48);
    const Shape body = Disc({20, 26}, 18);
    canvas.Fill(body, kRed).Fill(Intersection(body, Box(RectF(0, 20, 40, 12))), kIvory);
    return canvas.Fill(Box(RectF(17, 0, 6, 10)), kSteel);
}

/// Grey, so that the scene's tint gives it its colour.
CCanvas Bell()
{
    CCanvas canvas(64, 72);
    canvas.Fill(Polygon({{14, 58}, {18, 20}, {32, 8}, {46, 20}, {50, 58}}), Color(0xFFD0D0D0));
    canvas.Fill(Box(RectF(6, 56, 52, 8), 4), Color(0xFFB0B0B0)).Fill(Disc({32, 66}, 5), Color(0xFF808080));
    return canvas.Fill(Rim(Disc({32, 6}, 6), 2), Color(0xFF909090));
}

CCanvas Door()
{
    CCanvas canvas(140, 260);
    const Shape door = Box(RectF(4, 4, 132, 252), 6);
    canvas.Fill(door, kWood).Fill(Rim(door, 6), kDarkWood);
    for (float x = 36; x < 136; x += 32)
        canvas.Fill(Box(RectF(x, 8, 3, 244)), kDarkWood);
    return canvas.Fill(Disc({112, 136}, 7), kBrass);
}

} // namespace

CCanvas Oar()
{
    CCanvas canvas(100, 24);
    // A faint halo, so that a click near the thin shaft still takes the oar.
    canvas.Fill(Grow(Union({Stroke({{5, 12}, {66, 12}}, 5), Box(RectF(62, 3, 35, 18), 8)}), 2), Color(0x18000000));
    canvas.Fill(Stroke({{5, 12}, {66, 12}}, 5), kWood);
    const Shape blade = Box(RectF(62, 3, 35, 18), 8);
    return canvas.Fill(blade, kWood).Fill(Rim(blade, 2), kDarkWood);
}

/// A net hung to dry, its mesh of crossing cords.
CCanvas Net()
{
    CCanvas canvas(96, 72);
    const Shape bag = Polygon({{4, 6}, {92, 6}, {76, 68}, {20, 68}});
    // The mesh's holes are faintly filled, so that a click between the cords still takes the net.
    canvas.Fill(bag, Color(0x20C8B890));
    for (float x = -64; x < 160; x += 10)
    {
        canvas.Fill(Intersection(bag, Stroke({{x, 0}, {x + 64, 72}}, 1.6f)), Color(0xFFC8B890));
        canvas.Fill(Intersection(bag, Stroke({{x + 64, 0}, {x, 72}}, 1.6f)), Color(0xFFC8B890));
    }
    canvas.Fill(Stroke({{4, 6}, {92, 6}}, 4), kDarkWood);
    for (float x = 18; x < 90; x += 24)
        canvas.Fill(Disc({x, 68}, 4), Color(0xFFD0A040));
    return canvas;
}

/// A sea chart pinned to the wall: the coast, a dotted course and a compass rose.
CCanvas Chart()
{
    CCanvas canvas(150, 110);
    const Shape paper = canvas.GetArea(3);
    canvas.Fill(paper, Color(0xFFE6D9B4)).Fill(Rim(paper, 3), Color(0xFF8A6A40));
    canvas.Fill(Polygon({{8, 8}, {70, 8}, {60, 30}, {40, 46}, {8, 60}}), Color(0xFFB8A878));
    for (float t = 0; t < 1; t += 0.1f)
        canvas.Fill(Disc({50 + 80 * t, 50 + 40 * t * t}, 1.5f), Color(0xFF5A4A3A));
    canvas.Fill(Stroke({{114, 70}, {126, 82}}, 2), kRed).Fill(Stroke({{126, 70}, {114, 82}}, 2), kRed);
    return canvas.Fill(Rim(Disc({118, 28}, 12), 1.5f), Color(0xFF3E5A7A));
}

std::vector<SampleImage> PaintQuestScenes()
{
    return {
        {"quest_pier", Pier()}, {"quest_boathouse", Boathouse()}, Lantern(),
        {"quest_rope", Rope()}, {"quest_boat", Boat()},           {"quest_buoy", Buoy()},
        {"quest_bell", Bell()}, {"quest_door", Door()},
        {"quest_oar", Oar()},   {"quest_net", Net()},             {"quest_chart", Chart()},
    };
}

} // namespace nf::tools
