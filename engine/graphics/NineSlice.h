#pragma once

#include <cstddef>

namespace nf::graphics
{

/// The columns, or the rows, of a nine-slice: the first third of the image, its middle third repeated to fill the
/// destination, the last third.
class CNineSliceAxis
{
public:
    struct Piece
    {
        float Position;
        float Size;
        float UVStart;
        float UVEnd;
    };

    /// Needs 0 < imageSize <= size.
    CNineSliceAxis(float position, float size, float imageSize, float uvStart, float uvEnd);

    size_t GetCount() const { return 2 + m_WholeCount + (m_Remainder > 0); }
    Piece operator[](size_t index) const;

private:
    float GetUV(float thirds) const { return m_UVStart + (m_UVEnd - m_UVStart) * thirds / 3; }

    float m_Position;
    float m_PieceSize;
    float m_UVStart;
    float m_UVEnd;
    size_t m_WholeCount; ///< Middle pieces of full size.
    float m_Remainder;   ///< Size of the cut middle piece after them; 0 for none.
};

} // namespace nf::graphics
