#pragma once

#include "engine/core/Settings.h"

#include <vector>

namespace qe
{

/// Compiles the levels, scenes and objects of a loaded "quest.xml" into a quest image. `document` is the settings root
/// that the file was loaded into; without a document element the image holds only the magic.
std::vector<uint8_t> CompileQuest(const nf::core::CSettingsGroup& document);

/// Loads the file through the file system and compiles it; a failed load, which is logged, gives only the magic, and
/// says why in `failure` when it is given. Nothing of a file read in part is compiled.
std::vector<uint8_t> CompileQuestFile(std::string_view path, std::string* failure = nullptr);

} // namespace qe
