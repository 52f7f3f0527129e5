#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>

namespace nf::graphics
{

/// A rectangle of texels.
struct ShortRect
{
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;

    /// Keeps the low 16 bits of each component.
    static constexpr ShortRect FromRect(const Rect& rect)
    {
        return {static_cast<int16_t>(rect.X), static_cast<int16_t>(rect.Y), static_cast<int16_t>(rect.Width),
                static_cast<int16_t>(rect.Height)};
    }

    bool operator==(const ShortRect&) const = default;
};

} // namespace nf::graphics
