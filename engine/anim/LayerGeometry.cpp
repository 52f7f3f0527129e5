/*
 * Computes world corners, rotating before translating so that turns pivot on Position.
 */
#include "engine/anim/LayerGeometry.h"

namespace nf::misc
{

Quad LayerGeometry::GetWorldQuad() const
{
    return Shape * Matrix3::MakeRotation(Angle) + Position;
}

} // namespace nf::misc
