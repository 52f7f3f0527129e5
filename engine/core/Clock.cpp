/*
 * Turns the process clock and calendar times into ticks and text. FormatTimestamp and
 * ParseTimestamp are a pair: both use the raw fields of std::tm in local time, so one reads what
 * the other writes.
 */
#include "engine/core/Clock.h"

#include "platform/system/Clock.h"

#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace nf::core
{
namespace
{

std::locale GetUserLocale()
{
    try
    {
        return std::locale("");
    }
    catch (const std::runtime_error&) // The environment names a locale that is not installed.
    {
        return std::locale::classic();
    }
}

} // namespace

uint32_t GetTickCountMs()
{
    // The cast keeps the low 32 bits, which start over after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(platform::GetProcessClock().NowMs());
}

std::time_t GetCurrentTimeT()
{
    return std::time(nullptr);
}

std::string FormatShortDate(std::time_t time)
{
    std::tm utc{};
    if (!gmtime_r(&time, &utc))
        return {};
    std::ostringstream text;
    // Only this stream takes the user's locale; the global one stays as it is.
    text.imbue(GetUserLocale());
    text << std::put_time(&utc, "%x");
    return text.str();
}

std::string FormatTimestamp(std::time_t time)
{
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    char text[80];
    // 5 January 2024, 13:07:09 becomes "0124.00.05.13.07.09": the year is 2024 - 1900 and January
    // is 0.
    std::snprintf(text, sizeof(text), "%04d.%02d.%02d.%02d.%02d.%02d", local.tm_year, local.tm_mon, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<std::time_t> ParseTimestamp(const std::string& text)
{
    constexpr int kFieldCount = 6;
    std::tm local{};
    if (std::sscanf(text.c_str(), "%4d.%2d.%2d.%2d.%2d.%2d", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec) != kFieldCount)
        return std::nullopt;
    local.tm_isdst = -1; // Whether summer time applies follows from the date.
    const std::time_t time = std::mktime(&local);
    return time == -1 ? std::nullopt : std::optional(time);
}

} // namespace nf::core
