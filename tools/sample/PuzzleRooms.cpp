// The close-ups of the book and the clock, and the hall, where the house's first puzzles are.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

namespace nf::tools
{
namespace
{

constexpr Color kWood(0xFF7A5534);
constexpr Color kLeather(0xFF5A2030);
constexpr Color kPaper(0xFFEDE3C8);

CCanvas BookCloseup()
{
    CCanvas canvas = PaintCloseup(512, 512, Color(0xFF4A3424), Color(0xFF24180F));
    const Shape cover = Box(RectF(56, 60, 400, 392), 14);
    canvas.Fill(cover, kLeather).Fill(Rim(cover, 10), kBrass);
    return canvas.Fill(Box(RectF(86, 90, 340, 332), 6), kPaper);
}

CCanvas ClockCloseup()
{
    CCanvas canvas = PaintCloseup(512, 512, Color(0xFF3A3020), Color(0xFF1C160E));
    canvas.Fill(Disc({256, 256}, 220), kWood).Fill(Disc({256, 256}, 196), kIvory);
    return canvas.Fill(Rim(Disc({256, 256}, 196), 6), kBrass);
}

CCanvas Hall()
{
    CCanvas canvas = PaintRoom(Color(0xFF4A3E5E), Color(0xFF4A3828));
    // The long shelf of the parcels along the back wall, the doors to the gallery, the winter garden and the
    // laboratory.
    canvas.Fill(Box(RectF(100, 70, 824, 300), 8), Color(0xFF2E2636)).Fill(Rim(Box(RectF(100, 70, 824, 300), 8), 6),
                                                                            kWood);
    canvas.Fill(Box(RectF(100, 214, 824, 10)), kWood);
    PaintDoorway(canvas, RectF(10, 400, 90, 300));
    PaintDoorway(canvas, RectF(430, 420, 164, 200));
    return PaintDoorway(canvas, RectF(924, 400, 90, 300));
}

} // namespace

std::vector<SampleImage> PaintPuzzleRooms()
{
    return {
        {"house_book", BookCloseup()},
        {"house_clock", ClockCloseup()},
        {"house_hall", Hall()},
    };
}

std::vector<SampleSound> SynthesisePuzzleRoomSounds()
{
    return {};
}

} // namespace nf::tools
