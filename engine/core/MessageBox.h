#pragma once

#include "engine/core/ValueFormat.h"

// Message boxes are always logged, and shown only when they are not silent. They start out silent.
namespace nf::core
{

/// Capacity of a formatted message, counting its NUL; a longer one is cut.
constexpr size_t kMessageBoxCapacity = 2048;

void SetMessageBoxesSilent(bool silent);
bool AreMessageBoxesSilent();

void ShowMessageBox(std::string_view caption, std::string_view text);
void ShowMessageBoxW(std::u16string_view caption, std::u16string_view text);

/// A box with the caption "Message".
void ShowMessage(std::string_view text);
void ShowMessageW(std::u16string_view text);

[[gnu::format(printf, 2, 3)]] void ShowMessageBoxFormat(std::string_view caption, const char* format, ...);

/// Takes a format of `FormatStringW`.
template <typename... Args>
void ShowMessageBoxFormatW(std::u16string_view caption, std::u16string_view format, const Args&... arguments)
{
    char16_t text[kMessageBoxCapacity];
    FormatStringW(text, kMessageBoxCapacity, format, arguments...);
    ShowMessageBoxW(caption, text);
}

} // namespace nf::core
