/*
 * Applies a clip's transform to the positions and shapes of its layers, and hands them back
 * unchanged for the identity.
 */
#include "engine/anim/ClipTransform.h"

#include <cmath>

namespace nf::misc
{

Vector2 RotatePoint(Vector2 point, float radians)
{
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {point.X * cosine - point.Y * sine, point.X * sine + point.Y * cosine};
}

Vector2 ClipTransform::ApplyToPoint(Vector2 point) const
{
    if (Identity)
        return point;
    const Vector2 moved = point + Origin;
    return RotatePoint({moved.X * Scale.X, moved.Y * Scale.Y}, Angle) + Translation;
}

Quad ClipTransform::ApplyToQuad(const Quad& quad, float keyAngle) const
{
    if (Identity)
        return quad;
    Quad result;
    for (int corner = 0; corner < 4; ++corner)
    {
        // The scale thus works along the clip's axes, not the layer's: at a key angle of 90
        // degrees and a scale of (2, 3), corner (1, 0) turns to (0, 1), scales to (0, 3) and turns
        // back to (3, 0).
        const Vector2 turned = RotatePoint(quad.GetCorner(corner), keyAngle);
        result.GetCorner(corner) = RotatePoint({turned.X * Scale.X, turned.Y * Scale.Y}, -keyAngle);
    }
    return result;
}

} // namespace nf::misc
