#pragma once

#include "engine/graphics/Sprite.h"

#include <vector>

namespace nf::gui
{

/// Where the lines of a table run, in the table's space.
struct TableGrid
{
    Vector2 Size;                        ///< Of the frame: all columns, and the rows that are visible.
    float Top = 0;                       ///< Of the first row; negative when the table is scrolled.
    float Height = 0;                    ///< Of all rows.
    std::vector<float> RowBoundaries;    ///< The y between each two rows.
    std::vector<float> ColumnBoundaries; ///< The x between each two columns.
};

/// Draws the frame and the inner lines of a table from one strip image of fifteen pieces.
class CTableLines
{
public:
    /// Draws nothing.
    CTableLines() = default;
    /// A strip too narrow to cut draws nothing either.
    explicit CTableLines(const graphics::CSprite& strip);

    void Draw(graphics::CRenderer& renderer, const TableGrid& grid) const;
    /// The lines of a title row that stays in place, for a grid that is drawn only below it.
    void DrawTitle(graphics::CRenderer& renderer, const TableGrid& grid, float titleHeight) const;

private:
    /// In the order of the strip.
    enum Piece
    {
        TopLeftCorner,
        TopRightCorner,
        BottomLeftCorner,
        BottomRightCorner,
        LeftJunction,
        TopJunction,
        RightJunction,
        BottomJunction,
        Crossing,
        TopEdge,
        BottomEdge,
        LeftEdge,
        RightEdge,
        HorizontalLine,
        VerticalLine,
        PieceCount,
    };

    void DrawInnerLines(graphics::CRenderer& renderer, const TableGrid& grid) const;
    void DrawFrame(graphics::CRenderer& renderer, const TableGrid& grid) const;

    /// `corner` is the top left of the piece. A horizontal or vertical piece is stretched to its length.
    void DrawPiece(graphics::CRenderer& renderer, Piece piece, Vector2 corner) const;
    void DrawHorizontal(graphics::CRenderer& renderer, Piece piece, Vector2 corner, float length) const;
    void DrawVertical(graphics::CRenderer& renderer, Piece piece, Vector2 corner, float length) const;

    std::vector<graphics::CSprite> m_Pieces; ///< All of them or none.
    Vector2 m_PieceSize;
};

} // namespace nf::gui
