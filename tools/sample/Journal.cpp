// The in-game screen's journal, map, character lines, arrows, buttons and credits: their images and sounds.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace nf::tools
{

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kLeather(0xFF1F2A44);
constexpr Color kPaper(0xFFEFE4C8);
constexpr Color kPaperShade(0xFFD8C9A4);
constexpr Color kInkBrown(0xFF4A3826);
constexpr Color kMapPaper(0xFF2A3550);
constexpr Color kMapLine(0xFF7F90B4);
constexpr Color kGreen(0xFF5FAE6A);

/// Normal, under the pointer, pressed, disabled: the four frames of the journal's and the map's buttons.
struct ButtonLook
{
    Color Face;
    Color Edge;
    Color Mark;
};
constexpr std::array<ButtonLook, 4> kButtonLooks = {
    {{kRaised, kBrass, kIvory}, {kEdge, kIvory, kBrass}, {kField, kBrass, kBrass}, {kPanel, kRaised, kEdge}}};

/// Four frames of a plate of that size side by side, with a mark painted by `mark` in each frame's colour.
CCanvas FourFrames(uint32_t width, uint32_t height, const std::function<Shape()>& mark, float inset = 2)
{
    std::vector<CCanvas> frames;
    for (const ButtonLook& look : kButtonLooks)
    {
        CCanvas frame(width, height);
        const Shape plate = Box(RectF(inset, inset, width - 2 * inset, height - 2 * inset), 8);
        frame.Fill(plate, look.Edge).Fill(Grow(plate, -2), look.Face);
        frames.push_back(frame.Fill(mark(), look.Mark));
    }
    return CCanvas::Strip(frames);
}

/// An X of two strokes in a box.
Shape Cross(RectF box, float width)
{
    return Union({Stroke({{box.X, box.Y}, {box.X + box.Width, box.Y + box.Height}}, width),
                  Stroke({{box.X + box.Width, box.Y}, {box.X, box.Y + box.Height}}, width)});
}

/// A band of light along a shape's outline, brightest on it and fading to nothing `width` away on either side.
CCanvas& Halo(CCanvas& canvas, const Shape& outline, float width, Color color)
{
    const Shape band = [=](Vector2 point) { return std::abs(outline(point)) - width; };
    return canvas.Fill(band, [=](Vector2 point) {
        const float nearness = std::max(1 - std::abs(outline(point)) / width, 0.0f);
        return Color(static_cast<int>(color.A * nearness * nearness), color.R, color.G, color.B);
    });
}

// ---- The map ----

/// The house seen from above on night-blue paper: rooms outlined in steel, the grounds, a compass rose.
CCanvas MapBack()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF18213A), 768, kInk));
    const Shape sheet = Box(RectF(150, 8, 724, 600), 14);
    canvas.Fill(sheet, VerticalGradient(8, kMapPaper, 608, Color(0xFF222C45))).Fill(Rim(sheet, 4), kBrass);
    // The grounds to the north, the house below them; rooms as outlines.
    canvas.Fill(Box(RectF(250, 40, 420, 110), 30), Color(0xFF24402F));
    const Shape house = Box(RectF(250, 170, 520, 420), 6);
    canvas.Fill(house, Color(0xFF263250)).Fill(Rim(house, 3), kMapLine);
    const std::vector<RectF> rooms = {{260, 330, 130, 110}, {390, 300, 120, 130}, {510, 230, 150, 120},
                                      {660, 260, 100, 120}, {260, 440, 140, 140}, {400, 440, 140, 140},
                                      {540, 380, 150, 100}, {540, 480, 220, 100}, {260, 180, 240, 120}};
    for (const RectF& room : rooms)
        canvas.Fill(Rim(Box(room), 1.5f), Color(0xA07F90B4));
    // A compass rose in the lower right corner of the sheet.
    const Vector2 rose(800, 520);
    canvas.Fill(Rim(Disc(rose, 44), 2), kBrass);
    canvas.Fill(Polygon({rose + Vector2(0, -50), rose + Vector2(8, 0), rose + Vector2(0, 50), rose + Vector2(-8, 0)}),
                kBrass);
    canvas.Fill(Polygon({rose + Vector2(-50, 0), rose + Vector2(0, 8), rose + Vector2(50, 0), rose + Vector2(0, -8)}),
                kSteel);
    return canvas;
}

/// A green lamp in a brass ring: a place one can travel to.
CCanvas PlaceButton()
{
    CCanvas canvas(45, 45);
    const Vector2 centre(22.5f, 22.5f);
    canvas.Fill(Disc(centre, 20), kInk).Fill(Rim(Disc(centre, 19), 4), kBrass);
    canvas.Fill(Disc(centre, 14), kGreen)
        .Fill(Disc(centre + Vector2(-4, -5), 5), Glow(centre + Vector2(-4, -5), 5, Color(0xC0FFFFFF)));
    return canvas;
}

/// The ring that pulses about the current place.
CCanvas PlaceRing()
{
    CCanvas canvas(64, 64);
    const Vector2 centre(32, 32);
    Halo(canvas, Disc(centre, 25), 7, Color(0xFFFFE9A8));
    return canvas.Fill(Rim(Disc(centre, 26), 2), kIvory);
}

/// The caption's plate: a ribbon of night blue; `hue` tints its left emblem so that each place has its own.
/// A place's caption plate. `lampTop` is how far below the plate's top the place's lamp begins: the map puts a few
/// captions far above their lamps, and their plates run a line of dots down to it.
CCanvas CaptionPlate(Color hue, int lampTop = 0)
{
    constexpr float kLampX = 152.5f; // every caption lies 130 px left of its lamp's corner, whose image is 45 px wide
    const bool leader = lampTop > 46 + 60;
    CCanvas canvas(320, leader ? static_cast<uint32_t>(lampTop) : 46);
    const Shape plate = Box(RectF(0, 0, 320, 46), 10);
    canvas.Fill(plate, Color(0xF0202B44)).Fill(Rim(plate, 2), kBrass);
    canvas.Fill(Disc({22, 23}, 9), hue).Fill(Rim(Disc({22, 23}, 9), 1.5f), kIvory);
    canvas.Fill(Disc({298, 23}, 4), kBrass);
    if (!leader)
        return canvas;
    for (float y = 56; y < static_cast<float>(lampTop) - 14; y += 10)
        canvas.Fill(Disc({kLampX, y}, 2.5f), kBrass);
    const auto tip = static_cast<float>(lampTop) - 2;
    return canvas.Fill(Polygon({{kLampX - 7, tip - 10}, {kLampX + 7, tip - 10}, {kLampX, tip}}), kBrass);
}

/// Where the map's fixed table puts a place's lamp below its caption: the button's y less the caption's.
int LampBelowCaption(int index)
{
    switch (index)
    {
    case 1: // the laboratory
        return 513 - 317;
    case 3:
        return 550 - 280;
    case 8: // the workshop
        return 530 - 300;
    default:
        return 90;
    }
}

/// The frame in front of a caption: a brass border round the plate, with a crest above it.
CCanvas CaptionFrame()
{
    CCanvas canvas(344, 85);
    const Shape border = Box(RectF(6, 21, 332, 58), 14);
    canvas.Fill(Rim(border, 4), kBrass).Fill(Rim(Grow(border, -5), 1), Color(0x80F4EEDF));
    const Shape crest = Polygon({{150, 24}, {172, 2}, {194, 24}});
    return canvas.Fill(crest, kBrass).Fill(Disc({172, 15}, 4), kInk);
}

/// A level picture: a small landscape in a frame. Off is dark and grey; up is lit brighter.
CCanvas LevelPicture(int index, int look)
{
    static constexpr std::array<Color, 7> kSkies = {Color(0xFFD9A15E), Color(0xFF7C8FB0), Color(0xFFB0507A),
                                                    Color(0xFF4F8A5A), Color(0xFFC9B46A), Color(0xFF8AA0A8),
                                                    Color(0xFF9A7AC0)};
    CCanvas canvas(84, 110);
    const Shape frame = Box(RectF(2, 2, 80, 106), 6);
    const Color sky = look == 0 ? Color(0xFF3A4258) : kSkies[index];
    canvas.Fill(frame, look == 2 ? kIvory : kBrass);
    const Shape view = Box(RectF(8, 8, 68, 94), 3);
    canvas.Fill(view, VerticalGradient(8, sky, 102, look == 0 ? kField : kInk));
    // Hills whose shape follows the index, and a sun or moon.
    const float crest = 60 + 6 * static_cast<float>(index % 3);
    canvas.Fill(
        Intersection(view,
                     Polygon({{8, 102}, {8, crest}, {30, crest - 14}, {52, crest + 4}, {76, crest - 8}, {76, 102}})),
        look == 0 ? Color(0xFF2A3044) : Color(0xFF1E2A22));
    canvas.Fill(Disc({24.0f + 6 * index, 28}, 7), look == 0 ? kEdge : kIvory);
    if (look == 2)
        canvas.Fill(Rim(frame, 3), Color(0xFFFFF4C8));
    return canvas;
}

/// The seal over a won picture.
CCanvas WonSeal()
{
    CCanvas canvas(84, 110);
    const Vector2 centre(58, 84);
    canvas.Fill(Disc(centre, 18), Color(0xFFB8473F)).Fill(Rim(Disc(centre, 18), 2), kBrass);
    return canvas.Fill(Stroke({centre + Vector2(-8, 0), centre + Vector2(-2, 7), centre + Vector2(9, -7)}, 3.5f),
                       kIvory);
}

/// The glow that rings a picture: `strong` for the hovered one.
CCanvas PictureGlow(bool strong)
{
    CCanvas canvas(100, 126);
    return Halo(canvas, Box(RectF(7, 7, 86, 112), 8), strong ? 7 : 5, Color(strong ? 0xFFFFF4C8 : 0xE0E0B25C));
}

/// The portal: a swirl of light, dim while it waits and bright once it is where the player is.
CCanvas Portal(bool active)
{
    CCanvas canvas(96, 96);
    const Vector2 centre(48, 48);
    canvas.Fill(Disc(centre, 44), Glow(centre, 46, Color(active ? 0xFFB0E0FF : 0xA06A80C0)));
    for (int arm = 0; arm < 3; ++arm)
    {
        std::vector<Vector2> points;
        for (int step = 0; step <= 12; ++step)
        {
            const float a = arm * 2 * kPi / 3 + step * 0.35f;
            const float r = 6 + 3 * step;
            points.push_back(centre + Vector2(std::cos(a) * r, std::sin(a) * r));
        }
        canvas.Fill(Stroke(points, 3), active ? kIvory : kSteel);
    }
    return canvas;
}

/// The plate along the screen's bottom edge under the map and the journal: a brass rail with end pieces, open in
/// the middle so that what lies above it shows.
CCanvas BottomPlate()
{
    CCanvas canvas(1024, 158);
    canvas.Fill(Box(RectF(0, 128, 1024, 30)), VerticalGradient(128, kRaised, 158, kInk));
    canvas.Fill(Box(RectF(0, 128, 1024, 3)), kBrass);
    for (const float x : {0.0f, 964.0f})
        canvas.Fill(Box(RectF(x, 96, 60, 62), 8), kPanel).Fill(Rim(Box(RectF(x, 96, 60, 62), 8), 2), kBrass);
    return canvas;
}

/// The open journal in the corner where its button is, while the journal or the map is open.
CCanvas JournalOpenPlate()
{
    CCanvas canvas(120, 158);
    const Shape left = Polygon({{12, 40}, {58, 52}, {58, 140}, {12, 128}});
    const Shape right = Polygon({{62, 52}, {108, 40}, {108, 128}, {62, 140}});
    canvas.Fill(Grow(Union({left, right}), 4), kLeather).Fill(left, kPaper).Fill(right, kPaper);
    for (float y = 66; y < 124; y += 10)
    {
        canvas.Fill(Stroke({{20, y - 6}, {50, y + 2}}, 1.5f), kPaperShade);
        canvas.Fill(Stroke({{70, y + 2}, {100, y - 6}}, 1.5f), kPaperShade);
    }
    return canvas.Fill(Stroke({{60, 50}, {60, 142}}, 2), kBrass);
}

// ---- The journal ----

/// The open book over the whole screen: a leather cover with brass corners, two pages and the spine.
CCanvas Book()
{
    CCanvas canvas(1024, 768);
    const Shape cover = Box(RectF(40, 30, 944, 680), 22);
    canvas.Fill(Grow(cover, 8), Color(0x60000000)).Fill(cover, kLeather).Fill(Rim(Grow(cover, -8), 2), kBrass);
    for (const Vector2 corner : {Vector2(40, 30), Vector2(984, 30), Vector2(40, 710), Vector2(984, 710)})
        canvas.Fill(Disc(corner, 30), kBrass);
    canvas.Fill(Box(RectF(60, 50, 904, 640), 10), kPaperShade);
    return canvas.Fill(Box(RectF(504, 40, 16, 660), 4), Color(0xFF141C30));
}

/// The two pages that a selected tab writes on.
CCanvas Pages()
{
    CCanvas canvas(892, 600);
    for (const float x : {0.0f, 456.0f})
    {
        const Shape page = Box(RectF(x, 0, 436, 600), 6);
        const float inner = x == 0 ? 436 : 456;
        canvas.Fill(page, kPaper);
        canvas.Fill(Intersection(page, Box(RectF(inner - 40, 0, 40, 600))), [=](Vector2 point) {
            const float share = std::abs(point.X - (x == 0 ? 436 : 456)) / 40;
            return Color(static_cast<int>(90 * (1 - share)), 0x4A, 0x38, 0x26);
        });
    }
    for (float y = 70; y < 570; y += 30)
    {
        canvas.Fill(Box(RectF(30, y, 380, 1)), Color(0x40806040));
        canvas.Fill(Box(RectF(482, y, 380, 1)), Color(0x40806040));
    }
    return canvas;
}

/// A loose sheet laid over the left page on every other turn.
CCanvas LooseSheet()
{
    CCanvas canvas(430, 620);
    const Shape sheet = Polygon({{14, 30}, {412, 18}, {420, 600}, {20, 608}});
    canvas.Fill(Grow(sheet, 4), Color(0x40000000)).Fill(sheet, Color(0xFFF7F0DC));
    return canvas.Fill(Rim(sheet, 1.5f), kPaperShade);
}

/// A quill across the top left corner.
CCanvas Quill()
{
    CCanvas canvas(180, 140);
    const Shape vane = Polygon({{20, 14}, {62, 24}, {138, 104}, {148, 122}, {128, 110}, {42, 48}});
    canvas.Fill(vane, VerticalGradient(14, kIvory, 122, kSteel));
    canvas.Fill(Stroke({{25, 17}, {148, 122}}, 2), kInkBrown);
    return canvas.Fill(Stroke({{148, 122}, {164, 136}}, 3), kBrass);
}

/// The bookmark ribbon under the page number.
CCanvas Feeler()
{
    CCanvas canvas(102, 76);
    const Shape ribbon = Polygon({{12, 0}, {90, 0}, {90, 76}, {51, 58}, {12, 76}});
    canvas.Fill(ribbon, Color(0xFF8A2F2A)).Fill(Rim(ribbon, 2), kBrass);
    // The page number is white on a black box, centred on (513, 655) of the screen: an enamel plate round it.
    const Shape plate = Box(RectF(34, 25, 34, 26), 4);
    return canvas.Fill(plate, Color(0xFF000000)).Fill(Rim(Grow(plate, 2), 2), kBrass);
}

/// The compass rose on the top edge of the book: the way to the map.
CCanvas CompassRose()
{
    CCanvas canvas(170, 170);
    const Vector2 centre(85, 85);
    canvas.Fill(Disc(centre, 70), kLeather).Fill(Rim(Disc(centre, 70), 5), kBrass);
    canvas.Fill(Rim(Disc(centre, 56), 1.5f), Color(0xA0E0B25C));
    for (int point = 0; point < 8; ++point)
    {
        const float a = point * kPi / 4;
        const float reach = point % 2 == 0 ? 54 : 34;
        const Vector2 along(std::cos(a), std::sin(a));
        const Vector2 side(-along.Y, along.X);
        canvas.Fill(Polygon({centre + along * reach, centre + side * 9, centre - side * 9}),
                    point % 2 == 0 ? kIvory : kSteel);
    }
    return canvas.Fill(Disc(centre, 6), kBrass);
}

/// The needle of the compass, which sways.
CCanvas CompassNeedle()
{
    CCanvas canvas(20, 110);
    canvas.Fill(Polygon({{10, 0}, {17, 55}, {3, 55}}), Color(0xFFB8473F));
    return canvas.Fill(Polygon({{3, 55}, {17, 55}, {10, 110}}), kIvory).Fill(Disc({10, 55}, 4), kBrass);
}

/// The light round the compass while the pointer is on it.
CCanvas CompassGlow()
{
    CCanvas canvas(200, 200);
    return Halo(canvas, Disc({100, 100}, 76), 22, Color(0xFFFFE9A8));
}

/// The closed journal of the button: the cover, the pages' edge and a clasp; `lit` under the pointer.
CCanvas ClosedJournal(bool lit)
{
    CCanvas canvas(120, 140);
    const Shape cover = Box(RectF(14, 22, 92, 112), 8);
    canvas.Fill(Box(RectF(20, 26, 90, 110), 6), kPaper);
    canvas.Fill(cover, lit ? Color(0xFF2E3E62) : kLeather).Fill(Rim(Grow(cover, -5), 2), lit ? kIvory : kBrass);
    canvas.Fill(Box(RectF(96, 66, 18, 20), 3), kBrass);
    return canvas.Fill(Stroke({{40, 60}, {80, 60}}, 2), kBrass).Fill(Stroke({{44, 72}, {76, 72}}, 2), kBrass);
}

/// The mark of unread notes: a red wax seal in the button's corner.
CCanvas UnreadMark()
{
    CCanvas canvas(40, 40);
    const Vector2 centre(20, 20);
    canvas.Fill(Disc(centre, 18), Glow(centre, 20, Color(0xC0FFE9A8)));
    return canvas.Fill(Disc(centre, 11), Color(0xFFC8483F)).Fill(Disc(centre + Vector2(-3, -3), 3), Color(0x80FFFFFF));
}

/// The drawings of the notes, on the right page.
CCanvas CastleDrawing()
{
    CCanvas canvas(360, 300);
    const Shape walls = Union({Box(RectF(60, 140, 240, 140)), Box(RectF(40, 80, 60, 200)), Box(RectF(260, 80, 60, 200)),
                               Box(RectF(150, 40, 60, 240))});
    canvas.Fill(Rim(walls, 3), kInkBrown);
    for (const float x : {40.0f, 60.0f, 80.0f, 260.0f, 280.0f, 300.0f, 150.0f, 170.0f, 190.0f})
        canvas.Fill(Box(RectF(x, x >= 150 && x < 260 ? 26 : 66, 12, 14)), kInkBrown);
    canvas.Fill(Rim(Box(RectF(160, 200, 40, 80), 20), 3), kInkBrown);
    return canvas.Fill(Stroke({{0, 284}, {360, 284}}, 2), kInkBrown);
}

CCanvas LetterDrawing()
{
    CCanvas canvas(360, 300);
    const Shape envelope = Box(RectF(40, 70, 280, 170), 4);
    canvas.Fill(Rim(envelope, 3), kInkBrown);
    canvas.Fill(Stroke({{40, 70}, {180, 170}, {320, 70}}, 3), kInkBrown);
    return canvas.Fill(Disc({180, 170}, 16), Color(0xFFB8473F));
}

CCanvas MusicBoxDrawing()
{
    CCanvas canvas(360, 300);
    canvas.Fill(Rim(Box(RectF(60, 140, 240, 120), 6), 3), kInkBrown);
    canvas.Fill(Rim(Polygon({{60, 140}, {100, 70}, {340, 70}, {300, 140}}), 3), kInkBrown);
    canvas.Fill(Stroke({{300, 200}, {340, 200}, {340, 170}}, 4), kInkBrown);
    for (int note = 0; note < 3; ++note)
    {
        const Vector2 head(120.0f + 50 * note, 40.0f - 8 * note);
        canvas.Fill(Disc(head, 7), kInkBrown)
            .Fill(Stroke({head + Vector2(6, 0), head + Vector2(6, -30)}, 2), kInkBrown);
    }
    return canvas;
}

// ---- Character lines, bubbles, arrows, buttons ----

/// The character line's frame: a dark panel whose lower edge is brass. Its middle third is even, as the nine-slice
/// repeats it across the screen.
CCanvas ReplicaFrame()
{
    // The text hugs the top of the screen and the image reaches above it, so the panel hangs from the screen's edge:
    // its brass sides fade out upwards instead of running into the edge like a border cut off there.
    CCanvas canvas(96, 160);
    const Shape panel = Box(RectF(0, -20, 96, 178), 24);
    canvas.Fill(panel, VerticalGradient(0, Color(0xE0141C30), 158, Color(0xF0232F46)));
    return canvas.Fill(Rim(panel, 3), VerticalGradient(60, Color(0x00E0B25C), 150, kBrass));
}

/// The speech bubble, nine-sliced round its text, which is white.
CCanvas Bubble()
{
    CCanvas canvas(90, 84);
    const Shape bubble = Box(RectF(1, 1, 88, 82), 22);
    return canvas.Fill(bubble, Color(0xF0232F46)).Fill(Rim(bubble, 3), kBrass);
}

/// The bubble's tail: its bottom left corner is the point spoken of.
CCanvas BubbleArrow()
{
    CCanvas canvas(40, 36);
    const Shape tail = Polygon({{0, 36}, {8, 0}, {32, 0}});
    canvas.Fill(tail, Color(0xF0232F46));
    return canvas.Fill(Stroke({{8, 0}, {0, 36}, {32, 0}}, 3), kBrass);
}

/// A speaker in an oval frame: a head and shoulders against a tinted ground.
CCanvas Portrait(Color ground, Color dress, Color hair, bool longHair)
{
    CCanvas canvas(240, 320);
    const Shape oval = [](Vector2 p) {
        const float dx = (p.X - 120) / 112;
        const float dy = (p.Y - 160) / 152;
        return (std::sqrt(dx * dx + dy * dy) - 1) * 112;
    };
    canvas.Fill(oval, VerticalGradient(0, ground, 320, kInk));
    const Shape shoulders = Intersection(oval, Disc({120, 380}, 130));
    canvas.Fill(shoulders, dress);
    canvas.Fill(Box(RectF(104, 180, 32, 50), 10), Color(0xFFE8C4A0));
    if (longHair)
        canvas.Fill(Box(RectF(70, 90, 100, 150), 40), hair);
    canvas.Fill(Disc({120, 140}, 46), Color(0xFFF0CFAE));
    canvas.Fill(Intersection(Disc({120, 132}, 50), Box(RectF(60, 70, 120, 52))), hair);
    canvas.Fill(Disc({104, 146}, 4), kInk).Fill(Disc({136, 146}, 4), kInk);
    canvas.Fill(Stroke({{108, 170}, {120, 176}, {132, 170}}, 3), Color(0xFFA0504A));
    // A brooch on the speaker's right shoulder, which shows which way a portrait is turned.
    canvas.Fill(Disc({78, 286}, 10), kBrass).Fill(Disc({78, 286}, 5), Color(0xFFB8473F));
    return canvas.Fill(Rim(oval, 6), kBrass);
}

/// The way-out arrow, pointing right; the game turns it.
CCanvas WayArrow()
{
    CCanvas canvas(80, 56);
    const Shape arrow = Polygon({{4, 18}, {44, 18}, {44, 4}, {76, 28}, {44, 52}, {44, 38}, {4, 38}});
    return canvas.Fill(Grow(arrow, 2), kInk).Fill(arrow, VerticalGradient(4, kIvory, 52, kBrass));
}

/// The compass button of the corner, at rest or lit.
CCanvas CornerCompass(bool lit)
{
    CCanvas canvas(120, 120);
    const Vector2 centre(60, 60);
    canvas.Fill(Disc(centre, 54), lit ? kRaised : kPanel).Fill(Rim(Disc(centre, 54), 4), lit ? kIvory : kBrass);
    canvas.Fill(
        Polygon({centre + Vector2(0, -44), centre + Vector2(8, 0), centre + Vector2(0, 44), centre + Vector2(-8, 0)}),
        lit ? kBrass : kSteel);
    return canvas;
}

/// The menu button's plate in four frames; the "MenuButton" clip writes its label.
CCanvas MenuPlate()
{
    return FourFrames(
        142, 42, [] { return Box(RectF(10, 30, 122, 2)); }, 2);
}

/// Behind the credits.
CCanvas CreditsBackdrop()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF0A1020), 768, Color(0xFF1B2538)));
    std::minstd_rand scatter(23);
    for (int star = 0; star < 90; ++star)
    {
        const float x = static_cast<float>(scatter() % 1024);
        const float y = static_cast<float>(scatter() % 768);
        canvas.Fill(Disc({x, y}, 0.4f + static_cast<float>(scatter() % 10) / 12), Color(0xC0F4EEDF));
    }
    return canvas;
}

/// The colour of each place's emblem on its caption.
Color PlaceHue(int index)
{
    const float a = index * 2 * kPi / 18;
    const auto channel = [&](float shift) { return static_cast<int>(150 + 90 * std::cos(a + shift)); };
    return Color(255, channel(0), channel(2 * kPi / 3), channel(4 * kPi / 3));
}

constexpr int kRate = 22050;

/// Noise through a low-pass filter, shaped by `envelope` (seconds to level).
PcmSound Rustle(double seconds, double smoothing, const std::function<double(double)>& envelope, unsigned seed)
{
    std::minstd_rand noise(seed);
    PcmSound sound{.Rate = kRate, .Samples = std::vector<float>(static_cast<size_t>(seconds * kRate))};
    double low = 0;
    for (size_t i = 0; i < sound.Samples.size(); ++i)
    {
        const double white = static_cast<double>(noise() % 2001) / 1000 - 1;
        low += smoothing * (white - low);
        sound.Samples[i] = static_cast<float>(low * envelope(static_cast<double>(i) / kRate));
    }
    return sound;
}

} // namespace

std::vector<SampleImage> PaintJournal()
{
    std::vector<SampleImage> images = {
        {"gui_map_back", MapBack()},
        {"gui_map_dot", CCanvas(6, 6).Fill(Disc({3, 3}, 2.6f), kBrass)},
        {"gui_map_button_green", PlaceButton()},
        {"gui_map_frame_front", CaptionFrame()},
        {"gui_map_tonnel", CaptionPlate(Color(0xFFB0E0FF))},
        {"gui_map_map_close", FourFrames(120, 44, [] { return Cross(RectF(48, 10, 24, 24), 4); })},
        {"gui_gui_plita", BottomPlate()},
        {"gui_gui_journal_open", JournalOpenPlate()},
        {"map_place_ring", PlaceRing()},
        {"map_picture_glow", PictureGlow(false)},
        {"map_picture_glow_strong", PictureGlow(true)},
        {"map_portal_image", Portal(false)},
        {"map_portal_active_image", Portal(true)},
        {"gui_notepad_book01", Book()},
        {"gui_notepad_patch", Pages()},
        {"gui_notepad_close_button", FourFrames(80, 44, [] { return Cross(RectF(30, 12, 20, 20), 4); })},
        {"gui_notepad_book_paper_2", LooseSheet()},
        {"gui_notepad_book_pero", Quill()},
        {"gui_notepad_feeler", Feeler()},
        {"gui_notepad_arrow_left",
         FourFrames(
             114, 56,
             [] {
                 return Polygon({{24, 28}, {60, 10}, {60, 20}, {92, 20}, {92, 36}, {60, 36}, {60, 46}});
             },
             8)},
        {"gui_notepad_arrow_right",
         FourFrames(
             114, 56,
             [] {
                 return Polygon({{90, 28}, {54, 10}, {54, 20}, {22, 20}, {22, 36}, {54, 36}, {54, 46}});
             },
             8)},
        {"journal_compass_rose", CompassRose()},
        {"journal_compass_needle", CompassNeedle()},
        {"journal_compass_glow", CompassGlow()},
        {"journal_button", ClosedJournal(false)},
        {"journal_button_over", ClosedJournal(true)},
        {"journal_unread_mark", UnreadMark()},
        {"note_castle_drawing", CastleDrawing()},
        {"note_letter_drawing", LetterDrawing()},
        {"note_musicbox_drawing", MusicBoxDrawing()},
        {"windows_window_replica", ReplicaFrame()},
        {"windows_bubblehelp", Bubble()},
        {"windows_bubblehelp_arrow", BubbleArrow()},
        {"portrait_heroine", Portrait(Color(0xFF4F6A9A), Color(0xFF6A3A5A), Color(0xFF5A3A22), true)},
        {"portrait_keeper", Portrait(Color(0xFF5A7A5A), Color(0xFF2A3444), Color(0xFFB8B8B8), false)},
        {"guifx_game_arrow", WayArrow()},
        {"guifx_compas_rose", CornerCompass(false)},
        {"guifx_compas_rose_lit", CornerCompass(true)},
        {"windows_button", MenuPlate()},
        {"credits_backdrop", CreditsBackdrop()},
    };
    for (int index = 0; index < 18; ++index)
        images.push_back({"gui_map_" + std::to_string(index), CaptionPlate(PlaceHue(index), LampBelowCaption(index))});
    for (int index = 0; index < 7; ++index)
    {
        const std::string stem = "gui_map_" + std::to_string(index);
        images.push_back({stem + "_off", LevelPicture(index, 0)});
        images.push_back({stem + "_on", LevelPicture(index, 1)});
        images.push_back({stem + "_up", LevelPicture(index, 2)});
        images.push_back({stem + "_win", WonSeal()});
    }
    return images;
}

std::vector<SampleSound> SynthesiseJournalSounds()
{
    // The book opens with a soft thud and the rustle of its pages; a page turns with a short swish.
    PcmSound open = Rustle(
        0.5, 0.15, [](double t) { return 0.8 * std::min(t / 0.03, 1.0) * std::exp(-6 * t); }, 7);
    for (size_t i = 0; i < open.Samples.size() && i < kRate / 10; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        open.Samples[i] += static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 90 * t) * std::exp(-30 * t));
    }
    PcmSound page = Rustle(
        0.3, 0.3, [](double t) { return 0.6 * std::sin(std::numbers::pi * t / 0.3); }, 9);
    return {{"journal_open", open}, {"journal_nextpage", page}};
}

} // namespace nf::tools
