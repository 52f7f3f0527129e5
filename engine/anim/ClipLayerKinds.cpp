/*
 * Turns the kind number of a layer record into a new, still unloaded layer object; a kind without
 * a case here yields null, so a caller must check the result before loading it.
 */
#include "engine/anim/ClipLayerKinds.h"

#include "engine/anim/ClipViewObject.h"
#include "engine/anim/ImageObject.h"
#include "engine/anim/ParticleObject.h"
#include "engine/anim/TextObject.h"

namespace nf::misc
{

std::unique_ptr<anim::CClipObject> CreateClipLayer(uint32_t kind)
{
    switch (kind)
    {
    case ClipLayerImage:
        return std::make_unique<anim::CImageObject>();

    case ClipLayerParticle:
        return std::make_unique<CParticleObject>();

    case ClipLayerClipView:
        return std::make_unique<CClipViewObject>();

    case ClipLayerText:
        return std::make_unique<CTextObject>();

    default:
        return nullptr;
    }
}

} // namespace nf::misc
