#pragma once

#include "engine/core/Color.h"

// The sample's colours: brass on night blue. Those of its texts are in "properties/guitemplates.xml".
namespace nf::tools
{

constexpr Color kInk(0xFF0E1522);
constexpr Color kField(0xFF121A29);
constexpr Color kWindow(0xFF1B2538);
constexpr Color kPanel(0xFF232F46);
constexpr Color kRaised(0xFF31405E);
constexpr Color kEdge(0xFF44567A);
constexpr Color kSteel(0xFF8496B8);
constexpr Color kBrass(0xFFE0B25C);
constexpr Color kIvory(0xFFF4EEDF);

} // namespace nf::tools
