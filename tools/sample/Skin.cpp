// The engine stretches these images by cutting them into thirds and tiling the middle ones, so corners stay within a
// third and middles are plain.

#include "tools/sample/Assets.h"
#include "tools/sample/Palette.h"

#include <array>

namespace nf::tools
{

namespace
{

// The drop-down button is a square of this size and the text field has the same height.
constexpr uint32_t kControlHeight = 30;
constexpr uint32_t kBarThickness = 15;
// The lowest plates with this corner, the progress images, are 15 high. A third of that is exactly
// 5, so a larger corner would reach into their tiled middle.
constexpr float kCorner = 5;

/// How a button looks in one of its states.
struct Look
{
    Color Face;
    Color Edge;
    // The mark on top of the face: a chevron, the thumb of a scroll bar or the strip along the top
    // of a tab. `PushButton` leaves it out.
    Color Sign;
};

/// Normal, under the pointer, pressed, disabled.
using Looks = std::array<Look, 4>;

constexpr Looks kPlainLooks = {
    {{kRaised, kEdge, kSteel}, {kEdge, kBrass, kIvory}, {kField, kBrass, kBrass}, {kPanel, kRaised, kEdge}}};
// Takes its last look from `kPlainLooks`, so a disabled default button can't be told from a
// disabled plain one.
constexpr Looks kBrassLooks = {
    {{kBrass, kBrass, kInk}, {Color(0xFFF5CF86), kIvory, kInk}, {Color(0xFFB58A3C), kBrass, kInk}, kPlainLooks.back()}};

// Fills the whole area with the edge colour first, then the same shape shrunk by 1 with the face,
// so what remains of the first fill is the border.
CCanvas Plate(uint32_t width, uint32_t height, float cornerRadius, Color face, Color edge)
{
    CCanvas canvas(width, height);
    const Shape area = canvas.GetArea(cornerRadius);
    return canvas.Fill(area, edge).Fill(Grow(area, -1), face);
}

// With one colour for both fills the border of `Plate` disappears.
CCanvas Flat(Color color)
{
    return Plate(48, 24, 0, color, color);
}

// Calls `paint` once for each look in array order, so the order of `Looks` is also the order of
// the frames in the strip.
CCanvas ButtonStrip(const Looks& looks, const std::function<CCanvas(const Look&)>& paint)
{
    std::vector<CCanvas> frames;
    for (const Look& look : looks)
        frames.push_back(paint(look));
    return CCanvas::Strip(frames);
}

/// The empty column at each side keeps the neighbouring look from showing when the screen is scaled.
CCanvas PushButton(const Look& look)
{
    // Spans columns 1 to 46 of 48, which leaves columns 0 and 47 empty.
    const Shape plate = Box(RectF(1, 0, 46, 36), kCorner);
    return CCanvas(48, 36).Fill(plate, look.Edge).Fill(Grow(plate, -1), look.Face);
}

/// `direction` is 1 for down and -1 for up.
Shape Chevron(Vector2 center, float size, float direction)
{
    // Y grows downwards. With size 5 and direction 1 the rise is 2.5: the arms start 2.5 above the
    // centre and meet 2.5 below it, so the tip points down.
    const float rise = direction * size / 2;
    return Stroke({center + Vector2(-size, -rise), center + Vector2(0, rise), center + Vector2(size, -rise)}, 1.8f);
}

CCanvas DropButton(const Look& look)
{
    // This is a whole-number division, exact only while `kControlHeight` is even.
    constexpr float kMiddle = kControlHeight / 2;
    return Plate(kControlHeight, kControlHeight, kCorner, look.Face, look.Edge)
        .Fill(Chevron({kMiddle, kMiddle}, 5, 1), look.Sign);
}

/// The chosen tab is the disabled one; it runs on into its panel.
CCanvas TabStrip()
{
    constexpr Looks kLooks = {
        {{kWindow, kRaised, kRaised}, {kRaised, kEdge, kSteel}, {kField, kEdge, kSteel}, {kPanel, kEdge, kBrass}}};
    return ButtonStrip(kLooks, [](const Look& look) {
        CCanvas tab(114, 33);
        // The sheet is 50 high on a canvas of 33, so its lower edge and lower corners fall outside
        // and the tab ends in a straight cut.
        const Shape sheet = Box(RectF(0, 0, 114, 50), kCorner);
        tab.Fill(sheet, look.Edge).Fill(Grow(sheet, -1), look.Face);
        // Draws the line that closes a tab off from the panel, in the bottom row. The chosen tab
        // is recognised by its face colour alone, so a second look with the face `kPanel` would
        // lose its line too.
        if (look.Face != kPanel)
            tab.Fill(Box(RectF(0, 32, 114, 1)), kEdge);
        // The intersection trims the strip to the rounded upper corners of the sheet.
        return tab.Fill(Intersection(sheet, Box(RectF(0, 0, 114, 2))), look.Sign);
    });
}

void AddScrollBar(std::vector<SampleImage>& images, const std::string& id, bool vertical)
{
    // The parts are drawn for a vertical bar; transposing them makes up into left and down into
    // right. Each frame is turned before `ButtonStrip` joins them, so the frames follow each other
    // the same way in both bars.
    const auto turn = [vertical](const CCanvas& part) { return vertical ? part : part.Transposed(); };
    const auto stepButton = [&](float direction) {
        return ButtonStrip(kPlainLooks, [&](const Look& look) {
            // The float divisor keeps the half: 15 / 2.0f is 7.5, where whole numbers would give 7
            // and set the chevron off centre.
            constexpr float kMiddle = kBarThickness / 2.0f;
            return turn(
                Plate(kBarThickness, 18, 0, kField, kField).Fill(Chevron({kMiddle, 9}, 3.5f, direction), look.Sign));
        });
    };
    const auto thumb = [&](const Look& look) {
        // Leaves 4 pixels of the track free on either side. The thumb is 7 wide, so a radius of
        // 3.5 makes its ends round.
        return turn(CCanvas(kBarThickness, 18).Fill(Box(RectF(4, 0, kBarThickness - 8, 18), 3.5f), look.Sign));
    };
    images.push_back({id + "_track", turn(Plate(kBarThickness, 18, 0, kField, kField))});
    images.push_back({id + "_thumb", ButtonStrip(kPlainLooks, thumb)});
    images.push_back({id + "_less", stepButton(-1)});
    images.push_back({id + "_more", stepButton(1)});
}

/// Fifteen pieces of 2 x 2 pixels, each between two spare columns. The edges and lines run their whole length, so the
/// nine corners and junctions that come first stay empty.
CCanvas TableLines()
{
    // In a piece of 4 x 2, columns 1 and 2 are the real ones. Each rectangle also covers the spare
    // column next to it, so scaling blends a line with its own colour.
    constexpr RectF kUpperRow(0, 0, 4, 1), kLowerRow(0, 1, 4, 1), kLeftColumn(0, 0, 2, 2), kRightColumn(2, 0, 2, 2);
    std::vector<CCanvas> pieces(9, CCanvas(4, 2));
    // The order of this list fixes the index of each line in the strip, from 9 to 14.
    for (const RectF& line : {kUpperRow, kLowerRow, kLeftColumn, kRightColumn, kUpperRow, kLeftColumn})
        pieces.push_back(CCanvas(4, 2).Fill(Box(line), kRaised));
    return CCanvas::Strip(pieces);
}

CCanvas CheckMark(Color color)
{
    // The canvas has the size of the check box plates, so the mark fits when laid over them.
    return CCanvas(20, 20).Fill(Stroke({{5, 10.5f}, {8.5f, 14}, {15, 6}}, 2.4f), color);
}

CCanvas PictureFrame()
{
    CCanvas frame(48, 48);
    // The wide ink rim goes first; painted second, it would cover the brass one.
    return frame.Fill(Rim(frame.GetArea(kCorner), 5), kInk).Fill(Rim(frame.GetArea(kCorner), 2), kBrass);
}

} // namespace

std::vector<SampleImage> PaintSkin()
{
    // The slider's track and thumb are both 18 high, so their centres line up. The track's bar
    // fills rows 6 to 11, exactly the middle third.
    std::vector<SampleImage> images = {
        {"window", Plate(192, 192, 12, kWindow, kEdge)},
        {"panel", Plate(96, 96, 2, kPanel, kEdge)},
        {"field", Plate(48, kControlHeight, kCorner, kField, kEdge)},
        {"tooltip", Plate(48, 24, kCorner, kIvory, kBrass)},
        {"rule", CCanvas(8, 1).Fill(Box(RectF(0, 0, 8, 1)), kRaised)},
        {"caret", CCanvas(2, 18).Fill(Box(RectF(0, 0, 2, 18)), kBrass)},
        {"picture_frame", PictureFrame()},
        {"button", ButtonStrip(kPlainLooks, PushButton)},
        {"button_default", ButtonStrip(kBrassLooks, PushButton)},
        {"button_drop", ButtonStrip(kPlainLooks, DropButton)},
        {"tab", TabStrip()},
        {"check_box", Plate(20, 20, 4, kField, kSteel)},
        {"check_mark", CheckMark(kBrass)},
        {"check_box_gray", Plate(20, 20, 4, kWindow, kEdge)},
        {"check_mark_gray", CheckMark(kEdge)},
        {"slider_track", CCanvas(48, 18).Fill(Box(RectF(0, 6, 48, 6), 3), kEdge)},
        {"slider_thumb", CCanvas(18, 18).Fill(Disc({9, 9}, 9), kBrass).Fill(Disc({9, 9}, 3.5f), kInk)},
        {"progress_frame", Plate(48, 15, kCorner, kField, kEdge)},
        {"progress_fill", Plate(48, 15, kCorner, kBrass, kEdge)},
        {"cell", Flat(kField)},
        {"cell_title", Flat(kRaised)},
        {"cell_selected", Flat(Color(0xFF5A4A28))},
        {"table_lines", TableLines()},
    };
    AddScrollBar(images, "vscroll", true);
    AddScrollBar(images, "hscroll", false);
    return images;
}

} // namespace nf::tools
