/*
 * Finds the user's standard folders, creates folder chains and lists folders by wildcard.
 * Environment values count only when they are absolute paths, otherwise a fallback is used.
 * ListFolder filters each name through MatchesPattern, which adjusts the pattern for names without
 * an extension before MatchesWildcards does the matching. Matching and sorting share FoldCase, so
 * both ignore the case of ASCII letters only.
 */
#include "platform/system/Folders.h"

#include "platform/system/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace nf::platform
{
namespace
{

namespace fs = std::filesystem;

bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

const char* FindHomeFolder()
{
    if (const char* home = std::getenv("HOME"); IsAbsolute(home))
        return home;
    // Without a usable HOME, the user database is asked.
    const passwd* user = getpwuid(getuid());
    return user && IsAbsolute(user->pw_dir) ? user->pw_dir : nullptr;
}

unsigned char FoldCase(unsigned char byte)
{
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}

bool IsLessIgnoringCase(std::string_view left, std::string_view right)
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return FoldCase(a) < FoldCase(b); });
}

bool ComesBefore(const FolderEntry& left, const FolderEntry& right)
{
    if (IsLessIgnoringCase(left.Name, right.Name))
        return true;
    // Names that differ only in case fall back to byte order, "README" before "readme", so the
    // result does not depend on the order in which the system lists them.
    return !IsLessIgnoringCase(right.Name, left.Name) && left.Name < right.Name;
}

/// The index of the UTF-8 character after the one at `index`.
size_t NextCharacter(std::string_view text, size_t index)
{
    // Bytes of the form 10xxxxxx continue a character and are skipped.
    do
        ++index;
    while (index < text.size() && (text[index] & 0xC0) == 0x80);
    return index;
}

// Only the latest star is ever retried, so no recursion is needed. For "abcbd" and "*bd", the star
// first covers nothing, the "b" at index 1 matches but "c" is not "d", and the star grows until it
// covers "abc" and "bd" fits the rest.
bool MatchesWildcards(std::string_view name, std::string_view pattern)
{
    constexpr size_t kNoStar = std::string_view::npos;
    size_t inName = 0;
    size_t inPattern = 0;
    size_t afterStar = kNoStar;
    size_t starCoversUpTo = 0;
    while (inName < name.size())
    {
        // NUL marks the end of the pattern; no file name contains it, so leftover name characters
        // count as a mismatch.
        const char wanted = inPattern < pattern.size() ? pattern[inPattern] : '\0';
        if (wanted == '*')
        {
            afterStar = ++inPattern;
            starCoversUpTo = inName;
        }
        else if (wanted == '?' || FoldCase(wanted) == FoldCase(name[inName]))
        {
            inName = wanted == '?' ? NextCharacter(name, inName) : inName + 1;
            ++inPattern;
        }
        else if (afterStar != kNoStar)
        {
            // Let the latest star cover one character more and try again from there.
            inName = starCoversUpTo = NextCharacter(name, starCoversUpTo);
            inPattern = afterStar;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so whatever remains of the pattern may only be stars.
    return pattern.find_first_not_of('*', inPattern) == std::string_view::npos;
}

} // namespace

std::string GetApplicationDataFolder()
{
    // By the XDG convention a relative value counts as unset.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); IsAbsolute(dataHome))
        return dataHome;
    const char* home = FindHomeFolder();
    return home ? fs::path(home) / ".local/share" : fs::path();
}

std::string GetTemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return IsAbsolute(folder) ? folder : "/tmp";
}

std::string GetExecutableFolder()
{
    std::error_code error;
    // On failure the link reads as an empty path, whose parent is empty too.
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::string GetWorkingFolder()
{
    std::error_code error;
    return fs::current_path(error);
}

bool SetWorkingFolder(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

bool CreateFolders(const std::string& path)
{
    // One folder at a time, so that each one made is flushed into its parent: without that, a power cut can take
    // the new folder away with the files written into it.
    std::error_code error;
    bool flushed = true;
    fs::path folder;
    for (const fs::path& part : fs::path(path))
    {
        folder /= part;
        // A trailing slash yields an empty last part. Folders that already exist are not flushed,
        // as create_directory returns true only for a new one. The flush stands before `&&
        // flushed` so that it still runs after an earlier one failed.
        if (!part.empty() && fs::create_directory(folder, error))
            flushed = FlushFolder(folder.has_parent_path() ? folder.parent_path().string() : ".") && flushed;
    }
    // Creation errors are not checked one by one; what counts is whether the folder is there in
    // the end.
    return fs::is_directory(path, error) && flushed;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, std::string_view pattern)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        std::string name = entry->path().filename();
        // Kept apart from `error`, so that a dangling link is listed as a non-folder instead of
        // ending the loop.
        std::error_code brokenLink;
        if (MatchesPattern(name, pattern))
            entries.push_back({std::move(name), entry->is_directory(brokenLink)});
    }
    std::sort(entries.begin(), entries.end(), ComesBefore);
    return entries;
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    constexpr std::string_view kAnyExtension = ".*";
    // For "Makefile", "*.*" becomes "*" and matches.
    if (pattern.ends_with(kAnyExtension) && name.find('.') == std::string_view::npos)
        pattern.remove_suffix(kAnyExtension.size());
    return MatchesWildcards(name, pattern);
}

} // namespace nf::platform
