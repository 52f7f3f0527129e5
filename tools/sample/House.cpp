// The house that the sample's game starts in, and the frame of its close-ups.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <cmath>
#include <numbers>

namespace nf::tools
{
namespace
{

constexpr Color kWall(0xFF4B3A52);
constexpr Color kWallDark(0xFF2C2233);
constexpr Color kFloor(0xFF5A3E2B);
constexpr Color kFloorDark(0xFF33231A);
constexpr Color kPaper(0xFFEDE3C8);
constexpr Color kRose(0xFFC0324A);
constexpr Color kLeaf(0xFF3F7A46);
constexpr Color kGlass(0xFF8FC7C9);
constexpr Color kTrim(0xFF2A1C12);
constexpr Color kHouseWood(0xFF7A5534);

} // namespace

CCanvas PaintRoom(Color wall, Color floor)
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, wall, 560, kWallDark));
    for (float x = 32; x < 1024; x += 96)
        canvas.Fill(Box(RectF(x, 0, 2, 540)), Color(0x30000000));
    canvas.Fill(Box(RectF(0, 540, 1024, 228)), VerticalGradient(540, floor, 768, kFloorDark));
    return canvas.Fill(Box(RectF(0, 532, 1024, 12)), kTrim);
}

CCanvas& PaintDoorway(CCanvas& canvas, RectF rect)
{
    const Shape frame = Box(rect, 4);
    canvas.Fill(frame, Color(0xFF17121A)).Fill(Rim(frame, 8), kBrass);
    return canvas;
}

CCanvas PaintCloseup(uint32_t width, uint32_t height, Color top, Color bottom)
{
    CCanvas canvas(width, height);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, top, static_cast<float>(height), bottom));
    return canvas.Fill(Rim(canvas.GetArea(), 10), Color(0x40000000));
}

namespace
{

CCanvas Bedroom()
{
    CCanvas canvas = PaintRoom(kWall, kFloor);
    // The bed, the window with the moon, the table on the right and the way to the guest room.
    canvas.Fill(Box(RectF(120, 380, 420, 200), 18), Color(0xFF6E4C7A))
        .Fill(Box(RectF(120, 360, 90, 220), 10), kHouseWood);
    canvas.Fill(Box(RectF(140, 392, 120, 60), 20), kPaper);
    canvas.Fill(Box(RectF(560, 90, 180, 200), 6), Color(0xFF16203C))
        .Fill(Rim(Box(RectF(560, 90, 180, 200), 6), 8), kHouseWood);
    canvas.Fill(Disc({690, 140}, 22), kIvory);
    canvas.Fill(Box(RectF(800, 330, 210, 26), 4), kHouseWood).Fill(Box(RectF(820, 356, 16, 170)), kHouseWood);
    canvas.Fill(Box(RectF(974, 356, 16, 170)), kHouseWood);
    canvas.Fill(Box(RectF(860, 290, 40, 40), 6), kGlass);
    // The shelf under the window, with the book that opens its close-up.
    canvas.Fill(Box(RectF(565, 384, 140, 12), 3), kHouseWood);
    canvas.Fill(Box(RectF(585, 330, 100, 54), 4), Color(0xFF5A2030)).Fill(Box(RectF(590, 336, 90, 6)), kBrass);
    return PaintDoorway(canvas, RectF(325, 193, 81, 211));
}

CCanvas Guestroom()
{
    CCanvas canvas = PaintRoom(Color(0xFF3A4C5E), Color(0xFF4E3B2E));
    // The fireplace in the middle, a cabinet with the music box on the left, doors at both sides.
    const Shape mantel = Box(RectF(455, 280, 235, 260), 6);
    canvas.Fill(mantel, Color(0xFF8A8276)).Fill(Rim(mantel, 10), Color(0xFF5D574F));
    canvas.Fill(Box(RectF(500, 350, 145, 180), 40), Color(0xFF120C0A));
    canvas.Fill(Disc({572, 500}, 40), Glow({572, 500}, 60, Color(0xC0FF8A3C)));
    canvas.Fill(Box(RectF(120, 360, 180, 180), 6), kHouseWood).Fill(Box(RectF(160, 320, 100, 44), 6), kBrass);
    PaintDoorway(canvas, RectF(20, 200, 90, 320));
    return PaintDoorway(canvas, RectF(900, 200, 90, 320));
}

/// The gallery's mantel clock: its dial about a centre, its hands at an hour and a minute.
void PaintMantelDial(CCanvas& canvas, Vector2 centre, int hour, int minute)
{
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const auto tip = [&](float turns, float length) {
        return centre + Vector2(length * std::sin(turns * kTurn), -length * std::cos(turns * kTurn));
    };
    canvas.Fill(Disc(centre, 26), kIvory);
    canvas.Fill(Stroke({centre, tip(static_cast<float>(minute) / 60, 18)}, 3), kTrim);
    canvas.Fill(Stroke({centre, tip((static_cast<float>(hour % 12) + static_cast<float>(minute) / 60) / 12, 13)}, 3),
                kTrim);
}

/// The mantel clock's dial once the clock puzzle is solved, laid over the one that the gallery shows before.
CCanvas MantelDialSolved()
{
    CCanvas canvas(56, 56);
    PaintMantelDial(canvas, {28, 28}, 3, 25);
    return canvas;
}

CCanvas Gallery()
{
    CCanvas canvas = PaintRoom(Color(0xFF5A4A3A), kFloor);
    // Two paintings, the middle one the way to the pier; the hall's doorway; the mantel clock on its stand; the guest
    // room's doorway on the left.
    for (float x = 120; x < 600; x += 260)
    {
        const Shape frame = Box(RectF(x, 140, 180, 230), 4);
        canvas.Fill(frame, VerticalGradient(140, Color(0xFF3D5A7A), 370, Color(0xFF8A6A4A)));
        canvas.Fill(Rim(frame, 12), kBrass);
    }
    PaintDoorway(canvas, RectF(640, 150, 180, 380));
    canvas.Fill(Box(RectF(180, 470, 100, 60), 4), kHouseWood);
    canvas.Fill(Box(RectF(195, 400, 70, 72), 8), kHouseWood);
    PaintMantelDial(canvas, {230, 432}, 2, 0);
    return PaintDoorway(canvas, RectF(20, 220, 90, 300));
}

CCanvas Fireplace()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF2A1A14), 768, Color(0xFF0C0806)));
    canvas.Fill(Box(RectF(160, 120, 704, 560), 30), Color(0xFF3A2A22))
        .Fill(Box(RectF(260, 260, 504, 420), 80), Color(0xFF0A0605));
    canvas.Fill(Disc({512, 600}, 160), Glow({512, 600}, 240, Color(0xD0FF7A2A)));
    for (float x = 380; x < 660; x += 56)
        canvas.Fill(Box(RectF(x, 600, 60, 20), 8), Color(0xFF4A2A18));
    return canvas;
}

CCanvas Workshop()
{
    CCanvas canvas = PaintRoom(Color(0xFF3E4A3A), Color(0xFF4A4034));
    canvas.Fill(Box(RectF(200, 400, 620, 40), 4), kHouseWood).Fill(Box(RectF(230, 440, 20, 120)), kHouseWood);
    canvas.Fill(Box(RectF(770, 440, 20, 120)), kHouseWood);
    canvas.Fill(Disc({380, 372}, 30), kSteel).Fill(Box(RectF(404, 360, 30, 10), 4), kSteel);
    PaintDoorway(canvas, RectF(910, 220, 90, 300));
    return PaintDoorway(canvas, RectF(20, 220, 90, 300));
}

CCanvas BadEnd()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF05070D), 768, Color(0xFF20102A)));
    return canvas.Fill(Disc({512, 330}, 120), Glow({512, 330}, 200, Color(0x60F4EEDF)));
}

CCanvas Letter()
{
    CCanvas canvas = PaintCloseup(420, 480, Color(0xFF3A2A1E), Color(0xFF24180F));
    canvas.Fill(Box(RectF(50, 40, 320, 400), 4), kPaper);
    for (float y = 90; y < 400; y += 28)
        canvas.Fill(Stroke({{80, y}, {340 - (static_cast<int>(y) % 3) * 30.f, y}}, 3), Color(0xFF5A4A3A));
    return canvas.Fill(Disc({320, 400}, 20), kRose);
}

CCanvas TableCloseup()
{
    CCanvas canvas = PaintCloseup(494, 502, Color(0xFF6A4A30), Color(0xFF3A2818));
    for (float y = 40; y < 502; y += 60)
        canvas.Fill(Box(RectF(0, y, 494, 3)), Color(0x40000000));
    return canvas;
}

CCanvas MusicboxCloseup()
{
    CCanvas canvas = PaintCloseup(460, 400, Color(0xFF2E3A4E), Color(0xFF151C28));
    const Shape box = Box(RectF(90, 160, 280, 170), 10);
    canvas.Fill(box, kHouseWood).Fill(Rim(box, 8), kBrass).Fill(Disc({230, 245}, 26), kBrass);
    return canvas;
}

// Items are drawn in the item bar at their own size, so their pictures fit the well of a cell (100 x 82).

CCanvas Roses()
{
    CCanvas canvas(96, 64);
    for (float x = 18; x < 90; x += 20)
    {
        canvas.Fill(Stroke({{x, 30}, {48, 61}}, 2.5f), kLeaf);
        canvas.Fill(Disc({x, 24}, 10), kRose).Fill(Rim(Disc({x, 24}, 10), 2), Color(0xFF801E30));
    }
    return canvas;
}

CCanvas EtherOil()
{
    CCanvas canvas(40, 72);
    const Shape bottle = Union({Box(RectF(5, 26, 30, 43), 7), Box(RectF(14, 9, 12, 20))});
    canvas.Fill(bottle, Color(0xC08FC7C9)).Fill(Rim(bottle, 2), Color(0xFF4A7A7C));
    return canvas.Fill(Box(RectF(12, 1, 16, 10), 2), kTrim);
}

CCanvas Lamp()
{
    CCanvas canvas(80, 120);
    canvas.Fill(Disc({40, 40}, 38), Glow({40, 40}, 38, Color(0xC0FFE9A8)));
    canvas.Fill(Polygon({{22, 52}, {58, 52}, {48, 20}, {32, 20}}), kBrass);
    return canvas.Fill(Box(RectF(36, 52, 8, 60)), kBrass).Fill(Box(RectF(22, 108, 36, 8), 3), kBrass);
}

CCanvas Glint()
{
    CCanvas canvas(64, 64);
    canvas.Fill(Disc({32, 32}, 30), Glow({32, 32}, 30, Color(0xC0FFFFFF)));
    return canvas.Fill(Union({Box(RectF(30, 4, 4, 56)), Box(RectF(4, 30, 56, 4))}), kIvory);
}

/// The candle on the window sill, unlit.
CCanvas Candle()
{
    CCanvas canvas(24, 64);
    canvas.Fill(Box(RectF(6, 14, 12, 44), 2), kIvory).Fill(Stroke({{12, 8}, {12, 16}}, 1.5f), kTrim);
    return canvas.Fill(Box(RectF(1, 56, 22, 7), 3), kBrass);
}

/// The brass sconce by the door, empty until the candle is set in it.
CCanvas Sconce()
{
    CCanvas canvas(44, 64);
    // A faint backplate takes a click anywhere on the sconce.
    canvas.Fill(Box(RectF(0, 2, 32, 60), 6), Color(0x18000000));
    canvas.Fill(Box(RectF(16, 4, 12, 56), 4), kBrass).Fill(Rim(Box(RectF(16, 4, 12, 56), 4), 2), kTrim);
    canvas.Fill(Stroke({{22, 40}, {8, 30}, {6, 18}}, 4), kBrass);
    return canvas.Fill(Box(RectF(0, 14, 14, 6), 2), kBrass);
}

/// The lit candle in the sconce: its flame and a warm glow round it.
CCanvas SconceFlame()
{
    CCanvas canvas(64, 80);
    canvas.Fill(Disc({16, 30}, 16), Glow({16, 30}, 16, Color(0xA0FFC870)));
    canvas.Fill(Box(RectF(10, 40, 10, 34), 2), kIvory);
    return canvas.Fill(Polygon({{15, 22}, {19, 34}, {15, 40}, {11, 34}}), Color(0xFFFFE9A8));
}

/// The shadow figures that only one profile sees.
CCanvas Kage()
{
    CCanvas canvas(48, 96);
    return canvas.Fill(Union({Disc({24, 16}, 12), Box(RectF(10, 30, 28, 64), 10)}), Color(0xC0000000));
}

/// A close-up's frame of that size, its middle empty.
CCanvas PaintMiniframe(float width, float height)
{
    CCanvas canvas(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    const Shape outer = Box(RectF(0, 0, width, height), 24);
    canvas.Fill(Rim(outer, 42), VerticalGradient(0, Color(0xFF8A6238), height, Color(0xFF5A3C20)));
    canvas.Fill(Rim(outer, 6), kBrass).Fill(Rim(Grow(Box(RectF(42, 42, width - 84, height - 84)), 4), 4), kTrim);
    return canvas;
}

/// Nine-sliced over any close-up, which shows through its empty middle: corners and edges in thirds of 150.
CCanvas Miniframe()
{
    return PaintMiniframe(150, 150);
}

// The music box's close-up fills the view, so that its scene's points are the screen's, where the puzzle tests its
// clicks: it paints the dimming and the frame round the box itself, where the game draws them round other close-ups.

/// The frame round the box, as the game frames a close-up of 460 x 400: 50 to the sides, 58 above, 40 below.
CCanvas MusicboxFrame()
{
    return PaintMiniframe(560, 498);
}

/// The room dimmed behind the box, as the game dims it behind other close-ups, fading out at the view's foot.
CCanvas MusicboxVeil()
{
    CCanvas canvas(1024, 718);
    return canvas.Fill(canvas.GetArea(), VerticalGradient(658, Color(0x40000000), 718, Color(0x00000000)));
}

CCanvas CloseButton(Color face)
{
    CCanvas canvas(40, 40);
    canvas.Fill(Disc({20, 20}, 18), face).Fill(Rim(Disc({20, 20}, 18), 3), kBrass);
    return canvas.Fill(Union({Stroke({{12, 12}, {28, 28}}, 4), Stroke({{28, 12}, {12, 28}}, 4)}), kIvory);
}

} // namespace

std::vector<SampleImage> PaintHouse()
{
    return {
        {"house_bedroom", Bedroom()},
        {"house_guestroom", Guestroom()},
        {"house_gallery", Gallery()},
        {"house_mantel_dial_solved", MantelDialSolved()},
        {"house_fireplace", Fireplace()},
        {"house_workshop", Workshop()},
        {"house_bad_end", BadEnd()},
        {"house_letter", Letter()},
        {"house_table", TableCloseup()},
        {"house_musicbox", MusicboxCloseup()},
        {"house_musicbox_frame", MusicboxFrame()},
        {"house_musicbox_veil", MusicboxVeil()},
        {"house_roses", Roses()},
        {"house_ether_oil", EtherOil()},
        {"house_lamp", Lamp()},
        {"house_glint", Glint()},
        {"house_kage", Kage()},
        {"house_candle", Candle()},
        {"house_sconce", Sconce()},
        {"house_sconce_flame", SconceFlame()},
        {"windows_miniframe_miniframe", Miniframe()},
        {"windows_miniframe_button_closed_normal", CloseButton(Color(0xFF6A2A22))},
        {"windows_miniframe_button_closed_on", CloseButton(Color(0xFFA8402E))},
        {"windows_miniframe_button_closed_press", CloseButton(Color(0xFF3E1812))},
    };
}

} // namespace nf::tools
