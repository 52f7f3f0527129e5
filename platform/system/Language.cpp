/*
 * Takes the language from the locale variables of the environment and drops whatever does not look
 * like a language code, so "C" and "POSIX" give nothing.
 */
#include "platform/system/Language.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace nf::platform
{
namespace
{

std::string_view GetMessageLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first other value decides, even if it names no
        // language: LC_ALL=C hides LANG=de_DE.
        if (value && *value)
            return value;
    }
    return {};
}

bool IsLanguageCode(std::string_view text)
{
    return (text.size() == 2 || text.size() == 3) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

std::optional<std::string> GetCurrentUserPreferredLanguage()
{
    // A locale is named language[_territory][.codeset][@modifier].
    const std::string_view locale = GetMessageLocale();
    // Without a separator the whole name is kept.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (!IsLanguageCode(language))
        return std::nullopt;
    return std::string(language);
}

} // namespace nf::platform
