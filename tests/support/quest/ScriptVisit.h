#pragma once

#include "engine/core/Bytes.h"

#include <functional>

namespace qe
{
class CommandNodeView;
}

// Reading a checked script image the way the blocks and commands do.
namespace nf::test
{

/// Steps through every level, scene, block, list, entry and command node of an image that passed the check with the
/// engine's views, reading each field, and fails the test when a part lies outside its record or the steps do not end
/// where the sizes say. Calls `onTree` for the root of every tree. Returns the number of command nodes.
size_t VisitScriptImage(ByteSpan image, const std::function<void(const qe::CommandNodeView&)>& onTree = {});

} // namespace nf::test
