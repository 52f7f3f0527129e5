#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>
#include <numbers>
#include <random>

// The game's own cursors, the tutorial's images and the sound of the opening cutscene.
namespace nf::tools
{

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kPointerSize = 56;
constexpr uint32_t kIconSize = 28;
constexpr Color kGlass(0x6090C8E8);
constexpr Color kPuzzle(0xFFD9604F);

/// Centred on the image, which the engine takes for the hot spot, with an ink outline.
CCanvas Centred(uint32_t size, const Shape& shape, Color colour = kBrass)
{
    const float half = static_cast<float>(size) / 2;
    const Shape centred = [=](Vector2 point) { return shape(point - Vector2(half, half)); };
    return CCanvas(size, size).Fill(Grow(centred, 1.5f), kInk).Fill(centred, colour);
}

/// A gear of eight teeth about the origin, turned by `angle`.
Shape Gear(float radius, float angle)
{
    std::vector<Shape> parts{Disc({0, 0}, radius * 0.72f)};
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        const float a = angle + tooth * kPi / 4;
        const Vector2 along(std::cos(a), std::sin(a));
        parts.push_back(Stroke({along * (radius * 0.5f), along * radius}, radius * 0.32f));
    }
    const Shape body = Union(parts);
    const Shape hole = Disc({0, 0}, radius * 0.28f);
    return [=](Vector2 point) { return std::max(body(point), -hole(point)); };
}

/// A lens at the origin with its handle to the lower right.
Shape Magnifier(float radius)
{
    return Union({Rim(Disc({0, 0}, radius), radius * 0.3f),
                  Stroke({Vector2(radius, radius) * 0.75f, Vector2(radius, radius) * 1.55f}, radius * 0.42f)});
}

/// A piece of a jigsaw: a square with a knob on top and on the right.
Shape PuzzlePiece(float half)
{
    return Union({Box(RectF(-half, -half, 2 * half, 2 * half), half * 0.2f), Disc({0, -half}, half * 0.45f),
                  Disc({half, 0}, half * 0.45f)});
}

CCanvas LensWith(const Shape& inside, Color insideColour)
{
    CCanvas canvas = Centred(kPointerSize, Magnifier(11));
    const float half = kPointerSize / 2.0f;
    const Shape centred = [=](Vector2 point) { return inside(point - Vector2(half, half)); };
    return canvas.Fill(Disc({half, half}, 8), kGlass).Fill(centred, insideColour);
}

} // namespace

std::vector<SampleImage> PaintGameCursors()
{
    // The walking pointer: a bold arrow up, the way to another scene.
    const Shape arrow = Polygon({{0, -14}, {10, -2}, {4, -2}, {4, 12}, {-4, 12}, {-4, -2}, {-10, -2}});
    std::vector<CCanvas> turning;
    constexpr int kGearFrames = 8;
    for (int frame = 0; frame < kGearFrames; ++frame)
        turning.push_back(Centred(kIconSize, Gear(11, frame * kPi / 4 / kGearFrames)));
    return {
        {"gui_cursors_pointer_item", Centred(kPointerSize, arrow)},
        {"gui_cursors_icon_gear", Centred(kIconSize, Gear(11, 0))},
        {"gui_cursors_pointer_gear", Centred(kPointerSize, Gear(15, 0.2f))},
        {"gui_cursors_icon_gear_anim", CCanvas::Strip(turning), kGearFrames, 60},
        {"gui_cursors_magnifier", LensWith([](Vector2) { return 1.0f; }, kGlass)},
        {"gui_cursors_icon_magnifier", Centred(kIconSize, Magnifier(6))},
        {"gui_cursors_magnifier_puzzle", LensWith(PuzzlePiece(4), kPuzzle)},
        {"gui_cursors_icon_puzzle", Centred(kIconSize, PuzzlePiece(7), kPuzzle)},
    };
}

std::vector<SampleImage> PaintTutorialImages()
{
    // The arrow points down; the tutorial turns it towards each step's target.
    constexpr float kArrowWidth = 44;
    constexpr float kArrowHeight = 64;
    const Shape arrow = Polygon({{16, 0}, {28, 0}, {28, 36}, {42, 36}, {22, 62}, {2, 36}, {16, 36}});
    CCanvas pointer(static_cast<uint32_t>(kArrowWidth), static_cast<uint32_t>(kArrowHeight));
    pointer.Fill(Grow(arrow, 1.5f), kInk).Fill(arrow, VerticalGradient(0, kIvory, kArrowHeight, kBrass));

    constexpr float kHelpWidth = 320;
    constexpr float kHelpHeight = 96;
    CCanvas help(static_cast<uint32_t>(kHelpWidth), static_cast<uint32_t>(kHelpHeight));
    const Shape panel = help.GetArea(12);
    help.Fill(panel, Color(0xE0232F46)).Fill(Rim(panel, 2), kBrass);
    return {{"guifx_tutorial_arrow", pointer}, {"guifx_tutorial_help", help}};
}

std::vector<SampleSound> SynthesiseGamePlaySounds()
{
    // Surf for the opening cutscene: filtered noise that swells and ebbs twice in three seconds.
    constexpr int kRate = 22050;
    constexpr double kSeconds = 3;
    std::minstd_rand noise(5);
    PcmSound surf{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(kSeconds * kRate))};
    double low = 0;
    for (size_t i = 0; i < surf.Samples.size(); ++i)
    {
        const double time = static_cast<double>(i) / kRate;
        const double white = static_cast<double>(noise() % 2001) / 1000 - 1;
        low += 0.08 * (white - low);
        const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * time / (kSeconds / 2));
        const double fade = std::min({time / 0.2, (kSeconds - time) / 0.3, 1.0});
        surf.Samples[i] = static_cast<float>(0.9 * low * (0.25 + 0.75 * swell) * fade);
    }
    return {{"cutscene_surf", surf}};
}

} // namespace nf::tools
