#pragma once

#include "quest/ScriptViews.h"

#include <optional>
#include <string>

namespace qe
{

/// Walks every record of a script image once: each level, scene, kind run, block, input list, argument run, command
/// node and item entry inside its parent; byte sizes filled exactly by what they hold; a level's block total equal to
/// the sum of its scenes' counts; each kind's offset where the kind before it ends; stored tree offsets where their
/// trees stand; named nodes large enough for their arguments; terminated names; trees at most `kMaxCommandDepth` deep.
/// Returns what is wrong and where, or nothing for a sound image.
std::optional<std::string> FindScriptImageFault(nf::ByteSpan image);

/// The first level record of a sound image with that name (`Name` equality), or nothing.
std::optional<ScriptLevelView> FindScriptLevel(nf::ByteSpan image, const nf::Name& name);

} // namespace qe
