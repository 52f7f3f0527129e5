/*
 * Converts attribute texts by scanning numbers off the front of a string_view, which a successful
 * scan shortens. Single numbers go through ParseWholeText, which accepts a scan only when nothing
 * is left over. Vectors and '#' colors scan repeatedly and keep a default, unlogged, for what is
 * missing.
 */
#include "engine/core/SettingsValues.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

#include <string>

namespace nf::core
{
namespace
{

std::optional<uint16_t> ScanUShort(std::string_view& text)
{
    const std::optional<int32_t> number = ScanInt(text);
    // The range is tested before narrowing: "70000" scans as an int32_t but is rejected here
    // instead of wrapping to 4464.
    if (!number || *number < 0 || *number > UINT16_MAX)
        return std::nullopt;
    return static_cast<uint16_t>(*number);
}

template <typename Number>
Number ParseWholeText(std::string_view text, std::optional<Number> (*scan)(std::string_view&), const char* kind)
{
    if (text.empty())
        return 0;
    std::string_view rest = text;
    const std::optional<Number> number = scan(rest);
    if (number && rest.empty())
        return *number;
    LogWarning("core", "\"%s\" is not %s", std::string(text).c_str(), kind);
    return 0;
}

Color ParseColorComponents(std::string_view text)
{
    Color color;
    // The order of the text, alpha first: "#128 10" sets A and R and leaves G and B as Color
    // constructed them.
    for (int16_t* component : {&color.A, &color.R, &color.G, &color.B})
    {
        const std::optional<int32_t> number = ScanInt(text);
        if (!number)
            break;
        *component = static_cast<int16_t>(*number);
    }
    return color;
}

} // namespace

bool ParseBool(std::string_view text)
{
    return text == "true";
}

int32_t ParseInt(std::string_view text)
{
    return ParseWholeText(text, ScanInt, "an integer");
}

uint16_t ParseUShort(std::string_view text)
{
    return ParseWholeText(text, ScanUShort, "an integer from 0 to 65535");
}

float ParseFloat(std::string_view text)
{
    return ParseWholeText(text, ScanFloat, "a number");
}

Color ParseColor(std::string_view text)
{
    if (text.starts_with('#'))
        return ParseColorComponents(text.substr(1));
    // A negative number wraps modulo 2^32: -16777216 gives 0xFF000000, opaque black.
    return Color(static_cast<uint32_t>(TextToInt(text)));
}

Vector2 ParseVector2(std::string_view text)
{
    // A failed scan leaves the text as it is, so the second one fails as well.
    const float x = ScanFloat(text).value_or(0.0f);
    const float y = ScanFloat(text).value_or(0.0f);
    return {x, y};
}

} // namespace nf::core
