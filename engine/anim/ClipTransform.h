#pragma once

#include "engine/core/Geometry.h"

namespace nf::misc
{

/// The transform that a clip hands to its layers when their key points are applied: a clip with an absolute transform
/// moves, scales and turns its layers' poses itself; any other clip passes the identity.
struct ClipTransform
{
    Vector2 Scale{1, 1};
    Vector2 Translation;
    Vector2 Origin;
    float Angle = 0;
    bool Identity = true;

    /// Adds the origin, scales, rotates by the angle and adds the translation.
    Vector2 ApplyToPoint(Vector2 point) const;
    float ApplyToAngle(float angle) const { return Identity ? angle : angle + Angle; }
    /// Each corner is turned by the key's own angle, scaled and turned back.
    Quad ApplyToQuad(const Quad& quad, float keyAngle) const;
};

/// The point turned about the origin: x' = x cos - y sin, y' = x sin + y cos.
Vector2 RotatePoint(Vector2 point, float radians);

} // namespace nf::misc
