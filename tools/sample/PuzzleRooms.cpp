// The close-ups of the book, the clock and the music box, and the hall with the parcel on its back wall: the house's
// first puzzles, their pieces, the drawings of their notes and their sounds.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace nf::tools
{
namespace
{

constexpr Color kWood(0xFF7A5534);
constexpr Color kDarkWood(0xFF4A3020);
constexpr Color kLeather(0xFF5A2030);
constexpr Color kPaper(0xFFEDE3C8);
constexpr Color kInkBrown(0xFF5A3A22);
constexpr Color kFadedInk(0xFFB8A47E);
constexpr Color kGlow(0xFFFFD27A);
constexpr Color kNiche(0xFF1A1420);
constexpr float kPi = std::numbers::pi_v<float>;

/// The point at `radius` from `center`, `degrees` clockwise from twelve o'clock.
Vector2 OnDial(Vector2 center, float radius, float degrees)
{
    const float radians = degrees * kPi / 180;
    return {center.X + radius * std::sin(radians), center.Y - radius * std::cos(radians)};
}

Shape Star(Vector2 center, float outer, float inner, int points)
{
    std::vector<Vector2> corners;
    for (int index = 0; index < 2 * points; ++index)
        corners.push_back(OnDial(center, index % 2 == 0 ? outer : inner, 180.0f * static_cast<float>(index) / points));
    return Polygon(corners);
}

/// A toothed wheel with a hole in the middle.
Shape Cogwheel(Vector2 center, float radius, int teeth)
{
    std::vector<Vector2> corners;
    for (int index = 0; index < 4 * teeth; ++index)
    {
        const float degrees = 360.0f * static_cast<float>(index) / static_cast<float>(4 * teeth);
        corners.push_back(OnDial(center, index % 4 < 2 ? radius : radius * 0.8f, degrees));
    }
    return Polygon(corners);
}

// ---- The book: five symbols to press in the order that the rhyme at the page's foot gives ----

/// The five symbols, 1 to 5: moon, star, sun, wave and mountain, drawn into a square of `size`.
CCanvas& PaintSymbol(CCanvas& canvas, int symbol, float size, Color ink, float line)
{
    const Vector2 c(size / 2, size / 2);
    const float r = size * 0.36f;
    switch (symbol)
    {
    case 1: {
        const Shape full = Disc(c, r);
        const Shape bite = Disc(c + Vector2(r * 0.45f, -r * 0.2f), r * 0.8f);
        return canvas.Fill([=](Vector2 point) { return std::max(full(point), -bite(point)); }, ink);
    }
    case 2:
        return canvas.Fill(Star(c, r, r * 0.42f, 5), ink);
    case 3:
        canvas.Fill(Disc(c, r * 0.5f), ink);
        for (int ray = 0; ray < 8; ++ray)
            canvas.Fill(Stroke({OnDial(c, r * 0.7f, 45.0f * ray), OnDial(c, r, 45.0f * ray)}, line), ink);
        return canvas;
    case 4:
        for (int row = 0; row < 2; ++row)
        {
            std::vector<Vector2> wave;
            for (int step = 0; step <= 20; ++step)
            {
                const float x = c.X - r + 2 * r * static_cast<float>(step) / 20;
                wave.push_back(
                    {x, c.Y - r * 0.25f + r * 0.55f * row + r * 0.22f * std::sin(static_cast<float>(step) * 0.63f)});
            }
            canvas.Fill(Stroke(wave, line), ink);
        }
        return canvas;
    default:
        return canvas.Fill(Polygon({{c.X - r, c.Y + r * 0.7f},
                                    {c.X - r * 0.2f, c.Y - r * 0.8f},
                                    {c.X + r * 0.2f, c.Y},
                                    {c.X + r * 0.45f, c.Y - r * 0.4f},
                                    {c.X + r, c.Y + r * 0.7f}}),
                           ink);
    }
}

constexpr float kSymbolSize = 76;

CCanvas BookSymbol(int symbol, bool pressed)
{
    CCanvas canvas(static_cast<uint32_t>(kSymbolSize), static_cast<uint32_t>(kSymbolSize));
    const Shape seal = Disc({kSymbolSize / 2, kSymbolSize / 2}, kSymbolSize / 2 - 2);
    if (pressed)
        canvas.Fill(seal, Glow({kSymbolSize / 2, kSymbolSize / 2}, kSymbolSize / 2, kGlow)).Fill(Rim(seal, 3), kBrass);
    else
        canvas.Fill(Rim(seal, 2), kFadedInk);
    return PaintSymbol(canvas, symbol, kSymbolSize, pressed ? Color(0xFF8A3A10) : kInkBrown, 4);
}

CCanvas BookCloseup()
{
    CCanvas canvas = PaintCloseup(512, 512, Color(0xFF4A3424), Color(0xFF24180F));
    const Shape cover = Box(RectF(56, 60, 400, 392), 14);
    canvas.Fill(cover, kLeather).Fill(Rim(cover, 10), kBrass);
    canvas.Fill(Box(RectF(86, 90, 340, 332), 6), kPaper);
    // Lines of faded writing at the top, and at the page's foot the rhyme: sun, wave, moon, mountain, star.
    for (int line = 0; line < 2; ++line)
        canvas.Fill(Stroke({{120, 106.0f + 12 * line}, {line == 1 ? 300.0f : 370.0f, 106.0f + 12 * line}}, 2),
                    kFadedInk);
    const int rhyme[] = {3, 4, 1, 5, 2};
    for (int index = 0; index < 5; ++index)
    {
        CCanvas glyph(28, 28);
        PaintSymbol(glyph, rhyme[index], 28, kFadedInk, 2);
        const float left = 176 + 34.0f * index;
        const std::vector<uint32_t>& pixels = glyph.GetPixels();
        for (uint32_t y = 0; y < 28; ++y)
        {
            for (uint32_t x = 0; x < 28; ++x)
            {
                const Color pixel(pixels[y * 28 + x]);
                if (pixel.A > 0)
                    canvas.Fill(Box(RectF(left + x, 378.0f + y, 1, 1)), pixel);
            }
        }
    }
    return canvas;
}

CCanvas BookRibbon()
{
    CCanvas canvas(24, 120);
    return canvas.Fill(Polygon({{2, 0}, {22, 0}, {22, 120}, {12, 106}, {2, 120}}), Color(0xFFA8302E));
}

// ---- The clock: two hands turned by two buttons ----

constexpr Vector2 kDialCenter(256, 240);
constexpr float kHandImage = 360;

CCanvas ClockCloseup()
{
    CCanvas canvas = PaintCloseup(512, 512, Color(0xFF3A3020), Color(0xFF1C160E));
    canvas.Fill(Disc(kDialCenter, 220), kWood).Fill(Disc(kDialCenter, 196), kIvory);
    canvas.Fill(Rim(Disc(kDialCenter, 196), 6), kBrass);
    for (int mark = 0; mark < 60; ++mark)
    {
        const float degrees = 6.0f * mark;
        if (mark % 5 == 0)
            canvas.Fill(Stroke({OnDial(kDialCenter, 160, degrees), OnDial(kDialCenter, 184, degrees)}, 6), kInk);
        else
            canvas.Fill(Disc(OnDial(kDialCenter, 180, degrees), 2.2f), kInk);
    }
    // The little door under the dial behind which the key waits.
    canvas.Fill(Box(RectF(226, 296, 60, 70), 6), Color(0xFFD8CCB0))
        .Fill(Rim(Box(RectF(226, 296, 60, 70), 6), 3), kBrass);
    return canvas;
}

CCanvas ClockHand(float length, float width, Color color)
{
    CCanvas canvas(static_cast<uint32_t>(kHandImage), static_cast<uint32_t>(kHandImage));
    const Vector2 c(kHandImage / 2, kHandImage / 2);
    canvas.Fill(Polygon({{c.X - width / 2, c.Y + 18},
                         {c.X - width / 2, c.Y - length + 14},
                         {c.X, c.Y - length},
                         {c.X + width / 2, c.Y - length + 14},
                         {c.X + width / 2, c.Y + 18}}),
                color);
    return canvas.Fill(Disc(c, width * 0.9f), kBrass);
}

CCanvas ClockButton(bool right, bool down)
{
    CCanvas canvas(84, 60);
    const Shape plate = Box(RectF(2, 2, 80, 56), 14);
    canvas.Fill(plate, down ? Color(0xFF5A4020) : kWood).Fill(Rim(plate, 4), down ? Color(0xFF9A7A40) : kBrass);
    const float tip = right ? 62 : 22;
    const float back = right ? 26 : 58;
    std::vector<Vector2> arrow = {{back, 16}, {tip, 30}, {back, 44}};
    return canvas.Fill(Polygon(arrow), down ? Color(0xFFC8B890) : kIvory);
}

/// Small enough for a cell of the item bar, which draws it at its own size.
CCanvas ClockKey()
{
    CCanvas canvas(36, 72);
    canvas.Fill(Rim(Disc({18, 15}, 13), 5), kBrass);
    canvas.Fill(Box(RectF(15, 26, 6, 41), 2), kBrass);
    return canvas.Fill(Box(RectF(21, 53, 9, 5)), kBrass).Fill(Box(RectF(21, 62, 7, 5)), kBrass);
}

// ---- The music box: a staff of six notes on the lid, four keys and the winding key ----

/// Each key's colour, which its notes on the staff share, so that the tune can be read as well as heard.
constexpr Color kKeyColors[4] = {Color(0xFFB8473F), Color(0xFF3F8A8A), Color(0xFFD08A2C), Color(0xFF7A4FA0)};

/// The tune, 3, 1, 4, 2, 1, 4: each note's key and the top-left corner of its picture on the lid, where the scene's
/// objects "note_1" to "note_6" light it up (`properties/quest.xml`). The higher the key, the higher its note.
struct TuneNote
{
    int Key;
    Vector2 OnLid;
};
constexpr TuneNote kTune[6] = {{3, {41, 30}},  {1, {95, 60}},  {4, {149, 15}},
                               {2, {203, 45}}, {1, {257, 60}}, {4, {311, 15}}};

/// A note of 28 x 44 whose top-left corner is `at`: its head in the key's colour, its stem in ink.
void PaintNote(CCanvas& canvas, Vector2 at, int key, bool lit)
{
    const Vector2 head = at + Vector2(11, 35);
    const Color color = kKeyColors[key - 1];
    if (lit)
        canvas.Fill(Disc(head, 8), color).Fill(Rim(Disc(head, 8), 1.5f), kInkBrown);
    else
        canvas.Fill(Rim(Disc(head, 7), 3), color);
    canvas.Fill(Box(RectF(at.X + 17, at.Y + 2, 3, 34)), lit ? kInkBrown : kFadedInk);
}

/// The staff with the tune engraved on it, its heads open; the melody lights each note over its engraving.
CCanvas MusicboxLid()
{
    CCanvas canvas(380, 130);
    const Shape sheet = Box(RectF(4, 4, 372, 122), 8);
    canvas.Fill(sheet, kPaper).Fill(Rim(sheet, 4), kBrass);
    for (int line = 0; line < 5; ++line)
        canvas.Fill(Box(RectF(20, 35.0f + 15 * line, 340, 2)), kFadedInk);
    for (const TuneNote& note : kTune)
        PaintNote(canvas, note.OnLid, note.Key, false);
    return canvas;
}

CCanvas MusicboxNote(int key)
{
    CCanvas canvas(28, 44);
    PaintNote(canvas, {0, 0}, key, true);
    return canvas;
}

/// A key in its colour with its number in dots, or with `down` the pressed key that shows under them all.
CCanvas MusicboxButton(int number, bool down)
{
    CCanvas canvas(44, 44);
    const Shape key = Disc({22, 22}, 20);
    const Color face = down || number < 1 ? Color(0xFFB0A68E) : kKeyColors[number - 1];
    canvas.Fill(key, face).Fill(Rim(key, 3), down ? Color(0xFF8A6A30) : kBrass);
    for (int dot = 0; dot < number; ++dot)
        canvas.Fill(Disc({22.0f + 8.0f * (static_cast<float>(dot) - (static_cast<float>(number) - 1) / 2), 22}, 2.8f),
                    kIvory);
    return canvas;
}

CCanvas MusicboxKey()
{
    CCanvas canvas(64, 48);
    canvas.Fill(Box(RectF(0, 20, 30, 8), 2), kBrass);
    return canvas.Fill(Union({Disc({40, 14}, 12), Disc({40, 34}, 12)}), kBrass)
        .Fill(Union({Disc({40, 14}, 5), Disc({40, 34}, 5)}), kDarkWood);
}

// ---- The hall: the parcel cabinet on the back wall ----

constexpr Vector2 kSlots[16] = {{161, 123}, {258, 123}, {359, 125}, {459, 123}, {562, 125}, {663, 125},
                                {762, 125}, {863, 125}, {161, 309}, {258, 309}, {361, 309}, {459, 309},
                                {560, 309}, {661, 309}, {762, 309}, {863, 309}};
constexpr Color kCapColors[4] = {Color(0xFFB8473F), Color(0xFF3F8A8A), Color(0xFFE0A23C), Color(0xFF7A4FA0)};

CCanvas Hall()
{
    CCanvas canvas = PaintRoom(Color(0xFF4A3E5E), Color(0xFF4A3828));
    // The parcel cabinet: sixteen niches in two rows, the brass rail between them along which the caps travel.
    const Shape cabinet = Box(RectF(100, 60, 824, 300), 8);
    canvas.Fill(cabinet, Color(0xFF2E2636)).Fill(Rim(cabinet, 6), kWood);
    canvas.Fill(Box(RectF(112, 218, 800, 8), 4), kBrass);
    for (const Vector2& slot : kSlots)
    {
        const Shape niche = Box(RectF(slot.X - 40, slot.Y - 38, 80, 76), 8);
        canvas.Fill(niche, kNiche).Fill(Rim(niche, 3), kDarkWood);
    }
    PaintDoorway(canvas, RectF(10, 400, 90, 300));
    PaintDoorway(canvas, RectF(430, 420, 164, 200));
    return PaintDoorway(canvas, RectF(924, 400, 90, 300));
}

CCanvas ParcelCap(int cap)
{
    CCanvas canvas(60, 60);
    const Shape dome = Disc({30, 30}, 27);
    canvas.Fill(dome, kCapColors[cap]).Fill(Rim(dome, 4), kBrass);
    return canvas.Fill(Disc({22, 22}, 7), Color(0x60FFFFFF)).Fill(Disc({30, 30}, 6), kBrass);
}

CCanvas ParcelTarget()
{
    CCanvas canvas(84, 84);
    canvas.Fill(Disc({42, 42}, 41), Glow({42, 42}, 41, Color(0xFF9AE07A)));
    return canvas.Fill(Rim(Disc({42, 42}, 38), 5), Color(0xFF9AE07A));
}

CCanvas ParcelSelection()
{
    CCanvas canvas(90, 90);
    return canvas.Fill(Rim(Disc({45, 45}, 42), 6), kGlow);
}

/// The plate under a lock's two niches, with the colours of the caps it wants.
CCanvas ParcelLockPlate(int lock)
{
    CCanvas canvas(120, 60);
    const Shape plate = Box(RectF(2, 14, 116, 44), 8);
    canvas.Fill(plate, kDarkWood).Fill(Rim(plate, 3), kBrass);
    canvas.Fill(Disc({34, 36}, 11), kCapColors[2 * lock]).Fill(Disc({86, 36}, 11), kCapColors[2 * lock + 1]);
    return canvas.Fill(Box(RectF(52, 26, 16, 22), 3), kInk);
}

CCanvas ParcelShackle()
{
    CCanvas canvas(40, 40);
    return canvas.Fill(Stroke({{8, 40}, {8, 14}, {20, 4}, {32, 14}, {32, 40}}, 6), kSteel);
}

CCanvas ParcelHatch(bool open)
{
    CCanvas canvas(100, 40);
    const Shape hatch = Box(RectF(2, 2, 96, 36), 6);
    if (open)
        return canvas.Fill(hatch, Glow({50, 20}, 50, kGlow)).Fill(Rim(hatch, 3), kBrass);
    return canvas.Fill(hatch, kDarkWood).Fill(Rim(hatch, 3), kBrass);
}

CCanvas ParcelCogwheel(float radius, int teeth)
{
    const auto size = static_cast<uint32_t>(2 * radius + 4);
    CCanvas canvas(size, size);
    const Vector2 c(radius + 2, radius + 2);
    canvas.Fill(Cogwheel(c, radius, teeth), kBrass).Fill(Disc(c, radius * 0.35f), kDarkWood);
    return canvas.Fill(Disc(c, radius * 0.15f), kBrass);
}

// ---- The notes' drawings ----

CCanvas BookNoteDrawing()
{
    CCanvas canvas(360, 300);
    // The open book with the rhyme, and the clock at twenty-five past three beside it.
    canvas.Fill(Rim(Polygon({{20, 80}, {170, 60}, {170, 260}, {20, 280}}), 3), kInkBrown)
        .Fill(Rim(Polygon({{170, 60}, {320, 80}, {320, 280}, {170, 260}}), 3), kInkBrown);
    const Vector2 dial(245, 150);
    canvas.Fill(Rim(Disc(dial, 52), 3), kInkBrown);
    canvas.Fill(Stroke({dial, OnDial(dial, 30, 102.5f)}, 5), kInkBrown)
        .Fill(Stroke({dial, OnDial(dial, 44, 150)}, 3), kInkBrown);
    const int rhyme[] = {3, 4, 1, 5, 2};
    for (int index = 0; index < 5; ++index)
    {
        CCanvas glyph(30, 30);
        PaintSymbol(glyph, rhyme[index], 30, kInkBrown, 2);
        const std::vector<uint32_t>& pixels = glyph.GetPixels();
        for (uint32_t y = 0; y < 30; ++y)
        {
            for (uint32_t x = 0; x < 30; ++x)
            {
                if (Color(pixels[y * 30 + x]).A > 0)
                    canvas.Fill(Box(RectF(40.0f + x, 92.0f + 34 * index + y, 1, 1)), Color(pixels[y * 30 + x]));
            }
        }
    }
    return canvas;
}

CCanvas ParcelNoteDrawing()
{
    CCanvas canvas(360, 300);
    // The opened parcel with its four caps, and the lighthouse it was sent from.
    canvas.Fill(Rim(Box(RectF(30, 140, 200, 120), 4), 3), kInkBrown);
    canvas.Fill(Rim(Polygon({{30, 140}, {70, 100}, {270, 100}, {230, 140}}), 3), kInkBrown);
    for (int cap = 0; cap < 4; ++cap)
        canvas.Fill(Rim(Disc({65.0f + 44 * cap, 200}, 16), 3), kInkBrown);
    canvas.Fill(Rim(Polygon({{290, 270}, {300, 90}, {320, 90}, {330, 270}}), 3), kInkBrown)
        .Fill(Rim(Box(RectF(294, 64, 32, 26), 3), 3), kInkBrown);
    for (int ray = -1; ray <= 1; ++ray)
        canvas.Fill(Stroke({{310, 77}, {250, 77.0f + 22 * ray}}, 2), kInkBrown);
    return canvas;
}

// ---- Sounds ----

constexpr int kRate = 22050;

/// Plucked notes of a comb, each dying away over `decay` seconds.
PcmSound Pluck(const std::vector<std::pair<double, double>>& notes, double seconds, double decay)
{
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    for (const auto& [start, frequency] : notes)
    {
        const auto first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < sound.Samples.size(); ++i)
        {
            const double time = static_cast<double>(i - first) / kRate;
            const double phase = 2 * std::numbers::pi * frequency * time;
            const double level = std::min(time / 0.003, 1.0) * std::exp(-time / decay);
            sound.Samples[i] += static_cast<float>(
                0.28 * level * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase)));
        }
    }
    return sound;
}

/// The music box's four notes, lowest first.
constexpr double kComb[4] = {523.25, 659.25, 783.99, 1046.5};

/// Filtered noise under a low hum, for the caps' rumble along the rail; even, so that it loops.
PcmSound Rumble(double seconds)
{
    std::minstd_rand noise(23);
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    double low = 0;
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double time = static_cast<double>(i) / kRate;
        const double white = static_cast<double>(noise() % 2001) / 1000 - 1;
        low += 0.08 * (white - low);
        sound.Samples[i] = static_cast<float>(0.5 * low + 0.12 * std::sin(2 * std::numbers::pi * 110 * time));
    }
    return sound;
}

} // namespace

std::vector<SampleImage> PaintPuzzleRooms()
{
    std::vector<SampleImage> images = {
        {"house_book", BookCloseup()},
        {"book_ribbon", BookRibbon()},
        {"house_clock", ClockCloseup()},
        {"clock_hour", ClockHand(100, 14, kInk)},
        {"clock_minute", ClockHand(150, 9, kInk)},
        {"clock_button_left", ClockButton(false, false)},
        {"clock_button_left_down", ClockButton(false, true)},
        {"clock_button_right", ClockButton(true, false)},
        {"clock_button_right_down", ClockButton(true, true)},
        {"clock_key", ClockKey()},
        {"musicbox_lid", MusicboxLid()},
        {"musicbox_button_down", MusicboxButton(0, true)},
        {"musicbox_key", MusicboxKey()},
        {"house_hall", Hall()},
        {"parcel_target", ParcelTarget()},
        {"parcel_selection", ParcelSelection()},
        {"parcel_shackle", ParcelShackle()},
        {"parcel_hatch", ParcelHatch(false)},
        {"parcel_hatch_open", ParcelHatch(true)},
        {"parcel_cogwheel_big", ParcelCogwheel(44, 12)},
        {"parcel_cogwheel_small", ParcelCogwheel(28, 8)},
        {"note_book_drawing", BookNoteDrawing()},
        {"note_parcel_drawing", ParcelNoteDrawing()},
    };
    for (int symbol = 1; symbol <= 5; ++symbol)
    {
        images.push_back({"book_symbol_" + std::to_string(symbol), BookSymbol(symbol, false)});
        images.push_back({"book_symbol_" + std::to_string(symbol) + "_lit", BookSymbol(symbol, true)});
    }
    for (int button = 1; button <= 4; ++button)
    {
        images.push_back({"musicbox_button_" + std::to_string(button), MusicboxButton(button, false)});
        images.push_back({"musicbox_lit_note_" + std::to_string(button), MusicboxNote(button)});
    }
    for (int cap = 0; cap < 4; ++cap)
        images.push_back({"parcel_cap_" + std::to_string(cap + 1), ParcelCap(cap)});
    for (int lock = 0; lock < 2; ++lock)
        images.push_back({"parcel_lock_" + std::to_string(lock + 1), ParcelLockPlate(lock)});
    return images;
}

std::vector<SampleSound> SynthesisePuzzleRoomSounds()
{
    std::vector<SampleSound> sounds;
    for (int button = 0; button < 4; ++button)
        sounds.push_back({"musicbox_note_" + std::to_string(button + 1), Pluck({{0, kComb[button]}}, 0.6, 0.15)});
    // The melody of the lid's six notes, a third of a second each: 3, 1, 4, 2, 1, 4.
    std::vector<std::pair<double, double>> melody;
    const int sequence[] = {3, 1, 4, 2, 1, 4};
    for (int index = 0; index < 6; ++index)
        melody.emplace_back(index / 3.0, kComb[sequence[index] - 1]);
    sounds.push_back({"musicbox_melody", Pluck(melody, 2.2, 0.25)});
    sounds.push_back({"minigame_parcel_select", Pluck({{0, 880}, {0.05, 1320}}, 0.25, 0.05)});
    sounds.push_back({"minigame_parcel_move", Rumble(1.0)});
    sounds.push_back({"minigame_parcel_true", Pluck({{0, 392}, {0.12, 523.25}, {0.24, 659.25}}, 0.9, 0.2)});
    return sounds;
}

} // namespace nf::tools
