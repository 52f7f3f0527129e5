#pragma once

#include "engine/core/ValueFormat.h"

// Reports of failed assertions, logged under "assert". The program goes on after them.
namespace nf::core
{

[[gnu::format(printf, 1, 4)]] void AssertFailed(const char* format, const char* file, int line, ...);

/// `AssertFailedW` with its arguments in a list.
void AssertFailedArgumentsW(std::u16string_view format, std::u16string_view file, int line,
                            std::initializer_list<FormatArgument> arguments);

/// Takes a format of `FormatStringW`. Also writes a backtrace and, unless message boxes are silent, shows the report.
template <typename... Args>
void AssertFailedW(std::u16string_view format, std::u16string_view file, int line, const Args&... arguments)
{
    AssertFailedArgumentsW(format, file, line, {FormatArgument(arguments)...});
}

/// Writes the caller's stack to standard error.
void Backtrace();

} // namespace nf::core
