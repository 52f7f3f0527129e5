/*
 * Reads numbers off the front of a text by hand and with `from_chars`. The scanners work on a copy
 * of the view and store it back only on success, so a failed scan consumes nothing.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace nf
{
namespace
{

bool StartsWithDigit(std::string_view text)
{
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

/// Takes white space and a sign off the front of the text; true for a minus.
bool TakeSign(std::string_view& text)
{
    // For text that is all blanks the search gives `npos`, which `min` turns into the full length.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

/// For a number that no double can hold: whether it is too small rather than too large.
bool IsVanishing(std::string_view number)
{
    const size_t exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos)
        return number.substr(exponent + 1).starts_with('-');
    // Without an exponent, a point ahead of the first nonzero digit means a tiny number, as in
    // 0.00…01; a long row of digits such as 1000…0 is a huge one.
    return number.find('.') < number.find_first_of("123456789");
}

} // namespace

std::optional<int32_t> ScanInt(std::string_view& text)
{
    std::string_view rest = text;
    const bool negative = TakeSign(rest);
    if (!StartsWithDigit(rest))
        return std::nullopt;

    const int64_t limit = negative ? -int64_t{INT32_MIN} : INT32_MAX;
    int64_t magnitude = 0;
    // Clamping at each digit keeps the product far inside 64 bits, while surplus digits are still
    // consumed: 99999999999 gives 2147483647, and with a minus -2147483648.
    for (; StartsWithDigit(rest); rest.remove_prefix(1))
        magnitude = std::min(magnitude * 10 + (rest.front() - '0'), limit);
    text = rest;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<float> ScanFloat(std::string_view& text)
{
    std::string_view rest = text;
    const bool negative = TakeSign(rest);
    // Requiring a digit here, or a point and a digit, keeps out what `from_chars` would accept by
    // itself: "inf", "nan" and a second minus.
    if (!StartsWithDigit(rest.substr(rest.starts_with('.') ? 1 : 0)))
        return std::nullopt;

    constexpr double kLimit = std::numeric_limits<float>::max();
    double magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    const size_t length = end - rest.data();
    // In this case `magnitude` was left unset by the parser, but `end` still lies behind the
    // number.
    if (error == std::errc::result_out_of_range)
        magnitude = IsVanishing(rest.substr(0, length)) ? 0 : kLimit;
    magnitude = std::min(magnitude, kLimit);
    text = rest.substr(length);
    return static_cast<float>(negative ? -magnitude : magnitude);
}

int32_t TextToInt(std::string_view text)
{
    return ScanInt(text).value_or(0);
}

float TextToFloat(std::string_view text)
{
    return ScanFloat(text).value_or(0.0f);
}

} // namespace nf
