#pragma once

#include <string>
#include <string_view>

// Conversions between byte text and wide (UTF-16) text of any length. Each reads its input up to the first NUL and
// writes U+FFFD for what is not well-formed.
namespace nf::core
{

std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

// The system's own code page ("ANSI") is UTF-8.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);
std::string Utf8ToAnsi(std::string_view text);

/// The longest start of the text that has at most `maxLength` units and splits no character.
std::string_view CutText(std::string_view text, size_t maxLength);
std::u16string_view CutText(std::u16string_view text, size_t maxLength);

} // namespace nf::core
