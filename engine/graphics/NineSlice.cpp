/*
 * Splits a length into a first third, repeated middle pieces and a last third: the constructor
 * settles how many there are, and the index operator works out the place and UV range of each on
 * demand.
 */
#include "engine/graphics/NineSlice.h"

#include "engine/core/Geometry.h"

#include <algorithm>

namespace nf::graphics
{
namespace
{

/// A cut piece narrower than this is left out; the last third moves up, so that no gap opens.
constexpr float kMinimumPieceSize = 1.0f;

} // namespace

// An image of 30 over a size of 75 has pieces of 10: (75 - 20) / 10 truncates to 5 whole middles,
// and 75 - 70 leaves a cut one of 5.
CNineSliceAxis::CNineSliceAxis(float position, float size, float imageSize, float uvStart, float uvEnd)
    : m_Position(position), m_PieceSize(imageSize / 3), m_UVStart(uvStart), m_UVEnd(uvEnd),
      m_WholeCount(std::max(Truncate((size - 2 * m_PieceSize) / m_PieceSize), 0)),
      m_Remainder(size - static_cast<float>(m_WholeCount + 2) * m_PieceSize)
{
    if (m_Remainder < kMinimumPieceSize)
        m_Remainder = 0;
}

CNineSliceAxis::Piece CNineSliceAxis::operator[](size_t index) const
{
    const float afterWholePieces = m_Position + static_cast<float>(m_WholeCount + 1) * m_PieceSize;
    if (index == 0)
        return {m_Position, m_PieceSize, m_UVStart, GetUV(1)};
    if (index <= m_WholeCount)
        return {m_Position + static_cast<float>(index) * m_PieceSize, m_PieceSize, GetUV(1), GetUV(2)};
    // True only for the cut piece; without one, this index is already the last.
    if (index + 1 < GetCount())
        return {afterWholePieces, m_Remainder, GetUV(1), GetUV(1 + m_Remainder / m_PieceSize)};
    return {afterWholePieces + m_Remainder, m_PieceSize, GetUV(2), m_UVEnd};
}

} // namespace nf::graphics
