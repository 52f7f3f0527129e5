// The hidden-object scene in the guest room's fireplace: its twelve objects, the two things it gives, its panel and
// banner, the sparks and smoke of its effects and its sounds.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>
#include <numbers>
#include <random>

namespace nf::tools
{
namespace
{

constexpr int kRate = 22050;
constexpr Color kIron(0xFF3A3E46);
constexpr Color kIronLight(0xFF6A707C);
constexpr Color kCopper(0xFFB8683A);
constexpr Color kGold(0xFFE8C040);
constexpr Color kBone(0xFFE8DCC0);
constexpr Color kDarkWood(0xFF5A3A22);
constexpr Color kOutline(0xFF1A120C);

/// A shape filled with its colour inside a dark outline, so that it stands out against the soot.
CCanvas& Outlined(CCanvas& canvas, const Shape& shape, Color colour)
{
    return canvas.Fill(Grow(shape, 1.5f), kOutline).Fill(shape, colour);
}

CCanvas Poker()
{
    CCanvas canvas(120, 28);
    Outlined(canvas, Stroke({{10, 14}, {104, 14}}, 5), kIron);
    Outlined(canvas, Stroke({{104, 14}, {114, 6}}, 4), kIron);
    return Outlined(canvas, Box(RectF(2, 8, 18, 12), 4), kCopper);
}

/// The tongs' two arms; their group's child "object" is what a click finds.
CCanvas Tongs()
{
    CCanvas canvas(40, 110);
    Outlined(canvas, Stroke({{20, 6}, {8, 100}}, 4), kIronLight);
    Outlined(canvas, Stroke({{20, 6}, {32, 100}}, 4), kIronLight);
    return Outlined(canvas, Disc({20, 8}, 6), kCopper);
}

/// A pair of wings: the moth clip's frames, open, half and folded.
std::vector<CCanvas> MothFrames()
{
    std::vector<CCanvas> frames;
    for (const float open : {1.0f, 0.55f, 0.15f, 0.55f})
    {
        CCanvas frame(48, 36);
        for (const float side : {-1.0f, 1.0f})
        {
            const Vector2 tip(24 + side * 22 * open, 8);
            const Vector2 low(24 + side * 16 * open, 30);
            Outlined(frame, Polygon({{24, 14}, tip, low}), Color(0xFFD8C8A0));
        }
        Outlined(frame, Stroke({{24, 8}, {24, 30}}, 4), Color(0xFF6A5A40));
        frames.push_back(frame);
    }
    return frames;
}

/// The coin is small; the area round it takes the click.
CCanvas Coin()
{
    CCanvas canvas(22, 22);
    Outlined(canvas, Disc({11, 11}, 9), kGold);
    return canvas.Fill(Rim(Disc({11, 11}, 6), 1.5f), Color(0xFFA88420));
}

CCanvas Ring()
{
    CCanvas canvas(34, 34);
    Outlined(canvas, Rim(Disc({17, 19}, 13), 4), kGold);
    return Outlined(canvas, Disc({17, 6}, 5), Color(0xFFD04060));
}

CCanvas Cup()
{
    CCanvas canvas(60, 50);
    Outlined(canvas, Rim(Disc({48, 22}, 9), 3), kBone);
    Outlined(canvas, Box(RectF(6, 6, 40, 38), 8), kBone);
    return canvas.Fill(Box(RectF(6, 18, 40, 5)), Color(0xFF3C64A0));
}

CCanvas Horseshoe()
{
    CCanvas canvas(54, 56);
    const Shape arch = Intersection(Rim(Disc({27, 26}, 22), 8), Box(RectF(0, 0, 54, 40)));
    Outlined(canvas, Union({arch, Box(RectF(5, 26, 8, 26), 2), Box(RectF(41, 26, 8, 26), 2)}), kIronLight);
    for (const Vector2 hole : {Vector2(9, 34), Vector2(45, 34), Vector2(14, 14), Vector2(40, 14)})
        canvas.Fill(Disc(hole, 1.6f), kOutline);
    return canvas;
}

CCanvas Pipe()
{
    CCanvas canvas(90, 44);
    Outlined(canvas, Stroke({{20, 32}, {84, 12}}, 5), kDarkWood);
    return Outlined(canvas, Box(RectF(6, 14, 26, 28), 6), Color(0xFF7A4A2A));
}

CCanvas Scissors()
{
    CCanvas canvas(46, 80);
    Outlined(canvas, Stroke({{12, 38}, {34, 76}}, 4), kIronLight);
    Outlined(canvas, Stroke({{34, 38}, {12, 76}}, 4), kIronLight);
    Outlined(canvas, Rim(Disc({12, 20}, 10), 3), kCopper);
    return Outlined(canvas, Rim(Disc({34, 20}, 10), 3), kCopper);
}

CCanvas Thimble()
{
    CCanvas canvas(30, 34);
    const Shape body = Union({Box(RectF(5, 10, 20, 22), 3), Disc({15, 12}, 10)});
    Outlined(canvas, body, Color(0xFFC0C4CC));
    for (float x = 9; x < 24; x += 5)
        canvas.Fill(Disc({x, 18}, 1.2f), kIron).Fill(Disc({x, 25}, 1.2f), kIron);
    return canvas;
}

CCanvas Feather()
{
    CCanvas canvas(36, 100);
    const Shape vane = Polygon({{18, 4}, {32, 40}, {24, 80}, {18, 92}, {10, 70}, {6, 30}});
    Outlined(canvas, vane, Color(0xFF4A8AA0));
    canvas.Fill(Stroke({{18, 6}, {18, 98}}, 2), kBone);
    for (float y = 24; y < 80; y += 10)
        canvas.Fill(Stroke({{18, y}, {30, y - 8}}, 1), Color(0xFF2A5A70));
    return canvas;
}

CCanvas Spoon()
{
    CCanvas canvas(96, 30);
    Outlined(canvas, Stroke({{34, 15}, {92, 15}}, 5), Color(0xFFC0C4CC));
    return Outlined(canvas, Disc({20, 15}, 12), Color(0xFFC0C4CC));
}

/// The two things that the fireplace gives, each an image in its group's "__inv".
CCanvas Key()
{
    CCanvas canvas(80, 40);
    Outlined(canvas, Rim(Disc({16, 20}, 12), 5), kBrass);
    Outlined(canvas, Stroke({{28, 20}, {74, 20}}, 5), kBrass);
    Outlined(canvas, Box(RectF(60, 20, 6, 14), 1), kBrass);
    return Outlined(canvas, Box(RectF(68, 20, 6, 10), 1), kBrass);
}

CCanvas Lens()
{
    CCanvas canvas(76, 76);
    Outlined(canvas, Stroke({{46, 46}, {70, 70}}, 9), kDarkWood);
    canvas.Fill(Disc({30, 30}, 22), Color(0x7090C8E8));
    Outlined(canvas, Rim(Disc({30, 30}, 24), 5), kBrass);
    return canvas.Fill(Stroke({{20, 20}, {28, 16}}, 3), Color(0xB0FFFFFF));
}

/// The ash heap at the back of the hearth, stirred to uncover the ring.
/// A low heap, wide enough that the ring lies in its right flank, clear of a glow about the heap's middle.
CCanvas Ashes()
{
    CCanvas canvas(220, 64);
    std::minstd_rand scatter(17);
    const Shape heap = Intersection(Disc({110, 118}, 114), canvas.GetArea());
    canvas.Fill(heap, Color(0xFF5A5650));
    for (int speck = 0; speck < 120; ++speck)
    {
        const float x = 14 + static_cast<float>(scatter() % 192);
        const float y = 14 + static_cast<float>(scatter() % 48);
        canvas.Fill(Intersection(Disc({x, y}, 1.5f), heap), speck % 3 ? Color(0xFF7A766E) : Color(0xFF3A3630));
    }
    return canvas;
}

/// The panel under the scene: dark wood with three rows of brass rules, where the names are set.
CCanvas Panel()
{
    CCanvas canvas(1024, 100);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF4A3222), 100, Color(0xFF24160E)));
    canvas.Fill(Box(RectF(0, 0, 1024, 4)), kBrass).Fill(Box(RectF(0, 38, 1024, 1)), Color(0x60E0B25C));
    for (const float y : {6.0f, 36.0f, 66.0f})
        canvas.Fill(Box(RectF(150, y + 28, 700, 1)), Color(0x40E0B25C));
    return canvas;
}

/// The banner behind "everything found": a framed plate.
CCanvas Banner()
{
    CCanvas canvas(400, 320);
    const Shape plate = canvas.GetArea(18);
    canvas.Fill(plate, VerticalGradient(0, Color(0xFF31405E), 320, Color(0xFF1B2538)));
    canvas.Fill(Rim(plate, 6), kBrass).Fill(Rim(Grow(plate, -14), 2), Color(0x80E0B25C));
    return canvas;
}

/// The banner's button, four frames side by side: normal, under the pointer, pressed, disabled.
CCanvas BannerButton()
{
    std::vector<CCanvas> frames;
    for (const Color face : {Color(0xFF8A6238), Color(0xFFC08A48), Color(0xFF5A3C20), Color(0xFF505050)})
    {
        CCanvas frame(96, 44);
        const Shape pill = frame.GetArea(20);
        frame.Fill(pill, face).Fill(Rim(pill, 3), kBrass);
        frame.Fill(Polygon({{40, 12}, {60, 22}, {40, 32}}), kIvory);
        frames.push_back(frame);
    }
    return CCanvas::Strip(frames);
}

/// The stroke through a found name, a brush line of soot red.
CCanvas Strike()
{
    CCanvas canvas(100, 8);
    return canvas.Fill(Stroke({{3, 5}, {50, 3}, {97, 4}}, 3), Color(0xFFB03A28));
}

CCanvas Spark()
{
    CCanvas canvas(16, 16);
    return canvas.Fill(Disc({8, 8}, 8), Glow({8, 8}, 8, Color(0xFFFFFFFF)));
}

CCanvas Smoke()
{
    CCanvas canvas(32, 32);
    return canvas.Fill(Disc({16, 16}, 16), Glow({16, 16}, 16, Color(0xC0FFFFFF)));
}

/// A short tone gliding from one pitch to another, with a soft attack and a decay.
PcmSound Glide(double from, double to, double seconds, double level)
{
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    double phase = 0;
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double time = static_cast<double>(i) / kRate;
        const double frequency = from + (to - from) * time / seconds;
        phase += 2 * std::numbers::pi * frequency / kRate;
        const double envelope = std::min(time / 0.005, 1.0) * std::exp(-4 * time / seconds);
        sound.Samples[i] = static_cast<float>(level * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    return sound;
}

/// Notes one after another, each a bell-like strike.
PcmSound Arpeggio(std::initializer_list<double> notes, double step, double seconds)
{
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    double start = 0;
    for (const double frequency : notes)
    {
        const auto first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < sound.Samples.size(); ++i)
        {
            const double time = static_cast<double>(i - first) / kRate;
            const double level = std::min(time / 0.003, 1.0) * std::exp(-5 * time);
            sound.Samples[i] += static_cast<float>(0.22 * level * std::sin(2 * std::numbers::pi * frequency * time));
        }
        start += step;
    }
    return sound;
}

/// A crackle of burning logs over a low rumble: the fireplace's and the guest room's ambient loop.
PcmSound Crackle(double level, unsigned seed)
{
    constexpr double kSeconds = 5;
    std::minstd_rand noise(seed);
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(kSeconds * kRate))};
    double low = 0;
    double pop = 0;
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double white = static_cast<double>(noise() % 2001) / 1000 - 1;
        low += 0.02 * (white - low);
        if (noise() % 3000 == 0)
            pop = 1;
        pop *= 0.995;
        sound.Samples[i] = static_cast<float>(level * (0.6 * low + 0.5 * pop * white));
    }
    return sound;
}

} // namespace

std::vector<SampleImage> PaintHiddenObjects()
{
    return {
        {"hog_poker", Poker()},
        {"hog_tongs", Tongs()},
        {"hog_moth", CCanvas::Strip(MothFrames()), 4, 90},
        {"hog_coin", Coin()},
        {"hog_ring", Ring()},
        {"hog_cup", Cup()},
        {"hog_horseshoe", Horseshoe()},
        {"hog_pipe", Pipe()},
        {"hog_scissors", Scissors()},
        {"hog_thimble", Thimble()},
        {"hog_feather", Feather()},
        {"hog_spoon", Spoon()},
        {"hog_ashes", Ashes()},
        {"hog_key", Key()},
        {"hog_lens", Lens()},
        {"hog_strike", Strike()},
        {"hog_spark", Spark()},
        {"hog_smoke", Smoke()},
    };
}

std::vector<SampleImage> PaintHiddenObjectScreen()
{
    return {
        {"screens_hog_menu_hog", Panel()},
        {"screens_hog_backgound", Banner()},
        {"screens_hog_button_hog", BannerButton()},
    };
}

std::vector<SampleSound> SynthesiseHiddenObjectSounds()
{
    return {
        {"ispy", Arpeggio({880, 1318.5}, 0.07, 0.5)},
        {"ispy_wrong", Glide(220, 160, 0.18, 0.3)},
        {"ispy_crash", Glide(600, 80, 0.7, 0.4)},
        {"button_press", Glide(900, 700, 0.06, 0.3)},
        {"guestroom_back_1", Crackle(0.25, 23)},
        {"hog_fireplace_back_1", Crackle(0.45, 29)},
    };
}

} // namespace nf::tools
