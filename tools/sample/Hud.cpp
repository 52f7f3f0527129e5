// The in-game screen's item bar and hint button: their images, the images of their clips and trail, and their sounds.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <array>
#include <cmath>
#include <numbers>

namespace nf::tools
{

namespace
{

constexpr Color kWood(0xF0261C14);
constexpr Color kWell(0xC0100C08);
constexpr Color kLampLight(0xFFFFE9A8);

struct ButtonLook
{
    Color Face;
    Color Edge;
    Color Arrow;
};

/// Normal, under the pointer, pressed, disabled: the four frames of the bar's buttons.
constexpr std::array<ButtonLook, 4> kButtonLooks = {
    {{kRaised, kBrass, kIvory}, {kEdge, kIvory, kBrass}, {kField, kBrass, kBrass}, {kPanel, kRaised, kEdge}}};

/// A scroll button of the bar, pointing left or right, in its four frames side by side.
CCanvas ScrollButton(bool left)
{
    std::vector<CCanvas> frames;
    for (const ButtonLook& look : kButtonLooks)
    {
        CCanvas frame(48, 56);
        const Shape plate = Box(RectF(2, 2, 44, 52), 8);
        frame.Fill(plate, look.Edge).Fill(Grow(plate, -2), look.Face);
        const float tip = left ? 14 : 34;
        const float back = left ? 32 : 16;
        frames.push_back(frame.Fill(Polygon({{tip, 28}, {back, 16}, {back, 40}}), look.Arrow));
    }
    return CCanvas::Strip(frames);
}

/// The bar's background: a dark strip with a brass rim and five wells, one under each visible cell. Drawn centred on
/// the screen, its wells lie under the cells 110 px apart.
CCanvas Panel()
{
    constexpr float kWidth = 664;
    constexpr float kHeight = 104;
    CCanvas canvas(static_cast<uint32_t>(kWidth), static_cast<uint32_t>(kHeight));
    const Shape strip = Box(RectF(0, 0, kWidth, kHeight + 20), 18);
    canvas.Fill(strip, kBrass).Fill(Grow(strip, -3), kWood);
    canvas.Fill(Grow(strip, -3), VerticalGradient(3, Color(0x40FFE9A8), 30, Color(0x00FFE9A8)));
    for (int cell = 0; cell < 5; ++cell)
    {
        const Shape well = Box(RectF(67.0f + 110 * cell, 24, 100, 82), 10);
        canvas.Fill(well, kWell).Fill(Rim(well, 1.5f), Color(0x80E0B25C));
    }
    return canvas;
}

/// A padlock, shut or open.
CCanvas Padlock(bool locked)
{
    CCanvas canvas(32, 32);
    const float lift = locked ? 0 : 6;
    canvas.Fill(Stroke({{10, 16 - lift}, {10, 9 - lift}, {16, 4 - lift}, {22, 9 - lift}, {22, locked ? 16.0f : 10}}, 3),
                kSteel);
    return canvas.Fill(Box(RectF(6, 15, 20, 15), 3), kBrass).Fill(Disc({16, 22}, 2.5f), kInk);
}

/// The hint button's lamp, filling the screen's corner: a glass bulb on a brass base.
CCanvas Bulb(Color glass, Color light)
{
    CCanvas canvas(95, 122);
    const Vector2 centre(50, 52);
    canvas.Fill(Disc(centre, 40), Glow(centre, 40, Color((light.ToArgb() & 0x00FFFFFF) | 0x60000000)));
    const Shape bulb = Union({Disc(centre, 27), Polygon({{34, 70}, {66, 70}, {60, 88}, {40, 88}})});
    canvas.Fill(bulb, kInk).Fill(Grow(bulb, -2), glass);
    canvas.Fill(Disc(centre + Vector2(-9, -10), 8), Glow(centre + Vector2(-9, -10), 8, Color(0xC0FFFFFF)));
    canvas.Fill(Stroke({{42, 66}, {46, 52}, {50, 60}, {54, 52}, {58, 66}}, 2), light);
    for (const float y : {90.0f, 97.0f, 104.0f})
        canvas.Fill(Box(RectF(38, y, 24, 6), 2), kBrass);
    return canvas.Fill(Box(RectF(44, 110, 12, 5), 2), kEdge);
}

/// A ring of light that shows where the hint points.
CCanvas GlowRing()
{
    constexpr Vector2 kCentre(60, 60);
    CCanvas canvas(120, 120);
    canvas.Fill(Rim(Disc(kCentre, 58), 18), Glow(kCentre, 58, Color(0xE0FFD36A)));
    return canvas.Fill(Rim(Disc(kCentre, 46), 5), Color(0xF0FFF4C8));
}

/// A puff of the trail behind a flying item.
CCanvas Steam()
{
    constexpr Vector2 kCentre(8, 8);
    return CCanvas(16, 16).Fill(Disc(kCentre, 8), Glow(kCentre, 8, Color(0xFFFFFFFF)));
}

constexpr int kRate = 22050;

/// Soft notes that swell and die away.
PcmSound Notes(std::initializer_list<std::pair<double, double>> notes, double seconds)
{
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    for (const auto& [start, frequency] : notes)
    {
        const auto first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < sound.Samples.size(); ++i)
        {
            const double time = static_cast<double>(i - first) / kRate;
            const double level = std::min(time / 0.02, 1.0) * std::exp(-5 * time / (seconds - start));
            const double phase = 2 * std::numbers::pi * frequency * time;
            sound.Samples[i] += static_cast<float>(0.25 * level * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
        }
    }
    return sound;
}

} // namespace

std::vector<SampleImage> PaintHud()
{
    return {
        {"gui_button_left", ScrollButton(true)},
        {"gui_button_right", ScrollButton(false)},
        {"gui_progress", Panel()},
        {"guifx_lock_image", Padlock(true)},
        {"guifx_unlock_image", Padlock(false)},
        {"hint_lamp", Bulb(Color(0xFFF6D77A), kLampLight)},
        {"hint_lamp_over", Bulb(Color(0xFFFFEDB0), kIvory)},
        {"hint_lamp_dark", Bulb(Color(0xFF4A5570), kSteel)},
        {"hint_glow_ring", GlowRing()},
        {"particle_steam", Steam()},
    };
}

std::vector<SampleSound> SynthesiseHudSounds()
{
    return {
        {"hint_use", Notes({{0, 660}, {0.08, 880}, {0.16, 1320}}, 0.7)},
        {"hint_done", Notes({{0, 880}, {0.12, 1175}}, 0.6)},
    };
}

} // namespace nf::tools
