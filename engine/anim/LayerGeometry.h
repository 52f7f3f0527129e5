#pragma once

#include "engine/core/Geometry.h"

namespace nf::misc
{

/// Where a layer lies: a quad of corner offsets, turned by the angle about the position and moved there.
struct LayerGeometry
{
    Vector2 Position;
    Quad Shape;
    float Angle = 0;

    /// Each corner rotated by the angle, then moved by the position.
    Quad GetWorldQuad() const;
};

} // namespace nf::misc
