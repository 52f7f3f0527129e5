/*
 * Checks how the user's language code is taken from the locale variables LC_ALL, LC_MESSAGES and
 * LANG, in that order.
 */
#include "platform/system/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nf::platform
{
namespace
{

TEST(Language, IsTheValidatedCodeOfTheFirstLocaleVariableSet)
{
    // An empty variable counts as unset, but "C.UTF-8" in LC_ALL ends the search without a
    // language, although "fr_FR" follows. Codes of two or three letters pass, while "german" and
    // values with path characters do not. "none" stands for an empty result.
    const struct
    {
        const char* All;
        const char* Messages;
        const char* Lang;
        const char* Expected;
    } cases[] = {
        {"de_DE.UTF-8", "fr_FR", "es_ES", "de"},
        {"", "fr@euro", "es_ES", "fr"},
        {"", "", "fil.UTF-8", "fil"},
        {"C.UTF-8", "fr_FR", "es_ES", "none"},
        {"", "", "POSIX", "none"},
        {"", "", "../de", "none"},
        {"", "", "a/b", "none"},
        {"", "", "german", "none"},
        {"", "", "", "none"},
    };
    for (const auto& row : cases)
    {
        setenv("LC_ALL", row.All, 1);
        setenv("LC_MESSAGES", row.Messages, 1);
        setenv("LANG", row.Lang, 1);
        EXPECT_EQ(GetCurrentUserPreferredLanguage().value_or("none"), row.Expected)
            << row.All << '|' << row.Messages << '|' << row.Lang;
    }
}

} // namespace
} // namespace nf::platform
