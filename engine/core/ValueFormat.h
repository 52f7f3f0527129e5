#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace nf
{

// Values as the short texts of XML attributes: numbers separated by blanks.
std::string IntToString(int64_t value);
const char* BoolToString(bool value);
std::string FloatToString(float value);
std::string Vector2ToString(Vector2 vector);
std::string PointToString(Point point);
std::string ShortPairToString(int16_t first, int16_t second);
std::string Float4ToString(const std::array<float, 4>& values);
std::string Float4ToString(const RectF& rect);
std::string Float8ToString(const std::array<float, 8>& values);
/// 0xAARRGGBB as a signed decimal number.
std::string ColorToString(Color color);

/// The decimals a float is written with: 0 for a whole number, otherwise 3.
int DecimalsFor(float value);

using FormatArgument = std::variant<int, double, std::u16string_view>;

/// `FormatStringW` with its arguments in a list.
int FormatArgumentsW(std::span<char16_t> out, std::u16string_view format,
                     std::initializer_list<FormatArgument> arguments);

/// A small printf for wide text: "%%", and "%s" (a wide text), "%d", "%i" and "%f" with an optional '0' flag, width
/// and precision. Any other conversion, and one without an argument of its type, is written as its letter.
/// Writes at most `size` - 1 characters and a NUL, and returns the number of characters.
template <typename... Args>
int FormatStringW(char16_t* out, size_t size, std::u16string_view format, const Args&... arguments)
{
    return FormatArgumentsW({out, size}, format, {FormatArgument(arguments)...});
}

} // namespace nf
