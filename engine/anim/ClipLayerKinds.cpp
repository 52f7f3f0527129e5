#include "engine/anim/ClipLayerKinds.h"

namespace nf::misc
{

std::unique_ptr<anim::CClipObject> CreateClipLayer(uint32_t kind)
{
    switch (kind)
    {
    case ClipLayerImage:
        return nullptr;

    case ClipLayerParticle:
        return nullptr;

    case ClipLayerClipView:
        return nullptr;

    case ClipLayerText:
        return nullptr;

    default:
        return nullptr;
    }
}

} // namespace nf::misc
