#pragma once

#include "engine/core/Geometry.h"

namespace nf::graphics
{

/// Where the logical screen lies in the window: a source point lands at point * Scale + Offset.
struct ScreenMapping
{
    Vector2 Scale{1.0f, 1.0f};
    Vector2 Offset; ///< Width of the left bar, height of the top bar.
};

/// Fits the logical screen into the window: centred between bars with `keepAspect`, stretched without.
/// An empty source or window gives the identity.
ScreenMapping ComputeAspect(const Point& sourceSize, const Point& windowSize, bool keepAspect);

} // namespace nf::graphics
