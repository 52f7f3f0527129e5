// The east wing of the house: the winter garden, the laboratory, the secret corridor, the workshop behind the
// workbench room and the torture room, each with its puzzle.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

namespace nf::tools
{
namespace
{

constexpr Color kLeaf(0xFF3F7A46);
constexpr Color kStone(0xFF4A4A52);
constexpr Color kStoneDark(0xFF26262C);

CCanvas Wintergarden()
{
    CCanvas canvas = PaintRoom(Color(0xFF2E4A44), Color(0xFF3A4A32));
    for (float x = 140; x < 900; x += 120)
        canvas.Fill(Box(RectF(x, 40, 6, 480)), Color(0x60E0F0F0));
    for (float x = 160; x < 900; x += 180)
        canvas.Fill(Disc({x, 560}, 50), kLeaf);
    return PaintDoorway(canvas, RectF(10, 400, 90, 300));
}

CCanvas Alchlaboratory()
{
    CCanvas canvas = PaintRoom(Color(0xFF3A3050), Color(0xFF3A2E24));
    for (float y = 120; y < 480; y += 120)
        canvas.Fill(Box(RectF(140, y, 240, 10)), Color(0xFF7A5534));
    PaintDoorway(canvas, RectF(10, 400, 90, 300));
    return PaintDoorway(canvas, RectF(924, 400, 90, 300));
}

CCanvas Secretcorridor()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, kStone, 768, kStoneDark));
    for (float y = 0; y < 768; y += 48)
        canvas.Fill(Box(RectF(0, y, 1024, 3)), Color(0x40000000));
    PaintDoorway(canvas, RectF(10, 400, 90, 300));
    return PaintDoorway(canvas, RectF(924, 400, 90, 300));
}

CCanvas Workshop()
{
    CCanvas canvas = PaintRoom(Color(0xFF3A4040), Color(0xFF3E3830));
    canvas.Fill(Box(RectF(180, 80, 660, 440), 10), Color(0xFF22282A)).Fill(Rim(Box(RectF(180, 80, 660, 440), 10), 8),
                                                                           kSteel);
    return PaintDoorway(canvas, RectF(10, 400, 90, 300));
}

CCanvas Tortoreroom()
{
    CCanvas canvas(1024, 768);
    canvas.Fill(canvas.GetArea(), VerticalGradient(0, Color(0xFF3A2A2A), 768, Color(0xFF120A0A)));
    canvas.Fill(Disc({512, 360}, 260), Glow({512, 360}, 320, Color(0x40FFB070)));
    return PaintDoorway(canvas, RectF(10, 400, 90, 300));
}

} // namespace

std::vector<SampleImage> PaintEastWing()
{
    return {
        {"house_wintergarden", Wintergarden()},
        {"house_alchlaboratory", Alchlaboratory()},
        {"house_secretcorridor", Secretcorridor()},
        {"house_switchroom", Workshop()},
        {"house_tortoreroom", Tortoreroom()},
    };
}

std::vector<SampleSound> SynthesiseEastWingSounds()
{
    return {};
}

} // namespace nf::tools
