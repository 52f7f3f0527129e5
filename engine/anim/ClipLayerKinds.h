#pragma once

#include "engine/anim/ClipObject.h"

#include <functional>
#include <memory>

namespace nf::misc
{

/// The layer object for a record of kind 2 (image), 3 (particle), 4 (clip view) or 5 (text), not loaded yet; null for
/// a path (which the clip keeps apart) and for an unknown kind.
std::unique_ptr<anim::CClipObject> CreateClipLayer(uint32_t kind);

/// Makes layers in place of CreateClipLayer while it is set, for tests.
using ClipLayerCreator = std::function<std::unique_ptr<anim::CClipObject>(uint32_t kind)>;
/// Returns the creator it replaces; an empty one restores CreateClipLayer.
ClipLayerCreator SetClipLayerCreator(ClipLayerCreator creator);

} // namespace nf::misc
