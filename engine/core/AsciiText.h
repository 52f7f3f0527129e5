#pragma once

#include <algorithm>
#include <string_view>

// Comparisons of names that ignore the case of ASCII letters, whatever the locale.
namespace nf
{

constexpr char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

/// How declaration files name attributes: any leading part of the keyword selects it, so "I" stands for "id".
constexpr bool MatchesKeyword(std::string_view name, std::string_view keyword)
{
    return EqualsNoCase(name, keyword.substr(0, name.size()));
}

} // namespace nf
