#pragma once

#include "tests/support/quest/QuestImageWriter.h"

#include <string_view>

// Small quests for the tests and the fuzz targets.
namespace nf::test
{

/// Two levels, one empty; a scene inside a level's group; every kind of object, a nested group and an unknown
/// element; hints of 0, 3 and 4 bytes.
extern const std::string_view kSmallQuestXml;

/// What kSmallQuestXml compiles to, field by field.
QuestImage MakeSmallQuestImage();

} // namespace nf::test
