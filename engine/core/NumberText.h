#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers from text, independent of the locale and of a terminator. All skip leading white space, accept a sign and
// stop at the first byte that is not part of the number.
namespace nf
{

/// Takes a decimal integer off the front of the text, clamped to 32 bits; nothing, and the text unchanged, when it
/// does not begin with one.
std::optional<int32_t> ScanInt(std::string_view& text);

/// The same for a finite decimal number with optional fraction and exponent, clamped to the range of float.
std::optional<float> ScanFloat(std::string_view& text);

/// The number that the text begins with, or 0.
int32_t TextToInt(std::string_view text);
float TextToFloat(std::string_view text);

} // namespace nf
