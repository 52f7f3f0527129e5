// The east wing of the house: the winter garden, the laboratory, the secret corridor, the workshop behind the
// workbench room and the torture room, each with its puzzle: the pieces of the puzzles, the notes their solutions
// add, and their sounds. Where an object lies is in "properties/quest.xml"; the sizes here are those it names.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace nf::tools
{
namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

constexpr Color kLeaf(0xFF3F7A46);
constexpr Color kLeafDark(0xFF24502C);
constexpr Color kStone(0xFF4A4A52);
constexpr Color kStoneDark(0xFF26262C);
constexpr Color kWood(0xFF7A5534);
constexpr Color kInkBrown(0xFF4A3426);
constexpr Color kGold(0xFFF2CF6A);
constexpr Color kRust(0xFF8A3A2A);

/// Everything but the shape.
Shape Outside(const Shape& shape)
{
    return [=](Vector2 point) { return -shape(point); };
}

Vector2 Around(Vector2 centre, float radius, float degrees)
{
    const float radians = degrees * kPi / 180;
    return {centre.X + radius * std::sin(radians), centre.Y - radius * std::cos(radians)};
}

// The winter garden: the portrait, torn into seven pieces, and its empty frame on the back wall.

/// Where the pieces belong (the portrait game's fixed places) and the sizes of their images, centred there.
constexpr std::array<Vector2, 7> kPieceTargets{{{351, 538}, {346, 279}, {471, 236}, {522, 368}, {649, 278}, {536, 539},
                                                {671, 519}}};
constexpr std::array<std::array<uint32_t, 2>, 7> kPieceSizes{
    {{190, 264}, {176, 266}, {218, 186}, {264, 188}, {192, 248}, {190, 186}, {162, 258}}};
/// The painting, in room coordinates.
constexpr RectF kPainting(290, 180, 440, 440);

/// The whole portrait, in room coordinates: a lady in a green gown before a dusk sky, with a necklace whose pendant
/// is an upright cross (the laboratory's safe opens on that figure).
CCanvas PaintPortrait()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(Box(kPainting), VerticalGradient(kPainting.Y, Color(0xFF5A6E9A), kPainting.Y + kPainting.Height,
                                                  Color(0xFF2A2440)));
    canvas.Fill(Disc({640, 260}, 40), Glow({640, 260}, 90, Color(0x90FFD9A0)));
    // The gown and the shoulders, the neck, the head and the hair.
    canvas.Fill(Intersection(Union({Disc({510, 700}, 230), Box(RectF(330, 520, 360, 100))}), Box(kPainting)),
                VerticalGradient(440, Color(0xFF3F7A56), 620, Color(0xFF1E3A2A)));
    canvas.Fill(Box(RectF(488, 380, 44, 90), 16), Color(0xFFE8C4A0));
    canvas.Fill(Union({Disc({510, 300}, 96), Box(RectF(420, 300, 180, 150), 40)}), Color(0xFF4A2A1A));
    canvas.Fill(Polygon({{450, 290}, {570, 290}, {560, 380}, {510, 414}, {460, 380}}), Color(0xFFF0CDA8));
    canvas.Fill(Disc({510, 330}, 62), Color(0xFFF0CDA8));
    canvas.Fill(Stroke({{440, 300}, {480, 250}, {540, 240}, {582, 290}}, 26), Color(0xFF4A2A1A));
    // The eyes, the mouth, and the rosy cheeks.
    for (const float x : {488.0f, 532.0f})
        canvas.Fill(Disc({x, 326}, 6), Color(0xFF2A3A5A)).Fill(Stroke({{x - 12, 312}, {x + 12, 312}}, 3), kInkBrown);
    canvas.Fill(Stroke({{498, 372}, {510, 377}, {522, 372}}, 4), Color(0xFFB04A4A));
    for (const float x : {478.0f, 542.0f})
        canvas.Fill(Disc({x, 352}, 14), Glow({x, 352}, 16, Color(0x80E08080)));
    // The necklace and its cross.
    canvas.Fill(Stroke({{460, 470}, {486, 500}, {510, 508}, {534, 500}, {560, 470}}, 4), kGold);
    canvas.Fill(Union({Stroke({{510, 510}, {510, 548}}, 7), Stroke({{492, 529}, {528, 529}}, 7)}), kGold);
    canvas.Fill(Disc({510, 529}, 5), Color(0xFFB8473F));
    return canvas;
}

/// The part of the painting nearest to piece `index`'s place: the cut runs halfway between neighbouring places.
Shape PieceShape(int index)
{
    return [index](Vector2 point) {
        float distance = Box(kPainting)(point);
        const Vector2 own = kPieceTargets[index];
        for (int other = 0; other < 7; ++other)
        {
            if (other == index)
                continue;
            const Vector2 theirs = kPieceTargets[other];
            const Vector2 across = theirs - own;
            const float length = std::hypot(across.X, across.Y);
            const Vector2 middle = (own + theirs) * 0.5f;
            const float beyond = ((point.X - middle.X) * across.X + (point.Y - middle.Y) * across.Y) / length;
            distance = std::max(distance, beyond);
        }
        return distance;
    };
}

/// A shape in room coordinates seen from an image of that size centred on `centre`.
Shape Local(const Shape& shape, Vector2 centre, uint32_t width, uint32_t height)
{
    const Vector2 corner = centre - Vector2(width / 2.0f, height / 2.0f);
    return [=](Vector2 point) { return shape(point + corner); };
}

CCanvas Piece(const CCanvas& portrait, int index)
{
    const auto [width, height] = kPieceSizes[index];
    const Vector2 corner = kPieceTargets[index] - Vector2(width / 2.0f, height / 2.0f);
    CCanvas piece(width, height);
    const Shape shape = Local(Grow(PieceShape(index), -1), kPieceTargets[index], width, height);
    piece.Fill(shape, [&](Vector2 point) {
        const Vector2 room = point + corner;
        const auto x = static_cast<uint32_t>(std::clamp(room.X, 0.0f, 1023.0f));
        const auto y = static_cast<uint32_t>(std::clamp(room.Y, 0.0f, 767.0f));
        return Color(portrait.GetPixels()[y * portrait.GetWidth() + x]);
    });
    // A torn edge shows pale paper.
    return piece.Fill(Rim(shape, 3), Color(0xC0EDE3C8));
}

/// The portrait whole in its frame, its tears showing: what the room keeps once the pieces are in place.
CCanvas MendedPortrait(const CCanvas& portrait)
{
    CCanvas room = portrait;
    for (int index = 0; index < 7; ++index)
        room.Fill(Rim(Grow(PieceShape(index), -1), 3), Color(0xC0EDE3C8));
    const auto width = static_cast<uint32_t>(kPainting.Width);
    const auto height = static_cast<uint32_t>(kPainting.Height);
    CCanvas mended(width, height);
    return mended.Fill(mended.GetArea(), [&](Vector2 point) {
        const auto x = static_cast<uint32_t>(point.X + kPainting.X);
        const auto y = static_cast<uint32_t>(point.Y + kPainting.Y);
        return Color(room.GetPixels()[y * room.GetWidth() + x]);
    });
}

CCanvas Shine(int index)
{
    const auto [width, height] = kPieceSizes[index];
    CCanvas shine(width, height);
    const Shape shape = Local(PieceShape(index), kPieceTargets[index], width, height);
    const Vector2 centre(width / 2.0f, height / 2.0f);
    shine.Fill(shape, Glow(centre, std::max(width, height) * 0.7f, Color(0xA0FFF4C0)));
    return shine.Fill(Rim(shape, 6), Color(0xE0FFF0A0));
}

/// The plaques of the portrait game's help and quit, over the room's top left corner.
CCanvas Plaque(bool help)
{
    CCanvas canvas(96, 48);
    const Shape plate = Box(RectF(2, 2, 92, 44), 10);
    canvas.Fill(plate, kPanel).Fill(Rim(plate, 3), kBrass);
    if (help)
        return canvas.Fill(Stroke({{38, 16}, {44, 10}, {54, 10}, {60, 17}, {56, 24}, {48, 28}, {48, 32}}, 5), kIvory)
            .Fill(Disc({48, 39}, 3), kIvory);
    return canvas.Fill(Union({Stroke({{36, 12}, {60, 36}}, 5), Stroke({{60, 12}, {36, 36}}, 5)}), kIvory);
}

CCanvas Wintergarden()
{
    CCanvas canvas = PaintRoom(Color(0xFF2E4A44), Color(0xFF3A4A32));
    // Glass panes along the wall, palms and ferns in pots, the empty frame of the portrait in the middle and the
    // door to the hall on the left.
    for (float x = 40; x < 1024; x += 120)
        canvas.Fill(Box(RectF(x, 30, 6, 500)), Color(0x60E0F0F0));
    canvas.Fill(Box(RectF(0, 30, 1024, 6)), Color(0x60E0F0F0));
    for (const float x : {200.0f, 820.0f, 960.0f})
    {
        canvas.Fill(Box(RectF(x - 34, 560, 68, 80), 8), kRust);
        for (int leaf = 0; leaf < 5; ++leaf)
        {
            const float angle = -70 + 35.0f * leaf;
            canvas.Fill(Stroke({{x, 560}, Around({x, 560}, 70, angle * 0.6f), Around({x, 560}, 130, angle)}, 14),
                        leaf % 2 ? kLeaf : kLeafDark);
        }
    }
    const Shape frame = Box(RectF(kPainting.X - 26, kPainting.Y - 26, kPainting.Width + 52, kPainting.Height + 52), 6);
    canvas.Fill(frame, kWood).Fill(Rim(frame, 8), kBrass);
    canvas.Fill(Box(kPainting), Color(0xFF2A2620));
    // Faint outlines on the backing show where each piece goes.
    for (int index = 0; index < 7; ++index)
        canvas.Fill(Rim(PieceShape(index), 2), Color(0x50EDE3C8));
    return PaintDoorway(canvas, RectF(10, 400, 90, 300));
}

// The laboratory: the safe's door, with its buttons, tokens and coin slot.

CCanvas Alchlaboratory()
{
    CCanvas canvas = PaintRoom(Color(0xFF3A3050), Color(0xFF3A2E24));
    // Shelves of flasks on both sides, and the safe's door in the middle of the back wall.
    for (const float x : {120.0f, 820.0f})
    {
        for (float y = 120; y < 480; y += 120)
        {
            canvas.Fill(Box(RectF(x, y, 90, 10)), kWood);
            for (int flask = 0; flask < 3; ++flask)
            {
                const Vector2 at(x + 16 + 28.0f * flask, y - 20);
                canvas.Fill(Disc(at, 11), flask == 1 ? Color(0xC060C080) : Color(0xC0B060C0))
                    .Fill(Box(RectF(at.X - 3, at.Y - 26, 6, 16)), Color(0xC0C0D0E0));
            }
        }
    }
    const Shape door = Box(RectF(214, 84, 596, 622), 16);
    canvas.Fill(door, VerticalGradient(84, Color(0xFF5A6272), 706, Color(0xFF2E323C)))
        .Fill(Rim(door, 12), kSteel);
    // The board: a diamond of sockets, with the grooves of its lines.
    const Vector2 centre(512, 384);
    canvas.Fill(Polygon({centre + Vector2(0, -220), centre + Vector2(220, 0), centre + Vector2(0, 220),
                         centre + Vector2(-220, 0)}),
                Color(0xFF22262E));
    for (int line = -3; line <= 3; ++line)
    {
        const float offset = 62.0f * line;
        const float half = 62.0f * (3 - std::abs(line));
        canvas.Fill(Stroke({centre + Vector2(offset, -half), centre + Vector2(offset, half)}, 3), Color(0xFF3C4250));
        canvas.Fill(Stroke({centre + Vector2(-half, offset), centre + Vector2(half, offset)}, 3), Color(0xFF3C4250));
    }
    PaintDoorway(canvas, RectF(10, 400, 90, 300));
    return PaintDoorway(canvas, RectF(924, 400, 90, 300));
}

CCanvas SafeButton(bool down)
{
    CCanvas canvas(48, 48);
    canvas.Fill(Disc({24, 24}, 22), kStoneDark).Fill(Rim(Disc({24, 24}, 22), 3), kSteel);
    if (down)
        return canvas.Fill(Disc({24, 26}, 14), Color(0xFF8A6A2E));
    return canvas.Fill(Disc({24, 22}, 15), Color(0xFFE0B25C)).Fill(Disc({20, 18}, 5), Color(0x80FFFFFF));
}

/// A token seen edge-on by `turn` quarters of a half turn: 0 its front (a silver moon), 4 its back (a golden sun).
CCanvas SafeToken(int turn)
{
    CCanvas canvas(54, 54);
    const float squeeze = std::abs(std::cos(turn * kPi / 4));
    const float half = std::max(26 * squeeze, 3.0f);
    const Shape coin = Box(RectF(27 - half, 1, 2 * half, 52), std::min(half, 26.0f));
    const bool back = turn > 2;
    canvas.Fill(coin, back ? Color(0xFFC8962E) : Color(0xFF9AA4B4)).Fill(Rim(coin, 3), back ? kGold : kIvory);
    if (turn == 0)
        canvas.Fill(Intersection(Disc({27, 27}, 14), Outside(Disc({33, 23}, 12))), kIvory);
    if (turn == 4)
    {
        canvas.Fill(Disc({27, 27}, 10), kGold);
        for (int ray = 0; ray < 8; ++ray)
            canvas.Fill(Stroke({Around({27, 27}, 12, ray * 45.0f), Around({27, 27}, 19, ray * 45.0f)}, 3), kGold);
    }
    return canvas;
}

CCanvas SafeLight()
{
    // Only its edge shows round the token in front of it.
    CCanvas canvas(70, 70);
    canvas.Fill(Disc({35, 35}, 34), Color(0x90FFE890));
    return canvas.Fill(Rim(Disc({35, 35}, 34), 5), Color(0xF0FFF4B0));
}

CCanvas CoinSlot()
{
    CCanvas canvas(40, 70);
    const Shape plate = Box(RectF(2, 2, 36, 66), 8);
    canvas.Fill(plate, Color(0xFF6A5A3A)).Fill(Rim(plate, 3), kBrass);
    return canvas.Fill(Box(RectF(17, 14, 6, 42), 3), Color(0xFF0E0C0A));
}

/// The safe's door swung open, over the door (596 x 622 at (214, 84)): the cavity, its shelf and on it the sketch of
/// the corridor's wall that the safe's note tells of; the door's edge and hinges on the left.
CCanvas SafeOpen()
{
    CCanvas canvas(596, 622);
    const Shape frame = canvas.GetArea(16);
    canvas.Fill(frame, Color(0xFF3A404C)).Fill(Rim(frame, 12), kSteel);
    const Shape cavity = Box(RectF(40, 30, 530, 562), 8);
    canvas.Fill(cavity, VerticalGradient(30, Color(0xFF0C0E12), 592, Color(0xFF20242C)));
    canvas.Fill(Box(RectF(40, 420, 530, 16)), Color(0xFF5A6272)).Fill(Box(RectF(40, 436, 530, 6)), Color(0xFF14161A));
    // The sketch, leaning on the back wall: the star and the moon trading places, and the sun below.
    const Shape sheet = Polygon({{196, 250}, {406, 236}, {418, 418}, {206, 420}});
    canvas.Fill(sheet, Color(0xFFEDE3C8)).Fill(Rim(sheet, 2), Color(0xFFB8A888));
    const std::vector<Vector2> star{{250, 300}, {256, 316}, {272, 317}, {259, 327}, {264, 343},
                                    {250, 333}, {236, 343}, {241, 327}, {228, 317}, {244, 316}};
    canvas.Fill(Polygon(star), kInkBrown);
    canvas.Fill(Intersection(Disc({362, 320}, 20), Outside(Disc({372, 313}, 17))), kInkBrown);
    canvas.Fill(Union({Stroke({{282, 312}, {334, 312}}, 3), Stroke({{324, 304}, {334, 312}, {324, 320}}, 3),
                       Stroke({{292, 304}, {282, 312}, {292, 320}}, 3)}),
                kInkBrown);
    canvas.Fill(Disc({306, 378}, 9), kInkBrown);
    for (int ray = 0; ray < 8; ++ray)
        canvas.Fill(Stroke({Around({306, 378}, 13, ray * 45.0f), Around({306, 378}, 20, ray * 45.0f)}, 3), kInkBrown);
    // The door itself stands open to the left: its thick edge, riveted, on three hinges.
    canvas.Fill(Box(RectF(0, 0, 30, 622), 6), Color(0xFF5A6272)).Fill(Rim(Box(RectF(0, 0, 30, 622), 6), 3), kSteel);
    for (const float y : {80.0f, 311.0f, 542.0f})
        canvas.Fill(Box(RectF(22, y - 24, 26, 48), 4), kBrass).Fill(Disc({35, y}, 5), Color(0xFF8A6A2E));
    for (float y = 30; y < 600; y += 56)
        canvas.Fill(Disc({15, y}, 3), Color(0xFFB0BCD4));
    return canvas;
}

/// The iron door that shuts the laboratory's way to the corridor until the safe opens, in its doorway (924, 400).
CCanvas LaboratoryDoor()
{
    CCanvas canvas(90, 300);
    const Shape door = Box(RectF(8, 8, 74, 292), 3);
    canvas.Fill(door, VerticalGradient(8, Color(0xFF4A505C), 300, Color(0xFF2A2E36))).Fill(Rim(door, 3), kSteel);
    for (const float y : {70.0f, 230.0f})
        canvas.Fill(Box(RectF(8, y - 8, 74, 16)), Color(0xFF5A6272));
    for (float y = 24; y < 300; y += 36)
    {
        canvas.Fill(Disc({18, y}, 3), Color(0xFFB0BCD4));
        canvas.Fill(Disc({72, y}, 3), Color(0xFFB0BCD4));
    }
    // Its lock shows the safe's diamond.
    const Shape plate = Polygon({{45, 130}, {63, 150}, {45, 170}, {27, 150}});
    return canvas.Fill(plate, kBrass).Fill(Disc({45, 150}, 5), Color(0xFF0E0C0A));
}

// The secret corridor: the sliding stones in their wall, and the way to the workshop beside the torture room's.

/// Where cell n (1 to 25) of the stones lies: rows of five, 110 px apart.
Vector2 StoneCell(int cell)
{
    return {292.0f + 110 * ((cell - 1) % 5), 164.0f + 110 * ((cell - 1) / 5)};
}

CCanvas Secretcorridor()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, kStone, 768, kStoneDark));
    for (float y = 0; y < 768; y += 48)
        canvas.Fill(Box(RectF(0, y, 1024, 3)), Color(0x40000000));
    // The recess of the stones, each cell's bed, and the three niches of the signs on the left.
    const Shape recess = Box(RectF(226, 98, 572, 572), 10);
    canvas.Fill(recess, Color(0xFF1A1A1E)).Fill(Rim(recess, 10), Color(0xFF6A6258));
    for (int cell = 1; cell <= 25; ++cell)
    {
        const Vector2 at = StoneCell(cell);
        canvas.Fill(Box(RectF(at.X - 50, at.Y - 50, 100, 100), 8), Color(0xFF111114));
    }
    for (const float y : {230.0f, 340.0f, 450.0f})
        canvas.Fill(Disc({170, y}, 42), Color(0xFF1E1E22)).Fill(Rim(Disc({170, y}, 42), 4), Color(0xFF6A6258));
    canvas.Fill(Box(RectF(166, 270, 8, 30)), Color(0xFF6A6258)).Fill(Box(RectF(166, 380, 8, 30)), Color(0xFF6A6258));
    // The doorways to the laboratory, the workshop and the torture room.
    PaintDoorway(canvas, RectF(10, 400, 90, 300));
    PaintDoorway(canvas, RectF(816, 400, 90, 300));
    return PaintDoorway(canvas, RectF(924, 400, 90, 300));
}

/// A stone; `mark` 0 plain (the variant changes its grain), 1 the white star, 2 the yellow sun, 3 the black moon.
CCanvas StoneBlock(int variant, int mark)
{
    CCanvas canvas(104, 104);
    const Shape block = Box(RectF(2, 2, 100, 100), 10);
    const int shade = 0x6A + 6 * variant;
    canvas.Fill(block, VerticalGradient(0, Color(255, shade + 10, shade + 6, shade - 4), 104,
                                        Color(255, shade - 30, shade - 32, shade - 38)));
    canvas.Fill(Rim(block, 4), Color(0x60000000));
    std::minstd_rand grain(static_cast<unsigned>(11 + variant));
    for (int crack = 0; crack < 3; ++crack)
    {
        const Vector2 from(static_cast<float>(14 + grain() % 76), static_cast<float>(14 + grain() % 76));
        canvas.Fill(Stroke({from, from + Vector2(static_cast<float>(grain() % 20) - 10, 12)}, 2), Color(0x50000000));
    }
    switch (mark)
    {
    case 1:
        return canvas.Fill(Polygon({{52, 22}, {60, 44}, {84, 46}, {64, 60}, {72, 84}, {52, 70}, {32, 84}, {40, 60},
                                    {20, 46}, {44, 44}}),
                           kIvory);
    case 2:
        canvas.Fill(Disc({52, 52}, 16), kGold);
        for (int ray = 0; ray < 8; ++ray)
            canvas.Fill(Stroke({Around({52, 52}, 22, ray * 45.0f), Around({52, 52}, 32, ray * 45.0f)}, 5), kGold);
        return canvas;
    case 3:
        return canvas.Fill(Intersection(Disc({52, 52}, 28), Outside(Disc({66, 44}, 24))), Color(0xFF15151A));
    default:
        return canvas;
    }
}

/// The niche's sign that lights when its stone has come home.
CCanvas StoneSign(int mark)
{
    CCanvas canvas(72, 72);
    const Color colour = mark == 1 ? kIvory : mark == 2 ? kGold : Color(0xFF2A2A34);
    canvas.Fill(Disc({36, 36}, 36), Glow({36, 36}, 36, mark == 3 ? Color(0xC0A0A0C0) : Color(0xC0FFF0B0)));
    return canvas.Fill(Disc({36, 36}, 18), colour).Fill(Rim(Disc({36, 36}, 18), 3), kIvory);
}

// The workshop: the switchboard's panel, lamps, switches and lever.

/// The lever's slot in the room, and the lever's image over it (centred on (900, 420), 60 x 180).
constexpr RectF kLeverSlot(870, 320, 60, 200);
constexpr Color kLeverSlotColor(0xFF141416);

CCanvas Workshop()
{
    CCanvas canvas = PaintRoom(Color(0xFF3A4040), Color(0xFF3E3830));
    const Shape panel = Box(RectF(290, 90, 440, 400), 10);
    canvas.Fill(panel, Color(0xFF22282A)).Fill(Rim(panel, 8), kSteel);
    // The wires from the switches' rail up to the lamps, the rail, and the lever's slot.
    for (int index = 0; index < 9; ++index)
        canvas.Fill(Stroke({{190.0f + 80 * index, 560}, {190.0f + 80 * index, 520}, {510, 500}}, 2),
                    Color(0x60B08040));
    const Shape rail = Box(RectF(140, 560, 740, 100), 8);
    canvas.Fill(rail, Color(0xFF2C2C30)).Fill(Rim(rail, 4), kSteel);
    // The lever's slot shows it pulled down: the lever at rest covers this, and is hidden for a moment when pulled.
    const Shape slot = Box(kLeverSlot, 8);
    canvas.Fill(slot, kLeverSlotColor).Fill(Rim(slot, 4), kSteel);
    canvas.Fill(Stroke({{900, 502}, {900, 470}}, 12), kSteel).Fill(Disc({900, 470}, 22), Color(0xFFB8473F));
    return PaintDoorway(canvas, RectF(10, 400, 90, 300));
}

CCanvas Lamp(bool lit)
{
    CCanvas canvas(96, 96);
    if (lit)
        return canvas.Fill(Disc({48, 48}, 48), Glow({48, 48}, 48, Color(0xD0FFE080)))
            .Fill(Disc({48, 48}, 22), Color(0xFFFFF4C0));
    return canvas.Fill(Disc({48, 48}, 24), Color(0xFF3A3A36)).Fill(Rim(Disc({48, 48}, 24), 3), kSteel);
}

/// A toggle switch on its plate, its handle thrown up or down.
CCanvas Switch(bool down)
{
    CCanvas canvas(56, 84);
    const Shape plate = Box(RectF(4, 4, 48, 76), 8);
    canvas.Fill(plate, Color(0xFF4A4E56)).Fill(Rim(plate, 3), kSteel);
    canvas.Fill(Disc({28, 42}, 8), Color(0xFF2A2C30));
    const float tip = down ? 62 : 22;
    return canvas.Fill(Stroke({{28, 42}, {28, tip}}, 10), kIvory).Fill(Disc({28, tip}, 9), Color(0xFFB8473F));
}

/// The lever at rest, with the part of its slot that it covers, so that the pulled lever behind it does not show.
CCanvas Lever()
{
    CCanvas canvas(60, 180);
    const Shape slot = Box(RectF(0, kLeverSlot.Y - 330, kLeverSlot.Width, kLeverSlot.Height), 8);
    canvas.Fill(slot, kLeverSlotColor).Fill(Rim(slot, 4), kSteel);
    canvas.Fill(Stroke({{30, 170}, {30, 40}}, 12), kSteel);
    return canvas.Fill(Disc({30, 30}, 22), Color(0xFFB8473F)).Fill(Disc({24, 24}, 6), Color(0x80FFFFFF));
}

// The torture room: the tomb's lid and its lock of four rings.

CCanvas Tortoreroom()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF3A2A2A), 768, Color(0xFF120A0A)));
    for (float y = 0; y < 768; y += 64)
        canvas.Fill(Box(RectF(0, y, 1024, 3)), Color(0x30000000));
    canvas.Fill(Disc({512, 370}, 300), Glow({512, 370}, 320, Color(0x40FFB070)));
    for (const float x : {60.0f, 964.0f})
        canvas.Fill(Stroke({{x, 0}, {x, 180}}, 6), Color(0xFF5A5050));
    return PaintDoorway(canvas, RectF(10, 400, 90, 300));
}

CCanvas TombLid()
{
    CCanvas canvas(500, 500);
    const Shape lid = Box(RectF(10, 10, 480, 480), 24);
    canvas.Fill(lid, VerticalGradient(0, Color(0xFF6A625A), 500, Color(0xFF3A3430))).Fill(Rim(lid, 10), kStoneDark);
    // The mark at the top that every ring's gem must face.
    return canvas.Fill(Polygon({{250, 22}, {238, 4}, {262, 4}}), kGold).Fill(Disc({250, 250}, 214), kStoneDark);
}

/// Ring `part` of the lock, 0 the outermost; its gem faces up at 0 degrees, and five runes share its band.
CCanvas TumbaRing(int part)
{
    constexpr std::array<float, 4> kOuter{210, 160, 110, 60};
    constexpr std::array<Color, 4> kGem{Color(0xFFB8473F), Color(0xFF4F8AC0), Color(0xFF5FAE6A), Color(0xFFE0B25C)};
    const float outer = kOuter[part];
    const auto size = static_cast<uint32_t>(2 * outer);
    const Vector2 centre(outer, outer);
    CCanvas canvas(size, size);
    // The band leaves the inner rings' place free, so that a click there reaches them.
    const Shape ring = part == 3 ? Disc(centre, outer - 2)
                                 : Intersection(Disc(centre, outer - 2), Outside(Disc(centre, outer - 48)));
    const int light = 0x8A - 10 * part;
    canvas.Fill(ring, Color(255, light, light - 8, light - 18)).Fill(Rim(ring, 3), kStoneDark);
    const float middle = part == 3 ? 0 : outer - 24;
    for (int rune = 1; rune < 5; ++rune)
    {
        const Vector2 at = Around(centre, part == 3 ? 34 : middle, rune * 72.0f);
        canvas.Fill(Union({Stroke({at + Vector2(-7, -8), at + Vector2(7, 8)}, 3), Stroke({at + Vector2(0, -9), at +
                                                                                                              Vector2(0, 9)},
                                                                                         3)}),
                    kInkBrown);
    }
    const Vector2 gem = Around(centre, part == 3 ? 34 : middle, 0);
    return canvas.Fill(Disc(gem, 11), kGem[part]).Fill(Rim(Disc(gem, 11), 2), kGold);
}

CCanvas Candle()
{
    CCanvas canvas(40, 110);
    canvas.Fill(Box(RectF(10, 40, 20, 66), 4), kIvory);
    canvas.Fill(Disc({20, 26}, 14), Glow({20, 26}, 18, Color(0xC0FFB040)));
    return canvas.Fill(Polygon({{20, 12}, {27, 30}, {20, 38}, {13, 30}}), Color(0xFFFFE0A0));
}

CCanvas Inscription()
{
    CCanvas canvas(300, 56);
    const Shape plate = Box(RectF(2, 2, 296, 52), 6);
    canvas.Fill(plate, Color(0xFF4A423C)).Fill(Rim(plate, 3), kStoneDark);
    for (int rune = 0; rune < 9; ++rune)
    {
        const float x = 30 + 30.0f * rune;
        canvas.Fill(Stroke({{x - 6, 16}, {x + 6, 40}, {x + 6, 16}}, 3), kInkBrown);
    }
    return canvas;
}

// The notes' drawings, in ink on the journal's page.

CCanvas PortraitDrawing()
{
    CCanvas canvas(360, 300);
    canvas.Fill(Rim(Box(RectF(90, 30, 180, 240), 4), 3), kInkBrown);
    canvas.Fill(Rim(Disc({180, 120}, 40), 3), kInkBrown);
    canvas.Fill(Stroke({{120, 250}, {140, 190}, {220, 190}, {240, 250}}, 3), kInkBrown);
    return canvas.Fill(Union({Stroke({{180, 194}, {180, 230}}, 4), Stroke({{162, 212}, {198, 212}}, 4)}), kInkBrown);
}

CCanvas SafeDrawing()
{
    CCanvas canvas(360, 300);
    const Vector2 centre(180, 150);
    for (int u = 0; u < 7; ++u)
    {
        for (int v = 0; v < 7; ++v)
        {
            if (std::abs(u - 3) + std::abs(v - 3) > 3)
                continue;
            const Vector2 at = centre + Vector2(30.0f * (u - 3), 30.0f * (v - 3));
            canvas.Fill(Rim(Disc(at, 11), 2), kInkBrown);
        }
    }
    // The three stones that want to go home, drawn beside the board.
    canvas.Fill(Disc({40, 60}, 10), Color(0xFF8A8A8A)).Fill(Disc({40, 150}, 10), kGold);
    return canvas.Fill(Disc({40, 240}, 10), kInkBrown);
}

CCanvas StonesDrawing()
{
    CCanvas canvas(360, 300);
    for (int index = 0; index < 9; ++index)
    {
        const Vector2 at(60.0f + 30 * index, 200);
        canvas.Fill(Rim(Box(RectF(at.X - 10, at.Y - 18, 20, 36), 3), 2), kInkBrown);
        if (index == 0 || index == 4 || index == 5 || index == 6)
            canvas.Fill(Stroke({{at.X, at.Y - 40}, {at.X, at.Y - 60}}, 3), kInkBrown);
    }
    return canvas.Fill(Rim(Box(RectF(80, 40, 200, 100), 6), 3), kInkBrown);
}

CCanvas SwitchboardDrawing()
{
    CCanvas canvas(360, 300);
    const Vector2 centre(180, 150);
    for (int ring = 0; ring < 4; ++ring)
        canvas.Fill(Rim(Disc(centre, 120.0f - 28 * ring), 2), kInkBrown);
    return canvas.Fill(Polygon({{180, 12}, {170, 30}, {190, 30}}), kInkBrown);
}

CCanvas TumbaDrawing()
{
    CCanvas canvas(360, 300);
    canvas.Fill(Rim(Box(RectF(60, 80, 240, 160), 10), 3), kInkBrown);
    canvas.Fill(Stroke({{60, 80}, {100, 40}, {340, 40}, {300, 80}}, 3), kInkBrown);
    return canvas.Fill(Rim(Disc({180, 160}, 40), 3), kInkBrown);
}

// The sounds.

constexpr int kRate = 22050;

PcmSound Silence(double seconds)
{
    return {.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
}

/// A struck note laid into the sound at `start`, dying away over `length` seconds.
void Strike(PcmSound& sound, double start, double frequency, double length, double level = 0.3)
{
    const auto first = static_cast<size_t>(start * kRate);
    const auto last = std::min(sound.Samples.size(), first + static_cast<size_t>(length * kRate));
    for (size_t i = first; i < last; ++i)
    {
        const double time = static_cast<double>(i - first) / kRate;
        const double phase = 2 * std::numbers::pi * frequency * time;
        const double envelope = std::min(time / 0.004, 1.0) * std::exp(-5 * time / length);
        sound.Samples[i] += static_cast<float>(level * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
    }
}

/// Low-passed noise laid into the sound, shaped by a rise and fall over its length.
void Scrape(PcmSound& sound, double start, double length, double smoothing, double level, unsigned seed)
{
    std::minstd_rand noise(seed);
    const auto first = static_cast<size_t>(start * kRate);
    const auto last = std::min(sound.Samples.size(), first + static_cast<size_t>(length * kRate));
    double low = 0;
    for (size_t i = first; i < last; ++i)
    {
        const double time = static_cast<double>(i - first) / length / kRate;
        low += smoothing * (static_cast<double>(noise() % 2001) / 1000 - 1 - low);
        sound.Samples[i] += static_cast<float>(level * low * std::sin(std::numbers::pi * time));
    }
}

PcmSound Struck(std::initializer_list<std::array<double, 2>> notes, double seconds, double level = 0.3)
{
    PcmSound sound = Silence(seconds);
    for (const auto& [start, frequency] : notes)
        Strike(sound, start, frequency, seconds - start, level);
    return sound;
}

/// The winter garden's tune: a pentatonic air over a drone, eight seconds that loop.
PcmSound GardenTune()
{
    PcmSound sound = Silence(8);
    constexpr std::array<double, 16> kMelody{440, 523.25, 587.33, 659.25, 587.33, 523.25, 440, 392,
                                             440, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 440};
    for (size_t note = 0; note < kMelody.size(); ++note)
        Strike(sound, 0.5 * static_cast<double>(note), kMelody[note], 0.9, 0.22);
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double time = static_cast<double>(i) / kRate;
        sound.Samples[i] += static_cast<float>(0.06 * std::sin(2 * std::numbers::pi * 110 * time));
    }
    return sound;
}

PcmSound Grind(double seconds, unsigned seed)
{
    PcmSound sound = Silence(seconds);
    Scrape(sound, 0, seconds, 0.05, 1.2, seed);
    return sound;
}

} // namespace

std::vector<SampleImage> PaintEastWing()
{
    std::vector<SampleImage> images = {
        {"house_wintergarden", Wintergarden()},
        {"house_alchlaboratory", Alchlaboratory()},
        {"house_secretcorridor", Secretcorridor()},
        {"house_switchroom", Workshop()},
        {"house_tortoreroom", Tortoreroom()},
        {"wintergarden_help", Plaque(true)},
        {"wintergarden_quit", Plaque(false)},
        {"safe_button_up", SafeButton(false)},
        {"safe_button_down", SafeButton(true)},
        {"safe_token_light", SafeLight()},
        {"safe_coin_slot", CoinSlot()},
        {"safe_open", SafeOpen()},
        {"laboratory_door", LaboratoryDoor()},
        {"stones_stone_white", StoneBlock(1, 1)},
        {"stones_stone_yellow", StoneBlock(2, 2)},
        {"stones_stone_black", StoneBlock(3, 3)},
        {"stones_sign_white", StoneSign(1)},
        {"stones_sign_yellow", StoneSign(2)},
        {"stones_sign_black", StoneSign(3)},
        {"switchboard_lamp", Lamp(true)},
        {"switchboard_socket", Lamp(false)},
        {"switchboard_switch", Switch(false)},
        {"switchboard_switch_down", Switch(true)},
        {"switchboard_lever", Lever()},
        {"tumba_lid", TombLid()},
        {"tumba_candle", Candle()},
        {"tumba_inscription", Inscription()},
    };
    const CCanvas portrait = PaintPortrait();
    images.push_back({"wintergarden_portrait", MendedPortrait(portrait)});
    for (int index = 0; index < 7; ++index)
    {
        images.push_back({"wintergarden_fragment_" + std::to_string(index), Piece(portrait, index)});
        images.push_back({"wintergarden_shine_" + std::to_string(index), Shine(index)});
    }
    for (int turn = 0; turn <= 4; ++turn)
        images.push_back({"safe_token_" + std::to_string(turn), SafeToken(turn)});
    for (int variant = 0; variant < 4; ++variant)
        images.push_back({"stones_stone_" + std::to_string(variant), StoneBlock(variant, 0)});
    for (int part = 0; part < 4; ++part)
        images.push_back({"tumba_ring_" + std::to_string(part), TumbaRing(part)});
    return images;
}

std::vector<SampleImage> PaintEastWingNotes()
{
    return {
        {"note_portrait_drawing", PortraitDrawing()},   {"note_safe_drawing", SafeDrawing()},
        {"note_stones_drawing", StonesDrawing()},       {"note_switchboard_drawing", SwitchboardDrawing()},
        {"note_tumba_drawing", TumbaDrawing()},
    };
}

std::vector<SampleSound> SynthesiseEastWingSounds()
{
    PcmSound safeMove = Silence(0.5);
    for (int tick = 0; tick < 5; ++tick)
        Strike(safeMove, 0.08 * tick, 1200 - 90 * tick, 0.06, 0.25);
    // The bolts draw back with a clunk, and the heavy door swings on its hinges.
    PcmSound safeOpen = Silence(1.3);
    Strike(safeOpen, 0, 70, 0.25, 0.5);
    Strike(safeOpen, 0.12, 55, 0.3, 0.45);
    Scrape(safeOpen, 0.3, 0.95, 0.02, 0.9, 7);
    PcmSound stoneMove = Grind(0.35, 5);
    Strike(stoneMove, 0.28, 90, 0.07, 0.4);
    return {
        {"japan_music", GardenTune()},
        {"portrait_piece", Struck({{0, 330}}, 0.15, 0.25)},
        {"portrait_shine", Struck({{0, 1318.5}, {0.06, 1568}, {0.12, 1975.5}}, 0.8, 0.2)},
        {"safe_move", safeMove},
        {"safe_fade", Struck({{0, 392}, {0.15, 493.88}, {0.3, 587.33}, {0.45, 783.99}}, 1.4, 0.22)},
        {"safe_open", safeOpen},
        {"stone_move", stoneMove},
        {"stone_sign", Struck({{0, 98}, {0, 196}}, 1.6, 0.35)},
        {"lamp_on", Struck({{0, 1760}}, 0.08, 0.3)},
        {"lamp_off", Struck({{0, 880}}, 0.08, 0.3)},
        {"win", Struck({{0, 523.25}, {0.12, 659.25}, {0.24, 783.99}, {0.36, 1046.5}}, 1.2, 0.22)},
        {"povorot", Grind(0.8, 3)},
    };
}

} // namespace nf::tools
