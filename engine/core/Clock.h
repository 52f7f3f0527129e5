#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// Tick count and calendar helpers. Game time is `CTimeManager`'s.
namespace nf::core
{

/// Milliseconds of the process clock. It wraps, so use only differences.
uint32_t GetTickCountMs();

std::time_t GetCurrentTimeT();

/// The UTC date in the short form of the user's locale; empty on failure.
std::string FormatShortDate(std::time_t time);

/// Local time as six dotted numbers: years since 1900, month from 0, day, hour, minute, second. Empty on failure.
std::string FormatTimestamp(std::time_t time);
std::optional<std::time_t> ParseTimestamp(const std::string& text);

} // namespace nf::core
