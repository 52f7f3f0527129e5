#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <cstdint>
#include <string_view>

// Conversions of attribute texts. None depends on the locale.

namespace nf::core
{

/// True only for the exact text "true".
bool ParseBool(std::string_view text);

/// The whole text as a decimal number. An empty text is 0; so is a malformed one, which is logged.
int32_t ParseInt(std::string_view text);
uint16_t ParseUShort(std::string_view text);
float ParseFloat(std::string_view text);

/// "#alpha red green blue" (components left out are 255) or one decimal number taken as 0xAARRGGBB; an empty text is
/// transparent black.
Color ParseColor(std::string_view text);

/// "x y"; a component left out is 0.
Vector2 ParseVector2(std::string_view text);

} // namespace nf::core
