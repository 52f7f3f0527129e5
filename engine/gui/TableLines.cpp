/*
 * Cuts one strip image into equal pieces and draws the lines of a table by stretching them. The
 * constructor fills all pieces or leaves the vector empty, and both public drawing methods return
 * early when it is empty, so the private helpers index it unchecked. Where lines meet, the joining
 * piece is drawn after the lines and covers their ends. Inner lines are centred on their boundary,
 * while the pieces of the frame lie wholly inside the grid's size.
 */
#include "engine/gui/TableLines.h"

namespace nf::gui
{

namespace
{

/// Texels left out on either side of a piece, so that filtering does not blend in its neighbours.
constexpr int32_t kGutter = 1;

} // namespace

CTableLines::CTableLines(const graphics::CSprite& strip)
{
    // A strip 150 texels wide gives a pitch of 10 and pieces 8 wide, and piece 2 starts 2 * 10 + 1
    // = 21 texels into the strip. Below 45 texels the pitch is at most 2, the gutters take all of
    // it, and the table goes without lines.
    const int32_t pitch = strip.GetSize().X / PieceCount;
    const Point pieceSize(pitch - 2 * kGutter, strip.GetSize().Y);
    if (pieceSize.X <= 0)
        return;

    // The strip may share its texture with other images.
    const graphics::ShortRect texels = strip.GetSourceRect();
    m_PieceSize = Vector2(pieceSize);
    m_Pieces.assign(PieceCount, strip);
    for (int32_t piece = 0; piece < PieceCount; ++piece)
    {
        m_Pieces[piece].SetFlags(graphics::SpriteSnapToPixels);
        m_Pieces[piece].SetSourceRect({texels.X + piece * pitch + kGutter, texels.Y, pieceSize.X, pieceSize.Y});
    }
}

void CTableLines::Draw(graphics::CRenderer& renderer, const TableGrid& grid) const
{
    if (m_Pieces.empty())
        return;
    DrawInnerLines(renderer, grid);
    DrawFrame(renderer, grid);
}

void CTableLines::DrawTitle(graphics::CRenderer& renderer, const TableGrid& grid, float titleHeight) const
{
    if (m_Pieces.empty())
        return;
    const float right = grid.Size.X - m_PieceSize.X;
    // Centred on the title's lower edge: a title 30 high and pieces 8 high put the rule at 26.
    const float rule = titleHeight - m_PieceSize.Y / 2;

    DrawHorizontal(renderer, TopEdge, {0, 0}, grid.Size.X);
    DrawVertical(renderer, LeftEdge, {0, 0}, grid.Size.Y);
    DrawVertical(renderer, RightEdge, {right, 0}, grid.Size.Y);
    DrawHorizontal(renderer, HorizontalLine, {0, rule}, grid.Size.X);
    for (const float x : grid.ColumnBoundaries)
    {
        DrawVertical(renderer, VerticalLine, {x - m_PieceSize.X / 2, 0}, titleHeight);
        DrawPiece(renderer, Crossing, {x - m_PieceSize.X / 2, rule});
    }
    DrawPiece(renderer, LeftJunction, {0, rule});
    DrawPiece(renderer, RightJunction, {right, rule});
}

void CTableLines::DrawInnerLines(graphics::CRenderer& renderer, const TableGrid& grid) const
{
    const Vector2 half = m_PieceSize / 2;
    for (const float y : grid.RowBoundaries)
        DrawHorizontal(renderer, HorizontalLine, {0, y - half.Y}, grid.Size.X);
    // These start at the first row, above the table when it is scrolled, and run the height of all
    // rows, so they move with the body. The frame uses the visible size and stays put.
    for (const float x : grid.ColumnBoundaries)
        DrawVertical(renderer, VerticalLine, {x - half.X, grid.Top}, grid.Height);
    for (const float y : grid.RowBoundaries)
    {
        for (const float x : grid.ColumnBoundaries)
            DrawPiece(renderer, Crossing, Vector2(x, y) - half);
    }
}

void CTableLines::DrawFrame(graphics::CRenderer& renderer, const TableGrid& grid) const
{
    const Vector2 half = m_PieceSize / 2;
    // Pulls the right and bottom pieces inside the size: 200 wide with pieces 8 wide gives 192.
    const auto [right, bottom] = grid.Size - m_PieceSize;

    DrawHorizontal(renderer, TopEdge, {0, 0}, grid.Size.X);
    DrawHorizontal(renderer, BottomEdge, {0, bottom}, grid.Size.X);
    DrawVertical(renderer, LeftEdge, {0, 0}, grid.Size.Y);
    DrawVertical(renderer, RightEdge, {right, 0}, grid.Size.Y);
    for (const float x : grid.ColumnBoundaries)
    {
        DrawPiece(renderer, TopJunction, {x - half.X, 0});
        DrawPiece(renderer, BottomJunction, {x - half.X, bottom});
    }
    for (const float y : grid.RowBoundaries)
    {
        DrawPiece(renderer, LeftJunction, {0, y - half.Y});
        DrawPiece(renderer, RightJunction, {right, y - half.Y});
    }
    DrawPiece(renderer, TopLeftCorner, {0, 0});
    DrawPiece(renderer, TopRightCorner, {right, 0});
    DrawPiece(renderer, BottomRightCorner, {right, bottom});
    DrawPiece(renderer, BottomLeftCorner, {0, bottom});
}

void CTableLines::DrawPiece(graphics::CRenderer& renderer, Piece piece, Vector2 corner) const
{
    DrawHorizontal(renderer, piece, corner, m_PieceSize.X);
}

void CTableLines::DrawHorizontal(graphics::CRenderer& renderer, Piece piece, Vector2 corner, float length) const
{
    m_Pieces[piece].DrawInRect(renderer, {corner.X, corner.Y, length, m_PieceSize.Y});
}

void CTableLines::DrawVertical(graphics::CRenderer& renderer, Piece piece, Vector2 corner, float length) const
{
    m_Pieces[piece].DrawInRect(renderer, {corner.X, corner.Y, m_PieceSize.X, length});
}

} // namespace nf::gui
