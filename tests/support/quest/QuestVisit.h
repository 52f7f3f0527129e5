#pragma once

#include "engine/core/Bytes.h"

// Reading a checked quest image the way the levels do.
namespace nf::test
{

/// Steps through every level, scene and object of an image that passed the check with the engine's views, reading
/// each field, and fails the test when a record lies outside the image or the steps do not end at its end. Returns the
/// number of objects, group children included.
size_t VisitQuestImage(ByteSpan image);

} // namespace nf::test
