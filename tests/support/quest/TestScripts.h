#pragma once

#include "tests/support/quest/ScriptImageWriter.h"

#include <string>
#include <string_view>

// Small quest scripts for the tests and the fuzz targets.
namespace nf::test
{

/// Two levels that share a scene; a level group; one block of every kind, with a member of a group and a group
/// inside a group's column; a block too deep to count; attributes out of order; a child argument; an item entry
/// without a tree; a scene without scripts.
extern const std::string_view kSmallScriptXml;

/// What kSmallScriptXml compiles to, field by field.
ScriptImage MakeSmallScriptImage();

/// A quest.xml of one level "level" with one scene "scene" (guid "A") whose "scripts" element holds `blocks`.
std::string MakeScriptXml(std::string_view blocks);

} // namespace nf::test
