/*
 * Splits and joins paths as text. The finders return views into the caller's string, which must
 * outlive them. Joins all go through AppendPathComponent, which checks the length; AppendPath and
 * CombinePath run it on a copy and turn a refusal into an empty result.
 */
#include "engine/core/Path.h"

#include <algorithm>

namespace nf::core
{
namespace
{

constexpr std::u16string_view kSeparators = u"/\\";
constexpr size_t kNotFound = std::u16string_view::npos;

bool IsSeparator(char16_t character)
{
    return kSeparators.find(character) != kNotFound;
}

} // namespace

std::u16string_view FindPathExtension(std::u16string_view path)
{
    // A separator found last means that the dot belongs to a directory: "a.b/c" has no extension.
    const size_t last = path.find_last_of(u"./\\");
    return path.substr(last != kNotFound && path[last] == u'.' ? last : path.size());
}

std::u16string_view FindPathFileName(std::u16string_view path)
{
    // Skipping the trailing separators makes "a/b/" give "b/"; a path of separators alone comes
    // back whole.
    const size_t nameEnd = path.find_last_not_of(kSeparators);
    const size_t separator = nameEnd == kNotFound ? kNotFound : path.find_last_of(kSeparators, nameEnd);
    return separator == kNotFound ? path : path.substr(separator + 1);
}

bool IsRelativePath(std::u16string_view path)
{
    return path.empty() || !IsSeparator(path.front());
}

std::string WithForwardSlashes(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool AppendPathComponent(std::u16string& path, std::u16string_view more)
{
    // "a/" and "/b" give "a/b"; an empty path leaves `more` its leading separator, so it stays
    // absolute.
    if (!path.empty())
        more.remove_prefix(std::min(more.find_first_not_of(kSeparators), more.size()));
    const bool needsSeparator = !path.empty() && !more.empty() && !IsSeparator(path.back());

    // Joined apart from `path`, which must survive a refusal and may be what `more` views.
    std::u16string joined = path + (needsSeparator ? u"/" : u"") + std::u16string(more);
    if (joined.size() > kMaxPathLength)
        return false;
    std::replace(joined.begin(), joined.end(), u'\\', u'/');
    path = std::move(joined);
    return true;
}

std::u16string AppendPath(std::u16string_view base, std::u16string_view more)
{
    std::u16string path(base);
    return AppendPathComponent(path, more) ? path : std::u16string();
}

bool CombinePath(std::u16string& dest, std::u16string_view directory, std::u16string_view file)
{
    // An empty file counts as relative and gives the directory itself.
    std::u16string path(IsRelativePath(file) ? directory : u"");
    const bool fits = AppendPathComponent(path, file);
    dest = fits ? path : u"";
    return fits;
}

bool StripLastPathComponent(std::u16string& path)
{
    if (path.size() <= 1 || IsSeparator(path.back()))
        return false;
    const size_t separator = path.find_last_of(kSeparators);
    path.resize(separator == kNotFound ? 0 : separator);
    return true;
}

} // namespace nf::core
