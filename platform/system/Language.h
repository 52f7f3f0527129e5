#pragma once

#include <optional>
#include <string>

namespace nf::platform
{

/// The ISO 639 code of the user's interface language ("de" for de_DE.UTF-8), from the first of LC_ALL, LC_MESSAGES and
/// LANG that is set. Always two or three lower-case letters, so it is safe in a path; nothing for any other locale
/// name.
std::optional<std::string> GetCurrentUserPreferredLanguage();

} // namespace nf::platform
